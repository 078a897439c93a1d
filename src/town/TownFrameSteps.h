#pragma once
// The town's own steps at the start of its frame, before the town screen draws: the fade-in
// that entering the town asks for, and the bare background that Backspace shows.
#include <cstdint>

struct TownFadeInState {
    uint32_t requested = 0;
    uint32_t step = 16;  // 6 after the title intro: a slow fade with a cross-fade
};
extern TownFadeInState TownFadeIn;

struct StillViewState {
    uint32_t view = 0;
    uint32_t previous = 0;
    uint8_t guard = 0;
};
extern StillViewState StillView;

// Runs a requested fade-in; after the title intro the picture colours cross-fade in as well.
void TownFadeInStep();
// Holding Backspace flips the bare background on and off every 30 frames. True when the frame
// showed the bare background (or put the town back) and must do nothing more.
bool StillViewStep();
