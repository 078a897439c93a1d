/*
 * Draws the game's own mouse cursor into the back surface and later puts back the pixels it
 * covered. DrawMouseCursor clips a box around the drawn position, records it in CursorPages under
 * the low bit of PageFlag, copies the covered pixels into CursorSaveBlock and then draws the
 * shape. RestoreCursorBackground picks a page and copies those pixels back through the same
 * recorded box, so box and pixels must stay paired. UpdateCursorShape works apart from this: it
 * only sets CursorShape, which the next draw reads.
 */
#include "engine/Cursor.h"

#include <algorithm>
#include <cstring>

#include "engine/BlockLock.h"
#include "engine/Display.h"
#include "engine/FieldLink.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/MemoryBlocks.h"
#include "engine/Settings.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Pointer.h"

namespace {

constexpr int kHalf = kCursorSize / 2;
constexpr int kSavePageBytes = kCursorSize * kCursorSize;  // 1,024 per page, 32 per row
constexpr int kPanelSheetWidth = 128;
// Whole 128-byte rows in the panel sheet; DrawShape stops at this row so that a low variant cannot
// read past the block.
constexpr int kPanelSheetRows = static_cast<int>(kPanelSheetBlockSize / kPanelSheetWidth);
constexpr int kShapeFirstRow = 5;
// Rows by which the dash and on-leader variants of the shapes lie below the plain ones.
constexpr int kDashAwayRows = 352;
constexpr int kWalkOnLeaderRows = 416;
constexpr int kDashOnLeaderRows = 480;

constexpr uint32_t kBlinkFirst = 9;
constexpr uint32_t kBlinkSecond = 10;
constexpr uint32_t kBlinkThird = 11;
constexpr uint32_t kBlinkHalfBit = 1u << 9;
constexpr uint32_t kBlinkPairBit = 1u << 10;

// A 32x32 box centred on (x, y), clipped to the screen; sx, sy are how many of the image's
// columns and rows the clip cut off at the left and top.
struct ClippedBox {
    CursorPage box;
    int sx = 0, sy = 0;
};

// The far edges are clipped separately from the near ones. For x = 5 the unclipped left is -11, so
// the box runs from 0 to 21 and sx is 11: drawing starts at the image's column 11. A position far
// outside the screen gives right <= left, which BoxEmpty catches.
ClippedBox ClipBox(int x, int y) {
    ClippedBox c;
    int left = x - kHalf;
    int top = y - kHalf;
    c.box.left = std::max(left, 0);
    c.box.top = std::max(top, 0);
    c.box.right = std::min(left + kCursorSize, kScreenWidth);
    c.box.bottom = std::min(top + kCursorSize, kScreenHeight);
    c.sx = c.box.left - left;
    c.sy = c.box.top - top;
    return c;
}

bool BoxEmpty(const CursorPage& b) { return b.right <= b.left || b.bottom <= b.top; }

// SaveCursorBackground aside, saving and restoring both depend on this test, so the two stay in
// step; a mode added to one side alone would put back stale pixels or none.
bool FieldOrTown() { return GameMode == kModeScenario || GameMode == kModeTown; }

// The caller holds the surface lock. Saved rows are 32 bytes apart even when the box is clipped
// narrower, and PutBack uses the same spacing, so it must be given the same box.
void SaveUnder(const platform::LockedSurface& back, const CursorPage& box, int page) {
    // The block must hold both pages, 2,048 bytes; if it does not, nothing is saved, and PutBack
    // skips its copy by the same test.
    BlockLock saved(CursorSaveBlock, 2 * kSavePageBytes);
    if (!saved || BoxEmpty(box)) {
        return;
    }
    uint8_t* save = saved.Data() + (page & 1) * kSavePageBytes;
    for (int y = box.top; y < box.bottom; ++y) {
        std::memcpy(save + (y - box.top) * kCursorSize, back.pixels + y * back.pitch + box.left,
                    static_cast<size_t>(box.right - box.left));
    }
}

void PutBack(const platform::LockedSurface& back, const CursorPage& box, int page) {
    BlockLock saved(CursorSaveBlock, 2 * kSavePageBytes);
    if (!saved || BoxEmpty(box)) {
        return;
    }
    const uint8_t* save = saved.Data() + (page & 1) * kSavePageBytes;
    for (int y = box.top; y < box.bottom; ++y) {
        std::memcpy(back.pixels + y * back.pitch + box.left, save + (y - box.top) * kCursorSize,
                    static_cast<size_t>(box.right - box.left));
    }
}

// Only while the field is free of every message and menu does the cursor show whether the
// party walks or dashes and whether the pointer rests on the leader.
int VariantRows() {
    if (GameMode != kModeScenario || !LinkedFieldPlayQuiet()) {
        return 0;
    }
    bool dashing = DashFlag != 0;
    bool away = PointerAwayFromLeader != 0;
    if (away) {
        return dashing ? kDashAwayRows : 0;
    }
    return dashing ? kDashOnLeaderRows : kWalkOnLeaderRows;
}

void DrawShape(const platform::LockedSurface& back, const ClippedBox& c) {
    BlockLock panel(PanelSheetBlock, kPanelSheetBlockSize);
    if (!panel) {
        return;
    }
    const uint8_t* sheet = panel.Data();
    // Cells lie four to a row, starting at cell row 5. Shape 9 is column 1 and row 2, so its
    // corner is x = 32, y = (2 + 5) * 32 = 224; dashing with the pointer away from the leader
    // moves it to y = 576.
    uint32_t shape = CursorShape % 12;
    int sheetX = static_cast<int>(shape % 4) * kCursorSize + c.sx;
    int sheetY = static_cast<int>(shape / 4 + kShapeFirstRow) * kCursorSize + VariantRows() + c.sy;
    int width = c.box.right - c.box.left;
    for (int row = 0; row < c.box.bottom - c.box.top; ++row) {
        if (sheetY + row >= kPanelSheetRows) {
            break;
        }
        const uint8_t* src = sheet + (sheetY + row) * kPanelSheetWidth + sheetX;
        uint8_t* dst = back.pixels + (c.box.top + row) * back.pitch + c.box.left;
        for (int x = 0; x < width; ++x) {
            // Transparent pixels are skipped, so the picture already on the back surface shows
            // through around the shape.
            if (src[x] != kTransparentIndex) {
                dst[x] = src[x];
            }
        }
    }
}

void ReadPointer() {
    int x = 0, y = 0;
    platform::GetPointer(x, y);
    PointerPos.x = x;
    PointerPos.y = y;
}

}  // namespace

