#pragma once
// Menu items: one line of text in a town window, the field's message window or a field screen,
// with its position, colour attribute, the value it yields when chosen and a highlight flag.
// Lists are plain arrays ended by an item whose first glyph is 0xFFFF.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Display.h"

constexpr size_t kMenuItemGlyphs = 52;  // 51 codes and the end mark

struct MenuItem {
    uint16_t glyph[kMenuItemGlyphs];
    uint32_t count;      // glyphs before the end mark (0 for the end item and portrait strips)
    uint32_t x;          // town windows: pixels from the frame's corner; field windows: cells
    uint32_t y;
    uint32_t attr;       // colour attribute (below)
    int32_t value;       // -1 not selectable, 999 cancel, 990 back, else the item's own value
    uint32_t highlight;  // 1 while under the pointer, kept while a window above is open
};
static_assert(sizeof(MenuItem) == 128);
static_assert(offsetof(MenuItem, count) == 104);
static_assert(offsetof(MenuItem, value) == 120);

// Colour attributes: palette indices of the glyph colour.
enum : uint32_t {
    kAttrCursor = 241,       // the cursor line of the top window
    kAttrPressed = 242,      // a button or confirm key held over the item
    kAttrHerb = 243,
    kAttrHighlight = 244,    // switched on or highlighted
    kAttrHeading = 245,      // headings, cancel lines, empty slots
    kAttrNormal = 246,
    kAttrGreyed = 247,       // covered windows, message mode, entries that cannot be chosen
    kAttrUnderlined = 255,   // drawn in 246 with a line along the bottom row
};
constexpr uint8_t kTransparent = 248;

// Values a chosen item yields.
constexpr int32_t kValueNone = -1;
constexpr int32_t kValueCancel = 999;
constexpr int32_t kValueBack = 990;

// The special texts of an item: the end of the list, the two paging arrows and the five
// portrait strips (0x7000 + n).
enum class MenuCode : uint8_t {
    End = 0,
    LeftArrow = 1,
    RightArrow = 2,
    Portrait0 = 3,
    Portrait1 = 4,
    Portrait2 = 5,
    Portrait3 = 6,
    Portrait4 = 7,
};

// What an item is set from: a Shift-JIS text (zero-terminated, or with its length in bytes) or
// one of the special codes. A null text is the end item.
struct MenuText {
    MenuText(const char* sjisText) : text(sjisText), length(kUnbounded) {}
    MenuText(const char* sjisText, size_t bytes) : text(sjisText), length(bytes) {}
    MenuText(std::string_view sjisText) : text(sjisText.data()), length(sjisText.size()) {}
    MenuText(MenuCode special) : code(special) {}

    // Zero-terminated texts are read no further than an item holds.
    static constexpr size_t kUnbounded = (kMenuItemGlyphs - 1) * 2;
    const char* text = nullptr;
    size_t length = 0;
    MenuCode code = MenuCode::End;
};

// Fills an item of a town window: x = (column + 1) x 16, y = (row + 1) x 16, highlight 0.
// A text is converted into at most 51 glyphs; the codes 1..7 write only the first glyph (count
// 1 for an arrow, 0 for a portrait strip) and the end item has glyph 0xFFFF and count 0.
void SetMenuItem(MenuItem& item, MenuText text, uint32_t attr, int32_t column, int32_t row,
                 int32_t value);
// The same for the field's windows: x = column + 1 and y = row + 1 in cells; only the end item
// and the two arrows among the special codes.
void SetFieldMenuItem(MenuItem& item, MenuText text, uint32_t attr, int32_t column, int32_t row,
                      int32_t value);
// Makes the item the end of its list.
void SetEndItem(MenuItem& item);

// Draws one item at the window's position plus (x, y) in the given attribute. immediate: one
// pass clipped to the item's own extent; otherwise one pass per active redraw region. Text goes
// into the back page and the work buffer; pictures into the work buffer and then the back page.
void DrawItemText(const MenuItem& item, uint32_t attr, int32_t x, int32_t y, uint32_t windowId,
                  bool immediate);

// Draws one font glyph, outlined, into the 640x480 work buffer at pixel (x, y), clipped to it.
void DrawOutlinedGlyph(int32_t x, int32_t y, uint16_t glyph, uint32_t attr);

// Draws a Shift-JIS text, outlined, into a locked surface, starting 16 pixels right of (x, y)
// and moving 16 pixels a glyph, clipped to the surface.
void DrawOutlinedString(const platform::LockedSurface& surface, int32_t x, int32_t y,
                        const char* sjisText, size_t textLength, uint8_t colour);

// The outlined raster of one glyph into a 16x16 cell: 248 where nothing is drawn. A glyph
// outside the font gives an empty cell. fullScreen chooses the outline colour (1, else 12) and
// the shading of colour 246; underline applies attribute 255's line.
void RasterGlyph(const uint8_t* font, uint16_t glyph, uint32_t attr, bool fullScreen,
                 bool allowUnderline, uint8_t cell[16 * 16]);
