#pragma once
// The town's own steps at the start of its frame, before the town screen draws: the fade-in
// that entering the town asks for, and the bare background that Backspace shows.
#include <cstdint>
#include "town/TownState.h"

// Runs a requested fade-in; after the title intro the picture colours cross-fade in as well.
void TownFadeInStep();
// Holding Backspace flips the bare background on and off every 30 frames. True when the frame
// showed the bare background (or put the town back) and must do nothing more.
bool StillViewStep();