int GetCursorState() {
    // This comes before the mode test, so a SubState change drops the buttons even where the shape
    // is kept.
    if (SubState != CursorSeenSubState) {
        CursorSeenSubState = SubState;
        MouseButtons = 0;
    }
    if (GameMode == 0 || GameMode == kModeOpening) {
        return kCursorStateKeep;
    }
    return (SubState & kSubStateMessage) != 0 ? kCursorStateMessage : kCursorStateNormal;
}

void UpdateCursorShape() {
    switch (GetCursorState()) {
        case kCursorStateMessage:
            if (MouseMode != 0) {
                uint32_t t = platform::Ticks();
                // Bit 9 switches every 512 ticks and bit 10 every 1,024, so one round takes 2,048
                // ticks: shape 9, then 10, then 9 again, then 11.
                if ((t & kBlinkHalfBit) == 0) {
                    CursorShape = kBlinkFirst;
                } else {
                    CursorShape = (t & kBlinkPairBit) == 0 ? kBlinkSecond : kBlinkThird;
                }
            } else {
                MouseInput = 0;
            }
            break;
        case kCursorStateNormal:
            if (MouseMode == 0) {
                MouseInput = 0;
            } else if (GameMode == kModeScenario && !LinkedFieldMenuOpen() && !LinkedFieldChoiceOpen() &&
                       GameInput != nullptr) {
                // Called before the table is read, so a change it makes to CursorShapeCode shows
                // in this same update. The remainder keeps the index within the 13 entries.
                GameInput->MouseInput(false);
                CursorShape = CursorShapeTable[CursorShapeCode % 13];
            } else {
                CursorShape = kCursorPointer;
            }
            break;
        default:
            break;
    }
    platform::ShowSystemCursor(false);
}

