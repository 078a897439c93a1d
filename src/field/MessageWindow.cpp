/*
 * Runs the field's message window: it unrolls row by row, is handed to a screen handler while it
 * stands open, and rolls up again. SetupMessageWindow starts it, and UpdateMessageWindow then
 * picks one step per call from the flags in MessageWindow.state, whose low step part counts rows.
 * Frame pieces and glyphs go into MessageCells, while ScreenMasks records who owns each screen
 * cell and what must be redrawn.
 */
#include "field/MessageWindow.h"

#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "field/ScreenMasks.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"

namespace {

// Called once per update while the window is neither opening nor closing; null leaves an open
// window idle.
FieldScreenHandler screenHandler = nullptr;

// FieldFlags bit: the message window's frame is laid again when the last field window closes.
constexpr uint16_t kFieldFlagRelayMessage = 0x1000;

// Besides the window's own bounds, the linear index must fit the cell buffer; it is worked out in
// size_t so that a large row cannot wrap around.
bool CellInWindow(uint32_t c, uint32_t r) {
    const MessageWindowState& m = MessageWindow;
    return c < m.width && r < m.height && m.width != 0 && static_cast<size_t>(r) * m.width + c < kMessageCellCount;
}

// Cells are packed by the current width: at width 20, column 3 of row 2 is cell 43. Returns null
// outside the window, which callers use for clipping.
WindowCell* Cell(uint32_t c, uint32_t r) {
    return CellInWindow(c, r) ? &MessageCells[r * MessageWindow.width + c] : nullptr;
}

int ScreenColumn(uint32_t c) { return static_cast<int>(MessageWindow.column + c); }
int ScreenRow(int r) { return static_cast<int>(MessageWindow.row) + r; }

// Frame piece for a window n rows tall: 0 to 2 along the top, 8 to 10 in between, 16 to 18 along
// the bottom, each left, middle, right. With width 10 and n = 5, cell (9, 4) gets 18.
uint16_t Piece(uint32_t c, uint32_t r, uint32_t n) {
    const uint32_t w = MessageWindow.width;
    const uint16_t columnKind = c == 0 ? 0 : (c == w - 1 ? 2 : 1);
    const uint16_t rowBase = r == 0 ? 0 : (r == n - 1 ? 16 : 8);
    return static_cast<uint16_t>(rowBase + columnKind);
}

}  // namespace

// The item array is kept by pointer and read again at each opening step, so it must outlive the
// window.
void SetupMessageWindow(MenuItem* items, uint32_t type, uint32_t column, uint32_t row, uint32_t width,
                        uint32_t height, uint32_t columns, uint32_t rows) {
    MessageWindowState& m = MessageWindow;
    m.items = items;
    m.type = type;
    m.column = column;
    m.row = row;
    m.width = width;
    m.height = height;
    m.columns = columns;
    m.rows = rows;
    m.cursor = 0;
    m.state = kMessageWindowOpening;
}

void ResetMessageWindow() {
    MessageWindow.items = nullptr;
    MessageWindow.state = 0;
    MessageWindow.type = 0;
}

bool FieldMessageWindowOpen() { return MessageWindow.items != nullptr && MessageWindow.type != 0; }

// Only sets the flag. A fully open window has height - 1 in its step bits, so closing begins at
// its last row.
void CloseMessageWindow() { MessageWindow.state |= kMessageWindowClosing; }

void SetFieldScreenHandler(FieldScreenHandler handler) { screenHandler = handler; }

void UpdateMessageWindow() {
    const MessageWindowState& m = MessageWindow;
    if (m.type == 0) return;
    if ((m.state & kMessageWindowOpening) != 0) {
        MessageWindowOpenStep();
    } else if ((m.state & kMessageWindowClosing) == 0) {
        if (screenHandler != nullptr) screenHandler();
    } else {
        MessageWindowCloseStep();
    }
}

// Asks for a redraw of rows a up to but not including b, unlike ClearMessageRows, which includes
// b.
void ClearMessageMasks(int a, int b) {
    ScreenMasks masks;
    for (uint32_t c = 0; c < MessageWindow.width; ++c) {
        for (int r = a; r < b; ++r) masks.Redraw(ScreenColumn(c), ScreenRow(r));
    }
}

void ClearMessageRows(int a, int b) {
    ScreenMasks masks;
    for (uint32_t c = 0; c < MessageWindow.width; ++c) {
        for (int r = a; r <= b; ++r) {
            // Ownership is dropped whoever held the cell, also for rows beyond the window's
            // height.
            masks.SetOwner(ScreenColumn(c), ScreenRow(r), kNoWindow);
            if (WindowCell* cell = r >= 0 ? Cell(c, static_cast<uint32_t>(r)) : nullptr) {
                cell->glyph = kNoGlyph;
                cell->frame = kNoFramePiece;
            }
        }
    }
}

