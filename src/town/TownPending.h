#pragma once
// Town operations that later parts of the town build: the warehouse and the inn after an
// adventure. Until they are built each one here does nothing and
// returns the neutral value (nothing listed, nothing left).
#include <cstdint>

// ---- the warehouse
// The chosen character goes to the warehouse: its list and the character's equipment open
// (SelectedCharacter, ListPosition).
void OpenWarehouse();
// The warehouse's windows: the place banner (52) without a keeper, the list (53), the
// equipment (54) and the magic line (55).
void HandleWarehouseWindows();

// ---- after an adventure
void OpenInnItemsWindow();
// The Shift-JIS name of the item offered to the king; empty when there is none.
const char* OfferedItemName();
void AnswerInnQuestion(bool yes);
void HandleInnWindows();
// One step of exchanging the adventure's experience for gold; 0 when it is over.
uint32_t ExchangeExpForGold();
void ShareGold();
// The adventure's experience pool.
uint32_t AdventureExperience();
// The found items not yet handed out.
uint32_t FoundItemsLeft();
