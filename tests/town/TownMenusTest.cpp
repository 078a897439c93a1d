/*
 * Checks the item lists behind the town's menus and the answers the town gives to the window code.
 * The lists are global and are read through TownMenuList after functions such as
 * ChooseMainMenuStart, UpdateMainMenuAvailability or BuildMenus have filled or changed them. An
 * item's position, text, colour attribute and value are checked separately, because a greyed or
 * relocated item must still send its own value. The last test installs the hooks and then changes
 * the state variables they answer from.
 */
#include "TownFixture.h"
#include "town/TownMenuLinks.h"
#include "ui/TownHooks.h"

namespace {

using namespace towntest;

class TownMenusTest : public TownTest {
protected:
    static uint32_t HighlightedCommand() {
        const MenuItem* menu = TownMenuList(kWindowMainMenu);
        for (uint32_t k = 0; k < kMainMenuCommands; ++k) {
            if (menu[k].highlight) return k;
        }
        // 99 equals none of the expected commands, so a menu without a highlighted entry fails the
        // comparison.
        return 99;
    }
    static void Roster(uint32_t count, uint32_t dead, uint32_t party) {
        Saved.rosterCount = count;
        // Runs over the whole roster, not just the first count entries, so that no dead status is
        // left from the previous row.
        for (uint32_t i = 0; i < kRosterSize; ++i) Saved.roster[i].status = i < dead ? 0x20 : 0;
        Saved.partyCount = party;
    }
};

TEST_F(TownMenusTest, TheMainMenuStartsOnSaveAfterAnAdventureOnLoadWithASaveElseOnCreation) {
    struct Case {
        uint32_t yearPending;
        bool saveExists;
        uint32_t failed;
        uint32_t start;
    };
    // A pending year comes first and wins even over a save and a failed adventure. Without it,
    // either a save or a failure leads to LOAD, and with none of the three the menu starts on
    // creation.
    const Case cases[] = {
        {0, false, 0, kCommandCreate}, {0, true, 0, kCommandLoad}, {0, false, 1, kCommandLoad},
        {1, true, 1, kCommandSave},    {1, false, 0, kCommandSave},
    };
    for (const Case& c : cases) {
        // One file in a later slot must be enough to count as a save. It is removed for the other
        // rows, since it would otherwise remain from the row before.
        if (c.saveExists) ASSERT_TRUE(Program().Write("SAVE/SAVE3.DAT", std::string(6736, '\0')));
        else std::remove(ProgramFile("SAVE/SAVE3.DAT").c_str());
        YearPending = c.yearPending;
        ScenarioFailed = c.failed;
        ChooseMainMenuStart();
        EXPECT_EQ(HighlightedCommand(), c.start) << c.yearPending << c.saveExists << c.failed;
    }
}

TEST_F(TownMenusTest, CommandsThatCannotBeUsedAreGreyedButStayChoosable) {
    struct Case {
        uint32_t roster, dead, party;
        std::vector<uint32_t> greyed;
    };
    // The last column lists command numbers. Three living characters without a party grey 0, 3 and
    // 5; two dead ones also lose 1, 2, 4 and 8, but keep 9, 10, 11 and 13, which need only a
    // roster that is not empty. With ten characters the roster is full and just 12 is greyed.
    const Case cases[] = {
        {0, 0, 0, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 13}},
        {3, 0, 0, {0, 3, 5}},
        {3, 0, 2, {}},
        {2, 2, 0, {0, 1, 2, 3, 4, 5, 8}},
        {10, 1, 4, {12}},
    };
    for (const Case& c : cases) {
        Roster(c.roster, c.dead, c.party);
        UpdateMainMenuAvailability();
        const MenuItem* menu = TownMenuList(kWindowMainMenu);
        for (uint32_t k = 0; k < kMainMenuCommands; ++k) {
            const bool greyed = std::find(c.greyed.begin(), c.greyed.end(), k) != c.greyed.end();
            EXPECT_EQ(menu[k].attr, greyed ? kAttrGreyed : kAttrNormal) << "roster " << c.roster << " command " << k;
            // The value stays the command number even when greyed, so choosing the entry still
            // reaches the handler, which can then explain the refusal.
            EXPECT_EQ(menu[k].value, static_cast<int32_t>(k));
        }
    }
}

