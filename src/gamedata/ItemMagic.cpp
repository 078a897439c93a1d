/*
 * Turns the UTF-8 spell and medicine names into fixed-size Shift-JIS fields once, and answers
 * lookups from the result. The first call of ItemMagicTable runs BuildTable, which fills gTable
 * and gMedicineNames together; SpellName and MedicineName both go through that call before they
 * read. The pointers handed out lead into static arrays, so callers neither free them nor need to
 * copy them to keep them.
 */
#include "gamedata/ItemMagic.h"

#include <cstring>

#include "ui/Sjis.h"

namespace {

// Spell names by planet pattern, in UTF-8.
const char* const kSpellNames[kSpellPatterns] = {
    nullptr,  // 0
    nullptr,  // 1
    nullptr,  // 2
    "ＳＴＯＲＭ",  // 3
    nullptr,  // 4
    "ＴＵＲＮ　ＵＮＤＥＡＤ",  // 5
    "ＳＡＮＤ　ＳＴＯＲＭ",  // 6
    "ＦＩＲＥ　ＳＴＯＲＭ",  // 7
    nullptr,  // 8
    "ＮＥＥＤＬＥ",  // 9
    "ＦＯＧ　ＢＡＮＫ",  // 10
    "ＳＡＩＮＴ　ＦＩＲＥ",  // 11
    "ＡＮＴＩ－ＭＡＧＩＣ",  // 12
    "ＢＬＡＺＥ",  // 13
    "ＨＯＬＹ　ＷＡＴＥＲ",  // 14
    "ＣＲＵＳＨ　ＤＯＷＮ",  // 15
    nullptr,  // 16
    "ＦＬＡＭＥ",  // 17
    "ＧＡＳ　ＳＰＯＵＴ",  // 18
    "Ｆ．ＢＯＯＭＥＲＡＮＧ",  // 19
    "ＨＥＡＬ",  // 20
    "ＲＥＪＵＶＥＮＡＴＥ",  // 21
    "ＰＵＬＳＥ　ＳＴＯＰ",  // 22
    "ＳＷＯＯＮ",  // 23
    "ＳＨＩＥＬＤ",  // 24
    "ＥＲＡＤＩＣＡＴＩＯＮ",  // 25
    "ＦＩＲＥ　ＦＯＸ",  // 26
    "ＧＯ　ＭＡＤ",  // 27
    "ＴＵＲＮ　ＳＰＥＬＬ",  // 28
    "ＡＤＤ　ＴＯ　ＬＩＦＥ",  // 29
    "ＩＣＥ　ＷＡＬＬ",  // 30
    "ＴＨＵＮＤＥＲ",  // 31
    nullptr,  // 32
    "ＳＰＡＲＫＳ",  // 33
    "ＰＥＡＣＥ",  // 34
    "ＬＯＳＴ　ＭＥＭＯＲＹ",  // 35
    "ＡＳＣＥＮＳＩＯＮ",  // 36
    "ＨＹＰＮＯＴＩＺＥ",  // 37
    "ＳＬＥＥＰ",  // 38
    "ＬＩＧＨＴ　ＣＲＯＳＳ",  // 39
    "ＬＩＧＨＴＮＩＮＧ",  // 40
    "ＡＳＴＲＡＬ　ＷＡＶＥ",  // 41
    "ＩＲＯＮ　ＢＵＬＬＥＴ",  // 42
    "ＩＧＮＩＳＩＯＮ",  // 43
    "ＣＨＡＮＧＥ　ＡＩＲ",  // 44
    "ＤＩＳＰＥＬ",  // 45
    "ＦＬＡＭＥ　ＢＵＲＳＴ",  // 46
    "Ｄ－ＨＹＰＮＯＴＩＺＥ",  // 47
    "ＣＵＲＥ",  // 48
    "ＢＬＩＮＤ",  // 49
    "ＥＸＩＴ",  // 50
    "ＭＥＴＥＯＲ",  // 51
    "ＲＥＳＵＲＲＥＣＴ",  // 52
    "ＳＵＮ　ＲＡＹ",  // 53
    "ＩＮＶＩＮＣＩＢＬＥ",  // 54
    "ＤＥＧ－ＦＲＥＥＺＥ",  // 55
    "ＥＸＯＣＩＳＭ",  // 56
    "ＦＬＡＳＨ　ＦＬＯＯＤ",  // 57
    "ＡＩＲ－ＨＡＮＤ",  // 58
    "ＦＩＲＥＷＯＲＫＳ",  // 59
    "ＰＲＯＴＥＣＴ",  // 60
    "ＤＥＧ－ＤＥＡＴＨ",  // 61
    "ＢＯＭＢＡＲＤ",  // 62
    "ＧＯＤ　ＴＨＵＮＤＥＲ",  // 63
    nullptr,  // 64
    "ＰＯＩＳＯＮ",  // 65
    "ＣＯＮＦＵＳＩＯＮ",  // 66
    "ＮＥＧＡＴＥ",  // 67
    "ＳＣＡＲＥ",  // 68
    "ＳＴＡＲ　ＢＬＡＤＥ",  // 69
    "ＡＩＲ　ＳＬＡＳＨ",  // 70
    "ＡＣＩＤ　ＳＴＯＲＭ",  // 71
    "ＤＥＬＵＧＥ",  // 72
    "ＴＩＭＩＤＩＴＹ",  // 73
    "ＣＯＲＲＯＳＩＯＮ",  // 74
    "ＧＩＶＥ　ＶＩＧＯＲ",  // 75
    "ＳＴＯＮＥ　ＴＯＵＣＨ",  // 76
    "ＡＮＧＵＩＳＨ",  // 77
    "ＣＯＬＤ　ＧＡＬＥ",  // 78
    "Ｓ．ＴＨＵＮＤＥＲ",  // 79
    "ＣＨＡＩＮ",  // 80
    "ＦＲＥＥＺＥ",  // 81
    "ＳＴＩＬＬ　ＡＩＲ",  // 82
    "ＲＥＳＯＬＵＴＩＯＮ",  // 83
    "ＳＴＡＲ　ＦＬＡＲＥ",  // 84
    "ＥＸＰＬＯＳＩＯＮ",  // 85
    "ＴＯＲＮＡＤＯ",  // 86
    "ＤＥＧ－ＦＩＲＥ",  // 87
    "ＳＴＩＬＬ　ＷＡＴＥＲ",  // 88
    "ＦＩＲＥ　ＷＡＬＬ",  // 89
    "ＢＡＲＲＩＥＲ",  // 90
    "ＴＯＵＣＨ　ＤＥＡＴＨ",  // 91
    "Ｘ－ＲＡＹ",  // 92
    "Ｓ．ＥＸＰＬＯＳＩＯＮ",  // 93
    "Ｄ－ＣＯＲＲＯＳＩＯＮ",  // 94
    "ＤＥＳＴＲＯＹ　Ｗ．",  // 95
    "ＳＵＦＦＯＣＡＴＥ",  // 96
    "ＩＬＬＵＳＩＯＮ",  // 97
    "ＳＴＩＬＬ　ＦＩＲＥ",  // 98
    "ＲＥＤＵＳＥ　ＬＩＦＥ",  // 99
    "ＳＰＥＬＬ　ＢＯＵＮＤ",  // 100
    "ＳＵＰＥＲＳＯＮＩＣ",  // 101
    "ＡＢＳＯＲＢ",  // 102
    "ＤＥＧ－ＰＯＩＳＯＮ",  // 103
    "Ｓ．ＣＨＡＩＮ",  // 104
    "ＣＨＡＮＧＥ　ＩＤＯＬ",  // 105
    "ＡＳＴＲＡＬ　ＦＩＲＥ",  // 106
    "ＢＬＡＳＴ　ＢＬＡＤＥ",  // 107
    "ＧＲＩＴ　ＷＥＡＫＥＮ",  // 108
    "ＤＥＧ－ＴＨＵＮＤＥＲ",  // 109
    "ＳＵＣＴＩＯＮ",  // 110
    "ＪＥＴ　ＳＴＯＲＭ",  // 111
    "ＳＥＮＩＬＩＴＹ",  // 112
    "ＭＥＬＴ",  // 113
    "ＤＥＧ－ＮＥＥＤＬＥ",  // 114
    "ＩＮＤＩＧＮＡＴＩＯＮ",  // 115
    "ＳＴＯＮＥ　ＦＬＥＳＨ",  // 116
    "ＲＯＣＫ　ＲＡＩＮ",  // 117
    "ＳＬＯＷ",  // 118
    "ＤＥＳＴＲＯＹ　Ｅ．",  // 119
    "ＬＯＳＴ　ＭＯＲＡＬＥ",  // 120
    "ＤＥＡＴＨ",  // 121
    "ＤＥＧ－ＤＥＬＵＧＥ",  // 122
    "ＤＥＳＴＲＯＹ　Ｓ．",  // 123
    "ＮＡＰＡＬＭ",  // 124
    "ＤＥＳＴＲＯＹ　Ｆ．",  // 125
    "ＤＥＳＴＲＯＹ　Ａ．",  // 126
    "ＮＯＩＬＡ－ＴＥＭ",  // 127
};

// One row of spell bytes, in the order of the item's spell block. For pattern 20 that means kind
// 35, visual 138, parameters 176 and 0, and an MP cost of 50.
struct SpellBytesRow {
    uint8_t pattern;
    uint8_t bytes[kSpellBytes];
};

// The spell bytes known for certain. The other rows carry the data of the game's spells, which
// this program does not have; they stay zero (no kind, no visual, no cost).
const SpellBytesRow kKnownSpellBytes[] = {
    {3, {2, 80, 3, 3, 5}},         // ＳＴＯＲＭ
    {20, {35, 138, 176, 0, 50}},   // ＨＥＡＬ
    {21, {34, 143, 162, 0, 200}},  // ＲＥＪＵＶＥＮＡＴＥ
    {50, {0, 0, 163, 0, 50}},      // ＥＸＩＴ
    {52, {34, 142, 161, 0, 50}},   // ＲＥＳＵＲＲＥＣＴ
    {127, {10, 150, 14, 63, 20}},  // ＮＯＩＬＡ－ＴＥＭ
};

// By mixture number: bit 0 ベルベーヌ, 1 ラベンダー, 2 セージ, 3 ヒソップ, 4 セボリー.
const char* const kMedicineNames[kMedicineNumbers] = {
    nullptr,         "ＣＵＲＥ",         "ＭＥＬＴ",           "ＵＮ－ＣＵＲＳＥ",     "ＨＥＡＬ",
    "ＳＨＩＥＬＤ",   "ＩＣＥ　ＷＡＬＬ",   "ＣＨＡＩＮ",         "ＳＴＯＮＥ　ＦＬＥＳＨ", "ＦＩＲＥ　ＷＡＬＬ",
    "ＰＲＯＴＥＣＴ", "ＳＴＩＬＬ　ＡＩＲ", "ＦＯＧ　ＢＡＮＫ",     "ＳＴＩＬＬ　ＷＡＴＥＲ", "ＳＴＩＬＬ　ＦＩＲＥ",
    "ＤＥＳＴＲＯＹ　Ｗ．", "ＲＥＳＵＲＲＥＣＴ", "ＡＮＴＩ－ＭＡＧＩＣ", "ＣＨＡＮＧＥ　ＡＩＲ", "Ｓ．ＣＨＡＩＮ",
    "ＩＮＶＩＮＣＩＢＬＥ", "ＳＥＮＩＬＩＴＹ", "ＦＲＥＥＺＥ",       "ＤＥＳＴＲＯＹ　Ｓ．", "ＮＥＧＡＴＥ",
    "ＳＴＯＮＥ　ＴＯＵＣＨ", "ＭＥＴＥＯＲ",   "ＤＥＳＴＲＯＹ　Ｆ．", "ＤＥＧ－ＤＥＡＴＨ",   "ＤＥＳＴＲＯＹ　Ａ．",
    "ＤＥＳＴＲＯＹ　Ｅ．", "ＥＬＩＸＩＲ",
};

// Indexed by pattern and all zero until BuildTable has run, so read it through ItemMagicTable.
ItemMagicRecord gTable[kSpellPatterns];
char gMedicineNames[kMedicineNumbers][kItemNameBytes];

// Names as items hold them: Shift-JIS, padded with full-width spaces.
void Padded(const char* utf8, char* out) {
    // A temporary item lets SetItemName do the padding, so table names match item names byte for
    // byte. ＨＥＡＬ becomes 8 bytes of letters, seven full-width spaces and two zero bytes. The
    // caller's buffer must hold kItemNameBytes.
    ItemRecord padded{};
    SetItemName(padded, Sjis(utf8));
    std::memcpy(out, padded.name, kItemNameBytes);
}

void BuildTable() {
    for (uint32_t p = 0; p < kSpellPatterns; ++p) {
        // Clearing the record first leaves an empty name, and no spell bytes, for a pattern that
        // makes no spell.
        std::memset(&gTable[p], 0, sizeof(gTable[p]));
        if (kSpellNames[p] != nullptr) Padded(kSpellNames[p], gTable[p].name);
    }
    for (uint32_t m = 0; m < kMedicineNumbers; ++m) {
        std::memset(gMedicineNames[m], 0, kItemNameBytes);
        if (kMedicineNames[m] != nullptr) Padded(kMedicineNames[m], gMedicineNames[m]);
    }
    // This has to follow the loop over the patterns, whose memset would wipe the bytes again. The
    // pattern is used as an index without a check, so a new row must keep it below kSpellPatterns.
    for (const SpellBytesRow& row : kKnownSpellBytes) {
        std::memcpy(gTable[row.pattern].bytes, row.bytes, kSpellBytes);
    }
}

}  // namespace

const ItemMagicRecord* ItemMagicTable() {
    // A local static is initialised once, even when several threads arrive together; the comma
    // expression runs BuildTable and then yields true. BuildTable must not call this function or
    // the two name lookups, since that would re-enter the initialisation.
    static const bool built = (BuildTable(), true);
    (void)built;
    return gTable;
}

// Takes a bare spell number, so a caller holding an item's magic byte has to mask off
// kMagicComputedFlag first: 0x94 is 148 and gives "", while its low seven bits are 20 and give
// ＨＥＡＬ. A pattern without a spell also reads as an empty string, but from the table, so test the
// first character and not the pointer.
const char* SpellName(uint32_t spell) {
    return spell < kSpellPatterns ? ItemMagicTable()[spell].name : "";
}

// The mixture number is a sum of herb bits: ベルベーヌ (1) with セージ (4) makes 5, ＳＨＩＥＬＤ, and all five
// herbs make 31, ＥＬＩＸＩＲ. Without the table call below, a name asked for before any spell lookup
// would come back empty.
const char* MedicineName(uint32_t mixture) {
    if (mixture >= kMedicineNumbers) return "";
    ItemMagicTable();  // builds the names with the spells
    return gMedicineNames[mixture];
}
