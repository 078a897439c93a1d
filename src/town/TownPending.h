#pragma once
// Town operations that later parts of the town build: character creation, party forming and the
// character lists, the facilities, jobs and passing time, the volume window, the music player
// and the inn after an adventure. Until they are built each one here does nothing and returns
// the neutral value (nothing listed, nothing left).
#include <cstdint>

// ---- lists, names, status
// Builds the character list or the dead list for a filter and opens it
// unless buildOnly; returns the number of characters listed.
uint32_t OpenCharacterList(uint32_t filter, bool buildOnly, bool deadList);
void BuildKanaTables();
void BuildStatusWindowTemplates();
// The number of characters the last character list held.
uint32_t LastCharacterListCount();

// ---- character creation and management
void OpenCreationWindow();
void HandleCreationWindows();
// Glyphs of the name being entered, its leading space included.
uint32_t EnteredNameGlyphs();
void BeginFormParty();
void OpenDeletePanel();
void DeleteChosenCharacter();
void HandleCharacterWindows();

// ---- going into town and the facilities
void FacilityTalkIdle();
void HandleTownVisitWindows();
void HandleWeaponShopWindows();
void HandleWizardWindows();
void HandleMedicineWindows();
void HandleTempleWindows();
void HandleElderWindows();
void HandleDojoWindows();
void HandleAcademyWindows();

// ---- jobs and time
void OpenPassTimeWindow();
void HandleJobWindows();

// ---- music: the volume window and the music player of the settings window
void OpenVolumeWindow();
void OpenMusicPlayer();
void HandleMusicWindows();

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
