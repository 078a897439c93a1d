/*
 * Turns menu texts and codes into glyph items and draws them as text, pictures, arrows or portrait
 * strips. The setters store glyph codes and a window-relative position; DrawItemText later adds
 * the window's origin and hands the item to DrawPass, which picks its drawing path from the first
 * glyph code alone. RasterGlyph shapes a font glyph into a 16x16 cell of palette indices, where
 * kTransparent means the pixel below stays. Pictures go through the 640-wide work buffer and are
 * blitted from it, while an item's text is written to that buffer and the locked back page
 * together.
 */
#include "ui/MenuItem.h"

#include <algorithm>
#include <cstring>

#include "engine/BlockLock.h"
#include "engine/GlobalBlock.h"
#include "ui/FontBuffers.h"
#include "ui/Glyphs.h"
#include "ui/TownWindows.h"
#include "ui/UiLinks.h"

namespace {

constexpr int kCell = 16;
constexpr int kSheetWidth = 256;
constexpr int kWork = 640;
constexpr int kWorkRows = 480;

// Where the two kinds of 16x16 pictures lie in the status sheet's block, one row of 16 each:
// the status marks from 0xFFF1 and the pictures from 0xE000.
constexpr uint32_t kStatusMarkOffset = 59392;
constexpr uint32_t kPictureOffset = 92160;
constexpr uint16_t kLastStatusMark = 0xFFFE;
constexpr uint16_t kLastPicture = 0xE00F;

// All four edges are inclusive. The drawing code tests a cell's top left corner only, so a cell is
// drawn whole or not at all: with left 32 and right 47, a cell at x 40 is drawn in full, while one
// at x 24 is skipped although it reaches to 39.
struct Clip {
    int32_t left, top, right, bottom;
    bool Holds(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

void FillFromText(MenuItem& item, const MenuText& text) {
    if (text.text == nullptr) {
        SetEndItem(item);
        return;
    }
    item.count = SjisToGlyphs(text.text, text.length, item.glyph, kMenuItemGlyphs);
}

// Special codes write only the first glyph: the rest of the item keeps what it had, except
// that the code is always followed by an end mark so nothing stale reads as text.
void FillFromCode(MenuItem& item, MenuCode code, bool portraits) {
    const auto c = static_cast<uint8_t>(code);
    if (c == 1 || c == 2) {
        item.glyph[0] = static_cast<uint16_t>(kGlyphArrowLeft + (c - 1));
        item.glyph[1] = kGlyphEnd;
        item.count = 1;
    } else if (portraits && c >= 3 && c <= 7) {
        item.glyph[0] = static_cast<uint16_t>(kGlyphPortraitStrip + (c - 3));
        item.glyph[1] = kGlyphEnd;
        // The count stays 0 although the strip is visible: drawing goes by glyph[0], not by the
        // count.
        item.count = 0;
    } else {
        SetEndItem(item);
    }
}

// A non-null text wins over the code, which is looked at only when there is no text. With
// portraits false, codes 3 to 7 end up as an end item like any unknown code.
void Fill(MenuItem& item, const MenuText& text, bool portraits) {
    if (text.text != nullptr) {
        FillFromText(item, text);
    } else {
        FillFromCode(item, text.code, portraits);
    }
}

// Copies a 16x16 picture into the work buffer at (x, y), clipped to the buffer, skipping 248.
// Greyed pictures keep 249..251 and turn every other drawn pixel 247.
void PutPicture(uint8_t* work, const uint8_t* src, int srcPitch, int32_t x, int32_t y, bool grey) {
    for (int r = 0; r < kCell; ++r) {
        const int32_t py = y + r;
        if (py < 0 || py >= kWorkRows) {
            continue;
        }
        for (int c = 0; c < kCell; ++c) {
            const int32_t px = x + c;
            const uint8_t p = src[r * srcPitch + c];
            if (px < 0 || px >= kWork || p == kTransparent) {
                continue;
            }
            work[py * kWork + px] = (grey && (p < 249 || p > 251)) ? static_cast<uint8_t>(kAttrGreyed) : p;
        }
    }
}

// The source of a status-sheet picture code, or null outside the sheet's pictures.
const uint8_t* PictureSource(const uint8_t* sheet, size_t sheetSize, uint16_t c) {
    uint32_t offset;
    if (c >= kGlyphStatusMark && c <= kLastStatusMark) {
        // Codes advance 16 bytes, one picture width, along a 256-byte sheet row. Code 0xFFF3 is
        // the third mark, so it starts at 59392 + 32 = 59424.
        offset = kStatusMarkOffset + (c - kGlyphStatusMark) * kCell;
    } else if (c >= kGlyphPicture && c <= kLastPicture) {
        offset = kPictureOffset + (c - kGlyphPicture) * kCell;
    } else {
        return nullptr;
    }
    // The last row starts 15 sheet rows below the first and is 16 bytes long, so this sum is one
    // past the last byte read. A sheet too short for the whole picture yields null.
    if (sheet == nullptr || offset + 15 * kSheetWidth + kCell > sheetSize) {
        return nullptr;
    }
    return sheet + offset;
}

// The blocks a text draw reads and writes, locked for the length of the draw.
class Blocks {
public:
    Blocks()
        : fontLock_(FontBuffers::Current() != nullptr ? FontBuffers::Current()->font : nullptr, kFontBytes),
          portraitLock_(FontBuffers::Current() != nullptr ? FontBuffers::Current()->portraits : nullptr,
                        kPortraitBytes),
          statusLock_(ui::StatusSheetBlock()),
          workLock_(ui::WorkBufferBlock(), kWork * kWorkRows),
          statLock_(ui::StatSheetBlock()),
          font(fontLock_.Data()),
          status(statusLock_.Data()),
          statusSize(statusLock_ ? statusLock_.Size() : 0),
          portraits(portraitLock_.Data()),
          work(workLock_.Data()),
          stat(statLock_.Data()),
          statSize(statLock_ ? statLock_.Size() : 0) {}

private:
    // The locks must stay declared above the pointers: members are initialised in declaration
    // order, and the pointers are read from locks that have to exist already. The pointers hold
    // only while this object lives, and each may be null, which the drawing code tests before use.
    BlockLock fontLock_, portraitLock_, statusLock_, workLock_, statLock_;

public:
    const uint8_t* font;
    const uint8_t* status;
    size_t statusSize;
    const uint8_t* portraits;
    uint8_t* work;
    const uint8_t* stat;
    size_t statSize;
};

// Writes the drawn pixels of a rastered cell at (x, y) of a 640-wide buffer and of the locked
// back page, both clipped to the screen.
void PutCell(const uint8_t cell[256], int32_t x, int32_t y, uint8_t* work,
             const platform::LockedSurface& page) {
    for (int r = 0; r < kCell; ++r) {
        const int32_t py = y + r;
        if (py < 0 || py >= kWorkRows) {
            continue;
        }
        for (int c = 0; c < kCell; ++c) {
            const int32_t px = x + c;
            const uint8_t p = cell[r * kCell + c];
            if (p == kTransparent || px < 0 || px >= kWork) {
                continue;
            }
            if (work != nullptr) {
                work[py * kWork + px] = p;
            }
            // The page may be smaller than 640x480, so it gets its own upper bounds; the work
            // buffer is written even where the page is not.
            if (page.pixels != nullptr && px < page.width && py < page.height) {
                page.pixels[py * page.pitch + px] = p;
            }
        }
    }
}

// The text pass: every glyph from `first` whose cell corner lies in the clip, into the back
// page and the work buffer together. A failed lock leaves this pass's text out.
void DrawGlyphRun(const Blocks& b, const uint16_t* glyphs, uint32_t n, int32_t x, int32_t y,
                  uint32_t attr, const Clip& clip) {
    platform::LockedSurface page;
    if (!ui::LockBackPage(page)) {
        return;
    }
    const bool full = ui::FullScreen();
    uint8_t cell[256];
    // x advances in the loop header so that a cell skipped by the clip still takes up its 16
    // pixels and later glyphs keep their places.
    for (uint32_t i = 0; i < n; ++i, x += kCell) {
        if (!clip.Holds(x, y)) {
            continue;
        }
        RasterGlyph(b.font, glyphs[i], attr, full, true, cell);
        PutCell(cell, x, y, b.work, page);
    }
    // Once the lock has succeeded, no path may leave the function before this unlock.
    ui::UnlockBackPage();
}

// The right and bottom edges passed on are the last pixels of the cell, not one past them: x 32
// gives 32 to 47.
void BlitCell(const Blocks& b, int32_t x, int32_t y) {
    if (b.work != nullptr) {
        BlitRegion16(x, y, x + kCell - 1, y + kCell - 1, b.work);
    }
}

// The code ranges are tested from the highest down, so each branch relies on the ones before it
// having taken the larger codes; the end mark goes first, so an empty item draws nothing.
// Attributes select ready-made artwork for arrows and strips but recolour pictures and text.
void DrawPass(const Blocks& b, const MenuItem& item, uint32_t n, uint32_t attr, int32_t x,
              int32_t y, const Clip& clip) {
    const uint16_t c = item.glyph[0];
    if (c == kGlyphEnd) {
        return;
    }
    const bool grey = attr == kAttrGreyed;
    if (c >= kGlyphPicture) {
        // A picture cell, then the rest of the item as text from the next cell.
        if (const uint8_t* src = PictureSource(b.status, b.statusSize, c); src != nullptr && b.work != nullptr &&
                                                                          clip.Holds(x, y)) {
            PutPicture(b.work, src, kSheetWidth, x, y, grey);
            BlitCell(b, x, y);
        }
        if (n > 1) {
            DrawGlyphRun(b, item.glyph + 1, n - 1, x + kCell, y, attr, clip);
        }
    } else if (c >= kGlyphArrowLeft) {
        // The attribute picks one of four arrow rows 16 pixels apart, and the code's lowest bit
        // picks column 96 or 112. An odd code under the cursor reads from 16 * 256 + 96 + 16 =
        // 4208. Greyed arrows have their own row, hence PutPicture is told not to grey them.
        const int row = attr == kAttrCursor ? 16 : attr == kAttrPressed ? 32 : grey ? 48 : 0;
        const uint32_t offset = row * kSheetWidth + 96 + kCell * (c & 1);
        if (b.stat != nullptr && b.work != nullptr && offset + 15 * kSheetWidth + kCell <= b.statSize &&
            clip.Holds(x, y)) {
            PutPicture(b.work, b.stat + offset, kSheetWidth, x, y, false);
            BlitCell(b, x, y);
        }
    } else if (c >= kGlyphPortraitStrip) {
        const uint32_t strip = c - kGlyphPortraitStrip;
        // Five strips of 16 rows make a group of 80, and attribute bit 1 selects the second group;
        // bit 0 moves 64 pixels right to the other column. Strip 2 with attribute 3 starts at row
        // 32 + 80 = 112, column 448. A greyed strip is not drawn.
        const uint32_t row = kCell * strip + 80 * ((attr >> 1) & 1);
        if (grey || b.portraits == nullptr || b.work == nullptr || row + kCell > kPortraitHeight) {
            return;
        }
        const uint8_t* src = b.portraits + row * kPortraitWidth + 384 + 64 * (attr & 1);
        for (int k = 0; k < 4; ++k) {
            if (clip.Holds(x + kCell * k, y)) {
                PutPicture(b.work, src + kCell * k, kPortraitWidth, x + kCell * k, y, false);
                BlitCell(b, x + kCell * k, y);
            }
        }
    } else {
        DrawGlyphRun(b, item.glyph, n, x, y, attr, clip);
    }
}

}  // namespace

// Only the first glyph and the count change; position, attribute, value and later glyphs keep what
// they had.
void SetEndItem(MenuItem& item) {
    item.glyph[0] = kGlyphEnd;
    item.count = 0;
}

// Column and row count 16-pixel cells and are shifted by one cell from the window's origin: column
// 2, row 0 becomes x 48, y 16.
void SetMenuItem(MenuItem& item, MenuText text, uint32_t attr, int32_t column, int32_t row,
                 int32_t value) {
    Fill(item, text, true);
    item.x = static_cast<uint32_t>((column + 1) * kCell);
    item.y = static_cast<uint32_t>((row + 1) * kCell);
    item.attr = attr;
    item.value = value;
    item.highlight = 0;
}

// Here column and row are pixels, shifted by a single pixel: column 40 becomes x 41. Portrait
// codes are not accepted.
void SetFieldMenuItem(MenuItem& item, MenuText text, uint32_t attr, int32_t column, int32_t row,
                      int32_t value) {
    Fill(item, text, false);
    item.x = static_cast<uint32_t>(column + 1);
    item.y = static_cast<uint32_t>(row + 1);
    item.attr = attr;
    item.value = value;
    item.highlight = 0;
}

// Builds a mask of lit pixels first, then derives the outline and shading from it. A null font or
// a glyph number past the font leaves the mask blank, so the cell comes out transparent except for
// an underline.
void RasterGlyph(const uint8_t* font, uint16_t glyph, uint32_t attr, bool fullScreen,
                 bool allowUnderline, uint8_t cell[16 * 16]) {
    uint8_t m[kCell][kCell] = {};
    const bool underline = allowUnderline && attr == kAttrUnderlined;
    const auto colour = static_cast<uint8_t>(underline ? kAttrNormal : attr);
    if (font != nullptr && glyph < kFontGlyphCount) {
        const uint8_t* g = font + glyph * kFontGlyphBytes;
        for (int r = 0; r < kCell; ++r) {
            // The second byte of each pair holds the left eight pixels, and the top bit is the
            // leftmost. Bytes 0x01, 0x80 give 0x8001, lighting columns 0 and 15.
            const unsigned bits = g[2 * r] | (g[2 * r + 1] << 8);
            for (int c = 0; c < kCell; ++c) {
                m[r][c] = (bits & (0x8000u >> c)) ? colour : 0;
            }
        }
    }
    if (underline) {
        // The line stops one pixel short of every lit pixel of the bottom row.
        uint8_t bottom[kCell];
        // The neighbour tests need the row as it was before the line: read from m, each new line
        // pixel would count as lit and block the next one, leaving dots.
        std::memcpy(bottom, m[kCell - 1], kCell);
        for (int c = 0; c < kCell; ++c) {
            const bool left = c > 0 && bottom[c - 1] != 0;
            const bool right = c < kCell - 1 && bottom[c + 1] != 0;
            if (bottom[c] == 0 && !left && !right) {
                m[kCell - 1][c] = colour;
            }
        }
    }
    const uint8_t outline = fullScreen ? 1 : 12;
    for (int r = 0; r < kCell; ++r) {
        for (int c = 0; c < kCell; ++c) {
            uint8_t& out = cell[r * kCell + c];
            const uint8_t p = m[r][c];
            if (p == 0) {
                // Only the four direct neighbours inside the cell count, so diagonals add no
                // outline, and a stroke touching the cell's edge gets none beyond it.
                const bool lit = (r > 0 && m[r - 1][c]) || (r < kCell - 1 && m[r + 1][c]) ||
                                 (c > 0 && m[r][c - 1]) || (c < kCell - 1 && m[r][c + 1]);
                out = lit ? outline : kTransparent;
            } else if (fullScreen && p == kAttrNormal) {
                // In full screen, normal text is shaded by row: 246 for rows 0 to 9, then 254, 253
                // and 252 for two rows each. Other colours stay flat.
                out = r < 10 ? 246 : r < 12 ? 254 : r < 14 ? 253 : 252;
            } else {
                out = p;
            }
        }
    }
}

void DrawItemText(const MenuItem& item, uint32_t attr, int32_t x, int32_t y, uint32_t windowId,
                  bool immediate) {
    if (windowId >= kWindowCount) {
        return;
    }
    x += Windows[windowId].x;
    y += Windows[windowId].y;
    // The length comes from the glyphs rather than item.count, which is 0 for a portrait strip.
    const uint32_t n = GlyphStringLength(item.glyph, kMenuItemGlyphs);
    const Blocks b;
    if (immediate) {
        uint32_t cells = n;
        const uint16_t c = item.glyph[0];
        if (c >= kGlyphPortraitStrip && c < kGlyphArrowLeft) {
            // One strip code covers four cells. A clip sized for a single glyph would end at x +
            // 16 and drop the strip's third and fourth cells.
            cells = std::max<uint32_t>(cells, 4);
        } else if (c >= kGlyphArrowLeft && c < kGlyphPicture) {
            cells = std::max<uint32_t>(cells, 1);
        }
        DrawPass(b, item, n, attr, x, y, Clip{x, y, x + static_cast<int32_t>(kCell * cells), y + kCell});
    } else {
        // Without immediate, the item is drawn once for each region in use, clipped to it; a left
        // edge of -1 marks a free slot. With no region in use nothing is drawn.
        for (uint32_t slot = 0; slot < kRegionSlots; ++slot) {
            const RedrawRegion& r = RedrawRegions[slot];
            if (r.left != -1) {
                DrawPass(b, item, n, attr, x, y, Clip{r.left, r.top, r.right, r.bottom});
            }
        }
    }
}

// The empty surface has no pixels, so PutCell writes to the work buffer alone. Coordinates are
// absolute, with no window origin added.
void DrawOutlinedGlyph(int32_t x, int32_t y, uint16_t glyph, uint32_t attr) {
    const Blocks b;
    if (b.work != nullptr) {
        uint8_t cell[256];
        RasterGlyph(b.font, glyph, attr, ui::FullScreen(), true, cell);
        PutCell(cell, x, y, b.work, platform::LockedSurface{});
    }
}

// Draws straight to the given surface, bypassing the work buffer, windows and redraw regions. The
// caller must pass a surface whose pixels are already accessible, since no lock is taken on it
// here.
void DrawOutlinedString(const platform::LockedSurface& surface, int32_t x, int32_t y,
                        const char* sjisText, size_t textLength, uint8_t colour) {
    uint16_t glyphs[kMenuItemGlyphs];
    const uint32_t n = SjisToGlyphs(sjisText, textLength, glyphs, kMenuItemGlyphs);
    FontBuffers* fb = FontBuffers::Current();
    BlockLock fontLock(fb != nullptr ? fb->font : nullptr);
    const uint8_t* font = fontLock.Data();
    uint8_t cell[256];
    // The text starts one cell right of the given x, while y is used as it is: x 100 puts the
    // first glyph at 116.
    x += kCell;
    for (uint32_t i = 0; i < n; ++i, x += kCell) {
        RasterGlyph(font, glyphs[i], colour, ui::FullScreen(), false, cell);
        for (int r = 0; r < kCell; ++r) {
            for (int c = 0; c < kCell; ++c) {
                const int32_t px = x + c, py = y + r;
                const uint8_t p = cell[r * kCell + c];
                if (p != kTransparent && px >= 0 && py >= 0 && px < surface.width && py < surface.height) {
                    surface.pixels[py * surface.pitch + px] = p;
                }
            }
        }
    }
}
