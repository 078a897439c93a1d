#pragma once
// The main menu's system settings, SAVE and LOAD (windows 36, 34 and 35).
#include <cstdint>

// Main-menu value 14: the settings window with copies of the help, music and effect switches.
void OpenSystemSettings();
// The settings window closed: music requests and the settings written, only for what changed.
void CommitSystemSettings();
// "Yes" while the pending command is SAVE or LOAD: the chosen slot is saved or loaded; a game
// saved in a scenario goes on there.
void AnswerSaveOrLoad();
// The slot chosen in the save or load window.
uint32_t ChosenSaveSlot();
// A value of window 34, 35 or 36.
void HandleSystemWindows();