void DrawMouseCursor() {
    ReadPointer();
    if (MouseMode != 0) {
        // The drawn position covers half of the remaining distance on each call: from 100 toward a
        // pointer at 200 it goes to 150, 175, 187. With MouseMode off it jumps straight to the
        // pointer, so no old distance is left to catch up.
        CursorDrawnX = (CursorDrawnX + PointerPos.x) / 2;
        CursorDrawnY = (CursorDrawnY + PointerPos.y) / 2;
    } else {
        CursorDrawnX = PointerPos.x;
        CursorDrawnY = PointerPos.y;
    }
    ClippedBox c = ClipBox(CursorDrawnX, CursorDrawnY);
    platform::LockedSurface back;
    if (!platform::LockSurface(DisplaySurfaces.BackSurface, back)) {
        return;
    }
    CursorPage& page = CursorPages[PageFlag & 1];
    // The four edges are copied one by one to leave page.saved alone. Assigning the whole box
    // would clear the mark, and the next restore of a flipped page would be skipped.
    page.left = c.box.left;
    page.top = c.box.top;
    page.right = c.box.right;
    page.bottom = c.box.bottom;
    // Saving must come before DrawShape, or the cursor itself would be saved and put back as
    // background.
    if (FieldOrTown()) {
        SaveUnder(back, page, static_cast<int>(PageFlag & 1));
    }
    // Box and pixels are recorded even when no shape is drawn, so the restore needs no special
    // case: it writes back what was there.
    if (MouseMode != 0 && !LinkedFieldWipeRunning()) {
        DrawShape(back, c);
    }
    platform::UnlockSurface(DisplaySurfaces.BackSurface);
}

void RestoreCursorBackground() {
    bool flipped = Vsync != 0 || GameMode != kModeScenario;
    // In the flipped case this takes the other slot: with PageFlag at 0 it restores slot 1, the
    // one DrawMouseCursor fills while PageFlag is 1. Otherwise drawing and restoring share one
    // slot, and the saved mark is not consulted.
    int page = static_cast<int>(flipped ? (PageFlag ^ 1) & 1 : PageFlag & 1);
    if (flipped && CursorPages[page].saved == 0) {
        // Nothing was saved on this page since the reset; from now on it will have been.
        CursorPages[page].saved = 1;
        return;
    }
    platform::LockedSurface back;
    if (!FieldOrTown() || !platform::LockSurface(DisplaySurfaces.BackSurface, back)) {
        return;
    }
    PutBack(back, CursorPages[page], page);
    platform::UnlockSurface(DisplaySurfaces.BackSurface);
}

void SaveCursorBackground() {
    ReadPointer();
    ClippedBox c = ClipBox(PointerPos.x, PointerPos.y);
    platform::LockedSurface back;
    if (!platform::LockSurface(DisplaySurfaces.BackSurface, back)) {
        return;
    }
    // Both slots receive the same box and the same back-surface pixels, centred on the real
    // pointer rather than the smoothed position. Setting both marks lets the next restore of
    // either page go ahead.
    for (int page = 0; page < 2; ++page) {
        CursorPages[page] = c.box;
        CursorPages[page].saved = 1;
        SaveUnder(back, c.box, page);
    }
    platform::UnlockSurface(DisplaySurfaces.BackSurface);
}

void SetMousePos(int x, int y) { platform::WarpPointer(x, y); }

// Only the marks are cleared; boxes and saved pixels stay. The first flipped restore of each page
// then sets its mark again and copies nothing.
void ClearCursorSaveMarks() {
    CursorPages[0].saved = 0;
    CursorPages[1].saved = 0;
}
