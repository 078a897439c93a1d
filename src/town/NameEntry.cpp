/*
 * Fills the two lookup tables of the name entry and searches them. BuildKanaTables has to run
 * first: it turns the text rows below into glyph codes, with KanaVariants listing the characters
 * that lead to a group and KanaRanges holding the groups' glyph ranges. FindGroupOfGlyph then
 * searches the variants, while KanaGroupSize and FillKanaGroupRow walk the ranges to count a group
 * or show a stretch of it. Both tables use -1 as their end mark. GlyphsToSjis needs neither table
 * and turns an entered name back into text.
 */
#include "town/NameEntry.h"

#include <cstring>

#include "town/TownMenus.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"

namespace {

// The symbols and other scripts, by glyph code: the font's own order, where some characters have
// twins elsewhere in Shift-JIS.
constexpr int32_t kSymbolRanges[][2] = {
    {1, 62},      {63, 107},    {470, 493},   {502, 525},  {564, 596},  {612, 626},
    {627, 644},   {1128, 1157}, {1159, 1181}, {1190, 1190}, {1191, 1219},
};

// Groups 1..57: the grid characters that lead to each and its kanji ranges, every two characters
// one range.
struct KanaGroupRow {
    const char* variants;
    const char* ranges;
};
// Row g fills variant list g but range group g + 1, because group 0 holds the symbols. "以蔭院吋"
// stands for two ranges, 以 to 蔭 and 院 to 吋; a range of a single character names it twice, as "濡濡"
// does.
const KanaGroupRow kGroups[kKanaVariantLists] = {
    {"あアぁァ", "亜杏"},
    {"いイぃィゐヰ", "以蔭院吋"},
    {"うウぅゥヴ", "右雲"},
    {"えエぇェゑヱ", "荏円園塩"},
    {"おオぉォ", "於音"},
    {"かカがガ", "下改魁樫橿願"},
    {"きキぎギ", "企棄機救朽銀"},
    {"くクぐグ", "九屈掘郡"},
    {"けケげゲ", "卦鯨劇限"},
    {"こコごゴ", "乎向后降項魂"},
    {"さサざザ", "些刷察残"},
    {"しシじジ", "仕止死周宗淳準飾拭靭"},
    {"すスずズ", "笥厨逗寸"},
    {"せセぜゼ", "世線繊糎"},
    {"そソぞゾ", "噌掻操遜"},
    {"たタだダ", "他只叩談"},
    {"ちチぢヂ", "値蓄逐陳"},
    {"つツづヅッ", "津鶴"},
    {"てテでデ", "亭逓邸電"},
    {"とトどド", "兎冬凍鈍"},
    {"なナ", "奈汝"},
    {"にニ", "二入如認"},
    {"ぬヌ", "濡濡"},
    {"ねネ", "禰粘"},
    {"のノ", "乃蚤"},
    {"はハばバぱパ", "巴梅楳蛮"},
    {"ひヒびビぴピ", "匪美鼻瓶"},
    {"ふフぶブぷプ", "不敷斧聞"},
    {"へヘべベぺペ", "丙鞭"},
    {"ほホぼボぽポ", "保朋法盆"},
    {"まマ", "摩蔓"},
    {"みミ", "味眠"},
    {"むム", "務娘"},
    {"めメ", "冥麺"},
    {"もモ", "摸匁"},
    {"やヤゃャ", "也鑓"},
    {"ゆユゅュ", "愉癒諭夕"},
    {"よヨょョ", "予欲沃淀"},
    {"らラ", "羅覧"},
    {"りリ", "利麟"},
    {"るル", "瑠類"},
    {"れレ", "令聯蓮錬"},
    {"ろロ", "呂論"},
    {"わワ", "倭腕"},
    {"１", "弌舒"},
    {"２", "弍厰"},
    {"３", "厶徼"},
    {"４", "忖獺"},
    {"５", "珈竰"},
    {"６", "笂覊"},
    {"７", "覓釐"},
    {"８", "釖靠"},
    {"９", "靤馥"},
    {"Ａａ", "馭魘"},
    {"Ｂｂ", "魴黷"},
    {"Ｃｃ", "黹黼"},
    {"Ｄｄ", "黽熙"},
};

int32_t GlyphOf(const char* sjis) {
    // Reads two bytes, so the text must hold full-width characters only. The casts keep bytes
    // above 0x7F from turning negative where char is signed.
    return SjisPairToGlyph(static_cast<uint8_t>(sjis[0]), static_cast<uint8_t>(sjis[1]));
}

void EndGroup(uint32_t group, uint32_t slot) {
    // A group that uses all its slots gets no end mark; the loops over the ranges stop at the slot
    // limit as well.
    if (slot < kKanaRangesPerGroup) {
        KanaRanges[group][slot][0] = KanaRanges[group][slot][1] = -1;
    }
}

// The glyph at position `index` of a group, or -1 past its end.
int32_t GroupGlyph(uint32_t group, uint32_t index) {
    for (uint32_t slot = 0; slot < kKanaRangesPerGroup && KanaRanges[group][slot][0] >= 0; ++slot) {
        // Both ends of a range belong to it, hence the + 1. In the symbol group index 70 passes
        // the 62 glyphs of 1..62, leaves 8 and gives 63 + 8 = 71.
        const uint32_t size = static_cast<uint32_t>(KanaRanges[group][slot][1] - KanaRanges[group][slot][0] + 1);
        if (index < size) return KanaRanges[group][slot][0] + static_cast<int32_t>(index);
        index -= size;
    }
    return -1;
}

}  // namespace

