#pragma once
// The spells of items: 128 records indexed by the 7-bit planet pattern (bit k set when planet
// value k is nonzero). A record holds the full-width spell name, padded with full-width spaces to
// eleven characters, and the five spell bytes an item takes (kind, visual, two parameters, MP
// cost). Patterns of no planet or a single one make no spell.
#include <cstddef>
#include <cstdint>

#include "gamedata/ItemRecord.h"

constexpr uint32_t kSpellPatterns = 128;

struct ItemMagicRecord {
    char name[kItemNameBytes];   // Shift-JIS; empty when the pattern makes no spell
    uint8_t bytes[kSpellBytes];  // copied into item bytes 27..31
};
static_assert(sizeof(ItemMagicRecord) == 29);

// The table, converted to Shift-JIS on first use.
const ItemMagicRecord* ItemMagicTable();
// The name of a spell number (0..127), Shift-JIS, padded to 22 bytes; "" for no spell.
const char* SpellName(uint32_t spell);

// Medicines name their mixture by number (an item's byte 31); 1..31 have a name.
constexpr uint32_t kMedicineNumbers = 32;
// The name of a medicine's mixture, Shift-JIS, padded to 22 bytes; "" for 0 or a number past
// the table. The appraisal lines of the field and the town both read it.
const char* MedicineName(uint32_t mixture);
