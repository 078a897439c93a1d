#include "demo/Sequences.h"

// PENDING: each frame of these sequences is built with the opening, title and ending.
void OpeningFrame() {}
void TitleDemoFrame() {}
void BeginTitleSequence() {}
void EndingFrame() {}

bool SequenceFrameBuilt(uint16_t) { return false; }
