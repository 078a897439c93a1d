#pragma once
// Town operations that later parts of the town build: the warehouse's screens. Until they are
// built each one here does nothing.
#include <cstdint>

// ---- the warehouse
// The chosen character goes to the warehouse: its list and the character's equipment open
// (SelectedCharacter, ListPosition).
void OpenWarehouse();
// The warehouse's windows: the place banner (52) without a keeper, the list (53), the
// equipment (54) and the magic line (55).
void HandleWarehouseWindows();
