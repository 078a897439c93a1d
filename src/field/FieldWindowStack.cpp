/*
 * Keeps the field windows as a stack of cell records and tells the renderer, through the screen
 * masks, which cells to draw again. Opening fills the next record and marks it together with the
 * window it covers; closing erases the top area and marks the window below. Text, markers and the
 * balloon tail go to the top window alone. The depth and the count of refused opens belong
 * together: a close uses up a refusal before it touches a real window, so opens and closes have to
 * be paired.
 */
#include "field/FieldWindowStack.h"

#include <algorithm>

#include "field/Actor.h"
#include "field/MessageWindow.h"
#include "field/FieldView.h"
#include "field/ScreenMasks.h"
#include "engine/GameGlobals.h"
#include "gamedata/SavedState.h"

namespace {

// Frame pieces of a window: corners, edges and inside; the balloon tail on the top edge (6, 7)
// or the bottom edge (14, 15).
enum : uint16_t {
    kPieceTopLeft = 0,
    kPieceTop = 1,
    kPieceTopRight = 2,
    kPieceTailTopRight = 6,
    kPieceTailTopLeft = 7,
    kPieceLeft = 8,
    kPieceInside = 9,
    kPieceRight = 10,
    kPieceBottomLeft = 16,
    kPieceBottom = 17,
    kPieceBottomRight = 18,
    // Added to a top tail piece it gives the bottom one: 6 becomes 14 and 7 becomes 15.
    kPieceTailBottomOffset = 8,
};

// Opens past the stack's depth that were refused; each one's close closes nothing.
uint32_t refusedWindows = 0;
// While this is null, FacesRight takes objects as facing right.
ObjectFacingFn objectFacing = nullptr;

// Adds a column kind of 0 to 2 to a row base of 0, 8 or 16, so the last cell of the last row gives
// 16 + 2 = 18. The first column and row are tested first: a window one cell wide gets left pieces
// only.
uint16_t FramePiece(int c, int r, int width, int height) {
    const int columnKind = c == 0 ? 0 : (c == width - 1 ? 2 : 1);
    const int rowBase = r == 0 ? kPieceTopLeft : (r == height - 1 ? kPieceBottomLeft : kPieceLeft);
    return static_cast<uint16_t>(rowBase + columnKind);
}

// Without masks the marking is dropped, but the window's record and its place on the stack are
// unaffected.
void MarkWindow(const FieldWindow& w, bool erase) {
    ScreenMasks masks;
    if (!masks) return;
    for (uint32_t r = 0; r < w.height; ++r) {
        for (uint32_t c = 0; c < w.width; ++c) {
            const int column = static_cast<int>(w.column + c);
            const int row = static_cast<int>(w.row + r);
            if (erase) {
                masks.Erase(column, row);
            } else {
                masks.SetOwner(column, row, kOwnerFrame);
                masks.Redraw(column, row);
            }
        }
    }
}

// Each kind of actor keeps its facing elsewhere: the leader in the saved game, members 1 to 3 in
// bit 1 of the pose (clear means right), objects behind the registered source.
bool FacesRight(int actor) {
    if (actor == 0) return Saved.leader.facing != 0;
    if (actor < 4) return (ActorTable[actor].pose & 2) == 0;
    const int object = ActorTable[actor].object;
    if (object < 0 || object >= 64) return true;
    return objectFacing != nullptr ? objectFacing(object) : true;
}

}  // namespace

bool OpenFieldWindow(int column, int row, int width, int height, int styleA, int styleB) {
    if (FieldWindowDepth >= kFieldWindowStackSize) {
        ++refusedWindows;
        return false;
    }
    // Script operands place windows: keep them on the screen and within their cells.
    width = std::clamp(width, 1, kScreenColumns);
    // Width is settled first because the height limit depends on it, and the position limits
    // depend on both. At width 40 the cells allow 256 / 40 = 6 rows; at width 8 they would allow
    // 32, so the screen's 30 decides.
    height = std::clamp(height, 1, std::min(kScreenRows, kFieldWindowCells / width));
    column = std::clamp(column, 0, kScreenColumns - width);
    row = std::clamp(row, 0, kScreenRows - height);

    const uint32_t k = FieldWindowDepth;
    FieldWindow& w = FieldWindowStack[k];
    w.column = static_cast<uint32_t>(column);
    w.row = static_cast<uint32_t>(row);
    w.width = static_cast<uint32_t>(width);
    w.height = static_cast<uint32_t>(height);
    w.style = static_cast<uint32_t>(styleA + styleB);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            WindowCell& cell = w.cells[r * width + c];
            const bool frame = r == 0 || r == height - 1 || c == 0 || c == width - 1;
            // Inside cells start at 0, which SetFieldWindowGlyph takes as free for a marker.
            cell.glyph = frame ? kNoGlyph : 0;
            cell.frame = FramePiece(c, r, width, height);
        }
    }
    // The window below is drawn again in its covered look.
    if (k > 0) DrawFieldWindow(k - 1);
    DrawFieldWindow(k);
    ++FieldWindowDepth;
    return true;
}

void SetFieldWindowStyle(uint32_t style) {
    if (FieldWindow* top = TopFieldWindow()) top->style = style;
}

FieldWindow* TopFieldWindow() {
    return FieldWindowDepth > 0 && FieldWindowDepth <= kFieldWindowStackSize ? &FieldWindowStack[FieldWindowDepth - 1]
                                                                           : nullptr;
}

