#pragma once
// Presenting frames and pacing them. The field runs at three frames per 50 ms: with Vsync on
// the page flip's wait for the vertical blank is the only pacing; with it off the game paces
// itself against a per-frame budget, carrying spare time and lateness from frame to frame.
// Also the frame-rate readout and the presentation of the other modes.
#include <cstdint>

// Milliseconds per frame, used in turn: 50 ms per three frames.
inline constexpr uint32_t FrameBudgets[3] = {16, 17, 17};

struct FramePacing {
    uint8_t budgetIndex = 0;       // 0, 1, 2, 0, ...; advanced once per scenario frame
    uint8_t frameSkipCounter = 0;  // 0: this frame is drawn
    uint32_t carry = 0;            // spare time of the last drawn frame, waited out next time
    uint32_t lateness = 0;         // overrun of the last drawn frame; shortens a skipped frame
    uint32_t drawingTime = 0;      // what the last drawn frame took to draw and present
    uint32_t frameCounter = 0;     // frames presented since counterStart
    uint32_t framesPerSecond = 0;  // the readout
    uint32_t counterStart = 0;
};


// The pacing half of the field's end of frame, after a drawn frame that took drawingTime ms: with Vsync off
// waits out the previous frame's carry and records the new carry or lateness; then counts the
// frame for the readout and flips PageFlag.
void PaceDrawnFrame(uint32_t drawingTime);
// Counts one presented frame; once a second the count becomes the readout's frames per second
// and starts again. Every mode that presents frames counts them here.
void CountFrameForReadout();
// A skipped frame: one vertical blank with Vsync on, else the budget less the lateness.
void WaitFrame();
// The field's presentation: a flip with Vsync on, else a vertical blank and a copy of the
// whole back page to the screen (the pages are not swapped).
void PresentFrame();
// A flip whatever Vsync says: the town, title, ending and opening present this way.
void PresentScreen();
void PresentDemoFrame();
void SyncBackSurface();
// The front page into the back page, so that both hold the same picture.
void CopyFrontToBack();
// The field options and the start of the ending drop carry and lateness.
void ClearFrameCarry();

// The values named above live in the engine's state; it needs this file's types first.
#include "engine/EngineState.h"
