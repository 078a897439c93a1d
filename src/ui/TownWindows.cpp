/*
 * Keeps the town's windows as a stack of ids, bottom to top, with their records in Windows, and
 * paints them through the work buffer into the back page. OpenWindow and CloseTopWindow change the
 * stack; each DrawWindows call advances opening and closing windows and repaints standing ones.
 * Redraw regions link the two: a moving window leaves a region behind, and on the next call the
 * windows beneath repaint where it touches them before the moving one is drawn on top.
 */
#include "ui/TownWindows.h"

#include <algorithm>

#include "engine/GameGlobals.h"
#include "engine/BlockLock.h"
#include "engine/GlobalBlock.h"
#include "sound/BgmTable.h"
#include "ui/TownHooks.h"
#include "ui/FontBuffers.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/UiLinks.h"

namespace {

constexpr int32_t kCell = 16;
constexpr int32_t kSheetWidth = 256;
constexpr int32_t kWork = 640;
constexpr int32_t kWorkRows = 480;

bool MessageMode() { return (SubState & kSubStateMessage) != 0; }

bool IsOpen(WindowId id) {
    for (uint32_t i = 0; i < WindowStackDepth; ++i) {
        if (WindowStack[i] == id) {
            return true;
        }
    }
    return false;
}

// The keep flag carries the region past one clean-up at the end of DrawWindows. Without it a
// region set during a call would be gone before the lower windows, already passed, could use it.
// The slot must be below kRegionSlots, as 0 and the results of FindFreeRegionSlot are.
void SetKeptRegion(uint32_t slot, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    SetRedrawRegion(left, right, top, bottom, slot);
    RedrawRegionKeep[slot] = 1;
}

// Asks for two forced repaints: DrawWindows draws as the countdown goes 2 to 1 and 1 to 0, then
// clears the flag.
void MarkBusy(WindowRecord& w) {
    w.flags |= kWindowRedraw;
    w.countdown = 2;
}

void PointerToItem(const WindowRecord& w, const MenuItem& item) {
    ui::MovePointer(w.x + static_cast<int32_t>(item.x + kCell * item.count / 2), w.y + static_cast<int32_t>(item.y) + 8);
}

// Draws the items of a window; `row` >= 0 limits it to the items at that y.
void DrawItems(const WindowRecord& w, uint32_t windowId, int32_t attrOverride, bool immediate,
               int64_t rowA = -1, int64_t rowB = -1) {
    if (w.items == nullptr) {
        return;
    }
    for (const MenuItem* item = w.items; item->glyph[0] != kGlyphEnd; ++item) {
        // The row limits are 64-bit, so a negative one matches no item: at step 0 OpenStep passes
        // rowB = -16, which would wrap to a large number in 32 bits.
        if (rowA >= 0 && item->y != rowA && item->y != rowB) {
            continue;
        }
        const uint32_t attr = attrOverride >= 0 ? static_cast<uint32_t>(attrOverride) : item->attr;
        DrawItemText(*item, attr, static_cast<int32_t>(item->x), static_cast<int32_t>(item->y), windowId, immediate);
    }
}

// The x of a horizontally animated box of s inner cells, centred in the window.
int32_t CentredX(const WindowRecord& w, int32_t s) {
    return w.x + kCell * ((static_cast<int32_t>(w.width) - s) / 2);
}

void FinishOpening(WindowRecord& w, bool vertical) {
    if ((w.flags & kWindowRedraw) == 0) {
        w.flags |= kWindowRedraw;  // the full window is drawn once more by the next step
        return;
    }
    w.flags &= static_cast<uint16_t>(~(kWindowOpening | kWindowRedraw));
    w.countdown = 2;
    if (vertical && (w.id == kWindowCharacterInfo || w.id == kWindowYearReport)) {
        SubState = kSubStateMessage;
        ui::RefreshCursorShape();
    }
}

void SetStep(WindowRecord& w, int32_t s) {
    w.flags = static_cast<uint16_t>((w.flags & ~kWindowStepMask) | (s & kWindowStepMask));
}

// The step s is the number of inner cells shown. A horizontal window grows from its centre by two
// cells a step, but by one at first for an odd width (5 goes 0, 1, 3, 5; 6 goes 0, 2, 4, 6). A
// vertical one unrolls downwards a row at a time.
void OpenStep(WindowRecord& w, WindowId id) {
    const int32_t s = w.flags & kWindowStepMask;
    const int32_t width = static_cast<int32_t>(w.width), height = static_cast<int32_t>(w.height);
    if (w.flags & kWindowHorizontal) {
        const int32_t x = CentredX(w, s);
        SetRedrawRegion(x, x + kCell * (s + 2), w.y, w.y + kCell * (height + 2), 0);
        DrawWindowFrame(x, w.y, s, w.height, w.kind, true, false);
        if (s > 0) {
            // Slot 0 is narrowed from the whole box to its inside because DrawItems without
            // immediate draws in the active regions, and text should not run over the frame.
            SetRedrawRegion(x + kCell, x + kCell * s, w.y + kCell, w.y + kCell * (height + 1), 0);
            DrawItems(w, id, -1, false);
        }
        if (s >= width) {
            FinishOpening(w, false);
        } else {
            SetStep(w, s + ((s == 0 && (width & 1)) ? 1 : 2));
        }
        if (w.flags & kWindowOpening) {
            SetKeptRegion(0, x, x + kCell * (s + 2), w.y, w.y + kCell * (height + 2));
        }
        return;
    }
    DrawWindowFrame(w.x, w.y, w.width, s, w.kind, true, s == 0);
    // The previous step's region spans the last text row and the old bottom edge, and the frame
    // pass has just repainted both. At s = 3 that calls for the items at y 32 again and those at y
    // 48 for the first time.
    DrawItems(w, id, -1, true, kCell * s, kCell * (s - 1));
    if (s >= height) {
        FinishOpening(w, true);
    } else {
        SetStep(w, s + 1);
    }
    if (w.flags & kWindowOpening) {
        SetKeptRegion(0, w.x, w.x + kCell * (width + 2), w.y + kCell * s, w.y + kCell * (s + 2));
    }
}

// The flags are cleared here because CloseTopWindow leaves the popped record alone. It pops
// whatever is on top, so w must be the top window.
void FinishClosing(WindowRecord& w) {
    w.flags &= static_cast<uint16_t>(~(kWindowClosing | kWindowRedraw));
    CloseTopWindow();
}

// Shrinks the box step by step. Once kWindowRedraw is set the window itself is no longer drawn and
// only its region is handed on, so the windows below can paint over the last remains.
void CloseStep(WindowRecord& w, WindowId id) {
    const int32_t s = w.flags & kWindowStepMask;
    const int32_t width = static_cast<int32_t>(w.width), height = static_cast<int32_t>(w.height);
    const bool covered = (w.flags & kWindowRedraw) != 0;
    if (w.flags & kWindowHorizontal) {
        const int32_t x = CentredX(w, s);
        if (!covered) {
            SetRedrawRegion(x, x + kCell * (s + 2), w.y, w.y + kCell * (height + 2), 0);
            DrawWindowFrame(x, w.y, s, w.height, w.kind, true, false);
            if (s > 0) {
                SetRedrawRegion(x + kCell, x + kCell * s, w.y + kCell, w.y + kCell * (height + 1), 0);
                DrawItems(w, id, -1, false);
            }
        }
        if (s > 0) {
            // An odd width loses one cell first: 5 goes 5, 4, 2, 0. The region kept below is wider
            // than the box just drawn, so its old edges get painted over.
            const int32_t shrink = ((width & 1) && s == width) ? 1 : 2;
            SetStep(w, std::max(s - shrink, 0));
            const int32_t wider = s + shrink;
            const int32_t left = CentredX(w, wider);
            SetKeptRegion(0, left, left + kCell * (wider + 2), w.y, w.y + kCell * (height + 2));
            return;
        }
        if (!covered) {
            w.flags |= kWindowRedraw;
        } else if (!TownPictureZoomRunning()) {
            FinishClosing(w);
        }
        // The last box is two side columns, 32 pixels wide. For a width of 6 it lies 48 to 80
        // pixels from w.x, inside the strip from 16 to 96 that the next call repaints.
        const int32_t left = w.x + kCell * (width / 2) - 32;
        SetKeptRegion(0, left, left + 80, w.y, w.y + kCell * (height + 2));
        return;
    }
    // Set before drawing because the unforced frame below uses it too. It then serves the next
    // call: at s = 3 it spans tile rows 3 to 6, which take in the bottom edge at row 4 that has to
    // disappear.
    SetKeptRegion(0, w.x, w.x + kCell * (width + 2), w.y + kCell * s, w.y + kCell * (s + 3));
    if (!covered) {
        const bool greyed = (w.flags & kWindowGreyed) != 0;
        DrawWindowFrame(w.x, w.y, w.width, s, w.kind, !greyed, false);
        DrawItems(w, id, greyed ? static_cast<int32_t>(kAttrGreyed) : -1, true, kCell * s, kCell * s);
    }
    if (s > 0) {
        SetStep(w, s - 1);
    } else if (!covered) {
        w.flags |= kWindowRedraw;
    } else {
        FinishClosing(w);
        if (id == kWindowMusicPlayer || id == kWindowCharacters) {
            RequestTownBgm();
        }
    }
}

// Edges count as touching, so a window that only borders on a region is repainted as well. A left
// of -1 marks a free slot.
bool BoxMeetsRegion(const WindowRecord& w) {
    const int32_t right = w.x + kCell * static_cast<int32_t>(w.width + 2);
    const int32_t bottom = w.y + kCell * static_cast<int32_t>(w.height + 2);
    for (const RedrawRegion& r : RedrawRegions) {
        if (r.left != -1 && w.x <= r.right && right >= r.left && w.y <= r.bottom && bottom >= r.top) {
            return true;
        }
    }
    return false;
}

// A forced draw covers the whole window, an unforced one the active regions. Display windows keep
// their colours even in message mode; menus turn grey in message mode, when flagged, or when not
// active.
void DrawStandingWindow(WindowRecord& w, WindowId id, uint32_t stackPos, bool force) {
    if (id == kWindowTalk) {
        // The keeper's picture lies over every window below the talk window. A region far from
        // the talk window (a list opening or shrinking over the picture's edge) has just redrawn
        // those windows there too, so the picture goes back over them whether or not the talk
        // window itself is touched.
        TownRefreshPicture();
    }
    if (!force && !BoxMeetsRegion(w)) {
        return;
    }
    const bool top = stackPos + 1 == WindowStackDepth;
    if (w.kind == WindowKind::Display) {
        DrawWindowFrame(w.x, w.y, w.width, w.height, WindowKind::Display, true, force);
        DrawItems(w, id, -1, force);
        return;
    }
    if (MessageMode() || (w.flags & kWindowGreyed)) {
        DrawWindowFrame(w.x, w.y, w.width, w.height, WindowKind::Menu, false, force);
        DrawItems(w, id, kAttrGreyed, force);
        return;
    }
    // The inn's item list works together with the loot window, so it counts as active by
    // TownWindowId and not by its place in the stack.
    const bool active = id == kWindowInnItems ? TownWindowId == kWindowInnLoot : top;
    DrawWindowFrame(w.x, w.y, w.width, w.height, WindowKind::Menu, active, force);
    if (w.items == nullptr) {
        return;
    }
    for (const MenuItem* item = w.items; item->glyph[0] != kGlyphEnd; ++item) {
        const uint32_t attr = !active ? kAttrGreyed : item->highlight ? kAttrCursor : item->attr;
        DrawItemText(*item, attr, static_cast<int32_t>(item->x), static_cast<int32_t>(item->y), id, force);
    }
}

void BlitRect(int32_t left, int32_t top, int32_t width, int32_t height, const uint8_t* source) {
    if (source == nullptr || width <= 0 || height <= 0) {
        return;
    }
    platform::LockedSurface page;
    if (!ui::LockBackPage(page)) {
        return;
    }
    // Only the right and bottom edges are clipped here, so left and top must already be 0 or more.
    // One position serves source and page, but their rows differ: 640 bytes against page.pitch.
    width = std::min(width, std::min(page.width, kWork) - left);
    height = std::min(height, std::min(page.height, kWorkRows) - top);
    for (int32_t r = 0; r < height; ++r) {
        std::copy_n(source + (top + r) * kWork + left, width, page.pixels + (top + r) * page.pitch + left);
    }
    ui::UnlockBackPage();
}

}  // namespace

