#pragma once
// A character's visit to the warehouse: the warehouse list beside the character's six slots.
#include <cstdint>
#include "town/TownState.h"

// The chosen character goes to the warehouse (SelectedCharacter, ListPosition): the place banner
// opens, and the lists follow when it has.
void OpenWarehouse();
// The place banner (52) without a keeper, the magic line (55), the list (53) and the equipment
// (54) of the warehouse visit.
void HandleWarehouseWindows();
