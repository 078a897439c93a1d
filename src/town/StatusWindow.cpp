/*
 * Lays out and fills two town windows, a character's status and the detail page behind it.
 * BuildStatusWindowTemplates has to run first: it places the labels and value rows of both lists,
 * and the fill functions then overwrite single rows by index. FillStatusWindow and
 * CharacterInfoMessage each take a roster index, ignore one out of range, and read the saved
 * roster; the detail page also reads the warehouse's history for the same index. Since the rows
 * are shared and reused for every character, each fill must replace whatever the last one left.
 */
#include "town/StatusWindow.h"

#include <bit>
#include <string>

#include "gamedata/Jobs.h"
#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownScreen.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace {

constexpr uint32_t kAttrMark = 240;
constexpr uint32_t kAttrFemale = 242;
constexpr uint16_t kPartyMarkPicture = 0xE00F;
constexpr uint32_t kStatusAlternativeColours = 8;  // status bit 8: the portrait's other colours
constexpr uint32_t kJobNameGlyphs = 10;

// Status window items.
enum : uint32_t {
    // These are positions in the window's item list, shared by the template and the fill code, so
    // moving one means renumbering its neighbours. Some start a run: kStats has five rows for each
    // stat, kHerbs two for each herb, kItems one for each slot.
    kName = 0, kAge = 2, kSex = 3, kRace = 4, kLevel = 6, kHp = 8, kMaxHp = 10, kGold = 12, kMp = 14, kMaxMp = 16,
    kExp = 18, kStats = 19, kStatMax = 55, kItems = 61, kHerbs = 67, kJob = 92, kPartyMark = 93, kStatusEnd = 94,
};
// Detail page items.
enum : uint32_t { kTechniques = 2, kSkills = 9, kLine = 19, kForebear = 24, kForebearText = 25, kDeaths = 27, kKills = 29 };

const char* const kRaceNames[4] = {"ＦＩＧＨＴＥＲ", "ＷＩＺＡＲＤ　", "ＤＷＡＲＦ　　", "ＥＬＦ　　　　"};
const char* const kStatNames[kStatCount] = {"ＳＴＲ", "ＩＮＴ", "ＰＲＴ", "ＭＧＲ", "ＶＩＴ", "ＤＥＸ", "ＫＲＭ"};
const char* const kItemLabels[kItemSlots] = {"ＩＴＥＭ０", "ＩＴＥＭ１", "ＩＴＥＭ２", "ＩＴＥＭ３", "ＩＴＥＭ４", "ＩＴＥＭ５"};
const char* const kHerbNames[kHerbKinds] = {"ベルベーヌ", "ラベンダー", "セージ", "ヒソップ", "セボリー"};
// Indexed by the low four bits of a record's training value. Entry 0 is null, so FillInfoLine
// checks for 1 to 12 before reading.
const char* const kTrainingTexts[13] = {
    nullptr,        "武器を使いこなす", "魔法を使いこなす", "敵の攻撃をかわす", "魔法をかわす",
    "腕力をつける", "ワナを外す",       "心",               "アイテム鑑定",     "ワナ",
    "モンスター",   "ハーブ調合",       "星の知識",
};

void S(uint32_t index, const char* utf8, uint32_t attr, int32_t column, int32_t row, int32_t value = kValueNone) {
    SetTownItem(kWindowStatus, index, TalkText(utf8), attr, column, row, value);
}
void SCode(uint32_t index, MenuCode code, uint32_t attr, int32_t column, int32_t row, int32_t value = kValueNone) {
    SetTownItem(kWindowStatus, index, MenuText(code), attr, column, row, value);
}
void I(uint32_t index, const char* utf8, uint32_t attr, int32_t column, int32_t row) {
    SetTownItem(kWindowCharacterInfo, index, TalkText(utf8), attr, column, row, kValueNone);
}

MenuItem& StatusItem(uint32_t index) { return TownMenuList(kWindowStatus)[index]; }
MenuItem& InfoItem(uint32_t index) { return TownMenuList(kWindowCharacterInfo)[index]; }

