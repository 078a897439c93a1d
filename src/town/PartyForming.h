#pragma once
// What the main menu's character commands do with the character list: forming the party, the
// level/HP/MP panel beside the list, the status window and its detail page, deleting a character
// and sharing the roster's gold.
#include <cstdint>
#include "town/TownState.h"

// Form party: the party list's names and the panel, which then opens the lists.
void BeginFormParty();
// Delete: the panel, which then opens the list of everybody.
void OpenDeletePanel();
// "は　い" to the deletion question: the character goes and the list shrinks.
void DeleteChosenCharacter();
// Choices and idle calls of the character list (1), the status window (12), the party list
// (27), the gold window (57) and the panel (59).
void HandleCharacterWindows(int32_t value);
