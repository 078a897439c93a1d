// The scenario list before a departure, the description, the departure itself, and the system
// window's settings, saving and loading, over scenario archives and saves made with the data kit.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datakit/SaveWriter.h"
#include "datakit/ScenarioWriter.h"
#include "engine/Log.h"
#include "gamedata/Neighbours.h"
#include "gamedata/SaveGame.h"
#include "script/ScenarioLoader.h"
#include "script/ScriptEngine.h"
#include "town/ScenarioChoice.h"
#include "town/TownFixture.h"
#include "town/SystemWindows.h"

namespace {

using datakit::ArchiveMember;

constexpr WindowId kList = kWindowScenarios;
constexpr WindowId kDescription = kWindowScenarioText;

// Builds the bytes of a start member. The default firstMap is the name Scenario gives its map
// member, so the two must change together; if they differ, a scenario meant to start would have no
// first map.
std::vector<uint8_t> StartMember(const std::string& title, std::vector<uint16_t> description, uint8_t flags = 0,
                                 const std::string& firstMap = "MAP01.MAP") {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs(title);
    init.description = std::move(description);
    init.startFlags = flags;
    init.firstMap = firstMap;
    return datakit::ScenInitFile(init);
}

// Makes the members of a one-map scenario archive. With withMap false the start member still names
// MAP01.MAP but the archive does not hold it, which is how a departure is made to fail.
std::vector<ArchiveMember> Scenario(const std::string& title, uint8_t flags = 0, bool withMap = true) {
    std::vector<ArchiveMember> members = {{"SCENINIT.SIN", StartMember(title, datakit::DescriptionGlyphs({"説明"}), flags)}};
    if (withMap) members.push_back({"MAP01.MAP", datakit::MapMemberFile(datakit::MapMemberSpec{})});
    return members;
}

class ScenarioChoiceTest : public towntest::TownTest {
protected:
    // The base set-up comes first: it creates the memory blocks and clears Saved, and
    // WriteTownArchive needs its program directory. ClearFlag and ScenarioPage are globals that
    // outlive a test, so they are put back to 0 here.
    void SetUp() override {
        TownTest::SetUp();
        WriteTownArchive({{"README.TXT", {'.'}}});
        ClearFlag = 0;
        ScenarioPage = 0;
        engine_ = std::make_unique<ScriptEngine>();
        // The global borrows the engine; engine_ owns it.
        GameScriptEngine = engine_.get();
    }
    // Undoes SetUp in reverse: the global pointer is cleared before the engine it points to is
    // destroyed, and the base goes last because it releases the display and the memory blocks.
    void TearDown() override {
        GameScriptEngine = nullptr;
        engine_.reset();
        TownTest::TearDown();
    }

    // Packs the members and writes them under SCEN/. A failed ASSERT here records the failure and
    // returns from this helper, while the calling test runs on.
    void WriteScenario(const std::string& file, const std::vector<ArchiveMember>& members) {
        const towntest::Bytes bytes = datakit::MakeArchive(members);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(Program().Write("SCEN/" + file, std::string(bytes.begin(), bytes.end())));
    }

    // Two members of the roster in the party, each having cleared the scenarios given.
    void MakeParty(std::initializer_list<uint32_t> cleared) {
        Saved.rosterCount = 2;
        Saved.partyCount = 2;
        for (uint32_t i = 0; i < 2; ++i) {
            Saved.roster[i].rosterIndex = i;
            for (uint16_t& glyph : Saved.roster[i].name) glyph = kGlyphEnd;
            // Party slots 0 and 1 point at roster entries 0 and 1; the other slots keep the -1
            // that the fixture gave them.
            Saved.partyIndex[i] = static_cast<int32_t>(i);
            for (uint32_t n : cleared) MarkScenarioCleared(Saved.roster[i], n);
        }
    }

