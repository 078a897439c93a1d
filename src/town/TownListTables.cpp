// The herb mixtures and the weapon shop's luxury goods.
#include <array>
#include <cstddef>
#include <cstring>

#include "town/TownLists.h"
#include "ui/Sjis.h"

namespace {

// A row's position is its herb mask, so rows can't be reordered. Row 5 is bits 0 and 2, ベルベーヌ with
// セージ, and gives ＳＨＩＥＬＤ; row 31 has all five bits and gives ＥＬＩＸＩＲ. Row 0, no herbs, exists only
// to keep the numbering direct and has no name.
struct MixRow {
    const char* name;
    uint8_t bytes[5];
};

// By combination: bit 0 ベルベーヌ, 1 ラベンダー, 2 セージ, 3 ヒソップ, 4 セボリー.
const MixRow kMixes[kHerbCombinations] = {
    {nullptr, {0, 0, 0, 0, 0}},
    {"ＣＵＲＥ　　　　　　　", {35, 136, 166, 0, 0}},
    {"ＭＥＬＴ　　　　　　　", {35, 139, 167, 0, 0}},
    {"ＵＮ－ＣＵＲＳＥ　　　", {9, 0, 172, 0, 0}},
    {"ＨＥＡＬ　　　　　　　", {35, 138, 176, 0, 0}},
    {"ＳＨＩＥＬＤ　　　　　", {11, 39, 2, 1, 0}},
    {"ＩＣＥ　ＷＡＬＬ　　　", {23, 135, 2, 11, 0}},
    {"ＣＨＡＩＮ　　　　　　", {13, 50, 10, 1, 0}},
    {"ＳＴＯＮＥ　ＦＬＥＳＨ", {34, 149, 165, 0, 0}},
    {"ＦＩＲＥ　ＷＡＬＬ　　", {23, 33, 2, 5, 0}},
    {"ＰＲＯＴＥＣＴ　　　　", {11, 101, 2, 31, 0}},
    {"ＳＴＩＬＬ　ＡＩＲ　　", {13, 134, 10, 8, 0}},
    {"ＦＯＧ　ＢＡＮＫ　　　", {8, 123, 5, 3, 0}},
    {"ＳＴＩＬＬ　ＷＡＴＥＲ", {7, 43, 10, 4, 0}},
    {"ＳＴＩＬＬ　ＦＩＲＥ　", {7, 84, 10, 2, 0}},
    {"ＤＥＳＴＲＯＹ　Ｗ．　", {9, 45, 132, 4, 0}},
    {"ＲＥＳＵＲＲＥＣＴ　　", {34, 142, 161, 0, 0}},
    {"ＡＮＴＩ－ＭＡＧＩＣ　", {11, 22, 4, 32, 0}},
    {"ＣＨＡＮＧＥ　ＡＩＲ　", {0, 0, 174, 0, 0}},
    {"Ｓ．ＣＨＡＩＮ　　　　", {13, 20, 10, 16, 0}},
    {"ＩＮＶＩＮＣＩＢＬＥ　", {9, 16, 133, 31, 0}},
    {"ＳＥＮＩＬＩＴＹ　　　", {9, 13, 134, 15, 0}},
    {"ＦＲＥＥＺＥ　　　　　", {9, 129, 146, 13, 0}},
    {"ＤＥＳＴＲＯＹ　Ｓ．　", {9, 86, 132, 16, 0}},
    {"ＮＥＧＡＴＥ　　　　　", {36, 141, 137, 63, 0}},
    {"ＳＴＯＮＥ　ＴＯＵＣＨ", {16, 62, 16, 1, 0}},
    {"ＭＥＴＥＯＲ　　　　　", {26, 61, 3, 15, 0}},
    {"ＤＥＳＴＲＯＹ　Ｆ．　", {9, 125, 132, 2, 0}},
    {"ＤＥＧ－ＤＥＡＴＨ　　", {3, 41, 4, 15, 0}},
    {"ＤＥＳＴＲＯＹ　Ａ．　", {9, 57, 132, 8, 0}},
    {"ＤＥＳＴＲＯＹ　Ｅ．　", {9, 153, 132, 1, 0}},
    {"ＥＬＩＸＩＲ　　　　　", {9, 0, 171, 0, 0}},
};

// A compact source for ItemRecord holding just the fields that the goods set. The two seven-byte
// groups are copied as blocks, so their order must follow the record's layout.
struct GoodsRow {
    const char* name;
    uint8_t type, race, magic;
    uint8_t spell[7];    // bytes 27..33
    uint8_t planets[7];  // bytes 34..40
};

// The position is also the index into Warehouse.stockFlags and decides the page: rows 0 to 8 fill
// the first page, and 霧隠れの鎧 at 9 opens the second. Moving a row would attach another item's sold
// flag to it.
const GoodsRow kGoods[kLuxuryGoods] = {
    {"つわものの斧　　　　　", 0, 4, 0, {0, 0, 0, 0, 0, 0, 0}, {9, 0, 8, 0, 3, 0, 0}},
    {"疾風の斧　　　　　　　", 0, 4, 111, {4, 120, 12, 55, 15, 0, 0}, {1, 2, 0, 7, 3, 0, 1}},
    {"猛き者の剣　　　　　　", 0, 1, 0, {0, 0, 0, 0, 0, 0, 0}, {9, 0, 0, 0, 9, 0, 0}},
    {"復活の剣　　　　　　　", 0, 1, 52, {34, 142, 161, 0, 100, 0, 0}, {0, 0, 4, 0, 4, 2, 0}},
    {"まやかしの杖　　　　　", 0, 10, 47, {3, 81, 11, 15, 15, 0, 0}, {1, 9, 2, 3, 0, 5, 0}},
    {"滅びの杖　　　　　　　", 0, 10, 115, {34, 147, 145, 31, 50, 0, 0}, {2, 9, 0, 0, 5, 3, 1}},
    {"金色の杖　　　　　　　", 0, 10, 0, {0, 0, 0, 0, 0, 0, 0}, {0, 9, 0, 9, 0, 9, 0}},
    {"死の鎧　　　　　　　　", 1, 5, 91, {6, 106, 4, 15, 30, 0, 0}, {9, 2, 9, 1, 0, 1, 1}},
    {"月影の鎧　　　　　　　", 1, 5, 0, {0, 0, 0, 0, 0, 0, 0}, {0, 2, 8, 9, 0, 0, 0}},
    {"霧隠れの鎧　　　　　　", 1, 5, 44, {0, 0, 174, 0, 75, 0, 0}, {0, 0, 2, 9, 0, 8, 0}},
    {"祝福の衣　　　　　　　", 1, 10, 0, {0, 0, 0, 0, 0, 0, 0}, {0, 5, 0, 5, 1, 1, 9}},
    {"英雄の盾　　　　　　　", 2, 5, 17, {21, 0, 3, 13, 0, 0, 0}, {0, 0, 9, 1, 0, 0, 4}},
    {"魔法の盾　　　　　　　", 2, 5, 45, {9, 0, 168, 32, 10, 0, 0}, {1, 0, 9, 8, 0, 2, 0}},
    {"凍てつきの指輪　　　　", 2, 10, 81, {15, 129, 18, 13, 5, 0, 0}, {1, 0, 0, 0, 9, 0, 8}},
    {"太陽の指輪　　　　　　", 2, 10, 53, {14, 73, 3, 31, 30, 0, 0}, {1, 0, 1, 0, 9, 8, 0}},
    {"プラチナの指輪　　　　", 2, 10, 0, {0, 0, 0, 0, 0, 0, 0}, {0, 5, 0, 5, 0, 5, 5}},
    {"青い玉　　　　　　　　", 2, 10, 52, {34, 142, 161, 0, 0, 0, 0}, {0, 0, 1, 0, 9, 0, 0}},
    {"水晶の剣　　　　　　　", 0, 1, 20, {35, 138, 176, 0, 0, 0, 0}, {0, 0, 6, 0, 8, 0, 0}},
};

// Clearing the whole field first leaves a terminator after the at most size - 1 bytes copied, and
// makes a null name all zeros. The limit counts Shift-JIS bytes, not characters, and size must be
// at least 1.
void CopyName(char* out, size_t size, const char* utf8) {
    std::memset(out, 0, size);
    if (utf8 != nullptr) std::strncpy(out, Sjis(utf8), size - 1);
}

}  // namespace

