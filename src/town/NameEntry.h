#pragma once
// The tables behind the name entry's selection row: the symbol group and, for the reading of a
// chosen kana or for a digit or a letter, the kanji of the font in groups; the lookup of a typed
// character's group; and the entered glyphs back to Shift-JIS.
#include <cstdint>
#include "town/TownState.h"

constexpr uint32_t kKanaRowCells = 16;      // the cells of the selection row

// Fills both tables (the town does it when it lays out its lists).
void BuildKanaTables();
// Range `slot` of a group from two Shift-JIS characters (null: the end of the group).
void SetKanaRange(uint32_t group, uint32_t slot, const char* firstSjis, const char* lastSjis);
// The glyphs of a Shift-JIS string's characters as variant list `list`, ended by -1.
void SetKanaVariants(const char* sjis, uint32_t list);

// The first variant list holding the glyph, or -1.
int32_t FindGroupOfGlyph(uint16_t glyph);
// The number of glyphs of a group.
uint32_t KanaGroupSize(uint32_t group);
// Writes the group's glyphs from `first` into the 16 cells of the selection row (cells past the
// group's end blank and not selectable); -1 and nothing changes when the group has no glyph at
// `first`.
int32_t FillKanaGroupRow(uint32_t group, uint32_t first);
// Exactly 11 Shift-JIS characters (the glyphs up to their end mark, then full-width spaces) and
// an end byte: 23 bytes.
constexpr uint32_t kSjisNameBytes = 23;
void GlyphsToSjis(char out[kSjisNameBytes], const uint16_t* glyphs);
