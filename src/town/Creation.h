#pragma once
// Character creation (window 22) and the name entry (windows 21, 20 and 48): a name, race and sex,
// bonus points spent on the stats, age traded for points, one of two colour schemes. The same
// window re-makes a character who died of old age.
#include <cstdint>

#include "gamedata/CharacterRecord.h"
#include "town/TownState.h"

// By race: the age of the adult look, the age creation may not reach, the age of one point.
extern const uint32_t kCreationAgeStep[4];
// Start values of the stats, row race + 4 x sex.
extern const int32_t kRaceBaseStats[8][kStatCount];

// The main menu's "create": a cleared record at the roster's end, the creation window opened.
void StartCreation();
// Opens the creation window as it stands (after a cancel of its last step, or a re-make).
void OpenCreationWindow();
// The record being made: the next roster place, or the selected one in a re-make.
CharacterRecord* CreationRecord();
// Choices and idle calls of windows 20, 21, 22, 23, 24 and 48.
void HandleCreationWindows(int32_t value);
// Glyphs of the name being entered, its leading space included.
uint32_t EnteredNameGlyphs();
