#pragma once
// The frames of the opening, the title intro and the ending.

// PENDING: the opening player is not built yet; its frame does nothing.
void OpeningFrame();
// PENDING: the title intro is not built yet.
void TitleDemoFrame();
void BeginTitleSequence();
// PENDING: the ending is not built yet.
void EndingFrame();