void SetRedrawRegion(int32_t left, int32_t right, int32_t top, int32_t bottom, uint32_t slot) {
    if (slot < kRegionSlots) {
        RedrawRegions[slot] = {left, top, right, bottom};
    }
}

void FreeRedrawRegion(uint32_t slot) {
    if (slot < kRegionSlots) {
        RedrawRegions[slot].left = -1;
    }
}

// Slot 0 belongs to the opening and closing animations, so the search starts at 2. With all of
// those taken, slot 1 is handed out and its region replaced.
uint32_t FindFreeRegionSlot() {
    for (uint32_t slot = 2; slot < kRegionSlots; ++slot) {
        if (RedrawRegions[slot].left == -1) {
            return slot;
        }
    }
    return 1;
}

bool AnyRedrawRegionActive() {
    return std::any_of(std::begin(RedrawRegions), std::end(RedrawRegions), [](const RedrawRegion& r) { return r.left != -1; });
}

void ResetRedrawRegions() {
    for (uint32_t slot = 0; slot < kRegionSlots; ++slot) {
        RedrawRegions[slot] = {-1, 0, 0, 0};
        RedrawRegionKeep[slot] = 0;
    }
}

// The records in Windows stay as they are, since OpenWindow builds a record afresh before its id
// enters the stack.
void ResetTownWindows() {
    WindowStackDepth = 0;
    TownWindowId = kWindowMainMenu;
    ResetRedrawRegions();
}

