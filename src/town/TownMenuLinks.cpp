#include "town/TownMenuLinks.h"

// PENDING: the town's shared state; the town issue defines these where the town keeps them.
uint32_t KeeperPictureShown = 0;
int32_t CurrentFacility = -1;
uint16_t PictureZoom = 0;
uint32_t InnState = 0;
uint32_t OfferingPending = 0;
uint32_t AudienceDone = 0;

// PENDING: the town action handler; nothing is carried out yet.
void TownHandleMenuChoice() {}
// PENDING: the town's idle step; nothing happens yet.
void TownUpdate() {}
// PENDING: the main menu's availability colours; the colours stay as set.
void UpdateMainMenuAvailability() {}
// PENDING: the keeper picture's refresh; nothing is drawn.
void RefreshTownPicture() {}
