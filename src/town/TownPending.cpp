#include "town/TownPending.h"

// PENDING: the list builders are not built yet: nobody is listed.
uint32_t OpenCharacterList(uint32_t /*filter*/, bool /*buildOnly*/, bool /*deadList*/) { return 0; }
// PENDING: the name entry tables are not built yet.
void BuildKanaTables() {}
// PENDING: the status window's templates are not built yet: the status and the character information windows stay empty.
void BuildStatusWindowTemplates() {}
uint32_t LastCharacterListCount() { return 0; }

// PENDING: creation, party forming, the character windows and deletion are not built yet.
void OpenCreationWindow() {}
void HandleCreationWindows() {}
uint32_t EnteredNameGlyphs() { return 0; }
void BeginFormParty() {}
void OpenDeletePanel() {}
void DeleteChosenCharacter() {}
void HandleCharacterWindows() {}

// PENDING: the facilities are not built yet.
void FacilityTalkIdle() {}
void HandleTownVisitWindows() {}
void HandleWeaponShopWindows() {}
void HandleWizardWindows() {}
void HandleMedicineWindows() {}
void HandleTempleWindows() {}
void HandleElderWindows() {}
void HandleDojoWindows() {}
void HandleAcademyWindows() {}

// PENDING: changing jobs and passing time are not built yet.
void OpenPassTimeWindow() {}
void HandleJobWindows() {}

// PENDING: the volume window and the music player are not built yet.
void OpenVolumeWindow() {}
void OpenMusicPlayer() {}
void HandleMusicWindows() {}

// PENDING: the inn after an adventure is not built yet: nothing is exchanged, shared or left.
void OpenInnItemsWindow() {}
const char* OfferedItemName() { return ""; }
void AnswerInnQuestion(bool /*yes*/) {}
void HandleInnWindows() {}
uint32_t ExchangeExpForGold() { return 0; }
void ShareGold() {}
uint32_t AdventureExperience() { return 0; }
uint32_t FoundItemsLeft() { return 0; }