// Clamps a value to what `width` digits can show: with width 3, 1200 becomes 999, and -5 becomes 0
// without a sign cell but stays -5 with one. The 64-bit arithmetic keeps the power of ten from
// overflowing at ten digits.
int32_t Limit(int64_t value, int32_t width, bool signCell) {
    int64_t most = 1;
    for (int32_t i = 0; i < width; ++i) most *= 10;
    --most;
    // Numbers shown without a sign cell are counts, never below zero.
    const int64_t least = signCell ? -most : 0;
    return static_cast<int32_t>(value > most ? most : value < least ? least : value);
}

// Copies glyphs up to their end mark (at most `most`) into an item and ends it.
void SetGlyphs(MenuItem& item, const uint16_t* glyphs, uint32_t most) {
    uint32_t n = 0;
    for (; n < most && glyphs[n] != kGlyphEnd; ++n) item.glyph[n] = glyphs[n];
    item.glyph[n] = kGlyphEnd;
    item.count = n;
}

// Rows given MenuCode::End are empty places for values that FillStatusWindow writes later, except
// the last, which closes the list. Labels are written only here.
void FillStatusTemplate() {
    SCode(kName, MenuCode::End, kAttrUnderlined, 0, 0);
    S(1, "ＡＧＥ", kAttrHeading, 17, 0);
    SCode(kAge, MenuCode::End, kAttrNormal, 19, 0);
    SCode(kSex, MenuCode::End, kAttrHighlight, 0, 1);
    SCode(kRace, MenuCode::End, kAttrCursor, 8, 1);
    S(5, "ＬＥＶＥＬ", kAttrHeading, 0, 3);
    SCode(kLevel, MenuCode::End, kAttrNormal, 5, 3);
    S(7, "ＨＰ", kAttrHeading, 0, 4);
    SCode(kHp, MenuCode::End, kAttrNormal, 2, 4);
    S(9, "／", kAttrNormal, 8, 4);
    SCode(kMaxHp, MenuCode::End, kAttrNormal, 9, 4);
    S(11, "ＧＯＬＤ", kAttrNormal, 0, 7);
    SCode(kGold, MenuCode::End, kAttrNormal, 9, 7);
    S(13, "ＭＰ", kAttrHeading, 0, 5);
    SCode(kMp, MenuCode::End, kAttrNormal, 4, 5);
    S(15, "／", kAttrNormal, 8, 5);
    SCode(kMaxMp, MenuCode::End, kAttrNormal, 11, 5);
    S(17, "ＥＸＰ．", kAttrNormal, 0, 6);
    SCode(kExp, MenuCode::End, kAttrNormal, 9, 6);
    for (uint32_t k = 0; k < kStatCount; ++k) {
        // Each stat takes five rows: label, own value, opening bracket, value with equipment,
        // closing bracket. Two stats share a line, so k = 3 gets items 34 to 38 at column 12, row
        // 10. The seventh stat stands alone on row 12, which leaves the right half for the
        // maximum.
        const uint32_t base = kStats + 5 * k;
        const int32_t column = (k % 2) * 12, row = 9 + static_cast<int32_t>(k / 2);
        S(base, kStatNames[k], kAttrHeading, column, row);
        SCode(base + 1, MenuCode::End, kAttrNormal, column + 3, row);
        S(base + 2, "（", kAttrNormal, column + 6, row);
        SCode(base + 3, MenuCode::End, kAttrNormal, column + 7, row);
        S(base + 4, "）", kAttrNormal, column + 10, row);
    }
    S(54, "ＭＡＸ", kAttrHeading, 12, 12);
    SCode(kStatMax, MenuCode::End, kAttrHeading, 15, 12);
    const int32_t markColumns[5] = {0, 3, 6, 8, 14};
    for (uint32_t k = 0; k < 5; ++k) S(56 + k, "　", kAttrMark, markColumns[k], 13);
    for (uint32_t s = 0; s < kItemSlots; ++s) {
        S(kItems + s, kItemLabels[s], kAttrNormal, (s % 2) * 12, 15 + static_cast<int32_t>(s / 2));
    }
    const int32_t herbCells[kHerbKinds][2] = {{0, 20}, {8, 20}, {16, 20}, {0, 21}, {8, 21}};
    for (uint32_t k = 0; k < kHerbKinds; ++k) {
        // Name and count alternate, so herb k's count is item kHerbs + 2k + 1, five columns right
        // of its name. FillStatusWindow later changes only the digit of this two-glyph text.
        S(kHerbs + 2 * k, kHerbNames[k], kAttrNormal, herbCells[k][0], herbCells[k][1]);
        S(kHerbs + 2 * k + 1, "　０", kAttrHeading, herbCells[k][0] + 5, herbCells[k][1]);
    }
    S(77, "　　　", kAttrNormal, 1, 21);
    S(78, "　　", kAttrHighlight, 4, 21);
    S(79, "　　　　　　　", kAttrNormal, 6, 21);
    for (int n = 0; n < 5; ++n) {
        // Counts up from Portrait0, so the five portrait codes must stay consecutive in MenuCode.
        SCode(80 + n, static_cast<MenuCode>(static_cast<int>(MenuCode::Portrait0) + n), 0, 18, 3 + n);
    }
    S(85, "　", kAttrNormal, 18, 13);
    S(86, "ＥＱＵＩＰＭＥＮＴ―――――――――――――――", kAttrHeading, 0, 14);
    S(87, "ＨＥＲＢ――――――――――――――――――――", kAttrHeading, 0, 19);
    // This row and the two arrows pass values of their own (0, 1 and 2); the other rows of the
    // template keep kValueNone.
    S(88, "→詳細", kAttrHighlight, 21, 22, 0);
    SCode(89, MenuCode::LeftArrow, kAttrHighlight, 7, 22, 1);
    SCode(90, MenuCode::RightArrow, kAttrHighlight, 16, 22, 2);
    S(91, "キャラクター選択", kAttrHighlight, 8, 22);
    S(kJob, "農夫", kAttrNormal, 17, 1);
    SCode(kPartyMark, MenuCode::End, kAttrNormal, 0, 0);
    SCode(kStatusEnd, MenuCode::End, 0, 0, 0);
}