// Lays the frame as if the window were n rows tall. Only unowned screen cells are claimed, so
// other owners keep theirs, and glyphs are removed on the border but kept inside.
void BuildMessageFrame(uint32_t n) {
    ScreenMasks masks;
    const uint32_t w = MessageWindow.width;
    for (uint32_t r = 0; r < n; ++r) {
        for (uint32_t c = 0; c < w; ++c) {
            if (masks.Owner(ScreenColumn(c), ScreenRow(static_cast<int>(r))) == kNoWindow) {
                masks.SetOwner(ScreenColumn(c), ScreenRow(static_cast<int>(r)), kOwnerFrame);
            }
            WindowCell* cell = Cell(c, r);
            if (cell == nullptr) continue;
            cell->frame = Piece(c, r, n);
            if (r == 0 || r == n - 1 || c == 0 || c == w - 1) cell->glyph = kNoGlyph;
        }
    }
}

void DrawMessageLines(uint32_t n) {
    for (const MenuItem* item = MessageWindow.items; item != nullptr && item->glyph[0] != kGlyphEnd; ++item) {
        // Leaves out lines on or below the bottom edge: with n = 5, rows up to 3 are drawn.
        if (item->y + 1 >= n) continue;
        for (uint32_t k = 0; k < item->count && k < kMenuItemGlyphs; ++k) {
            if (WindowCell* cell = Cell(item->x + k, item->y)) {
                cell->glyph = item->glyph[k];
                cell->colour = static_cast<uint16_t>(item->attr);
            }
        }
    }
}

// Redraws one line in place; colour 0 means the item's own.
void DrawMessageLine(const MenuItem& item, uint32_t colour) {
    const uint16_t c = static_cast<uint16_t>(colour != 0 ? colour : item.attr);
    ScreenMasks masks;
    for (uint32_t k = 0; k < item.count && k < kMenuItemGlyphs; ++k) {
        if (WindowCell* cell = Cell(item.x + k, item.y)) {
            cell->glyph = item.glyph[k];
            cell->colour = c;
        }
        masks.Redraw(ScreenColumn(item.x + k), ScreenRow(static_cast<int>(item.y)));
    }
}

// Shows s + 2 rows and redraws the old bottom edge and the new one. At height 6 the steps run from
// s = 0 to 4; the last replaces the state with 5, which also drops the opening flag.
void MessageWindowOpenStep() {
    MessageWindowState& m = MessageWindow;
    const uint32_t s = m.state & kMessageWindowStep;
    BuildMessageFrame(s + 2);
    DrawMessageLines(s + 2);
    ClearMessageMasks(static_cast<int>(s), static_cast<int>(s) + 2);
    m.state = static_cast<uint16_t>((m.state & ~kMessageWindowStep) | ((s + 1) & kMessageWindowStep));
    // A window too small to unroll stands at once.
    if (s + 2 >= m.height) m.state = static_cast<uint16_t>(m.height > 0 ? m.height - 1 : 0);
}

// Takes row s out and lays the bottom edge there, then lowers s. From height 6 this runs s = 5
// down to 1, after which one more call clears the last rows and resets the window.
void MessageWindowCloseStep() {
    MessageWindowState& m = MessageWindow;
    const int s = m.state & kMessageWindowStep;
    if ((m.state & kMessageWindowLastClose) != 0) {
        ClearMessageRows(0, 2);
        ClearMessageMasks(0, 2);
        ResetMessageWindow();
    } else {
        ClearMessageRows(s, s + 1);
        BuildMessageFrame(static_cast<uint32_t>(s + 1));
        ClearMessageMasks(s - 1, s + 2);
        if (s <= 1) {
            m.state |= kMessageWindowLastClose;
        } else {
            m.state = static_cast<uint16_t>((m.state & ~kMessageWindowStep) | (s - 1));
        }
    }
    // Runs after every closing step, because the rows above may have been taken from field windows
    // on the stack.
    for (uint32_t k = 0; k < FieldWindowDepth && k < kFieldWindowStackSize; ++k) DrawFieldWindow(k);
}

void SetBottomRowMask() {
    ScreenMasks masks;
    for (int c = 0; c < kScreenColumns; ++c) masks.SetOwner(c, kScreenRows - 1, kOwnerCommandBar);
}

// Lays the frame again at the size the current state calls for, without advancing the step; a
// window at its last closing step is left alone.
void RelayMessageFrame() {
    const MessageWindowState& m = MessageWindow;
    // Literally the frame comes back only under a flag that map loading clears; a field screen
    // whose cells a balloon cleared needs it whenever it is open.
    if ((FieldFlags & kFieldFlagRelayMessage) == 0 && m.type == 0) return;
    const uint32_t s = m.state & kMessageWindowStep;
    if ((m.state & kMessageWindowOpening) != 0) {
        BuildMessageFrame(s + 2);
        ClearMessageMasks(0, static_cast<int>(s) + 2);
    } else if ((m.state & kMessageWindowLastClose) != 0 || m.items == nullptr) {
        return;
    } else if ((m.state & kMessageWindowClosing) != 0) {
        BuildMessageFrame(s + 1);
        ClearMessageMasks(0, static_cast<int>(s) + 2);
    } else {
        BuildMessageFrame(m.height);
        ClearMessageMasks(0, static_cast<int>(m.height));
    }
}
