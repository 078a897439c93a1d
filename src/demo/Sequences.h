#pragma once
// The frames of the opening, the title intro and the ending.
#include <cstdint>

// PENDING: the opening player is not built yet; its frame does nothing.
void OpeningFrame();
// PENDING: the title intro is not built yet.
void TitleDemoFrame();
void BeginTitleSequence();
// PENDING: the ending is not built yet.
void EndingFrame();

// PENDING: false for every mode until its sequence is built. The main loop treats a mode
// whose frame is not built like any mode without a frame: it waits for the next event.
bool SequenceFrameBuilt(uint16_t mode);
