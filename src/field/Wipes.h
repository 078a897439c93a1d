#pragma once
// Screen wipes: when the party leaves a map the field goes black cell by cell in a 3 x 3 dither,
// the next map is loaded, and the field is uncovered again with the reverse pattern. A hidden
// cell carries kCellHidden in the front cell map; the renderer blacks hidden cells while
// MapExitFlag is set.
#include <cstdint>

#include "field/FieldState.h"
#include "script/ScenarioState.h"

// The transition word of the pending map change (NextMapRequest.transition): the wipe-in or
// wipe-out running, the load requested, and in the low byte the wipe's frame counter.
extern uint16_t& MapTransition;
// Set when the party takes a door or exit, until the next map has been wiped in.
inline auto& MapExitFlag = fieldPlay.MapExitFlag;

// A wipe counts 19 frames (0..18); each of its nine pattern steps is applied on two of them.
constexpr int kWipeLastFrame = 18;
constexpr int kWipeSteps = 9;

// Sets (hide) or clears flag kCellHidden on the front cells of the view that the pattern step
// (0..8; cumulative) of the wipe-out (hide) or wipe-in (reveal) names; step 9 and above change
// nothing.
void ApplyWipePattern(int step, bool hide);

// A wipe-out or wipe-in runs.
bool FieldWipeRunning();
// The wipe-in bit is set (a wipe-in runs).
bool FieldWipeInRequested();
// The wipe-out bit is set.
bool FieldWipeOutRequested();
// The main loop's wipe step, once a frame after presentation.
void FieldWipeInStep();
void FieldWipeOutStep();