// Refuses an id out of range, a full stack or a window already open, and then changes nothing. A
// menu's list must have its end item. The pointer starts on the first highlighted item with
// findHighlight, otherwise on the first item of value 0.
bool OpenWindow(MenuItem* items, WindowId id, const WindowPlacement& placement) {
    if (id >= kWindowCount || WindowStackDepth >= kWindowStackSize || IsOpen(id)) {
        return false;
    }
    const WindowPlacement& p = placement;
    const bool menu = p.kind == WindowKind::Menu;
    WindowRecord& w = Windows[id];
    w = WindowRecord{p.column * kCell, p.row * kCell, p.width, p.height, p.kind, id, 2, 0, p.columns, p.rows, 0, items};
    w.flags = menu ? (kWindowOpening | kWindowIsMenu) : kWindowOpening;
    if (p.horizontal) {
        w.flags |= kWindowHorizontal;
    }
    const bool findHighlight = p.findHighlight;
    const bool below = WindowStackDepth > 0;
    const WindowId oldTop = below ? WindowStack[WindowStackDepth - 1] : kWindowMainMenu;
    WindowStack[WindowStackDepth] = id;
    TownWindowId = id;
    if (menu && items != nullptr) {
        MenuItem* start = nullptr;
        MenuItem* item = items;
        for (; item->glyph[0] != kGlyphEnd; ++item) {
            if (findHighlight ? item->highlight != 0 : item->value == 0) {
                start = item;
                break;
            }
        }
        if (start == nullptr) {
            start = item;  // the end item: the pointer goes by its fields
        }
        if (findHighlight) {
            start->highlight = 0;
        }
        PointerToItem(w, *start);
    }
    if (below) {
        MarkBusy(Windows[oldTop]);
        if (oldTop == kWindowInnLoot) {
            MarkBusy(Windows[kWindowInnItems]);
        }
    }
    ++WindowStackDepth;
    ChoiceArmed = 0;
    return true;
}