void FillInfoTemplate() {
    I(0, "知", kAttrHeading, 0, 0);
    I(1, "　識", kAttrHeading, 1, 0);
    // The question marks only hold the places: CharacterInfoMessage replaces them with pictures,
    // here and in the eight skill rows.
    for (uint32_t k = 0; k < 5; ++k) I(kTechniques + k, "？", kAttrNormal, 4 + static_cast<int32_t>(k), 0);
    I(7, "ス", kAttrHeading, 10, 0);
    I(8, "キル", kAttrHeading, 11, 0);
    for (uint32_t k = 0; k < 8; ++k) I(kSkills + k, "？", kAttrNormal, 14 + static_cast<int32_t>(k), 0);
    I(17, "　", kAttrNormal, 22, 0);
    I(18, "　", kAttrNormal, 23, 0);
    for (uint32_t k = 0; k < 3; ++k) I(kLine + k, "　", kAttrHeading, 0, 6);
    I(22, "！", kAttrMark, 0, 6);
    I(23, "先　祖", kAttrHeading, 0, 3);
    I(kForebear, "　", kAttrNormal, 4, 3);
    I(kForebearText, "（　　　　　　　／　　　　　　／　　　歳）", kAttrNormal, 3, 4);
    I(26, "死亡回数　　", kAttrHeading, 0, 2);
    I(kDeaths, "　　", kAttrNormal, 7, 2);
    I(28, "倒した敵の数", kAttrHeading, 12, 2);
    I(kKills, "　　　　　", kAttrNormal, 19, 2);
    I(30, "　　", kAttrHeading, 0, 1);
    I(31, "　　", kAttrNormal, 7, 1);
    SetTownItem(kWindowCharacterInfo, 32, MenuText(MenuCode::End), 0, 0, 0, kValueNone);
}

