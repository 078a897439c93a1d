#pragma once
// The frames of the opening, the title intro and the ending, as the main loop calls them.
#include <cstdint>

#include "demo/Ending.h"
#include "demo/OpeningPlayer.h"
#include "demo/TitleIntro.h"

// True for the modes whose frame is built (the opening, the title intro and the ending). The
// main loop treats a mode whose frame is not built like any mode without a frame: it waits for
// the next event.
bool SequenceFrameBuilt(uint16_t mode);
