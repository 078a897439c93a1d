#pragma once
// The cells of the field's windows as the renderer draws them: the stack of up to eight field
// windows (balloons, choice lists, pages, confirmations) and the message window of the field
// screens. The operations that open, fill and close them write these records and mark the
// screen cells they change in the field map's masks (shown masks and the window redraw mask to
// redraw, the owner mask to say who owns a cell); the renderer draws what is marked.
#include <cstdint>

struct WindowCell {
    uint16_t glyph;  // glyph code; 0xFFFF nothing; 0xFF00 + k a selection marker
    uint16_t colour; // colour attribute of the glyph
    uint16_t frame;  // frame piece: tile column = piece mod 8, tile row = piece / 8; 0xFFFF none
};
static_assert(sizeof(WindowCell) == 6);

constexpr uint16_t kNoGlyph = 0xFFFF;
constexpr uint16_t kNoFramePiece = 0xFFFF;
constexpr uint16_t kFirstMarkerGlyph = 0xFF00;

constexpr int kFieldWindowCells = 256;
struct FieldWindow {
    WindowCell cells[kFieldWindowCells];  // row by row with the window's width
    uint32_t column;  // screen cell of the top-left cell
    uint32_t row;
    uint32_t width;   // in cells, frame included; width x height at most 256
    uint32_t height;
    uint32_t style;   // 0..3, the frame look
};

constexpr int kFieldWindowStackSize = 8;
extern FieldWindow FieldWindowStack[kFieldWindowStackSize];
// Open windows; the top one is FieldWindowStack[FieldWindowDepth - 1].
extern uint32_t FieldWindowDepth;

constexpr int kMessageCellCount = 2048;
struct MessageWindowState {
    uint32_t column;
    uint32_t row;
    uint32_t width;
    uint32_t height;
    uint32_t type;    // the open field screen; 0 none
    int32_t cursor;
    uint32_t columns;
    uint32_t rows;
    uint16_t state;   // opening, closing, step
    const void* items;  // the window's menu lines; null while no window is set up
};
extern MessageWindowState MessageWindow;
extern WindowCell MessageCells[kMessageCellCount];

// The message window is drawn while it is set up for a field screen.
bool MessageWindowShown();
