#pragma once
// Town operations that later parts of the town build: the wizard, the elder, the king and the
// academy, jobs and passing time, the volume window and the music player. Until they are built
// each one here does nothing and returns the neutral value (nothing listed, nothing left).
#include <cstdint>

// ---- the wizard, the elder, the king and the academy
// The king's audience room has no menu: the audience starts when the talk window has opened.
void StartAudience();
// The elder renames the chosen item with the name entered on the grid (its glyphs, ended by 0xFFFF).
void ApplyItemRename(const uint16_t* glyphs);
void HandleWizardWindows();
void HandleElderWindows();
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