// A menu that comes to the top is redrawn and, outside message mode, loses its grey and its
// highlights. A display window starts closing instead, so one close can run down through several
// windows until a menu is on top.
void CloseTopWindow() {
    if (WindowStackDepth == 0) {
        return;
    }
    --WindowStackDepth;
    if (WindowStackDepth == 0) {
        return;
    }
    if (WindowStackDepth == 1) {
        TownBackToMainMenu();
    }
    const WindowId top = WindowStack[WindowStackDepth - 1];
    TownWindowId = top;
    WindowRecord& w = Windows[top];
    w.countdown = 2;
    if (w.flags & kWindowIsMenu) {
        w.flags |= kWindowRedraw;
        if (!MessageMode()) {
            w.flags &= static_cast<uint16_t>(~kWindowGreyed);
            ClearItemHighlights();
        }
    } else {
        w.flags |= kWindowClosing;  // a display window never stays uncovered on top
    }
    if (top == kWindowInnLoot) {
        MarkBusy(Windows[kWindowInnItems]);
    }
}

void DrawWindows() {
    // The depth is read anew on each turn because a finished CloseStep pops the stack. The window
    // it uncovers was already passed in this loop and shows its new state from the next call.
    for (uint32_t i = 0; i < WindowStackDepth; ++i) {
        const WindowId id = WindowStack[i];
        WindowRecord& w = Windows[id];
        if ((w.flags & kWindowOpening) && (w.flags & kWindowClosing)) {
            w.flags &= static_cast<uint16_t>(~kWindowOpening);  // closing wins
        }
        bool force = false;
        if (w.flags & (kWindowOpening | kWindowClosing)) {
            if (w.countdown == 0) {
                if (w.flags & kWindowOpening) {
                    OpenStep(w, id);
                } else {
                    CloseStep(w, id);
                }
                continue;
            }
            --w.countdown;
            if (w.flags & kWindowOpening) {
                continue;
            }
            if (MessageMode()) {
                w.flags |= kWindowGreyed;
                force = true;
            }
        } else if (w.flags & kWindowRedraw) {
            force = true;
            if (w.countdown > 0) {
                --w.countdown;
            }
        }
        if (force || AnyRedrawRegionActive()) {
            DrawStandingWindow(w, id, i, force);
        }
        if ((w.flags & kWindowRedraw) && w.countdown == 0) {
            w.flags &= static_cast<uint16_t>(~kWindowRedraw);
            w.countdown = 2;
        }
    }
    // A region marked between two calls serves both of them: the first drops its keep flag, the
    // second frees it.
    for (uint32_t slot = 0; slot < kRegionSlots; ++slot) {
        if (RedrawRegionKeep[slot]) {
            RedrawRegionKeep[slot] = 0;
        } else {
            RedrawRegions[slot].left = -1;
        }
    }
}

