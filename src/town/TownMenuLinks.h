#pragma once
// What the town gives the window and menu machinery below it: its action handler, its idle
// step, and the answers about its state that change how a menu behaves.
#include <cstdint>

#include "town/TownState.h"

// Hands the town's hooks to the windows and menus, and its answers to the roster rules; the town
// does it when it is created.
void InstallTownHooks();
// Recolours the main menu's items by what can be done now.
void UpdateMainMenuAvailability();
