#pragma once
// The calendar of the roster: changing jobs (main-menu command 8) and passing time (command 9).
#include <cstdint>
#include "town/TownState.h"

// The character chosen in the character list changes jobs (SelectedCharacter): the jobs are
// coloured by what it may take, the details window opens and then the job list on its job.
void ChangeJobOfChosenCharacter();
// Main-menu command 9: the year count starts at 1.
void OpenPassTimeWindow();
// A value (or, for the job list and the details window once settled, the idle call) of windows
// 25, 26, 31 and 51.
void HandleJobWindows();
