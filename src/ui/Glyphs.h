#pragma once
// Glyph codes: one 16-bit code per 16x16 text cell. Texts in Shift-JIS (double-byte characters
// only) are turned into glyph strings once, when an item, line or name is set; numbers are
// written straight as full-width digit glyphs.
#include <cstddef>
#include <cstdint>

constexpr uint32_t kFontGlyphCount = 8836;  // 47 rows of 188
constexpr uint32_t kFontGlyphBytes = 32;    // 16 rows of one little-endian u16, bit 15 leftmost
constexpr uint32_t kFontBytes = kFontGlyphCount * kFontGlyphBytes;  // TEXTFONT.DAT, no header

constexpr uint16_t kGlyphSpace = 0;         // full-width space, the blank cell
constexpr uint16_t kGlyphMinus = 60;        // full-width minus: the sign cell of a negative number
constexpr uint16_t kGlyphHyphen = 200;      // what "-" becomes without a sign cell
constexpr uint16_t kGlyphDigitZero = 203;   // full-width 0; 1..9 follow
constexpr uint16_t kGlyphPortraitStrip = 0x7000;  // 0x7000..0x7004: a 64x16 portrait strip
constexpr uint16_t kGlyphArrowLeft = 0x8000;
constexpr uint16_t kGlyphArrowRight = 0x8001;
constexpr uint16_t kGlyphPicture = 0xE000;  // 16x16 pictures of the status sheet
constexpr uint16_t kGlyphStatusMark = 0xFFF1;  // 0xFFF1..0xFFFE: the status marks
constexpr uint16_t kGlyphInParty = 0xFFFA;
constexpr uint16_t kGlyphInTraining = 0xFFFB;
constexpr uint16_t kGlyphDead = 0xFFFC;
constexpr uint16_t kGlyphEnd = 0xFFFF;

// The glyph of one Shift-JIS pair (lead, trail): row x 188 + column, the JIS row and cell order.
// A pair outside the lead ranges 0x81..0x9F, 0xE0..0xEF or the trail ranges 0x40..0x7E,
// 0x80..0xFC gives the blank cell, so no text can turn into a picture code or an index past
// the font.
uint16_t SjisPairToGlyph(uint8_t lead, uint8_t trail);

// Converts Shift-JIS text into a glyph string ended by 0xFFFF and returns the number of glyphs.
// Reads at most textLength bytes and stops early at a zero byte; every pair of bytes is one
// character and a last odd byte is ignored. Writes at most outCapacity codes, the end mark
// included (so at most outCapacity - 1 glyphs); outCapacity 0 writes nothing.
uint32_t SjisToGlyphs(const char* text, size_t textLength, uint16_t* out, size_t outCapacity);

// Writes a signed number as full-width digit glyphs. Shorter numbers are led by width - length
// copies of pad (0 blank, 203 the digit zero); a number exactly as wide as width and negative
// gets one blank first; a longer one is never cut. With signCell the digits follow a sign cell
// (60 negative, 0 otherwise) and an end mark closes the string; without it "-" becomes 200 and
// no end mark is written (the caller's string keeps its own behind the number).
// Writes at most outCapacity codes (with signCell the end mark always fits when capacity > 0)
// and returns the number of codes written before any end mark.
uint32_t NumberToGlyphs(uint16_t* out, size_t outCapacity, int32_t value, int32_t width,
                        bool signCell, uint16_t pad);

// The number of codes before the end mark, looking at no more than capacity codes.
uint32_t GlyphStringLength(const uint16_t* glyphs, size_t capacity);
