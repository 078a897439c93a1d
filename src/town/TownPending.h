#pragma once
// Town operations that later parts of the town build: the facilities, jobs and passing time, the
// volume window, the music player and the inn after an adventure. Until they are built each one
// here does nothing and returns the neutral value (nothing listed, nothing left).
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
void HandleWizardWindows();
void HandleMedicineWindows();
void HandleTempleWindows();
void HandleElderWindows();
void HandleDojoWindows();
void HandleAcademyWindows();

// ---- jobs and time
// The character chosen in the character list changes jobs (SelectedCharacter).
void ChangeJobOfChosenCharacter();
void OpenPassTimeWindow();
void HandleJobWindows();

// ---- music: the volume window and the music player of the settings window
void OpenVolumeWindow();
void OpenMusicPlayer();
void HandleMusicWindows();