void FillJobName(const CharacterRecord& record) {
    MenuItem& item = StatusItem(kJob);
    const MenuItem* jobs = TownMenuList(kWindowJobs);
    // A job number out of range, or a job whose row in the jobs window is empty, shows a blank.
    // The range test must come first because the number indexes that list.
    if (record.job >= kJobCount || jobs[record.job].glyph[0] == kGlyphEnd) {
        SetMenuItem(item, TalkText("　"), kAttrNormal, 17, 1, kValueNone);
        return;
    }
    uint32_t n = 0;
    // The name is taken from the jobs window's row and stops at its first space, its end mark or
    // ten glyphs, so padding or further columns there do not come along. That list must be filled
    // before this runs.
    for (; n < kJobNameGlyphs && jobs[record.job].glyph[n] != kGlyphEnd && jobs[record.job].glyph[n] != kGlyphSpace; ++n) {
        item.glyph[n] = jobs[record.job].glyph[n];
    }
    item.glyph[n] = kGlyphEnd;
    item.count = n;
}

// Row 6 of the detail page: the years since death, the scenarios cleared, or the training.
void FillInfoLine(const CharacterRecord& record) {
    MenuItem* items = &InfoItem(kLine);
    // Only the low four bits choose the text, while the test for "not training" looks at the whole
    // value. A nonzero value whose low bits are 0 or 13 to 15 therefore reaches the blank line at
    // the end.
    const uint32_t kind = record.training & 15;
    // Sets all three pieces each time, so nothing remains from another character's sentence. The
    // caller chooses the columns so that the pieces join up.
    auto line = [&](const char* a, int32_t ca, const char* b, int32_t cb, const char* c, int32_t cc) {
        SetMenuItem(items[0], TalkText(a), kAttrNormal, ca, 6, kValueNone);
        SetMenuItem(items[1], TalkText(b), kAttrHeading, cb, 6, kValueNone);
        SetMenuItem(items[2], TalkText(c), kAttrNormal, cc, 6, kValueNone);
    };
    if (record.training == 0) {
        if (record.Dead()) {
            line("死後", 1, "　　", 3, "年が経過しています。", 5);
            // Replaces the two blanks just placed; SetNumberItem touches only glyphs and count, so
            // the heading colour and the column stay.
            SetNumberItem(items[1], static_cast<int32_t>(record.yearsSinceDeath), 2, false);
        } else {
            line("現在のクリア冒険数は", 1, "　　", 11, "です。", 13);
            // Each set bit in the three words is one cleared scenario. The two-digit field shows
            // at most 99.
            const int cleared = std::popcount(record.cleared[0]) + std::popcount(record.cleared[1]) +
                                std::popcount(record.cleared[2]);
            SetNumberItem(items[1], cleared, 2, false);
        }
    } else if (kind >= 1 && kind <= 12) {
        const char* text = kTrainingTexts[kind];
        // Shift-JIS uses two bytes for each of these characters, so half the size is the width in
        // columns. 敵の攻撃をかわす has eight, which puts the closing piece at column 8 + 8 = 16.
        const int32_t length = static_cast<int32_t>(std::string(Sjis(text)).size() / 2);
        line("現在、修行中（", 1, text, 8, "）です。", 8 + length);
    } else {
        // A training kind without a name: nothing to say about it.
        line("　", 0, "　", 0, "　", 0);
    }
}

