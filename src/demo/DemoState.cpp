/*
 * Defines the demo layer's four state objects and resets them by assigning default-built values,
 * so the member initialisers in the structs are the starting values. Assignment keeps the objects
 * in place, so references to their members stay valid.
 */
#include "demo/DemoState.h"

DemoOpeningState demoOpening;
DemoSequenceState demoSequence;
DemoTitleState demoTitle;
DemoEndingState demoEnding;

void ResetDemoForProgramStart() {
    demoOpening = DemoOpeningState{};
    demoSequence = DemoSequenceState{};
    demoTitle = DemoTitleState{};
    demoEnding = DemoEndingState{};
}

void ResetDemoForOpeningStart() { demoOpening = DemoOpeningState{}; }

void ResetDemoForTitle() {
    // Only the timeline is replaced; the colours kept beside it survive.
    demoTitle.Title = TitleState{};
    demoSequence = DemoSequenceState{};
    demoOpening.OpeningFirstFrame = 1;
}

void ResetDemoForEndingStart() {
    // A test gives the ending a shorter text before it starts; the game gives none.
    const char* text = demoEnding.Ending.text;
    const int32_t length = demoEnding.Ending.textLength;
    demoEnding.Ending = EndingState{};
    demoEnding.Ending.text = text;
    demoEnding.Ending.textLength = length;
    demoSequence = DemoSequenceState{};
}
