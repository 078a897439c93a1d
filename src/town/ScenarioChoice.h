#pragma once
// The scenario list before a departure: the scenario archives of the SCEN folder, their titles,
// the list window (38) with a mark for what the whole party has cleared, the chosen scenario's
// description (39), and the departure itself.
#include <cstddef>
#include <cstdint>
#include "town/TownState.h"

// The scenario number of a file name: the three characters before its first "." as a number;
// `withoutDot` for a name without one.
uint32_t ScenarioNumberOf(const char* fileName, uint32_t withoutDot);
// Whether every party member has cleared the scenario of list entry `index` (an empty party has).
bool ClearedByWholeParty(uint32_t index);
// Fills window 38's list for the page whose first entry is page + 1.
void BuildScenarioList(uint32_t page);
// Fills window 39's list with entry `index`'s description.
void ShowScenarioDescription(uint32_t index);

// Once at the first town entry and after the unlock notice: the SCEN folder's scenario files,
// sorted, without SCEN001..005 until the game has been completed; then their titles.
void EnumerateScenarios();
void LoadScenarioTitles();
// The departure command passed its checks: the list at the current page.
void OpenScenarioList();
// A value of the list (38), or the description (39) has opened.
void HandleScenarioWindows();
// "Yes" to the departure question: the party copies from the roster, the screen fades out and
// the spell graphics load; the scenario starts in the next turn.
void DepartOnScenario();
// A scenario start (a departure, a resumed game) in two turns behind the faded-out screen: the
// town's part in this one (GameMode stays kModeTransition), StartScenario(mode) in the next, from
// the main loop's FinishScenarioStart. One turn holding both loads took up to 30 ms.
void StartScenarioNextTurn(uint32_t mode);
// The waiting start, if any: the scenario's mode, or back in the town when it cannot start (a
// departure's list closed). False when no start was waiting.
bool FinishScenarioStart();

// A departure or a resumed game whose scenario cannot start: back in the town, which says so
// once the question's windows have closed (AnnounceScenarioFailure, from the idle step; true
// when it opened the refusal).
void StayInTown();
bool AnnounceScenarioFailure();

// The town gives the scenario loader its way back into the town.
void InstallScenarioTownHooks();
