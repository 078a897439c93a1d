// The town's list builders, the keepers' lines, the name entry tables and the status window.
#include <cstring>

#include "CharacterTestSupport.h"
#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"
#include "town/NameEntry.h"
#include "town/StatusWindow.h"

namespace {

using namespace towntest;

// Builds one roster that covers the states the list filters tell apart. The expected indices in
// the tests below are positions in this roster, so adding or reordering characters changes them.
class ListsTest : public CharacterTest {
protected:
    // 0 free; 1 in the party; 2 dead; 3 in training; 4 in the party and in training; 5 dead, in
    // training; 6 alive but its years since death still counted (a revived one).
    void MakeRoster() {
        Add("ア");
        Add("イ");
        Add("ウ", kStatusDead);
        Add("エ").training = 0x21;
        Add("オ").training = 0x13;
        Add("カ", kStatusDead).training = 0x12;
        Add("キ").yearsSinceDeath = 3;
        Join(1);
        Join(4);
    }
};

// Checks each filter against the whole roster. Joinable is alive and outside the party, so 3 stays
// in although it is training, while 2 and 5 drop out. Character 6 counts as alive, because its
// status is not dead even though its years are still counted.
TEST_F(ListsTest, EachFilterListsItsCharactersInRosterOrder) {
    MakeRoster();
    struct Case {
        uint32_t filter;
        std::vector<uint32_t> listed;
    };
    const Case cases[] = {
        {kListNotInParty, {0, 2, 3, 5, 6}}, {kListAll, {0, 1, 2, 3, 4, 5, 6}}, {kListInParty, {1, 4}},
        {kListJoinable, {0, 3, 6}},         {kListAlive, {0, 1, 3, 4, 6}},      {kListAliveInParty, {1, 4}},
        {kListDead, {2, 5}},                {7, {}},
    };
    // The unknown filter 7 must list nothing rather than fall back to everyone.
    for (const Case& c : cases) {
        // The same filter is run into both index arrays, since the dead list keeps its rows apart
        // from the character list.
        for (bool second : {false, true}) {
            const uint32_t n = ListCharacters(c.filter, second);
            const uint32_t* rows = second ? DeadListIndex : CharacterListIndex;
            EXPECT_EQ(std::vector<uint32_t>(rows, rows + n), c.listed) << "filter " << c.filter;
        }
    }
    Saved.rosterCount = 0;
    EXPECT_EQ(ListCharacters(kListAll, false), 0u);
}

// The window's items lie in one array: seven names at 0 to 6, cancel at 7, the seven marks at 8 to
// 14 and the end item at 15. The checks below index into that layout, so a different roster size
// shifts all of them.
TEST_F(ListsTest, TheListShowsNamesCancelAndOneStateMarkPerCharacter) {
    MakeRoster();
    // The list's top row sets the window's y, here 6 * 16 = 96.
    CharacterListRow = 6;
    ASSERT_EQ(OpenCharacterList(kListAll, false, false), 7u);
    const MenuItem* list = TownMenuList(kWindowCharacters);
    EXPECT_EQ(Shown(list[0]), "ア");
    EXPECT_EQ(list[6].value, 6);
    EXPECT_EQ(list[0].attr, kAttrNormal);
    EXPECT_EQ(Shown(list[7]), "キャンセル　　　　　　");
    EXPECT_EQ(list[7].value, kValueCancel);
    // The later test wins: party, then training, then dead.
    const uint16_t marks[7] = {kGlyphSpace, kGlyphInParty, kGlyphDead, kGlyphInTraining, kGlyphInTraining, kGlyphDead, kGlyphDead};
    // Character 6 gets the dead mark although the alive filter lists it: the mark follows the
    // years still counted, the filter the status. Character 4 is in the party and in training, and
    // shows training.
    for (uint32_t r = 0; r < 7; ++r) {
        EXPECT_EQ(list[8 + r].glyph[0], marks[r]) << r;
        EXPECT_EQ(list[8 + r].x, 12u * 16);
        EXPECT_EQ(list[8 + r].value, kValueNone);
    }
    EXPECT_EQ(list[15].glyph[0], kGlyphEnd);
    ASSERT_EQ(TownWindowId, kWindowCharacters);
    const WindowRecord& w = Windows[kWindowCharacters];
    EXPECT_EQ(w.y, 6 * 16);
    EXPECT_EQ(w.width, 12u);
    // Seven names and the cancel row.
    EXPECT_EQ(w.height, 8u);
    EXPECT_EQ(w.rows, 8u);

    // The dead list answers cancel with "back"; a list built only to count opens nothing. It
    // keeps its own count: the character list open below it still holds its seven.
    EXPECT_EQ(OpenCharacterList(kListDead, true, true), 2u);
    // Two characters are dead, so the row after them is the third.
    EXPECT_EQ(TownMenuList(kWindowDeadList)[2].value, kValueBack);
    EXPECT_EQ(DeadListCount, 2u);
    EXPECT_EQ(LastCharacterListCount(), 7u);
    EXPECT_EQ(WindowStackDepth, 2u);
    // An emptied roster must also bring the remembered count down to 0, not leave the earlier
    // seven.
    Saved.rosterCount = 0;
    EXPECT_EQ(OpenCharacterList(kListAll, false, false), 0u);
    EXPECT_EQ(LastCharacterListCount(), 0u);
}

// The record starts zeroed, so a test sets just the fields it needs, such as planets, afterwards.
ItemRecord Item(const char* name, uint8_t type, uint8_t race) {
    ItemRecord item{};
    SetItemName(item, Sjis(name));
    item.slotType = type;
    item.raceMask = race;
    return item;
}

// Items sit in slots 0, 3 and 5 with gaps between, so the test shows that the list packs its rows
// while ItemListSlots keeps the original slot numbers. The medicine in slot 3 is listed at the
// weapon shop and the elder, but left out at the temple and the wizard.
TEST_F(ListsTest, MedicinesAreListedOnlyWhereTheyCanBeDealtWith) {
    CharacterRecord& r = Add("ア");
    r.items[0] = Item("剣", kSlotWeapon, kRaceMaskFighter);
    r.items[3] = Item("薬", 3, 0);
    r.items[5] = Item("盾", kSlotShield, kRaceMaskFighter);
    struct Case {
        int32_t facility;
        std::vector<uint32_t> slots;
    };
    for (const Case& c : {Case{kFacilityWeaponShop, {0, 3, 5}}, Case{kFacilityElder, {0, 3, 5}},
                          Case{kFacilityTemple, {0, 5}}, Case{kFacilityWizard, {0, 5}}}) {
        CurrentFacility = c.facility;
        const uint32_t n = BuildItemList(r, true);
        EXPECT_EQ(std::vector<uint32_t>(ItemListSlots, ItemListSlots + n), c.slots) << c.facility;
        const MenuItem* list = TownMenuList(kWindowItemList);
        // One category mark and eleven name characters; the name is padded with blanks to that
        // width.
        EXPECT_EQ(list[0].count, 12u);
        EXPECT_EQ(list[0].glyph[0], static_cast<uint16_t>(kGlyphStatusMark + kCategorySword));
        EXPECT_EQ(Shown(list[0]).substr(1), "剣　　　　　　　　　　");
        EXPECT_EQ(list[n].value, kValueBack);
    }
}

// A mixture is numbered by the bits of its herbs: herb 2 is 4, herb 4 is 16, and both together are
// 20. How many of a herb are held makes no difference to what can be mixed, as the three of herb 4
// show.
TEST_F(ListsTest, HerbMixturesFollowTheHerbsHeld) {
    CharacterRecord& r = Add("ア");
    r.herbs[2] = 1;  // セージ
    r.herbs[4] = 3;  // セボリー
    ASSERT_EQ(BuildHerbMixList(r, true), 3u);
    // The list of combinations ends with -1, which is why four values are read for three mixtures.
    EXPECT_EQ(std::vector<int32_t>(MixableCombinations, MixableCombinations + 4), (std::vector<int32_t>{4, 16, 20, -1}));
    const MenuItem* list = TownMenuList(kWindowHerbMix);
    EXPECT_EQ(Shown(list[0]), "ＨＥＡＬ　　　　　　　");
    EXPECT_EQ(Shown(list[1]), "ＲＥＳＵＲＲＥＣＴ　　");
    EXPECT_EQ(Shown(list[2]), "ＩＮＶＩＮＣＩＢＬＥ　");
    EXPECT_EQ(ListRowValue[2], 20u);
    EXPECT_EQ(list[3].value, kValueBack);
    EXPECT_EQ(list[4].glyph[0], kGlyphEnd);
    EXPECT_EQ(MixRowCount, 3u);
    EXPECT_EQ(ListLastPage, 0u);

    // One of each herb allows every non-empty combination, 2^5 - 1 = 31. At eight rows a page that
    // takes four pages, so the last page is 3 counting from zero, while the window shows it as 4.
    for (uint8_t& h : r.herbs) h = 1;
    ASSERT_EQ(BuildHerbMixList(r, false), 31u);
    EXPECT_EQ(ListLastPage, 3u);
    EXPECT_EQ(MixRowCount, 8u);
    EXPECT_EQ(list[9].glyph[0], kGlyphArrowLeft);
    EXPECT_EQ(Shown(list[13]), "４");
    EXPECT_EQ(TownWindowId, kWindowHerbStock);

    std::memset(r.herbs, 0, sizeof(r.herbs));
    EXPECT_EQ(BuildHerbMixList(r, true), 0u);
}

// Goods come nine to a page, so row 2 of page 1 is stock number 9 + 2 = 11. A sold item keeps its
// row and its value and changes only its colour, which leaves the rows after it in place.
TEST_F(ListsTest, SoldLuxuryGoodsStayListedButGreyed) {
    ListPage = 1;
    ListLastPage = 1;
    Warehouse.stockFlags[9 + 2] = 1;
    EXPECT_EQ(BuildLuxuryGoodsPage(true), 9u);
    const MenuItem* list = TownMenuList(kWindowLuxuryGoods);
    EXPECT_EQ(Shown(list[0]).substr(1), "霧隠れの鎧　　　　　　");
    EXPECT_EQ(list[2].attr, kAttrGreyed);
    EXPECT_EQ(list[2].value, 2);
    EXPECT_EQ(list[3].attr, kAttrNormal);
    // Page numbers are shown from one: ListPage 1 reads as 2, and so does ListLastPage 1.
    EXPECT_EQ(Shown(list[12]), "２");
    EXPECT_EQ(Shown(list[14]), "２");
}

TEST_F(ListsTest, TheKeepersSayTheirLinesAndTheFarewellEndsTheTalk) {
    CurrentFacility = kFacilityTemple;
    SayNotEnoughMoney(false, 0);
    EXPECT_EQ(Shown(TalkItems[0]), "寄付金をお持ちでないご様子。");
    EXPECT_EQ(Shown(TalkItems[1]), "お気持ちだけ感謝いたします。");
    // Adds a second page behind the first, so the count becomes 2.
    SayAnythingElse(true, 1);
    EXPECT_EQ(Shown(MessagePages[1][0]), "他にご用はございますか？");
    EXPECT_EQ(MessagePageCount, 2u);
    SayGoodbye();
    EXPECT_EQ(Shown(TalkItems[2]), "また、お会いいたしましょう。");
    EXPECT_EQ(CurrentFacility, kFacilityEnded);
    EXPECT_EQ(MessagePageCount, 0u);

    // The farewell above left the facility as ended, so it has to be set again before another
    // keeper can speak.
    CurrentFacility = kFacilityWeaponShop;
    KeeperFrame = 1;
    SayGoodbye();
    EXPECT_EQ(Shown(TalkItems[0]), "また来てくれよ。");
}

TEST(NameTablesTest, GroupsVariantsAndTheSelectionRow) {
    BuildKanaTables();
    // Converts one character: only the first two Shift-JIS bytes are used, so the argument must be
    // a two-byte character.
    auto glyph = [](const char* utf8) {
        const char* s = Sjis(utf8);
        return SjisPairToGlyph(static_cast<uint8_t>(s[0]), static_cast<uint8_t>(s[1]));
    };
    EXPECT_EQ(FindGroupOfGlyph(glyph("ゐ")), 1);
    // A glyph that belongs to no group gives -1.
    EXPECT_EQ(FindGroupOfGlyph(glyph("ん")), -1);
    EXPECT_EQ(FindGroupOfGlyph(glyph("Ｄ")), 56);
    EXPECT_EQ(KanaRanges[1][0][0], 1410);   // 亜
    EXPECT_EQ(KanaRanges[57][0][1], 7807);  // 熙
    // Both ends of a range are included, so a range of a single glyph has equal ends.
    EXPECT_EQ(KanaRanges[0][9][0], 1190);
    EXPECT_EQ(KanaRanges[0][9][1], 1190);
    // Every group needs at least one range. A negative start ends a group's ranges early, and each
    // range must run forwards and stay inside the font.
    for (uint32_t g = 0; g < kKanaGroups; ++g) {
        ASSERT_GE(KanaRanges[g][0][0], 0) << g;
        for (uint32_t s = 0; s < kKanaRangesPerGroup && KanaRanges[g][s][0] >= 0; ++s) {
            EXPECT_LE(KanaRanges[g][s][0], KanaRanges[g][s][1]) << g << "/" << s;
            EXPECT_LT(KanaRanges[g][s][1], static_cast<int32_t>(kFontGlyphCount)) << g << "/" << s;
        }
    }
}

// Group 23 holds one glyph, which tests the short row; group 0 is long enough to test paging.
TEST_F(ListsTest, TheSelectionRowPagesThroughAGroup) {
    ASSERT_EQ(FillKanaGroupRow(23, 0), 0);
    const MenuItem* row = TownMenuList(kWindowKanaRow);
    EXPECT_EQ(Shown(row[0]), "濡");
    EXPECT_EQ(row[0].value, 0);
    for (int c = 1; c < 16; ++c) {
        EXPECT_EQ(row[c].glyph[0], kGlyphSpace);
        EXPECT_EQ(row[c].value, kValueNone);
    }
    // An offset past the group's end is refused with -1 and leaves the row as it was.
    EXPECT_EQ(FillKanaGroupRow(23, 16), -1);
    EXPECT_EQ(Shown(row[0]), "濡");
    // The symbols: the second page starts 16 glyphs on.
    ASSERT_EQ(FillKanaGroupRow(0, 16), 16);
    EXPECT_EQ(row[0].glyph[0], 17);
    // The value is the column within the row, not the offset within the group, so it stays 15 on
    // the second page.
    EXPECT_EQ(row[15].value, 15);
}

TEST(NameTablesTest, EnteredGlyphsBecomeElevenShiftJisCharacters) {
    const char* sjis = Sjis("アイウエ");
    uint16_t glyphs[kNameGlyphs];
    SjisToGlyphs(sjis, std::strlen(sjis), glyphs, kNameGlyphs);
    char out[kSjisNameBytes];
    // Filling with a non-zero byte means the end of the string must come from GlyphsToSjis itself.
    std::memset(out, 'x', sizeof(out));
    GlyphsToSjis(out, glyphs);
    EXPECT_EQ(std::string(out), std::string(Sjis("アイウエ　　　　　　　")));
    // Four letters and seven blanks make eleven characters of two bytes each.
    EXPECT_EQ(std::strlen(out), 22u);
}

// Reads window cells by their fixed item number. The returned references point into the live
// lists, so what they show changes when the window is filled again.
class StatusWindowTest : public ListsTest {
protected:
    const MenuItem& Status(uint32_t i) { return TownMenuList(kWindowStatus)[i]; }
    const MenuItem& Info(uint32_t i) { return TownMenuList(kWindowCharacterInfo)[i]; }
};

// The values are picked for the edges of the display: a level of 100 is shown as 99, a negative
// stat keeps its sign, and an empty weapon slot shows a blank.
TEST_F(StatusWindowTest, TheStatusWindowShowsTheRecord) {
    CharacterRecord& r = Add("ア");
    r.level = 100;
    r.raceSex = kRaceDwarf | kFemaleBit;
    r.stats[kStatInt] = -9;
    r.statMax = 10;
    r.gold = 1234;
    r.herbs[1] = 4;
    r.flags = kFlagPartyMark;
    r.job = 23;  // 織り子: three characters, then blanks
    r.items[1] = Item("鎧", kSlotArmour, kRaceMaskDwarf);
    r.items[1].planets[kStatInt] = 2;
    // Totals the equipment before the window is filled: INT is -9 by itself and -9 + 2 = -7 with
    // the armour.
    ComputeEquipmentBonus(r);
    FillStatusWindow(0);
    EXPECT_EQ(Shown(Status(0)), "ア");
    EXPECT_EQ(Status(93).x, 2u * 16);
    EXPECT_EQ(Status(93).glyph[0], 0xE00F);
    EXPECT_EQ(Shown(Status(6)), "　９９");
    EXPECT_EQ(Shown(Status(3)), "ＦＥＭＡＬＥ");
    EXPECT_EQ(Status(3).attr, 242u);
    EXPECT_EQ(Shown(Status(4)), "ＤＷＡＲＦ　　");
    EXPECT_EQ(Shown(Status(12)), "　１２３４");
    EXPECT_EQ(Shown(Status(25)), "　－９");   // INT
    EXPECT_EQ(Shown(Status(27)), "　－７");   // INT with the armour's two
    EXPECT_EQ(Shown(Status(70)), "　４");     // ラベンダー
    EXPECT_EQ(Shown(Status(61)), "　");       // no weapon
    EXPECT_EQ(Shown(Status(62)).substr(1), "鎧　　　　　　　　　　");
    EXPECT_EQ(Shown(Status(92)), "織り子");
}

TEST_F(StatusWindowTest, TheDetailLineSaysDeathClearingOrTraining) {
    CharacterRecord& r = Add("ア");
    struct Case {
        uint32_t status, training, years;
        uint32_t cleared[3];
        const char* first;
        const char* middle;
        const char* last;
        uint32_t lastColumn;
    };
    // The number of set bits in cleared is the count shown, so 0x3FF gives 10. Training takes
    // precedence over death in the third case, and the training value 0x1D has no text, so all
    // three parts go blank.
    const Case cases[] = {
        {0, 0, 0, {0x3FF, 0, 0}, "現在のクリア冒険数は", "１０", "です。", 13},
        {kStatusDead, 0, 7, {0, 0, 0}, "死後", "　７", "年が経過しています。", 5},
        {kStatusDead, 0x25, 7, {0, 0, 0}, "現在、修行中（", "腕力をつける", "）です。", 14},
        {0, 0x17, 0, {0, 0, 0}, "現在、修行中（", "心", "）です。", 9},
        {0, 0x1D, 0, {0, 0, 0}, "　", "　", "　", 0},
    };
    // One record serves all the cases, so each case sets every field the message depends on;
    // otherwise the bits of the first would carry over.
    for (const Case& c : cases) {
        r.status = c.status;
        r.training = c.training;
        r.yearsSinceDeath = c.years;
        std::memcpy(r.cleared, c.cleared, sizeof(r.cleared));
        CharacterInfoMessage(0);
        EXPECT_EQ(Shown(Info(19)), c.first);
        EXPECT_EQ(Shown(Info(20)), c.middle);
        EXPECT_EQ(Shown(Info(21)), c.last);
        // The last part is placed by the length of the first two: 10 + 2 characters lead to column
        // 13, so x is 14 * 16 = 224.
        EXPECT_EQ(Info(21).x, (c.lastColumn + 1) * 16) << c.first;
    }
}

// Starts with no forebear, where dashes fill the fields, then enters one and builds the same
// window again.
TEST_F(StatusWindowTest, TheForebearAndTheSkills) {
    CharacterRecord& r = Add("ア");
    r.flags = kFlagTraps | kSkillGuard;
    CharacterInfoMessage(0);
    EXPECT_EQ(Shown(Info(24)), "－－－－－－－－－－－");
    EXPECT_EQ(Shown(Info(25)), "（－－－－－－－／－－－－－－／－－－歳）");
    EXPECT_EQ(Info(2).attr, kAttrGreyed);
    EXPECT_EQ(Info(3).attr, kAttrNormal);
    EXPECT_EQ(Info(3).glyph[0], 0xE001);
    EXPECT_EQ(Info(9).attr, kAttrNormal);
    EXPECT_EQ(Info(9).glyph[0], 0xE005);

    // History 0 belongs to character 0, the one shown.
    CharacterHistory& h = Warehouse.histories[0];
    h.generation = 1;
    h.forebearName[0] = FirstGlyph("ボ");
    h.forebearName[1] = kGlyphEnd;
    h.forebearAge = 63;
    h.forebearRaceSex = kRaceElf | kFemaleBit;
    // Beyond the two digits available, so 99 is shown; the kills fit their field and appear in
    // full.
    h.deaths = 120;
    h.kills = 4321;
    CharacterInfoMessage(0);
    EXPECT_EQ(Shown(Info(24)), "ボ");
    EXPECT_EQ(Shown(Info(25)), "（ＥＬＦ　　　　／ＦＥＭＡＬＥ／　６３歳）");
    EXPECT_EQ(Shown(Info(27)), "９９");
    EXPECT_EQ(Shown(Info(29)), "　４３２１");
}

}  // namespace
