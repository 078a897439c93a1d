#pragma once
// What the ui layer keeps from one frame to the next, and who puts it back. docs/state.md lists
// every edge of every layer.

// As the program holds it before it starts: no town window open or on the stack, no redraw
// region, the menu input with no choice, repeat, hover or held button remembered, and every
// talk list and message page empty.
void ResetUiForProgramStart();