void MarkWindowRectForRedraw(WindowId id, uint32_t cellsWide, uint32_t cellsHigh) {
    if (id >= kWindowCount) {
        return;
    }
    WindowRecord& w = Windows[id];
    const uint32_t slot = FindFreeRegionSlot();
    // The far edges add one cell, not two, because DrawWindowFrame tests where tiles start: a box
    // 10 cells wide has 12 columns, and the last starts at 16 x 11 = 176, just on the edge.
    SetKeptRegion(slot, w.x, w.x + static_cast<int32_t>(cellsWide + 1) * kCell, w.y,
                  w.y + static_cast<int32_t>(cellsHigh + 1) * kCell);
    MarkBusy(w);
}

void MarkWindowForRedraw(WindowId id, int32_t extraPixels) {
    if (id >= kWindowCount) {
        return;
    }
    WindowRecord& w = Windows[id];
    const uint32_t slot = FindFreeRegionSlot();
    SetKeptRegion(slot, w.x, w.x + static_cast<int32_t>(w.width + 1) * kCell, w.y,
                  w.y + static_cast<int32_t>(w.height + 1) * kCell + extraPixels);
    MarkBusy(w);
}

// Each highlighted item pulls the pointer to itself before it is cleared, so with several the last
// in the list wins.
void ClearItemHighlights() {
    if (WindowStackDepth == 0) {
        return;
    }
    const WindowId top = WindowStack[WindowStackDepth - 1];
    auto clear = [](WindowId id) {
        WindowRecord& w = Windows[id];
        MarkBusy(w);
        for (MenuItem* item = w.items; item != nullptr && item->glyph[0] != kGlyphEnd; ++item) {
            if (item->highlight) {
                PointerToItem(w, *item);
                item->highlight = 0;
            }
        }
    };
    if (Windows[top].flags & kWindowIsMenu) {
        clear(top);
    }
    if (top == kWindowInnLoot) {
        MarkBusy(Windows[kWindowInnItems]);
        if (LastHoveredInnWindow() == InnWindow::Items) {
            clear(kWindowInnItems);
        }
    }
}