// Inside coordinates leave out the frame on both sides: a window 10 wide has inside columns 0 to
// 7, and column 8 gives null.
WindowCell* TopWindowInsideCell(int column, int row) {
    FieldWindow* w = TopFieldWindow();
    if (w == nullptr || column < 0 || row < 0 || column + 2 >= static_cast<int>(w->width) ||
        row + 2 >= static_cast<int>(w->height)) {
        return nullptr;
    }
    return &w->cells[(row + 1) * w->width + column + 1];
}

// Works out the speaker's screen column and a reference row, then replaces one edge piece of the
// top window. Only the cell record changes; no screen cell is marked here.
void PointBalloonTail(int actor) {
    FieldWindow* w = TopFieldWindow();
    // Only party members and the actors of objects and their parts speak.
    if (w == nullptr || actor < 0 || actor >= kActorCount || (actor >= 4 && actor < 136) || w->width < 3) return;
    const Actor& a = ActorTable[actor];
    int x = a.col - ScrollColumn;
    int y;
    if (a.link != 0xFFFF) {
        x += 8;
        y = a.row + 15;
    } else {
        y = a.row - a.height - 1;
        if (a.width > 2) ++x;
    }
    // The tail aims two columns to the right of x for a speaker facing right, one to the left
    // otherwise.
    const int d = FacesRight(actor) ? 2 : -1;
    const int t = x + d;
    const int c0 = static_cast<int>(w->column);
    const int width = static_cast<int>(w->width);
    int tailColumn;
    uint16_t piece;
    if (t < c0) {
        tailColumn = 1;
        piece = kPieceTailTopRight;
    } else if (t > c0 + 17) {
        tailColumn = width - 2;
        piece = kPieceTailTopLeft;
    } else {
        // Columns 1 to width - 2 keep the tail off the corner pieces.
        tailColumn = std::clamp(t - c0, 1, width - 2);
        piece = d < 1 ? kPieceTailTopLeft : kPieceTailTopRight;
    }
    tailColumn = std::min(tailColumn, width - 2);
    int tailRow = 0;
    // A window whose top row is at or above the reference row gets the tail on its bottom edge;
    // one lying lower keeps it on the top edge.
    if (static_cast<int>(w->row) <= y) {
        tailRow = static_cast<int>(w->height) - 1;
        piece = static_cast<uint16_t>(piece + kPieceTailBottomOffset);
    }
    w->cells[tailRow * width + tailColumn].frame = piece;
}

void ClearBalloonTail() {
    FieldWindow* w = TopFieldWindow();
    if (w == nullptr) return;
    // Restores both edges between the corners, so the tail's position need not be remembered.
    const uint32_t bottom = (w->height - 1) * w->width;
    for (uint32_t c = 1; c + 1 < w->width; ++c) {
        w->cells[c].frame = kPieceTop;
        if (w->height > 1) w->cells[bottom + c].frame = kPieceBottom;
    }
}

void CloseFieldWindow() {
    // Refused opens are the latest ones, so in nested use their closes arrive first.
    if (refusedWindows > 0) {
        --refusedWindows;
        return;
    }
    if (FieldWindowDepth == 0) return;
    EraseFieldWindow(FieldWindowDepth - 1);
    --FieldWindowDepth;
    if (FieldWindowDepth > 0) {
        // The erase also cleared cells shared with the window below, which therefore has to be
        // marked again.
        DrawFieldWindow(FieldWindowDepth - 1);
    } else {
        // A closed balloon may have cleared the owner of cells that a field screen still holds.
        RelayMessageFrame();
    }
}

void CloseAllFieldWindows() {
    // With the refusals dropped first, each pass of the loop closes a real window.
    refusedWindows = 0;
    while (FieldWindowDepth > 0) CloseFieldWindow();
}

void DrawFieldWindow(uint32_t k) {
    if (k < kFieldWindowStackSize) MarkWindow(FieldWindowStack[k], false);
}

void EraseFieldWindow(uint32_t k) {
    if (k < kFieldWindowStackSize) MarkWindow(FieldWindowStack[k], true);
}

void SetFieldWindowGlyph(int column, int row, int32_t code) {
    FieldWindow* w = TopFieldWindow();
    WindowCell* cell = TopWindowInsideCell(column, row);
    if (cell == nullptr) return;
    const uint16_t before = cell->glyph;
    // Code 0x10002 less 256 is 0xFF02 in 16 bits, marker 2. In mouse mode a request to put a
    // marker takes the other branch and removes one instead.
    if (code != -1 && MouseMode == 0) {
        if (before == 0 || before >= kFirstMarkerGlyph) cell->glyph = static_cast<uint16_t>(code - 256);
    } else if (before >= kFirstMarkerGlyph && before != kNoGlyph) {
        cell->glyph = 0;
    }
    if (cell->glyph != before) {
        ScreenMasks masks;
        masks.Redraw(static_cast<int>(w->column) + column + 1, static_cast<int>(w->row) + row + 1);
    }
}

void RefreshFieldWindowLine(int line) {
    FieldWindow* w = TopFieldWindow();
    if (w == nullptr) return;
    ScreenMasks masks;
    const int row = static_cast<int>(w->row) + 1 + line;
    for (uint32_t c = 1; c + 1 < w->width; ++c) masks.Redraw(static_cast<int>(w->column + c), row);
}

// Drops the counts without touching the masks, unlike CloseAllFieldWindows; old cells stay until
// the next open refills them.
void ResetFieldWindowStack() {
    FieldWindowDepth = 0;
    refusedWindows = 0;
}

void SetObjectFacingSource(ObjectFacingFn source) { objectFacing = source; }