void SetKanaRange(uint32_t group, uint32_t slot, const char* firstSjis, const char* lastSjis) {
    if (group >= kKanaGroups || slot >= kKanaRangesPerGroup) return;
    if (firstSjis == nullptr || lastSjis == nullptr) {
        EndGroup(group, slot);
        return;
    }
    KanaRanges[group][slot][0] = GlyphOf(firstSjis);
    KanaRanges[group][slot][1] = GlyphOf(lastSjis);
}

void SetKanaVariants(const char* sjis, uint32_t list) {
    if (list >= kKanaVariantLists) return;
    uint32_t n = 0;
    const size_t length = sjis != nullptr ? std::strlen(sjis) : 0;
    // Takes two bytes at a time and ignores a single byte left at the end. The n + 1 keeps one
    // slot free for the -1, so a longer string is cut; a null string gives an empty list.
    for (size_t i = 0; i + 1 < length && n + 1 < kKanaVariantSlots; i += 2) {
        KanaVariants[list][n++] = GlyphOf(sjis + i);
    }
    KanaVariants[list][n] = -1;
}

void BuildKanaTables() {
    uint32_t slot = 0;
    for (const auto& range : kSymbolRanges) {
        KanaRanges[0][slot][0] = range[0];
        KanaRanges[0][slot][1] = range[1];
        ++slot;
    }
    EndGroup(0, slot);
    for (uint32_t g = 0; g < kKanaVariantLists; ++g) {
        SetKanaVariants(Sjis(kGroups[g].variants), g);
        const char* ranges = Sjis(kGroups[g].ranges);
        const size_t length = std::strlen(ranges);
        uint32_t s = 0;
        // Four bytes make one range, and the last slot stays free for the end mark. Eight bytes
        // fill slots 0 and 1, and the call after the loop ends the group in slot 2.
        for (size_t i = 0; i + 3 < length && s + 1 < kKanaRangesPerGroup; i += 4) {
            SetKanaRange(g + 1, s++, ranges + i, ranges + i + 2);
        }
        SetKanaRange(g + 1, s, nullptr, nullptr);
    }
}

int32_t FindGroupOfGlyph(uint16_t glyph) {
    for (uint32_t g = 0; g < kKanaVariantLists; ++g) {
        for (uint32_t k = 0; k < kKanaVariantSlots && KanaVariants[g][k] >= 0; ++k) {
            // The result is a variant list number; the kanji of list g are in range group g + 1.
            if (KanaVariants[g][k] == glyph) return static_cast<int32_t>(g);
        }
    }
    return -1;
}

uint32_t KanaGroupSize(uint32_t group) {
    if (group >= kKanaGroups) return 0;
    uint32_t n = 0;
    for (uint32_t slot = 0; slot < kKanaRangesPerGroup && KanaRanges[group][slot][0] >= 0; ++slot) {
        n += static_cast<uint32_t>(KanaRanges[group][slot][1] - KanaRanges[group][slot][0] + 1);
    }
    return n;
}

int32_t FillKanaGroupRow(uint32_t group, uint32_t first) {
    if (group >= kKanaGroups || KanaGroupSize(group) < first + 1) return -1;
    MenuItem* row = TownMenuList(kWindowKanaRow);
    for (uint32_t c = 0; c < kKanaRowCells; ++c) {
        const int32_t glyph = GroupGlyph(group, first + c);
        row[c].glyph[0] = glyph >= 0 ? static_cast<uint16_t>(glyph) : kGlyphSpace;
        row[c].glyph[1] = kGlyphEnd;
        row[c].count = 1;
        // The value is the cell's place in the row, not its glyph, so a choice has to be read
        // together with `first`.
        row[c].value = glyph >= 0 ? static_cast<int32_t>(c) : kValueNone;
    }
    return static_cast<int32_t>(first);
}

void GlyphsToSjis(char out[kSjisNameBytes], const uint16_t* glyphs) {
    bool ended = false;
    for (uint32_t i = 0; i < 11; ++i) {
        // Once the end mark is met, the glyphs behind it are no longer read. The array must
        // therefore hold either an end mark or eleven glyphs.
        ended = ended || glyphs[i] == kGlyphEnd;
        // A glyph outside the font (a picture) has no character: it becomes a space.
        const uint32_t g = !ended && glyphs[i] < kFontGlyphCount ? glyphs[i] : kGlyphSpace;
        // A lead byte covers 188 characters. The lead bytes run 0x81..0x9F for rows 0..30 and go
        // on at 0xE0, which is 0xC1 + 31; the second byte skips 0x7F, so column 62 gives 0x7E and
        // column 63 gives 0x80. Glyph 5828 is row 31, column 0, and becomes 0xE0 0x40.
        const uint32_t row = g / 188, column = g % 188;
        out[2 * i] = static_cast<char>(row < 31 ? 0x81 + row : 0xC1 + row);
        out[2 * i + 1] = static_cast<char>(column < 63 ? 0x40 + column : 0x41 + column);
    }
    out[22] = 0;
}
