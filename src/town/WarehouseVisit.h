#pragma once
// A character's visit to the warehouse: the warehouse list beside the character's six slots.
#include <cstdint>

// The warehouse page shown (0..7, 32 items a page).
extern uint32_t WarehousePage;
// The visitor knows items: the magic line shows the item under the cursor.
extern uint32_t ItemKnowledgeShown;

// The chosen character goes to the warehouse (SelectedCharacter, ListPosition): the place banner
// opens, and the lists follow when it has.
void OpenWarehouse();
// The place banner (52) without a keeper, the magic line (55), the list (53) and the equipment
// (54) of the warehouse visit.
void HandleWarehouseWindows();
