#pragma once
// Town operations that later parts of the town build: the facilities and the inn after an
// adventure. Until they are built each one here does nothing and returns the neutral value
// (nothing listed, nothing left).
#include <cstdint>

// ---- going into town and the facilities
// The character chosen in the character list goes into town or to the warehouse
// (SelectedCharacter, PendingCommand).
void GoWithChosenCharacter();
// The elder renames the chosen item with the name entered on the grid (its glyphs, ended by 0xFFFF).
void ApplyItemRename(const uint16_t* glyphs);
void FacilityTalkIdle();
void HandleTownVisitWindows();
void HandleWeaponShopWindows();
void HandleMedicineWindows();
void HandleTempleWindows();
void HandleElderWindows();
void HandleDojoWindows();
void HandleAcademyWindows();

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
