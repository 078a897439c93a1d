/*
 * Forwards ui calls to the engine, platform and sound code and keeps no state of its own, so block
 * pointers and the page number are read afresh on every call.
 */
#include "ui/UiLinks.h"

#include "engine/Cursor.h"
#include "engine/FramePacing.h"
#include "engine/MemoryBlocks.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "sound/SoundEffects.h"

namespace ui {

GlobalBlock* WorkBufferBlock() { return WorkBuffer; }
GlobalBlock* StatSheetBlock() { return FontSheetBlock; }
GlobalBlock* StatusSheetBlock() { return PanelSheetBlock; }

// The page being composed is always the platform's back page, whatever the flips did.
bool LockBackPage(platform::LockedSurface& out) { return platform::LockSurface(platform::kBackPage, out); }

void UnlockBackPage() { platform::UnlockSurface(platform::kBackPage); }

bool FullScreen() { return true; }

// Only the low bit counts: a PageFlag of 3 gives page 1, so the result fits two-entry tables such
// as hoverRestore.
uint32_t DisplayPage() { return PageFlag & 1; }

void GetPointer(int32_t& x, int32_t& y) {
    // The platform call fills int references, and int32_t need not be that same type.
    int px = 0, py = 0;
    platform::GetPointer(px, py);
    x = px;
    y = py;
}

void MovePointer(int32_t x, int32_t y) { SetMousePos(x, y); }

void RefreshCursorShape() { UpdateCursorShape(); }

void PlayEffect(SeId id, bool force) { PlaySe(id, force); }

uint32_t Milliseconds() { return platform::Ticks(); }

}  // namespace ui
