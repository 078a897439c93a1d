#pragma once
// The stack of field windows: speech balloons, choice lists, the knowledge pages and the yes/no
// questions of the field screens. Only the top window is written to; the windows below stay on
// screen. Opening, closing and changing a window marks the screen cells it covers in the field
// map's masks, so that the renderer draws them again.
//
// Positions and sizes come from scenario scripts, so a window is kept on the 40 x 30 screen
// and within its 256 cells, and a ninth window is refused: it is counted, so that the close that
// matches it closes nothing that is really open.
#include <cstdint>

#include "field/FieldWindows.h"

// Pushes a window of style styleA + styleB; false when the stack is full.
bool OpenFieldWindow(int column, int row, int width, int height, int styleA, int styleB);
// The top window's style.
void SetFieldWindowStyle(uint32_t style);
// The balloon tail of the top window, pointed at actor 0..3 (a party member) or an object's actor
// (136 and up); other actors get no tail.
void PointBalloonTail(int actor);
void ClearBalloonTail();
// Pops the top window; nothing when none is open.
void CloseFieldWindow();
// Closes every open window.
void CloseAllFieldWindows();
// Marks window k's area for drawing (owner: a window), or clears it from the masks.
void DrawFieldWindow(uint32_t k);
void EraseFieldWindow(uint32_t k);
// Puts (code 0x10000 + k: marker 0xFF00 + k) or removes (-1) a selection marker in the top
// window's inside cell; never overwrites a letter.
void SetFieldWindowGlyph(int column, int row, int32_t code);
// Marks inside line `line` of the top window for drawing.
void RefreshFieldWindowLine(int line);
// No window open, no refusal pending (map loading and a new scenario).
void ResetFieldWindowStack();

// The top window, or null when none is open.
FieldWindow* TopFieldWindow();
// An inside cell (column, row counted inside the frame) of the top window, or null outside it.
WindowCell* TopWindowInsideCell(int column, int row);

// The facing of field object `object` (0..63) as the balloon tail reads it: true when it faces
// right.
using ObjectFacingFn = bool (*)(int object);
void SetObjectFacingSource(ObjectFacingFn source);
