#pragma once
// What the text subsystem reads and calls outside itself, gathered in one place: the shared
// pixel blocks, the display, the pointer and cursor, sound and the town's state.
#include <cstdint>

#include "platform/Display.h"
#include "sound/SoundIds.h"

class GlobalBlock;

namespace ui {

GlobalBlock* WorkBufferBlock();   // 640x480, row length 640
GlobalBlock* StatSheetBlock();    // 256 wide: window frames, arrows, the frame-box tile
GlobalBlock* StatusSheetBlock();  // the status sheet in pieces: pictures and status marks
// The whole back page, locked (false when the lock fails: that piece is left out this frame).
bool LockBackPage(platform::LockedSurface& out);
void UnlockBackPage();
// The game always runs full screen: outline colour 1 and shaded text.
bool FullScreen();
// Which of the two display pages is being composed (flips once per presented frame).
uint32_t DisplayPage();
// The system pointer (the town's key navigation moves it onto items).
void GetPointer(int32_t& x, int32_t& y);
void MovePointer(int32_t x, int32_t y);
void RefreshCursorShape();
void PlayEffect(SeId id, bool force);
uint32_t Milliseconds();

}  // namespace ui