TEST_F(TownMenusTest, TheMainMenuGridAndItsHeadings) {
    const MenuItem* menu = TownMenuList(kWindowMainMenu);
    EXPECT_TRUE(Says(menu[0], "冒険に出発する　　　"));
    EXPECT_EQ(menu[0].x, 32u);
    EXPECT_EQ(menu[0].y, 32u);
    EXPECT_TRUE(Says(menu[15], "ゲームを終了する　　"));
    // Pixels are 16 * (column + 1): column 11 gives 192, and row 10 gives 176 in the same way.
    EXPECT_EQ(menu[15].x, 192u);  // column 11
    EXPECT_EQ(menu[15].y, 176u);  // row 10
    EXPECT_TRUE(Says(menu[20], "キャラクター"));
    EXPECT_EQ(menu[20].attr, kAttrHeading);
    // A heading carries no command, so it cannot be taken for one of the entries.
    EXPECT_EQ(menu[20].value, kValueNone);
    EXPECT_EQ(menu[22].glyph[0], kGlyphEnd);
}

TEST_F(TownMenusTest, TheNameGridHoldsTwoHundredAndFiftyCellsAndItsLabelPairs) {
    const MenuItem* grid = TownMenuList(kWindowNameGrid);
    // Item n sits at column n / 10, row n % 10.
    EXPECT_TRUE(Says(grid[0], "あ"));
    EXPECT_TRUE(Says(grid[1], "い"));
    EXPECT_TRUE(Says(grid[10], "か"));
    EXPECT_EQ(grid[10].x, 32u);
    EXPECT_TRUE(Says(grid[245], "ｌ"));
    EXPECT_TRUE(Says(grid[248], "ー"));
    EXPECT_EQ(grid[248].value, 248);
    // Item 248 is in column 24, row 8; with the margin of one cell that gives 16 * 25 = 400 and 16
    // * 9 = 144.
    EXPECT_EQ(grid[248].x, 16u * 25);
    EXPECT_EQ(grid[248].y, 16u * 9);
    // Both cells of a label show one label at the pair's left cell, each with its own value.
    for (auto [first, second, text] : {std::tuple{179, 189, "空白"}, {199, 209, "漢変"}, {237, 247, "記号"}}) {
        EXPECT_TRUE(Says(grid[first], text));
        EXPECT_TRUE(Says(grid[second], text));
        // By the grid rule 179 would stand in column 17 and 189 in column 18 of the same row. The
        // second is moved onto the first, so the pair acts as one wide label.
        EXPECT_EQ(grid[first].x, grid[second].x);
        EXPECT_EQ(grid[first].y, grid[second].y);
        EXPECT_EQ(grid[first].value, first);
        EXPECT_EQ(grid[second].value, second);
    }
    EXPECT_EQ(grid[250].glyph[0], kGlyphEnd);
}

TEST_F(TownMenusTest, JobNamesFillFiveCellsInThreeColumns) {
    const MenuItem* jobs = TownMenuList(kWindowJobs);
    EXPECT_TRUE(Says(jobs[50], "農夫　　　"));
    // Shorter names are padded with wide spaces to five cells. Sixty names in three columns make
    // twenty per column, so item 50 is row 10 of the third, which starts at cell 2 * 5 = 10.
    EXPECT_EQ(jobs[50].count, 5u);
    EXPECT_EQ(jobs[50].x, 16u * 11);  // column 10
    EXPECT_EQ(jobs[50].y, 16u * 11);  // row 10
    EXPECT_TRUE(Says(jobs[52], "宝石細工師"));
    EXPECT_EQ(jobs[60].glyph[0], kGlyphEnd);
}

