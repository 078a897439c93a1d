#pragma once
// The town state and actions that the window and menu machinery reads and calls. PENDING: the
// town is not built yet; these stand in for its shared globals, its action handler and idle
// step, the main menu's availability colours and the keeper picture's refresh.
#include <cstdint>

extern uint32_t KeeperPictureShown;  // a facility's keeper picture is shown
extern int32_t CurrentFacility;      // -1 none, 0..7 a facility, 999/1000 end of a facility talk
extern uint16_t PictureZoom;         // bits 0x2000..0x8000: a picture zoom runs
extern uint32_t InnState;            // 0 town menus; otherwise the inn screen after an adventure
extern uint32_t OfferingPending;     // the inn's offering question waits
extern uint32_t AudienceDone;        // the king has given the answer that ends the audience

// PENDING: the town action handler: carries out MenuChoice.
void TownHandleMenuChoice();
// PENDING: the town's idle step, run on a frame without a choice.
void TownUpdate();
// PENDING: recolours the main menu's items by what can be done now.
void UpdateMainMenuAvailability();
// PENDING: redraws the keeper picture under the redraw regions before the talk window.
void RefreshTownPicture();