    // Returns a reference into the window's live list, so after another BuildScenarioList the same
    // index shows the new row.
    static const MenuItem& Item(WindowId window, uint32_t index) { return TownMenuList(window)[index]; }
    // Each name is followed by a space, the last one too, so the expected strings end in a space.
    static std::string Names() {
        std::string all;
        for (uint32_t i = 0; i < ScenarioCount; ++i) all += std::string(ScenarioList[i]) + " ";
        return all;
    }

    std::unique_ptr<ScriptEngine> engine_;
};

TEST_F(ScenarioChoiceTest, ScenarioFilesAreSortedWithoutRegardToCaseAndTheFirstFiveWaitForTheEnding) {
    // The last two names are decoys: ABC is no number and 07 has two digits instead of three, so
    // neither appears in either listing below.
    for (const char* file : {"scen007.bin", "SCEN003.BIN", "SCEN010.BIN", "SCENABC.BIN", "SCEN07.BIN"}) {
        WriteScenario(file, Scenario("題"));
    }
    EnumerateScenarios();
    // In plain byte order SCEN010.BIN would come first, as 'S' sorts before 's'. SCEN003.BIN is
    // held back while ClearFlag is 0.
    EXPECT_EQ(Names(), "scen007.bin SCEN010.BIN ");
    ClearFlag = 2;
    // Enumerating again replaces the list; if it appended, the names from the first call would
    // appear twice.
    EnumerateScenarios();
    EXPECT_EQ(Names(), "SCEN003.BIN scen007.bin SCEN010.BIN ");
    EXPECT_EQ(ScenarioNumberOf("scen007.bin", 0), 7u);
    EXPECT_EQ(ScenarioNumberOf("NODOT", 1), 1u);
}

// A scenario file that cannot be listed says why in the log: an archive without a start member,
// and one whose directory runs past its end.
TEST_F(ScenarioChoiceTest, ScenarioFilesLeftOffTheListAreLogged) {
    WriteScenario("SCEN007.BIN", Scenario("丘"));
    WriteScenario("SCEN008.BIN", {{"MAP01.MAP", datakit::MapMemberFile(datakit::MapMemberSpec{})}});
    // The explicit length of 3 is needed: built from the literal alone, the string would end at
    // the first zero byte and the file would hold one byte.
    ASSERT_TRUE(Program().Write("SCEN/SCEN009.BIN", std::string("\x05\x00\x00", 3)));
    // Static, so the sink lambda can reach it without a capture; it is cleared because a static
    // keeps its lines if the test runs again in the same process.
    static std::vector<std::string> lines;
    lines.clear();
    SetLogSink([](LogChannel, const std::string& line) { lines.push_back(line); });
    MakeParty({});
    EnumerateScenarios();
    LoadScenarioTitles();
    BuildScenarioList(0);
    // The sink is removed before the checks so that later tests do not go on adding to lines.
    SetLogSink(nullptr);
    // Looks for the file name alone, so the wording of the log line may change without breaking
    // the test.
    auto logged = [&](const char* file) {
        for (const std::string& line : lines) {
            if (line.find(file) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(logged("SCEN008.BIN")) << "no start member";
    EXPECT_TRUE(logged("SCEN009.BIN")) << "a directory past the end";
    EXPECT_FALSE(logged("SCEN007.BIN"));
}

TEST_F(ScenarioChoiceTest, RowsShowClearedSequelAndLockedScenariosWithTheirMarks) {
    WriteScenario("SCEN006.BIN", Scenario("おまけ"));
    WriteScenario("SCEN007.BIN", Scenario("第０１話：　丘"));
    WriteScenario("SCEN008.BIN", Scenario("湖", 0x80));   // needs 007
    WriteScenario("SCEN009.BIN", Scenario("森", 0x80));   // needs 008
    // The title says broken, but this archive is whole; the damaged one is SCEN011.BIN below.
    WriteScenario("SCEN010.BIN", Scenario("壊れた", 0, true));
    // A start member whose sections lie outside it cannot be listed.
    std::vector<uint8_t> broken = StartMember("壊", {});
    datakit::SetScenInitOffset(broken, 3, 60000);
    WriteScenario("SCEN011.BIN", {{"SCENINIT.SIN", broken}});
    // The sixth scenario after the extra one. With five rows to a page it falls on the second
    // page.
    WriteScenario("SCEN012.BIN", Scenario("谷"));
    // Both members have cleared 7 and nothing else, which opens 008 and leaves 009 locked behind
    // 008.
    MakeParty({7});
    // The order matters: the file names are gathered first, the titles are then read from those
    // files, and the rows are built from both.
    EnumerateScenarios();
    LoadScenarioTitles();
    BuildScenarioList(0);
    // 007: cleared by the whole party; the colon rule took the numbering off.
    EXPECT_EQ(Item(kList, 0).attr, kAttrHeading);
    EXPECT_EQ(Item(kList, 0).value, 0);
    EXPECT_EQ(Item(kList, 0).glyph[0], FirstGlyph("丘"));
    EXPECT_EQ(ScenarioTitleGlyphs(7)[0], FirstGlyph("丘"));
    // 008 follows a cleared scenario; 009 follows one that is not.
    EXPECT_EQ(Item(kList, 1).attr, kAttrNormal);
    EXPECT_EQ(Item(kList, 1).value, 1);
    EXPECT_EQ(Item(kList, 2).attr, kAttrGreyed);
    EXPECT_EQ(Item(kList, 2).value, kValueNone);
    EXPECT_EQ(Item(kList, 4).value, kValueNone) << "the damaged scenario cannot be chosen";
    // Marks: picture 0xFFFD in 246 when cleared, 247 when only listed.
    EXPECT_EQ(Item(kList, 12).glyph[0], 0xFFFD);
    EXPECT_EQ(Item(kList, 12).attr, kAttrNormal);
    EXPECT_EQ(Item(kList, 13).attr, kAttrGreyed);
    // The extra scenario's row needs ten cleared scenarios of every member.
    EXPECT_EQ(Item(kList, 5).value, kValueNone);
    EXPECT_EQ(Item(kList, 6).value, kValueCancel);
    // Six listed scenarios (seven files with the extra one): two pages.
    EXPECT_EQ(Item(kList, 9).glyph[1], kGlyphDigitZero + 1);
    EXPECT_EQ(Item(kList, 11).glyph[1], kGlyphDigitZero + 2);
    // The argument is the index of the page's first entry, not a page number: 5 puts SCEN012.BIN
    // in row 0 and leaves row 1 without an entry.
    BuildScenarioList(5);
    EXPECT_EQ(Item(kList, 9).glyph[1], kGlyphDigitZero + 2);
    EXPECT_EQ(Item(kList, 1).value, kValueNone) << "past the last entry the rows are blank";
    EXPECT_NE(TownArchiveCurrent, 0u);
}

TEST_F(ScenarioChoiceTest, TheDescriptionBreaksLinesAtSixteenGlyphsAndAtNewLines) {
    const std::vector<uint16_t> sixteen = datakit::TextGlyphs("あいうえおかきくけこさしすせそた");
    std::vector<uint16_t> text = sixteen;
    text.push_back(datakit::kTextNewLine);  // right after a full line: no extra line
    text.push_back(datakit::kTextNewLine);  // on an empty line: a blank line
    for (uint16_t g : datakit::TextGlyphs("あい")) text.push_back(g);
    text.push_back(datakit::kTextColour);
    // The 4 belongs to the colour code before it and is not drawn as a glyph. The change of colour
    // ends one menu item and begins another on the same line.
    text.push_back(4);
    for (uint16_t g : datakit::TextGlyphs("う")) text.push_back(g);
    WriteScenario("SCEN007.BIN", {{"SCENINIT.SIN", StartMember("題", text)}});
    EnumerateScenarios();
    ShowScenarioDescription(1 - 1);
    const MenuItem* items = TownMenuList(kDescription);
    // The sixteen glyphs fill line one at y 16. The first line break is absorbed by the full line,
    // the second leaves y 32 blank, and the two glyphs after it land at y 48.
    EXPECT_EQ(items[0].count, 16u);
    EXPECT_EQ(items[0].y, 16u);
    EXPECT_EQ(items[1].y, 32u) << "the blank line";
    EXPECT_EQ(items[2].y, 48u);
    EXPECT_EQ(items[2].count, 2u);
    EXPECT_EQ(items[3].attr, 243u) << "colour 4 is 243";
    EXPECT_EQ(items[3].x, 48u) << "the new piece goes on where the line was";
    EXPECT_EQ(items[4].glyph[0], kGlyphEnd);
    // Showing the description also records the scenario's number, taken from SCEN007.BIN.
    EXPECT_EQ(Saved.scenarioNumber, 7u);
    EXPECT_EQ(ScenarioHasGuest, 0u);
}

TEST_F(ScenarioChoiceTest, DepartureStartsTheScenarioOrLeavesThePartyInTheTown) {
    WriteScenario("SCEN006.BIN", Scenario("おまけ"));
    WriteScenario("SCEN007.BIN", Scenario("丘"));
    WriteScenario("SCEN008.BIN", Scenario("湖", 0, false));  // its first map is missing
    MakeParty({});
    // Changed in the roster after MakeParty, so finding 1234 in Saved.party below shows that the
    // departure copied the roster entry, even though this scenario fails to start.
    Saved.roster[1].gold = 1234;
    EnumerateScenarios();
    // The departure takes its scenario from this global, so the test sets it directly instead of
    // choosing a row.
    std::strcpy(ChosenScenarioFile, "SCEN008.BIN");
    GameMode = kModeTown;
    DepartOnScenario();
    // The screen has faded out; the scenario starts in the main loop's next turn.
    EXPECT_EQ(GameMode, kModeTransition);
    // True means that a waiting start was dealt with, not that it succeeded: here the mode falls
    // back to the town. With nothing waiting the result is false, as the second call for
    // SCEN007.BIN shows.
    EXPECT_TRUE(FinishScenarioStart());
    EXPECT_EQ(GameMode, kModeTown);
    EXPECT_EQ(ScenarioListShown, 0u);
    EXPECT_EQ(Saved.party[1].gold, 1234u) << "the copies were taken at the answer";
    // Once the list is the settled top window again, the town says why.
    OpenScenarioList();
    // Clears the busy bit by hand in place of running the opening animation, so the next
    // town.Update finds the list settled.
    Windows[kList].flags &= static_cast<uint16_t>(~kWindowBusy);
    town.Update();
    EXPECT_EQ(TownWindowId, kWindowTalk);
    EXPECT_TRUE(Says(TalkItems[0], "このシナリオは開始できません"));
    town.Update();
    EXPECT_EQ(TownWindowId, kWindowTalk) << "said once";
    // Departs again in the same session, so a failed start must leave nothing behind that blocks
    // the next one.
    std::strcpy(ChosenScenarioFile, "SCEN007.BIN");
    DepartOnScenario();
    EXPECT_EQ(GameMode, kModeTransition);
    EXPECT_TRUE(FinishScenarioStart());
    EXPECT_FALSE(FinishScenarioStart()) << "it starts once";
    EXPECT_EQ(GameMode, kModeScenario);
    EXPECT_STREQ(Saved.scenarioArchive, "SCEN007.BIN");
    EXPECT_STREQ(Saved.mapMember, "MAP01.MAP");
}

TEST_F(ScenarioChoiceTest, PagingStopsAtBothEndsAndAGuestNeedsRoomInTheParty) {
    // Two-digit numbers after SCEN0 give the three-digit names that the listing accepts, SCEN010
    // to SCEN016.
    for (int n = 10; n < 17; ++n) WriteScenario("SCEN0" + std::to_string(n) + ".BIN", Scenario("題"));
    MakeParty({});
    EnumerateScenarios();
    ASSERT_EQ(ScenarioCount, 7u);
    OpenScenarioList();
    EXPECT_EQ(Windows[kList].height, 8u) << "one cell taller with page arrows";
    // Value 10 pages back and 11 pages forward by five. The first 10 stays at 0; the second 11
    // stays at 5, because a page starting at 10 would lie past the seven entries.
    for (const auto& [value, page] : {std::pair{10, 0u}, {11, 5u}, {11, 5u}, {10, 0u}}) {
        MenuChoice = value;
        HandleScenarioWindows();
        EXPECT_EQ(ScenarioPage, page) << value;
    }
    // A scenario that brings a guest is refused to a party of four.
    ScenarioHasGuest = 1;
    Saved.partyCount = 4;
    TownWindowId = kDescription;
    HandleScenarioWindows();
    EXPECT_TRUE(Says(TalkItems[0], "パーティーが４人で編成されています！"));
    // Closes the refusal's windows and clears SubState, so the second question starts from the
    // same state as the first.
    ResetTownWindows();
    SubState = 0;
    // Three members and the guest make four, which fits; four members would make five. Just the
    // count is changed, as MakeParty filled two members.
    Saved.partyCount = 3;
    TownWindowId = kDescription;
    HandleScenarioWindows();
    EXPECT_TRUE(Says(TalkItems[0], "冒険に出発しますか？"));
}

TEST_F(ScenarioChoiceTest, SavingAndLoadingFromTheSystemWindowRoundTripASlot) {
    MakeParty({});
    Saved.roster[0].gold = 777;
    // Tells the shared slot handling whether the answer is to save or to load, so it is set before
    // each menu is used.
    PendingCommand = kCommandSave;
    BuildSaveSlotMenu(TownMenuList(kWindowSave), SlotMenu::Save);
    ASSERT_TRUE(OpenWindow(TownMenuList(kWindowSave), kWindowSave,
                           {.column = 5, .row = 8, .width = 28, .height = 12, .columns = 1, .rows = 11}));
    MenuChoice = 3;
    HandleSystemWindows();
    EXPECT_EQ(ChosenSaveSlot(), 3u);
    AnswerSaveOrLoad();
    EXPECT_TRUE(Program().Exists("SAVE/SAVE3.DAT"));
    EXPECT_TRUE(Program().Exists("SAVE/ITEM3.DAT"));

    // Overwrites the saved amount in memory, so the 777 expected later can come from nowhere but
    // the file.
    Saved.roster[0].gold = 5;
    ResetTownWindows();
    PendingCommand = kCommandLoad;
    BuildSaveSlotMenu(TownMenuList(kWindowLoad), SlotMenu::Load);
    ASSERT_TRUE(OpenWindow(TownMenuList(kWindowLoad), kWindowLoad,
                           {.column = 5, .row = 8, .width = 28, .height = 12, .columns = 1, .rows = 11}));
    // A slot never saved offers nothing.
    MenuChoice = 4;
    HandleSystemWindows();
    // Still the slot from the save above: choosing the empty slot 4 did not replace it.
    EXPECT_EQ(ChosenSaveSlot(), 3u);
    MenuChoice = 3;
    HandleSystemWindows();
    AnswerSaveOrLoad();
    EXPECT_EQ(Saved.roster[0].gold, 777u);
    EXPECT_EQ(GameLoaded, 1u);
    EXPECT_EQ(Windows[kWindowLoad].flags & kWindowIsMenu, 0) << "the load window closes behind the question";
}

TEST_F(ScenarioChoiceTest, SettingsCommitOnlyWhatChanged) {
    HelpFlag = 1;
    BgmFlag = 1;
    EfcFlag = 0;
    OpenSystemSettings();
    // Set by hand so that HandleSystemWindows takes the choices as answers to the settings window.
    TownWindowId = kWindowSettings;
    for (int32_t value : {10, 11, 14}) {  // help off and on again, effects on
        MenuChoice = value;
        HandleSystemWindows();
    }
    CommitSystemSettings();
    // Help went off and on again, so it ends where it began; effects went from 0 to 1, and music
    // was never touched.
    EXPECT_EQ(HelpFlag, 1u);
    EXPECT_EQ(EfcFlag, 1u);
    EXPECT_EQ(BgmFlag, 1u);
}

}  // namespace
