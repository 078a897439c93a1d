// Character creation and the name entry, through the windows as the player goes.
#include <cstring>

#include "CharacterTestSupport.h"
#include "engine/Random.h"
#include "gamedata/Jobs.h"
#include "gamedata/PassYears.h"
#include "gamedata/SavedState.h"

namespace {

using namespace towntest;

class CreationTest : public CharacterTest {
protected:
    // The grid cell that holds a character.
    static int32_t Cell(const char* utf8) {
        const uint16_t g = FirstGlyph(utf8);
        const MenuItem* grid = TownMenuList(kWindowNameGrid);
        for (int32_t n = 0; n < 250; ++n) {
            if (grid[n].glyph[0] == g) return n;
        }
        return -1;
    }
    static std::string Entered() { return Shown(TownMenuList(kWindowNameLine)[0]); }
    static const MenuItem& CreationItem(uint32_t i) { return TownMenuList(kWindowCreation)[i]; }

    // From the main menu to the name grid.
    void StartToGrid() {
        Choose(kCommandCreate);
        SettleOn(kWindowNameGrid);
    }
    void Type(const char* utf8) {
        const char* sjis = Sjis(utf8);
        for (size_t i = 0; sjis[i] != 0; i += 2) {
            const std::string one(sjis + i, 2);
            std::string u;
            SjisToUtf8(one, u);
            Choose(Cell(u.c_str()));
        }
    }
    // Name, race and sex chosen: the stats stage of window 22.
    void ToStats(uint32_t race, uint32_t sex) {
        StartToGrid();
        Type("ボブ");
        Step(239, kWindowRace);
        Step(static_cast<int32_t>(race), kWindowSex);
        Step(static_cast<int32_t>(sex), kWindowCreation);
    }
    CharacterRecord& Made() { return Saved.roster[Saved.rosterCount]; }
};

TEST_F(CreationTest, ANewCharacterIsMadeWithTheKeysAndThePointer) {
    platform::headless::SetLocalTime({.year = 2026, .month = 12, .day = 17, .hour = 22});
    // The main menu starts on "キャラクターを作成": Enter chooses it.
    Frames(4);
    PressKey(platform::Key::Enter);
    FramesUntil(kWindowNameGrid);
    EXPECT_EQ(Windows[kWindowNameLine].kind, WindowKind::Display);
    // Three clicks on the grid, one erased with cancel, then "決定".
    Click(Cell("ボ"));
    Click(Cell("ブ"));
    Click(Cell("ン"));
    EXPECT_EQ(Entered(), "　ボブン");
    PressKey(platform::Key::Escape);
    EXPECT_EQ(Entered(), "　ボブ");
    Click(239);
    FramesUntil(kWindowRace);
    EXPECT_EQ(Shown(CreationItem(1)), "ボブ");
    // Down twice and Enter: DWARF.
    PressKey(platform::Key::Down);
    PressKey(platform::Key::Down);
    PressKey(platform::Key::Enter);
    FramesUntil(kWindowSex);
    Click(1);
    FramesUntil(kWindowCreation);
    EXPECT_EQ(Shown(CreationItem(3)), "ＤＷＡＲＦ　　");
    EXPECT_EQ(Shown(CreationItem(4)), "ＦＥＭＡＬＥ");
    const uint32_t points = BonusPoints;
    EXPECT_GE(points, 3u);
    EXPECT_LE(points, 5u);
    // The pointer rests on "配色"; down to the STR row and right raises STR by one point.
    EXPECT_EQ(Made().stats[kStatStr], 9);
    PressKey(platform::Key::Down);
    PressKey(platform::Key::Right);
    EXPECT_EQ(Made().stats[kStatStr], 10);
    EXPECT_EQ(BonusPoints, points - 1);
    EXPECT_EQ(Shown(CreationItem(8)), "　１０");
    Click(9);
    FramesUntil(kWindowMainMenu);
    EXPECT_EQ(WindowStackDepth, 1u);

    ASSERT_EQ(Saved.rosterCount, 1u);
    const CharacterRecord& bob = Saved.roster[0];
    EXPECT_EQ(NameOf(bob), "ボブ");
    EXPECT_EQ(bob.raceSex, kRaceDwarf | kFemaleBit);
    EXPECT_EQ(bob.portrait, 2u * 12 + 6);
    EXPECT_EQ(bob.age, 16u);
    EXPECT_EQ(bob.gold, 50u);
    EXPECT_EQ(bob.hp, 100u);
    EXPECT_EQ(bob.maxMp, 50u);
    EXPECT_EQ(bob.statMax, 10u);
    EXPECT_EQ(bob.job, kJobFarmer);
    EXPECT_GE(bob.lifespan, 100u);
    EXPECT_LE(bob.lifespan, 160u);
    EXPECT_EQ(bob.rosterIndex, 0u);
}

TEST_F(CreationTest, ANameHoldsElevenCharactersAndTheLabelsEditIt) {
    StartToGrid();
    EXPECT_EQ(EnteredNameGlyphs(), 1u);
    Choose(239);  // nothing to decide yet
    EXPECT_EQ(TownWindowId, kWindowNameGrid);
    EXPECT_EQ(Windows[kWindowNameGrid].flags & kWindowClosing, 0);
    Type("アイウエオカキクケコサシス");
    EXPECT_EQ(Entered(), "　アイウエオカキクケコサ");
    EXPECT_EQ(EnteredNameGlyphs(), 12u);
    // At eleven characters the cursor is hidden; erasing brings it back.
    EXPECT_EQ(TownMenuList(kWindowNameLine)[1].glyph[0], kGlyphEnd);
    Choose(229);
    EXPECT_EQ(Entered(), "　アイウエオカキクケコ");
    EXPECT_EQ(Shown(TownMenuList(kWindowNameLine)[1]), "＿");
    EXPECT_EQ(TownMenuList(kWindowNameLine)[1].x, 11u * 16);
    Choose(179);  // 空白
    EXPECT_EQ(Entered(), "　アイウエオカキクケコ　");
    Choose(189);  // full: nothing more
    EXPECT_EQ(EnteredNameGlyphs(), 12u);
    Choose(219);
    // "漢変" on コ: the ko group's kanji; choosing one replaces the コ.
    Step(199, kWindowKanaRow);
    EXPECT_EQ(KanaGroup, 10u);
    EXPECT_EQ(Shown(TownMenuList(kWindowKanaRow)[0]), "乎");
    Step(17, kWindowKanaRow);
    EXPECT_EQ(KanaGroupPos, 16u);
    Step(16, kWindowKanaRow);
    EXPECT_EQ(KanaGroupPos, 0u);
    Step(1, kWindowNameGrid);
    EXPECT_EQ(Entered(), "　アイウエオカキクケ" + Shown(TownMenuList(kWindowKanaRow)[1]));
    EXPECT_EQ(Shown(TownMenuList(kWindowKanaRow)[1]), "個");
    // "記号" appends a symbol.
    Step(247, kWindowKanaRow);
    EXPECT_EQ(KanaGroup, 0u);
    Step(0, kWindowNameGrid);
    EXPECT_EQ(EnteredNameGlyphs(), 12u);
    EXPECT_EQ(TownMenuList(kWindowNameLine)[0].glyph[11], 1);
    // "漢変" on a character without kanji does nothing.
    Choose(219);
    Type("ん");
    Choose(209);
    EXPECT_EQ(TownWindowId, kWindowNameGrid);
}

TEST_F(CreationTest, CancelStepsBackOneStageAndOutOfAnEmptyGrid) {
    ToStats(kRaceElf, 0);
    // From the stats back to the sex, the race, the name grid with the name kept.
    Step(kValueCancel, kWindowSex);
    EXPECT_EQ(CreationItem(4).glyph[0], kGlyphEnd);
    Step(kValueCancel, kWindowRace);
    Step(kValueCancel, kWindowNameGrid);
    EXPECT_EQ(CreationItem(3).glyph[0], kGlyphEnd);
    EXPECT_EQ(Entered(), "　ボブ");
    // Cancel erases while a character is left, then leaves the creation.
    Choose(kValueCancel);
    Choose(kValueCancel);
    EXPECT_EQ(EnteredNameGlyphs(), 1u);
    Choose(kValueCancel);
    SettleOn(kWindowMainMenu);
    EXPECT_EQ(WindowStackDepth, 1u);
    EXPECT_EQ(Saved.rosterCount, 0u);
}

TEST_F(CreationTest, StatArrowsKeepTheFloorTheStartAndTheCeiling) {
    ToStats(kRaceDwarf, 0);
    CharacterRecord& r = Made();
    EXPECT_EQ(r.stats[kStatInt], -10);
    EXPECT_EQ(StatFloor[kStatInt], -10);
    EXPECT_EQ(StatFloor[kStatStr], 0);   // 10: its lowest bit
    EXPECT_EQ(StatFloor[kStatMgr], 1);   // 7
    BonusPoints = 3;
    Choose(28);  // INT left: never below its floor
    EXPECT_EQ(r.stats[kStatInt], -10);
    // STR 10 lowered by two a step down to 0, then it stays; no point comes back.
    for (int i = 0; i < 6; ++i) Choose(20);
    EXPECT_EQ(r.stats[kStatStr], 0);
    EXPECT_EQ(BonusPoints, 3u);
    // Below the start two stat points a bonus point, above it one, up to the ceiling.
    Choose(21);
    EXPECT_EQ(r.stats[kStatStr], 2);
    EXPECT_EQ(BonusPoints, 2u);
    r.stats[kStatMgr] = 9;  // MGR: from its start 7 on, one a point
    Choose(31);
    EXPECT_EQ(r.stats[kStatMgr], 10);
    Choose(31);
    EXPECT_EQ(r.stats[kStatMgr], 10);
    EXPECT_EQ(BonusPoints, 1u);
    EXPECT_EQ(Shown(CreationItem(6)), "　　１");
    EXPECT_EQ(Shown(CreationItem(20)), "　１０");  // MGR's item
}

TEST_F(CreationTest, AgeTradesForPointsAndCrossingAdulthoodChangesTheLook) {
    ToStats(kRaceFighter, 0);
    CharacterRecord& r = Made();
    BonusPoints = 0;
    Choose(34);  // no point to spend: the age stays
    EXPECT_EQ(r.age, 16u);
    for (int i = 0; i < 12; ++i) Choose(35);
    EXPECT_EQ(r.age, 40u);
    EXPECT_EQ(BonusPoints, 12u);
    EXPECT_EQ(CreationItem(42).attr, 1u);  // the adult look
    for (int i = 0; i < 20; ++i) Choose(35);
    EXPECT_EQ(r.age, 58u);  // one step before the old age of 60
    EXPECT_EQ(BonusPoints, 21u);
    Choose(37);  // the other colours
    EXPECT_EQ(CreationItem(46).attr, 3u);
    for (int i = 0; i < 9; ++i) Choose(34);
    EXPECT_EQ(r.age, 40u);
    Choose(34);
    EXPECT_EQ(r.age, 38u);
    EXPECT_EQ(CreationItem(42).attr, 2u);
    Choose(9);
    EXPECT_EQ(Saved.roster[0].portrait, 0u + 3u);  // FIGHTER man, second colours, young
}

TEST_F(CreationTest, TheRollsFollowTheSeed) {
    // The bonus points and the lifespan come from the generator seeded at the sex choice.
    for (uint16_t t : {0, 1, 2, 3, 77, 1000}) {
        platform::headless::SetLocalTime(
            {.year = 2026, .month = 1, .day = 1, .hour = 0, .minute = static_cast<uint16_t>(t / 60), .second = static_cast<uint16_t>(t % 60)});
        Saved.rosterCount = 0;
        ResetTownWindows();
        town.BuildMenus();
        Settle();
        ToStats(kRaceWizard, 1);
        SeedRandom(ClockSeed());
        const uint32_t points = (static_cast<uint32_t>(Random()) & 3) + 3;
        uint32_t extra = 0;
        do extra = static_cast<uint32_t>(Random()) & 63;
        while (extra > 60);
        EXPECT_EQ(BonusPoints, points > 5 ? 5 : points);
        EXPECT_EQ(Made().lifespan, 60u + extra);
        EXPECT_EQ(Made().stats[kStatMgr], 10);
    }
}

TEST_F(CreationTest, ARemadeCharacterKeepsWhatItInherits) {
    CharacterRecord& old = Add("ア", kStatusDiedOfOldAge);
    old.gold = 777;
    old.flags = kFlagHerbs | kFlagPartyMark;
    old.maxHp = 800;
    old.maxMp = 60;
    old.age = 63;
    old.raceSex = kRaceWizard;
    old.herbs[3] = 5;
    old.stats[kStatInt] = 14;
    SetItemName(old.items[0], Sjis("杖"));
    Add("イ");
    RemakeCount = 1;
    town.Update();
    SettleOn(kWindowYesNo);
    Step(kAnswerYes, kWindowNameGrid);
    Type("ウ");
    Step(239, kWindowRace);
    Step(kRaceElf, kWindowSex);
    Step(0, kWindowCreation);
    EXPECT_EQ(BonusPoints, 0u);
    EXPECT_EQ(Saved.roster[0].stats[kStatInt], 10);  // the old INT held to 10
    Choose(9);
    SettleOn(kWindowMainMenu);
    const CharacterRecord& r = Saved.roster[0];
    EXPECT_EQ(Saved.rosterCount, 2u);
    EXPECT_EQ(NameOf(r), "ウ");
    EXPECT_EQ(r.gold, 777u);
    EXPECT_EQ(r.flags, static_cast<uint32_t>(kFlagHerbs));
    EXPECT_EQ(r.maxHp, 200u);
    EXPECT_EQ(r.maxMp, 50u);
    EXPECT_EQ(r.herbs[3], 5);
    EXPECT_TRUE(r.items[0].Empty());
    EXPECT_EQ(std::string(Warehouse.items[0].name, 2), std::string(Sjis("杖")));
    const CharacterHistory& h = Warehouse.histories[0];
    EXPECT_EQ(h.generation, 1u);
    EXPECT_EQ(h.forebearAge, 63u);
    EXPECT_EQ(h.forebearRaceSex, static_cast<uint32_t>(kRaceWizard));
    EXPECT_EQ(h.forebearName[0], FirstGlyph("ア"));
    EXPECT_EQ(RemakeCount, 0u);
    EXPECT_EQ(RemakeState, static_cast<uint32_t>(kRemakeIdle));
}

}  // namespace