// The sheet holds frames of 3 x 3 tiles: menus at x 0, display windows at x 48, the inactive ones
// 48 rows lower. The middle tiles repeat to fill the size; at height 0 only the top and bottom
// rows remain.
void DrawWindowFrame(int32_t x, int32_t y, uint32_t width, uint32_t height, WindowKind kind,
                     bool active, bool force) {
    BlockLock workLock(ui::WorkBufferBlock(), kWork * kWorkRows);
    BlockLock sheetLock(ui::StatSheetBlock(), static_cast<size_t>(96 * kSheetWidth));
    if (!workLock || !sheetLock) {
        return;
    }
    uint8_t* work = workLock.Data();
    const uint8_t* sheet = sheetLock.Data();
    const int32_t originX = kind == WindowKind::Display ? 48 : 0;
    const int32_t originY = active ? 0 : 48;
    const int32_t right = x + kCell * static_cast<int32_t>(width + 2);
    const int32_t bottom = y + kCell * static_cast<int32_t>(height + 2);
    auto pass = [&](int32_t cl, int32_t ct, int32_t cr, int32_t cb) {
        for (int32_t ty = y, r = 0; ty < bottom; ty += kCell, ++r) {
            const int32_t tileRow = r == 0 ? 0 : ty + kCell >= bottom ? 2 : 1;
            for (int32_t tx = x, c = 0; tx < right; tx += kCell, ++c) {
                // Clipping goes by whole tiles: one is drawn when its corner lies in the region,
                // edges included, which is why the blit below reaches a cell further.
                if (tx < cl || tx > cr || ty < ct || ty > cb) {
                    continue;
                }
                const int32_t tileCol = c == 0 ? 0 : tx + kCell >= right ? 2 : 1;
                const uint8_t* src = sheet + (originY + kCell * tileRow) * kSheetWidth + originX + kCell * tileCol;
                for (int32_t py = 0; py < kCell; ++py) {
                    for (int32_t px = 0; px < kCell; ++px) {
                        const int32_t sx = tx + px, sy = ty + py;
                        const uint8_t p = src[py * kSheetWidth + px];
                        if (p != kTransparent && sx >= 0 && sx < kWork && sy >= 0 && sy < kWorkRows) {
                            work[sy * kWork + sx] = p;
                        }
                    }
                }
            }
        }
        BlitRegion16(cl, ct, cr + kCell, cb + kCell, work);
    };
    if (force) {
        pass(x, y, right, bottom);
    } else {
        for (const RedrawRegion& r : RedrawRegions) {
            if (r.left != -1) {
                pass(r.left, r.top, r.right, r.bottom);
            }
        }
    }
}

void DrawFrameBox(int32_t x, int32_t y, uint32_t width, uint32_t height) {
    FontBuffers* fb = FontBuffers::Current();
    BlockLock pictureLock(fb != nullptr ? fb->portraits : nullptr);
    BlockLock sheetLock(ui::StatSheetBlock(), static_cast<size_t>(48 * kSheetWidth));
    if (!pictureLock || !sheetLock) {
        return;
    }
    uint8_t* picture = pictureLock.Data();
    const uint8_t* sheet = sheetLock.Data();
    // This is the bottom middle tile of the active display frame. It fills the whole box, so there
    // is no border, and it ends at sheet row 47, within the 48 rows locked.
    const uint8_t* tile = sheet + 32 * kSheetWidth + 64;
    const int32_t w = kCell * static_cast<int32_t>(width + 2), h = kCell * static_cast<int32_t>(height + 2);
    for (int32_t py = 0; py < h; ++py) {
        for (int32_t px = 0; px < w; ++px) {
            const int32_t sx = x + px, sy = y + py;
            if (sx >= 0 && sx < static_cast<int32_t>(kPortraitWidth) && sy >= 0 && sy < static_cast<int32_t>(kPortraitHeight)) {
                picture[sy * kPortraitWidth + sx] = tile[(py % kCell) * kSheetWidth + px % kCell];
            }
        }
    }
}

void BlitRegion16(int32_t left, int32_t top, int32_t right, int32_t bottom, const uint8_t* source) {
    right = std::min(right, kWork);
    bottom = std::min(bottom, kWorkRows);
    // Adding 1 before rounding down to 16 accepts a last pixel as well as an edge one past it:
    // from 0, both 191 and 192 give 192.
    const int32_t width = (right - left + 1) & ~15;
    const int32_t height = (bottom - top + 1) & ~15;
    // A box that starts left of or above the screen keeps only its visible part.
    const int32_t l = std::max(left, 0), t = std::max(top, 0);
    BlitRect(l, t, width - (l - left), height - (t - top), source);
}

void BlitRegion(int32_t left, int32_t top, int32_t right, int32_t bottom, const uint8_t* source) {
    right = std::min(right, kWork);
    bottom = std::min(bottom, kWorkRows);
    // Unlike BlitRegion16 this copies to the exact pixel, with right and bottom one past the end;
    // BlitRect drops an empty box.
    const int32_t l = std::max(left, 0), t = std::max(top, 0);
    BlitRect(l, t, right - l, bottom - t, source);
}