void FillForebear(uint32_t rosterIndex) {
    const CharacterHistory& history = Warehouse.histories[rosterIndex];
    MenuItem& name = InfoItem(kForebear);
    MenuItem& text = InfoItem(kForebearText);
    // Generation 0 means there is no forebear to show, so dashes fill both rows and the other
    // history fields are not read.
    if (history.generation == 0) {
        SetMenuItem(name, TalkText("－－－－－－－－－－－"), kAttrNormal, 4, 3, kValueNone);
        SetMenuItem(text, TalkText("（－－－－－－－／－－－－－－／－－－歳）"), kAttrNormal, 3, 4, kValueNone);
        return;
    }
    // The blank text first resets colour and position; SetGlyphs then replaces only the glyphs, up
    // to the end mark of the stored name.
    SetMenuItem(name, TalkText("　"), kAttrNormal, 4, 3, kValueNone);
    SetGlyphs(name, history.forebearName, kNameGlyphs - 1);
    // Each race text is padded to eight characters and each sex text below to seven. The age
    // cell's fixed position depends on these widths.
    const char* const races[4] = {"ＦＩＧＨＴＥＲ／", "ＷＩＺＡＲＤ　／", "ＤＷＡＲＦ　　／", "ＥＬＦ　　　　／"};
    const std::string line = std::string(Sjis("（")) + Sjis(races[history.forebearRaceSex & kRaceBits]) +
                             Sjis((history.forebearRaceSex & kFemaleBit) ? "ＦＥＭＡＬＥ／" : "ＭＡＬＥ　　／") +
                             Sjis("－－－歳）");
    SetMenuItem(text, MenuText(std::string_view(line)), kAttrNormal, 3, 4, kValueNone);
    // The age overwrites the three dashes: one bracket, eight characters of race and seven of sex
    // put the first dash at glyph 16. The width of 3 leaves the 歳 and the closing bracket in
    // place.
    NumberToGlyphs(text.glyph + 16, 3, Limit(history.forebearAge, 3, false), 3, false, kGlyphSpace);
}

}  // namespace

// Changes only the glyphs and count of an item that already has its place and colour. With a sign
// cell, the number writer decides the count; without one, the item is always `width` glyphs long,
// so `width` must leave room for the end mark.
void SetNumberItem(MenuItem& item, int32_t value, int32_t width, bool signCell) {
    const int32_t shown = Limit(value, width, signCell);
    if (signCell) {
        item.count = NumberToGlyphs(item.glyph, kMenuItemGlyphs, shown, width, true, kGlyphSpace);
        return;
    }
    // Blanks the whole field before the digits go in, so no glyph of an earlier, longer number can
    // remain.
    for (int32_t i = 0; i < width; ++i) item.glyph[i] = kGlyphSpace;
    item.glyph[width] = kGlyphEnd;
    item.count = static_cast<uint32_t>(width);
    NumberToGlyphs(item.glyph, static_cast<size_t>(width), shown, width, false, kGlyphSpace);
}

void BuildStatusWindowTemplates() {
    FillStatusTemplate();
    FillInfoTemplate();
}

