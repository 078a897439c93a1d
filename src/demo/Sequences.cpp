/*
 * Compares the mode with three constants and reads no other state.
 */
#include "demo/Sequences.h"

#include "engine/GameGlobals.h"

bool SequenceFrameBuilt(uint16_t mode) {
    return mode == kModeOpening || mode == kModeTitle || mode == kModeEnding;
}
