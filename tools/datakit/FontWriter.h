#pragma once
// TEXTFONT.DAT, the game's 16x16 one-bit font: 8,836 glyphs of 16 little-endian rows, bit 15
// the leftmost pixel, glyph g at byte g x 32, in the JIS row and cell order of the glyph codes.
//
// Two sources: a coded font for tests, whose pixels say which glyph was drawn, and GNU Unifont's
// hex format (Debian's unifont package), whose characters are put at the glyphs of their
// Shift-JIS codes so that the demo's Japanese menus are readable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

constexpr size_t kFontGlyphs = 8836;
constexpr size_t kFontGlyphSize = 32;
constexpr size_t kFontFileSize = kFontGlyphs * kFontGlyphSize;

// The coded font: glyph g has row kCodeRow = g (bit 15 leftmost) and row kMarkRow = kMark;
// every other row is empty. Rows 1 and 3 keep the code clear of the shaded rows 10..15.
constexpr int kCodeRow = 1;
constexpr int kMarkRow = 3;
constexpr uint16_t kMark = 0x8001;
std::vector<uint8_t> CodedFont();
// The glyph code read back from a drawn cell: pixel (x, y) of the cell is lit when `lit` says
// so. -1 when the mark row does not hold the mark.
template <typename LitFn>
int DecodeGlyphCell(LitFn lit) {
    uint32_t mark = 0, code = 0;
    for (int x = 0; x < 16; ++x) {
        mark = (mark << 1) | (lit(x, kMarkRow) ? 1u : 0u);
        code = (code << 1) | (lit(x, kCodeRow) ? 1u : 0u);
    }
    return mark == kMark ? static_cast<int>(code) : -1;
}

// Sets one glyph from 16 rows of 16 pixels (bit 15 leftmost); glyphs past the font are ignored.
void SetGlyph(std::vector<uint8_t>& font, size_t glyph, const uint16_t rows[16]);

// Builds the font from a Unifont .hex file: each glyph takes the character its Shift-JIS pair
// stands for in CP932. 8-pixel-wide characters are centred in the cell. `found` counts the
// glyphs that received a character. False (with a message) when the file cannot be read, is
// no regular file or is larger than the data kit reads (HostFile.h), or holds no usable line.
bool FontFromUnifontHex(const std::string& hexPath, std::vector<uint8_t>& font, size_t* found,
                        std::string* error = nullptr);

}  // namespace datakit
