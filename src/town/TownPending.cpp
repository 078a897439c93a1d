#include "town/TownPending.h"

// PENDING: the warehouse screens are not built yet.
void OpenWarehouse() {}
void HandleWarehouseWindows() {}

// PENDING: the inn after an adventure is not built yet: nothing is exchanged, shared or left.
void OpenInnItemsWindow() {}
const char* OfferedItemName() { return ""; }
void AnswerInnQuestion(bool /*yes*/) {}
void HandleInnWindows() {}
uint32_t ExchangeExpForGold() { return 0; }
void ShareGold() {}
uint32_t AdventureExperience() { return 0; }
uint32_t FoundItemsLeft() { return 0; }