void FillStatusWindow(uint32_t rosterIndex) {
    if (rosterIndex >= kRosterSize) return;
    const CharacterRecord& record = Saved.roster[rosterIndex];
    MenuItem& name = StatusItem(kName);
    // The name has to be set before the party mark, whose position is computed from the name's
    // glyph count.
    SetGlyphs(name, record.name, kNameGlyphs - 1);
    MenuItem& mark = StatusItem(kPartyMark);
    // Moves the mark past the end of the name, 16 units for each glyph and one more as a gap: a
    // four-glyph name gives x = 80. The template's column 0 is only a starting value.
    mark.x = (name.count + 1) * 16;
    mark.glyph[0] = (record.flags & kFlagPartyMark) ? kPartyMarkPicture : kGlyphSpace;
    mark.glyph[1] = kGlyphEnd;
    mark.count = 1;

    SetNumberItem(StatusItem(kAge), static_cast<int32_t>(record.age), 3, true);
    MenuItem& sex = StatusItem(kSex);
    // SetMenuItem is given the position again here, so moving this row means changing both this
    // call and the template. The same holds for the race and equipment rows.
    SetMenuItem(sex, TalkText(record.Female() ? "ＦＥＭＡＬＥ" : "ＭＡＬＥ　　"),
                record.Female() ? kAttrFemale : kAttrHighlight, 0, 1, kValueNone);
    SetMenuItem(StatusItem(kRace), TalkText(kRaceNames[record.Race()]), kAttrNormal, 8, 1, kValueNone);
    SetNumberItem(StatusItem(kLevel), static_cast<int32_t>(record.level >= 100 ? 99 : record.level), 2, true);
    SetNumberItem(StatusItem(kHp), static_cast<int32_t>(record.hp), 5, false);
    SetNumberItem(StatusItem(kMaxHp), static_cast<int32_t>(record.maxHp), 5, false);
    SetNumberItem(StatusItem(kGold), static_cast<int32_t>(record.gold), 5, false);
    SetNumberItem(StatusItem(kMp), static_cast<int32_t>(record.mp), 3, false);
    SetNumberItem(StatusItem(kMaxMp), static_cast<int32_t>(record.maxMp), 3, false);
    SetNumberItem(StatusItem(kExp), static_cast<int32_t>(record.exp), 5, false);
    for (uint32_t k = 0; k < kStatCount; ++k) {
        SetNumberItem(StatusItem(kStats + 5 * k + 1), record.stats[k], 2, true);
        // The bracketed value adds the equipment bonus: a stat of 12 with a bonus of 3 reads
        // 12（15）. EquipmentBonus is not indexed by character, so it must already hold this
        // character's bonuses when the window is filled.
        SetNumberItem(StatusItem(kStats + 5 * k + 3), record.stats[k] + EquipmentBonus[k], 2, true);
    }
    SetNumberItem(StatusItem(kStatMax), static_cast<int32_t>(record.statMax), 2, true);
    for (uint32_t k = 0; k < kHerbKinds; ++k) {
        // Writes just the second glyph and relies on the template for the leading space and the
        // end mark. There is room for one digit, so 12 herbs show as 9.
        StatusItem(kHerbs + 2 * k + 1).glyph[1] =
            static_cast<uint16_t>(kGlyphDigitZero + (record.herbs[k] > 9 ? 9 : record.herbs[k]));
    }
    for (uint32_t s = 0; s < kItemSlots; ++s) {
        MenuItem& row = StatusItem(kItems + s);
        // Clears the row first, so an empty slot shows neither the template's label nor the
        // previous character's item.
        SetMenuItem(row, TalkText("　"), kAttrNormal, (s % 2) * 12, 15 + static_cast<int32_t>(s / 2), kValueNone);
        if (!record.items[s].Empty()) SetItemRowGlyphs(row, record.items[s]);
    }
    FillJobName(record);
    DrawMemberPortrait(static_cast<int>(record.portrait), 0, (record.status & kStatusAlternativeColours) != 0);
}

void CharacterInfoMessage(uint32_t rosterIndex) {
    if (rosterIndex >= kRosterSize) return;
    const CharacterRecord& record = Saved.roster[rosterIndex];
    for (uint32_t k = 0; k < 5; ++k) {
        MenuItem& item = InfoItem(kTechniques + k);
        item.glyph[0] = static_cast<uint16_t>(kGlyphPicture + k);
        // Flag bits 0 to 4 are the techniques. An unset one still shows its picture, but greyed.
        item.attr = (record.flags & (1u << k)) ? kAttrNormal : kAttrGreyed;
    }
    for (uint32_t k = 0; k < 8; ++k) {
        MenuItem& item = InfoItem(kSkills + k);
        // Skills carry on where techniques end, in both pictures and flags: skill 0 uses bit 5 and
        // skill 7 bit 12. Adding a technique would shift them all.
        item.glyph[0] = static_cast<uint16_t>(kGlyphPicture + 5 + k);
        item.attr = (record.flags & (1u << (5 + k))) ? kAttrNormal : kAttrGreyed;
    }
    FillInfoLine(record);
    FillForebear(rosterIndex);
    const CharacterHistory& history = Warehouse.histories[rosterIndex];
    SetNumberItem(InfoItem(kDeaths), static_cast<int32_t>(history.deaths), 2, false);
    // The count is capped at kMaxKills before the cast, and SetNumberItem then limits it to five
    // digits.
    SetNumberItem(InfoItem(kKills), static_cast<int32_t>(history.kills > kMaxKills ? kMaxKills : history.kills), 5, false);
}
