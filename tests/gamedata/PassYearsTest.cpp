// The passing of years on small rosters: ageing, old age and ash, work, training, commissions and
// the report.
#include <gtest/gtest.h>

#include "GamedataFixture.h"
#include "gamedata/Bargain.h"
#include "gamedata/Jobs.h"
#include "gamedata/PassYears.h"
#include "ui/MessagePages.h"

namespace {

// Passes years over rosters set up by hand and compares what PassYears leaves in Saved, Warehouse
// and LastYearReport with figures worked out beforehand. A test fills the roster, calls PassYears
// once or more, then reads the records again by roster index, because a deletion during the
// passing moves them. The report is read as rows: its first section stands in TalkItems and the
// later ones follow in MessagePages. These blocks are shared globals, so the base fixture's SetUp
// has to run before the clock and the bargain are set here.
class PassYearsTest : public GamedataTest {
protected:
    void SetUp() override {
        GamedataTest::SetUp();
        platform::LocalTime time{};
        time.year = 1999;
        time.month = 3;
        time.day = 4;
        time.hour = 5;
        platform::headless::SetLocalTime(time);
        // The bargain counts as in stock from the start, so the test that wants it remade has to
        // clear this and the item.
        BargainInStock = 1;
    }

    // The rows of a report section before its end item.
    static std::vector<std::u16string> Rows(const MenuItem* items) {
        std::vector<std::u16string> rows;
        // An end item closes the rows early. The count bounds the walk when there is none, so a
        // list passed in must hold an end item or at least kTalkItems items.
        for (uint32_t i = 0; i < kTalkItems && items[i].glyph[0] != kGlyphEnd; ++i) {
            rows.push_back(Text(items[i]));
        }
        return rows;
    }
};

// Age is held against the lifespan before the year is added: 69 becomes 70 in the first year, and
// the second year finds 70 of 70 and ends the life without raising the age. The other three of the
// five years do not pass, and the young one goes from 20 to 22.
TEST_F(PassYearsTest, AYearWithADeathEndsThePassing) {
    CharacterRecord& old = AddCharacter("ロウジン");
    old.age = 69;
    old.lifespan = 70;
    AddCharacter("ワカモノ");
    PassYears(5);
    EXPECT_EQ(YearsToAnnounce, 2u);
    EXPECT_EQ(Saved.roster[0].status, kStatusDiedOfOldAge);
    EXPECT_EQ(Saved.roster[0].age, 70u);
    EXPECT_EQ(Saved.roster[1].age, 22u);
    EXPECT_EQ(RemakeCount, 1u);
    ASSERT_EQ(LastYearReport.sectionCount, 1u);
    EXPECT_EQ(Rows(TalkItems), (std::vector<std::u16string>{NameRow("ロウジン"),
                                                             Glyphs("は安らかな眠りにつきました…")}));
    EXPECT_EQ(TalkItems[0].attr, kAttrHeading);
    EXPECT_EQ(TalkItems[1].attr, kAttrNormal);
    // The only section fits the talk window, so no message page is used; one or two pages in the
    // tests below give 1 and 2.
    EXPECT_EQ(YearReportPage, 0u);
    EXPECT_TRUE(ReopenWindowPending());
    // The number stands to the right in a field of three glyphs.
    EXPECT_EQ(Text(YearWindowItems[0]), (std::u16string{kGlyphSpace, kGlyphSpace} + Glyphs("２")));
    EXPECT_EQ(Text(YearWindowItems[1]), Glyphs("年が経過しました…"));
}

// The stage is the portrait's place in a group of three, so moving on adds 1 and keeps the colour.
// The fighter passes 40 and goes from 3 to 4; the dwarf reaches 100 and goes from 25 to 26.
TEST_F(PassYearsTest, AgeStagesMoveOnAtTheRacesAges) {
    CharacterRecord& fighter = AddCharacter("セントウ");
    fighter.age = 39;
    fighter.portrait = 3;  // young, second colour
    CharacterRecord& dwarf = AddCharacter("ドワーフ");
    dwarf.raceSex = kRaceDwarf;
    dwarf.age = 98;
    dwarf.lifespan = 300;
    dwarf.portrait = 2 * 12 + 1;  // adult
    PassYears(2);
    EXPECT_EQ(Saved.roster[0].age, 41u);
    EXPECT_EQ(Saved.roster[0].portrait, 4u);
    EXPECT_EQ(Saved.roster[1].portrait, 2u * 12 + 2);  // old at 100
}

// Portrait 2 makes both characters old. The sum is checked because the test does not fix which
// stat a year takes: three years take three points from a start of zero. The second character
// already has every stat at minus statMax, where nothing more is taken.
TEST_F(PassYearsTest, OldCharactersLoseAStatPointAYearNotBelowTheLimit) {
    CharacterRecord& old = AddCharacter("ロウジン");
    old.portrait = 2;
    old.age = 80;
    old.lifespan = 200;
    old.statMax = 10;
    CharacterRecord& floor = AddCharacter("ゲンカイ");
    floor.portrait = 2;
    floor.age = 80;
    floor.lifespan = 200;
    floor.statMax = 10;
    for (int32_t& stat : floor.stats) {
        stat = -10;
    }
    PassYears(3);
    int32_t sum = 0;
    for (int32_t stat : Saved.roster[0].stats) {
        sum += stat;
    }
    EXPECT_EQ(sum, -3);
    for (int32_t stat : Saved.roster[1].stats) {
        EXPECT_EQ(stat, -10);
    }
}

// The low four bits of training hold its kind and the bits above them the years to go: 3 + 16 * 2
// is kind 3 for two years. One year leaves 3 + 16, the next ends it and sets 0. With no years in
// the upper bits, as in the plain 1 here, it ends in the coming year too.
TEST_F(PassYearsTest, TrainingEndsInItsLastYearAndSkipsWork) {
    CharacterRecord& pupil = AddCharacter("デシ");
    pupil.job = kJobFarmer;
    pupil.training = 3 + 16 * 2;
    pupil.stats[kStatPrt] = 2;
    CharacterRecord& scholar = AddCharacter("ガクシャ");
    scholar.raceSex = kRaceElf;
    scholar.training = 10 + 16 * 2;  // monster knowledge
    CharacterRecord& capped = AddCharacter("ツヨイ");
    capped.training = 1;
    capped.stats[kStatStr] = 18;

    PassYears(1);
    EXPECT_EQ(Saved.roster[0].training, 3u + 16);
    EXPECT_EQ(Saved.roster[1].flags & kFlagMonsters, 0u);
    EXPECT_EQ(Saved.roster[2].stats[kStatStr], 20);  // raised by 7, up to the limit
    PassYears(1);
    EXPECT_EQ(Saved.roster[0].training, 0u);
    EXPECT_EQ(Saved.roster[0].stats[kStatPrt], 2 + 7);
    EXPECT_EQ(Saved.roster[0].gold, 0u);  // in training both years: no work
    EXPECT_NE(Saved.roster[1].flags & kFlagMonsters, 0u);
    EXPECT_EQ(Saved.roster[1].training, 0u);
    // Each call starts a new report: ツヨイ finished in the first call and is not named here. Those
    // who finished together share one closing sentence.
    EXPECT_EQ(Rows(TalkItems), (std::vector<std::u16string>{NameRow("デシ"), NameRow("ガクシャ"),
                                                             Glyphs("は修行が終了しました！")}));
}

// A farmer's year brings 10 gold, 50 experience and one point of kStatVit. Nothing here makes a
// section, so no window is asked to reopen.
TEST_F(PassYearsTest, AFarmersYear) {
    CharacterRecord& farmer = AddCharacter("ノウフ");
    farmer.job = kJobFarmer;
    farmer.gold = 5;
    PassYears(3);
    EXPECT_EQ(Saved.roster[0].gold, 5u + 30);
    EXPECT_EQ(Saved.roster[0].exp, 150u);
    EXPECT_EQ(Saved.roster[0].stats[kStatVit], 3);
    EXPECT_EQ(Saved.roster[0].job, kJobFarmer);
    EXPECT_EQ(LastYearReport.sectionCount, 0u);
    EXPECT_FALSE(ReopenWindowPending());
}

// Both values stop at the ends of 16 bits and do not wrap: 65530 + 20 would be 65550 and stays at
// 65535, while 5 - 10 stays at 0. The raised statMax keeps a KRM of 150 within that character's
// limit.
TEST_F(PassYearsTest, GoldAndExperienceStayWithinTheirRange) {
    CharacterRecord& rich = AddCharacter("カネモチ");
    rich.job = 5;  // thief: 20 gold a year
    rich.gold = 65530;
    rich.exp = 65500;
    CharacterRecord& saint = AddCharacter("セイジン");
    saint.job = 5;
    saint.statMax = 200;
    saint.stats[kStatKrm] = 150;  // a pay of -10: more than the gold held
    saint.gold = 5;
    PassYears(1);
    EXPECT_EQ(Saved.roster[0].gold, 65535u);
    EXPECT_EQ(Saved.roster[0].exp, 65535u);
    EXPECT_EQ(Saved.roster[1].gold, 0u);
    EXPECT_EQ(Saved.roster[1].exp, 70u);
}

// Sections follow their kind and not the roster: the fighter comes first in the roster, yet his
// dismissal comes second in the report. He turns 40 this year, which ends the young stage his job
// asks for.
TEST_F(PassYearsTest, ALostJobIsReportedAfterTheTraining) {
    CharacterRecord& fighter = AddCharacter("トウシ");
    fighter.job = 9;  // 闘士: young only
    fighter.age = 39;
    CharacterRecord& pupil = AddCharacter("デシ");
    pupil.training = 8;  // appraisal, ends this year
    PassYears(1);
    EXPECT_EQ(Saved.roster[0].job, kNoJob);
    ASSERT_EQ(LastYearReport.sectionCount, 2u);
    EXPECT_EQ(Rows(TalkItems),
              (std::vector<std::u16string>{NameRow("デシ"), Glyphs("は修行が終了しました！")}));
    EXPECT_EQ(Rows(MessagePages[0]),
              (std::vector<std::u16string>{NameRow("トウシ"), Glyphs("は現在の職業を解雇されて"),
                                           Glyphs("無職になりました…")}));
    EXPECT_EQ(YearReportPage, 1u);
}

// The dismissed go to the first message page whenever a training ended, also when the one whose
// training ended died in a later year of the same passing: the talk window then stays empty.
TEST_F(PassYearsTest, TheDismissedGoToTheFirstPageWheneverATrainingEnded) {
    CharacterRecord& fighter = AddCharacter("トウシ");
    fighter.job = 9;  // 闘士: young only
    fighter.age = 39;
    CharacterRecord& pupil = AddCharacter("デシ");
    pupil.training = 8;  // ends in the first year
    pupil.age = 48;
    pupil.lifespan = 49;  // dies in the second
    // The first year takes the fighter to 40 and the pupil to 49 and ends the training; the second
    // finds the pupil at 49 of 49, so the third does not pass.
    PassYears(3);
    EXPECT_EQ(YearsToAnnounce, 2u);
    // The training section still counts although it has no row left, which is why the other two
    // start on the message pages.
    ASSERT_EQ(LastYearReport.sectionCount, 3u);
    EXPECT_TRUE(Rows(TalkItems).empty());
    EXPECT_EQ(Rows(MessagePages[0]),
              (std::vector<std::u16string>{NameRow("トウシ"), Glyphs("は現在の職業を解雇されて"),
                                           Glyphs("無職になりました…")}));
    EXPECT_EQ(Rows(MessagePages[1]),
              (std::vector<std::u16string>{NameRow("デシ"), Glyphs("は安らかな眠りにつきました…")}));
    EXPECT_EQ(YearReportPage, 2u);
}

// commissionSlot counts from 1, with 0 for none, so 4 means index 3 in both commission arrays. The
// years run on below zero: at -10 the item is still kept, and one more year clears the item, its
// years and the owner's slot together.
TEST_F(PassYearsTest, AnUncollectedCommissionIsLostElevenYearsAfterCompletion) {
    CharacterRecord& owner = AddCharacter("イライ");
    owner.lifespan = 500;
    owner.commissionSlot = 4;
    SetItemName(Saved.commissionItems[3], Sjis("魔法の盾"));
    Saved.commissionYears[3] = 0;  // completed now
    PassYears(10);
    EXPECT_EQ(Saved.commissionYears[3], -10);
    EXPECT_EQ(LastYearReport.sectionCount, 0u);
    PassYears(1);
    EXPECT_TRUE(Saved.commissionItems[3].Empty());
    EXPECT_EQ(Saved.commissionYears[3], 0);
    EXPECT_EQ(Saved.roster[0].commissionSlot, 0u);
    EXPECT_EQ(Rows(TalkItems), (std::vector<std::u16string>{
                                   Glyphs("魔法の盾　　　　　　　"), Glyphs("は約束の魔法を付加しましたが"),
                                   Glyphs("お受け取りに来られないので"), Glyphs("処分させていただきました…。")}));
}

// A body turning to ash is deleted from the roster; the old-age death of the same year must
// still name the right character.
TEST_F(PassYearsTest, AshAndOldAgeInOneYearNameTheRightCharacters) {
    CharacterRecord& body = AddCharacter("シタイ");
    body.status = kStatusDead;
    // This year makes it 30, which turns the body to ash.
    body.yearsSinceDeath = 29;
    CharacterRecord& old = AddCharacter("ロウジン");
    old.age = 70;
    old.lifespan = 70;
    AddCharacter("ワカモノ");
    // This history belongs to the old man at index 1 and has to move to index 0 with his record.
    Warehouse.histories[1].kills = 7;
    PassYears(3);

    EXPECT_EQ(YearsToAnnounce, 1u);
    EXPECT_EQ(Saved.rosterCount, 2u);
    EXPECT_EQ(Saved.roster[0].status, kStatusDiedOfOldAge);
    EXPECT_EQ(Saved.roster[0].rosterIndex, 0u);
    EXPECT_EQ(Warehouse.histories[0].kills, 7u);
    EXPECT_EQ(RemakeCount, 1u);
    // The roster no longer holds シタイ at this point, so the name must be taken before the record is
    // deleted.
    EXPECT_EQ(Rows(TalkItems),
              (std::vector<std::u16string>{NameRow("シタイ"), Glyphs("の体は灰になりました…")}));
    EXPECT_EQ(Rows(MessagePages[0]), (std::vector<std::u16string>{
                                         NameRow("ロウジン"), Glyphs("は安らかな眠りにつきました…")}));
    EXPECT_EQ(YearReportPage, 1u);
}

// At home a count of 29 would reach 30 and end in ash; in the party it stands still while the age
// goes on from 20 to 22. The temple values are cleared for a member and for the one at home alike.
TEST_F(PassYearsTest, PartyMembersAgeButNeverTurnToAsh) {
    CharacterRecord& member = AddCharacter("ナカマ");
    member.status = kStatusDead;
    member.yearsSinceDeath = 29;
    member.job = kJobFarmer;
    member.TemplePenance() = 0x80;
    CharacterRecord& home = AddCharacter("ルスバン");
    home.TemplePrayerState() = 0x80;
    SetParty({0});
    PassYears(2);
    EXPECT_EQ(Saved.rosterCount, 2u);
    EXPECT_EQ(Saved.roster[0].yearsSinceDeath, 29u);
    EXPECT_EQ(Saved.roster[0].age, 22u);
    EXPECT_EQ(Saved.roster[0].gold, 0u);  // party members do not work
    EXPECT_EQ(Saved.roster[0].TemplePenance(), 0u);
    EXPECT_EQ(Saved.roster[1].TemplePrayerState(), 0u);
}

// An age of 90 against a lifespan of 70 would otherwise end the passing in its first year, and the
// job and training would change the record too. The whole record is compared by bytes, and all
// four years pass.
TEST_F(PassYearsTest, TheAgeingStopLeavesACharacterUnchanged) {
    CharacterRecord& frozen = AddCharacter("トキトメ");
    frozen.ageingStop = 1;
    frozen.job = kJobFarmer;
    frozen.training = 1;
    frozen.age = 90;
    frozen.lifespan = 70;
    const CharacterRecord before = frozen;
    PassYears(4);
    EXPECT_EQ(std::memcmp(&before, &Saved.roster[0], sizeof(before)), 0);
    EXPECT_EQ(YearsToAnnounce, 4u);
}

TEST_F(PassYearsTest, TheBargainIsRemadeWhenTheSlotIsEmpty) {
    BargainInStock = 0;
    std::memset(&BargainItem(), 0, sizeof(ItemRecord));
    PassYears(1);
    EXPECT_EQ(BargainInStock, 1u);
    EXPECT_FALSE(BargainItem().Empty());
}

}  // namespace
