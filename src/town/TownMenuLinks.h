#pragma once
// The town state and actions that the window and menu machinery reads and calls: the town's
// shared globals, its action handler and idle step, the main menu's availability colours and the
// keeper picture's refresh.
#include <cstdint>

#include "town/TownState.h"

// The town action handler: carries out MenuChoice for the top window.
void TownHandleMenuChoice();
// The town's idle step, run on a frame without a choice.
void TownUpdate();
// Recolours the main menu's items by what can be done now.
void UpdateMainMenuAvailability();
// Redraws the keeper picture under the redraw regions before the talk window.
void RefreshTownPicture();