// The table is built on the first call and kept until the program ends, so callers may hold the
// pointer but must not free it. Its index is the same herb mask as in kMixes.
const HerbMixRecord* HerbMixTable() {
    static const std::array<HerbMixRecord, kHerbCombinations> table = [] {
        std::array<HerbMixRecord, kHerbCombinations> t{};
        for (uint32_t c = 0; c < kHerbCombinations; ++c) {
            CopyName(t[c].name, sizeof(t[c].name), kMixes[c].name);
            // The length comes from the destination, so the record's array must not be larger than
            // the five bytes in MixRow.
            std::memcpy(t[c].bytes, kMixes[c].bytes, sizeof(t[c].bytes));
        }
        return t;
    }();
    return table.data();
}

// Built once, like the herb table. Each record starts zeroed, so whatever isn't assigned below
// stays zero.
const ItemRecord* LuxuryGoods() {
    static const std::array<ItemRecord, kLuxuryGoods> goods = [] {
        std::array<ItemRecord, kLuxuryGoods> t{};
        for (uint32_t i = 0; i < kLuxuryGoods; ++i) {
            const GoodsRow& row = kGoods[i];
            ItemRecord& item = t[i];
            CopyName(item.name, sizeof(item.name), row.name);
            item.slotType = row.type;
            item.raceMask = row.race;
            item.magic = row.magic;
            // Writes seven consecutive bytes starting at spellKind, running on through the members
            // behind it. This holds only while those members stay adjacent and in the order of the
            // row's bytes; a member inserted among them would shift the values.
            std::memcpy(reinterpret_cast<uint8_t*>(&item) + offsetof(ItemRecord, spellKind), row.spell, sizeof(row.spell));
            std::memcpy(item.planets, row.planets, sizeof(row.planets));
        }
        return t;
    }();
    return goods.data();
}
