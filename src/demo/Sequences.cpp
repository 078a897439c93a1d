#include "demo/Sequences.h"

#include "engine/GameGlobals.h"

// PENDING: the ending is not built yet; its frame does nothing.
void EndingFrame() {}

bool SequenceFrameBuilt(uint16_t mode) { return mode == kModeOpening || mode == kModeTitle; }
