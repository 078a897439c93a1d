#pragma once
// What the character rules need from the town, which sits above them. Each call goes through a
// small function here; the town hands in its answers when it is created (a link not given
// answers the neutral value).
#include <cstddef>
#include <cstdint>

struct RosterTownLinks {
    bool (*lastAdventureFailed)() = nullptr;           // the town's `ScenarioFailed`
    void (*renumberSelected)(uint32_t deleted) = nullptr;  // its `SelectedCharacter` follows
};
extern RosterTownLinks GameRosterLinks;

// The last adventure was lost (the town's `ScenarioFailed`).
bool LastAdventureFailed();
// The town's selected roster index (`SelectedCharacter`) follows the roster when entry
// `deleted` is removed: an index past it moves down by one.
void RenumberSelectedCharacter(uint32_t deleted);
// The glyphs of a scenario's title (`ScenarioTitles`; at most 20, ended early by 0xFFFF), or
// null when the scenario has no title.
const uint16_t* ScenarioTitleGlyphs(uint32_t scenario);
constexpr uint32_t kScenarioTitleGlyphs = 20;
constexpr uint32_t kScenarioTitles = 100;  // scenario numbers 0..99
// The town's scenario list keeps each title here as it reads it; glyphs past 20 are cut and a
// number past 99 has no title.
void SetScenarioTitle(uint32_t scenario, const uint16_t* glyphs, size_t count);
// No scenario's title known.
void ForgetScenarioTitles();

// The values named above live in the game data layer's state; it needs this file's types first.
#include "gamedata/GamedataState.h"
