#pragma once
// The game's own 32x32 mouse cursor. It is drawn into the back page of every presented field
// and town frame and taken out again after presenting, so that the next frame's drawing starts
// from a clean picture. The back page alternates between two pages, so what lies under the
// cursor is saved per page. In field play the cursor is an arrow from the party leader toward
// the pointer (the way a click steers); while a message waits for a key it blinks.
#include <cstdint>

// Shapes 0..7 arrows (0 left, 1 up-left, 2 up, 3 up-right, 4 right, 5 down-right, 6 down,
// 7 down-left), 8 the plain pointer, 9..11 the frames of the message-wait blink.
constexpr uint32_t kCursorPointer = 8;

// The shape for each direction code 0..12 of the mouse steering (the sum of direction bits).
inline constexpr uint8_t CursorShapeTable[13] = {8, 0, 2, 1, 4, 8, 3, 2, 6, 7, 2, 6, 5};

constexpr int kCursorSize = 32;

// What the cursor covered on one page: the clipped box (right and bottom exclusive) and
// whether that page's saved pixels may be put back.
struct CursorPage {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint32_t saved = 0;
};


// Cursor states of GetCursorState.
constexpr int kCursorStateNormal = 0;
constexpr int kCursorStateMessage = 2;
constexpr int kCursorStateKeep = 5;

// Chooses the shape for the current state; called when the pointer moves, a button or the
// mouse steering changes, message states change, and by the field's waits.
void UpdateCursorShape();
// 5 in the opening (and before a mode is set), 2 while a message waits for a key, else 0. A
// SubState change since the last call drops the held mouse buttons.
int GetCursorState();
// Before presenting: saves the back page under the cursor and draws it there.
void DrawMouseCursor();
// After presenting: puts back what the cursor covered on the page now being drawn.
void RestoreCursorBackground();
// The town's full redraws: saves the box around the pointer into both pages.
void SaveCursorBackground();
// Moves the system pointer (the field puts it on the leader, menus on items).
void SetMousePos(int x, int y);
// The resets: the next restore of each page finds nothing saved.
void ClearCursorSaveMarks();

// The values named above live in the engine's state; it needs this file's types first.
#include "engine/EngineState.h"