TEST_F(TownMenusTest, EnteringTheMenusAgainBringsBackTheFixedTexts) {
    // Spoils a text, an attribute and an item in three different lists, so that rebuilding has
    // something to repair in each.
    SetTownItem(kWindowSettings, 9, MenuText(Sjis("ＯＦＦ")), kAttrHeading, 7, 0, kValueNone);
    TownMenuList(kWindowMainMenu)[3].attr = kAttrGreyed;
    EmptyTownItem(kWindowCreation, 39);
    // Indexes start at 0, so the capacity itself is the first index that must be refused.
    EXPECT_FALSE(SetTownItem(kWindowYesNo, TownMenuCapacity(kWindowYesNo), MenuText(Sjis("は")), kAttrNormal, 0, 0, 0));
    town.BuildMenus();
    EXPECT_TRUE(Says(TownMenuList(kWindowSettings)[9], "Ｏ　Ｎ"));
    EXPECT_TRUE(Says(TownMenuList(kWindowCreation)[39], "決　　定"));
    EXPECT_EQ(TownMenuList(kWindowCreation)[39].value, 9);
    // The main menu is open over the town with the pointer on its starting item.
    Settle();
    EXPECT_EQ(TownWindowId, kWindowMainMenu);
    EXPECT_EQ(Windows[kWindowMainMenu].x, 144);
    EXPECT_EQ(Windows[kWindowMainMenu].y, 144);
    int px = 0, py = 0;
    platform::GetPointer(px, py);
    const MenuItem& create = TownMenuList(kWindowMainMenu)[kCommandCreate];
    // Half the width of the text is 8 pixels per glyph, which puts the pointer in the middle of
    // the entry.
    EXPECT_EQ(px, 144 + static_cast<int>(create.x + 8 * create.count));
    EXPECT_EQ(py, 144 + static_cast<int>(create.y) + 8);
}

// The windows and menus below the town ask it how to answer; the answers follow its state.
TEST_F(TownMenusTest, TheTownAnswersTheMenusFromItsState) {
    InstallTownHooks();
    struct Case {
        uint32_t keeper;
        int32_t facility;
        InnStep inn;
        bool back;
    };
    // Cancel goes back when a keeper is shown in a facility that is still open, or when the inn is
    // active even without a keeper. A keeper alone, a facility alone or an ended facility is not
    // enough.
    const Case cases[] = {
        {0, kNoFacility, kInnOff, false},    {1, kFacilityMedicineShop, kInnOff, true},
        {1, kNoFacility, kInnOff, false},    {1, kFacilityEnded, kInnOff, false},
        {0, kFacilityMedicineShop, kInnOff, false}, {0, kNoFacility, kInnLootOpen, true},
    };
    for (const Case& c : cases) {
        KeeperPictureShown = c.keeper;
        CurrentFacility = c.facility;
        InnState = c.inn;
        EXPECT_EQ(TownCancelGoesBack(), c.back) << c.keeper << " " << c.facility << " " << c.inn;
        EXPECT_EQ(TownInnScreenShown(), c.inn != kInnOff);
    }
    InnState = kInnOff;

    // The first call changes the state it reports on: it answers that the facility closed and
    // moves Ending to Ended, so the second call gives a different answer.
    CurrentFacility = kFacilityEnding;
    EXPECT_EQ(TownTalkEnded(), TalkEnd::FacilityClosed);
    EXPECT_EQ(CurrentFacility, kFacilityEnded);
    EXPECT_EQ(TownTalkEnded(), TalkEnd::FacilityEnded);
    CurrentFacility = kFacilityTemple;
    EXPECT_EQ(TownTalkEnded(), TalkEnd::Plain);

    CurrentFacility = kFacilityCastle;
    AudienceDone = 0;
    EXPECT_TRUE(TownKingSpeaks());
    AudienceDone = 1;
    EXPECT_FALSE(TownKingSpeaks());

    PictureZoom = kZoomOutRunning;
    EXPECT_TRUE(TownPictureZoomRunning());
    PictureZoom = kZoomInRunning;
    EXPECT_FALSE(TownPictureZoomRunning()) << "a zoom-in does not hold a closing window";

    KeeperPictureShown = 1;
    TownBackToMainMenu();
    EXPECT_EQ(KeeperPictureShown, 0u);
}

}  // namespace
