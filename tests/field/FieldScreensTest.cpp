// The field screens through the hot keys and the command bar, a frame at a time: every screen
// opens and closes, the yes/no questions, saving in the field, loading a town save from the
// field, the options, the magic choice and the command bar's buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "datakit/SaveWriter.h"
#include "engine/Cursor.h"
#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/Quit.h"
#include "engine/Settings.h"
#include "ui/Glyphs.h"
#include "field/Actor.h"
#include "field/CommandBar.h"
#include "field/FieldCommandBar.h"
#include "field/FieldPlay.h"
#include "field/FieldScene.h"
#include "field/FieldScreenHandler.h"
#include "field/FieldScreens.h"
#include "field/FieldTestSupport.h"
#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "field/MessageWindow.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/SaveGame.h"
#include "gamedata/SavedState.h"
#include "platform/Keys.h"
#include "platform/Pointer.h"
#include "platform/headless/Headless.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"

namespace fieldtest {
namespace {

using platform::Key;

// Counts how often the field hands over to the town. It sits at namespace scope so that the
// captureless lambda given to SetFieldTownLinks can reach it, and SetUp zeroes it for each test.
int townEntered = 0;

// Plays the field's command input and message window without a game loop. A test sets keys,
// buttons or the pointer, runs frames by hand, then reads the globals the screens work on. Those
// globals outlive a test, so SetUp puts the ones used here back to a known start; a test that
// changes another one restores it itself.
class FieldScreensTest : public FieldTest {
protected:
    // The base class runs first because it creates the memory blocks and the field map. The rest
    // gives a party of two with no magic slot chosen (-1), which makes the magic screen start on
    // its no-magic line.
    void SetUp() override {
        FieldTest::SetUp();
        ResetFieldWindowStack();
        ResetMessageWindow();
        Saved = SavedState{};
        ScriptRun = ScriptRunState{};
        ScenarioEarned = {};
        for (Actor& a : ActorTable) a = Actor{};
        for (uint32_t& h : CommandBarHighlight) h = 0;
        Saved.partyCount = 2;
        Saved.party[0].hp = 10;
        Saved.party[1].hp = 10;
        Saved.party[0].magicSlot = -1;
        Saved.party[1].magicSlot = -1;
        // The place the field save test expects to read back from the file.
        ActorTable[0].col = 12;
        ActorTable[0].row = 21;
        // Current and previous buttons are both cleared, so the first frame sees neither a press
        // nor a release left over from the test before.
        InputButtons = PreviousButtons = MouseButtons = PreviousMouseButtons = 0;
        MouseMode = 0;
        GameMode = kModeScenario;
        FieldMenuOpen = 0;
        FieldScreens = FieldScreenState{};
        SetFieldScreenHandler(&FieldMenuUpdate);
        townEntered = 0;
        SetFieldTownLinks({[] { ++townEntered; }, nullptr});
    }
    void TearDown() override {
        SetFieldTownLinks({});
        // Key state belongs to the headless backend and survives the fixture. The Tab test ends
        // with its key still down, and a failed ASSERT can skip a release, so all keys are let go
        // here.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) platform::headless::SetKeyDown(static_cast<Key>(k), false);
        ResetFieldWindowStack();
        ResetMessageWindow();
        FieldTest::TearDown();
    }

    // One scenario frame of the command input and the message window.
    void Frame(uint8_t buttons = 0, uint8_t mouse = 0) {
        // The old buttons must be kept before the new ones are stored: a press is the difference
        // between the two. Buttons that are not passed count as released in this frame. The
        // pointer is read again each frame, so a SetPointer call takes effect at the next Frame.
        PreviousButtons = InputButtons;
        PreviousMouseButtons = MouseButtons;
        InputButtons = buttons;
        MouseButtons = mouse;
        platform::GetPointer(PointerPos.x, PointerPos.y);
        HandleFieldCommandInput();
        UpdateMessageWindow();
    }
    // The key is down for exactly one frame. No frame runs after the release, so the caller's next
    // Frame is the first to see the key up.
    void TapKey(Key key) {
        platform::headless::SetKeyDown(key, true);
        Frame();
        platform::headless::SetKeyDown(key, false);
    }
    // The limit of 40 frames keeps a window that never finishes opening from hanging the run.
    // Reaching it is no failure here; the caller's next expectations have to notice it.
    void UntilStanding() {
        for (int i = 0; i < 40 && (MessageWindow.state & kMessageWindowOpening) != 0; ++i) Frame();
    }
    // Type 0 means that no window is open. The frame limit works as in UntilStanding.
    void UntilClosed() {
        for (int i = 0; i < 40 && MessageWindow.type != 0; ++i) Frame();
    }
    // Presses a button for a frame and lets it go.
    void Press(uint8_t buttons, uint8_t mouse = 0) {
        // The second frame, with nothing held, makes the next Press of the same button a new
        // press. That is why three calls with kButtonDown move the cursor three lines instead of
        // one.
        Frame(buttons, mouse);
        Frame();
    }
    // The glyphs of a line of the open screen, as text.
    static std::string LineText(const MenuItem& item) {
        // The space after each number keeps glyphs 1, 23 apart from 12, 3, so equal strings mean
        // equal glyph lists.
        std::string out;
        for (uint32_t k = 0; k < item.count; ++k) out += std::to_string(item.glyph[k]) + " ";
        return out;
    }
};

TEST_F(FieldScreensTest, EveryScreenOpensByItsKeyAndCloses) {
    // The cases run in one field session, so each screen must close fully before the next key.
    // Quit and restart are closed with cancel because confirm would answer yes.
    const struct {
        Key key;
        uint32_t type;
        uint8_t close;  // the button that closes it
        uint32_t height;
    } cases[] = {
        {Key::S, kScreenStatus, kButtonConfirm, 25}, {Key::I, kScreenInventory, kButtonCancel, 6},
        {Key::E, kScreenMagic, kButtonCancel, 19},  {Key::V, kScreenSave, kButtonCancel, 14},
        {Key::L, kScreenLoad, kButtonCancel, 14},   {Key::Y, kScreenOptions, kButtonCancel, 9},
        {Key::Q, kScreenQuit, kButtonCancel, 4},    {Key::F10, kScreenRestart, kButtonCancel, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TapKey(c.key);
        EXPECT_EQ(MessageWindow.type, c.type);
        EXPECT_EQ(MessageWindow.height, c.height);
        EXPECT_EQ(FieldMenuOpen, 1u);
        if (c.type != kScreenRestart) {
            EXPECT_EQ(CommandBarHighlight[c.type], 1u);
        }
        UntilStanding();
        if (c.type == kScreenQuit || c.type == kScreenRestart) {
            EXPECT_EQ(FieldWindowDepth, 1u);  // the yes/no window
        }
        Frame();
        Frame();  // the save, load and options screens wait a frame
        Press(c.close);
        UntilClosed();
        EXPECT_EQ(MessageWindow.type, 0u);
        EXPECT_EQ(FieldWindowDepth, 0u);
        // A type of 9 or more is not used as an index into the highlights; entry 0 is looked at in
        // its place.
        EXPECT_EQ(CommandBarHighlight[c.type < 9 ? c.type : 0], 0u);
        EXPECT_EQ(QuitRequested, 0u);
    }
}

// Knowledge is the exception among the screen keys: it leaves the message window alone and raises
// two requests in the script state, while its button still lights.
TEST_F(FieldScreensTest, TheKnowledgeKeyStartsThePagesWithoutAWindow) {
    TapKey(Key::M);
    EXPECT_EQ(MessageWindow.type, 0u);
    EXPECT_EQ(ScriptRun.knowledgeRequested, 1u);
    EXPECT_EQ(ScriptRun.eventInProgress, 1u);
    EXPECT_EQ(CommandBarHighlight[kScreenKnowledge], 1u);
}

TEST_F(FieldScreensTest, TheCommandBarTakesClicksOnItsButtonsOnly) {
    // This bit shows the command bar; with the flags at 0 further down, the same click does
    // nothing.
    FieldFlags = 0x2000;
    MouseMode = 1;
    const struct {
        int x;
        uint32_t type;
    } cases[] = {{31, 0}, {100, kScreenStatus}, {544, kScreenQuit}, {607, kScreenQuit}, {608, 0}};
    // The x values probe the edges: 31 and 608 lie outside the buttons, while 544 and 607 both hit
    // quit. The y of 470 falls in text row 29, as 470 / 16 is 29 and a remainder. The first click,
    // at 31, opens no screen yet still counts as menu use, because it lands on the bar.
    for (const auto& c : cases) {
        // Closes the screen opened by the case before, so that a click which opens nothing really
        // reads as type 0.
        ResetFieldWindowStack();
        ResetMessageWindow();
        platform::headless::SetPointer(c.x, 470);
        Frame(0, kMouseLeft);
        EXPECT_EQ(MessageWindow.type, c.type) << c.x;
        EXPECT_EQ(FieldMenuOpen, 1u);
        Frame();
    }
    FieldFlags = 0;  // the bar hidden: row 29 is no command and no menu use
    ResetMessageWindow();
    platform::headless::SetPointer(100, 470);
    Frame(0, kMouseLeft);
    EXPECT_EQ(MessageWindow.type, 0u);
    EXPECT_EQ(FieldMenuOpen, 0u);
}

TEST_F(FieldScreensTest, TabSwitchesTheStatusLayoutEveryThirtyFrames) {
    const uint32_t before = StatusStyle;
    // TapKey would let the key go after one frame, and this test needs it held.
    platform::headless::SetKeyDown(Key::Tab, true);
    int switches = 0;
    uint32_t last = before;
    for (int i = 0; i < 61; ++i) {
        Frame();
        if (StatusStyle != last) ++switches;
        last = StatusStyle;
    }
    // The switches fall at i = 0, 30 and 60: one at once when the key goes down, then one for each
    // further thirty frames held. 61 frames is the shortest run that shows the third.
    EXPECT_EQ(switches, 3);
    // SetUp does not reset the layout, so it is put back for the tests that follow.
    StatusStyle = before;
}

TEST_F(FieldScreensTest, TheStatusScreenStopsAtTheFirstDeadMember) {
    // Member 2 is alive behind the dead member 1. A screen that only skipped the dead member would
    // list member 2 as well and give more than 46 lines.
    Saved.partyCount = 3;
    Saved.party[1].status = kStatusDead;
    Saved.party[2].hp = 5;
    Saved.party[0].stats[kStatStr] = -5;
    OpenPartyStatus();
    int lines = 0;
    // The item list has no stored length here; it ends at the item whose first glyph is kGlyphEnd.
    for (const MenuItem* item = MessageWindow.items; item->glyph[0] != kGlyphEnd; ++item) ++lines;
    EXPECT_EQ(lines, 46);
    // STR -5: blank, minus sign, five.
    const MenuItem& str = MessageWindow.items[13];
    EXPECT_EQ(str.x, 4u);
    EXPECT_EQ(str.y, 2u);
    EXPECT_EQ(str.glyph[0], 0);
    EXPECT_EQ(str.glyph[1], 60);
    // Digit glyphs start at 203 for zero, so five is 208.
    EXPECT_EQ(str.glyph[2], 203 + 5);
}

TEST_F(FieldScreensTest, TheInventoryShowsGoldAndExperience) {
    ScenarioEarned = {120, 45};
    OpenInventory();
    EXPECT_EQ(MessageWindow.height, 6u);
    // Gold of 120 puts its digits in glyphs 2 to 4: 204 for the one and 203 for the zero at the
    // end.
    const MenuItem& gold = MessageWindow.items[3];
    EXPECT_EQ(gold.y, 3u);
    EXPECT_EQ(gold.glyph[2], 203 + 1);
    EXPECT_EQ(gold.glyph[4], 203 + 0);
}

TEST_F(FieldScreensTest, SavingInTheFieldWritesThePlaceAndTheCounters) {
    Saved.scenarioNumber = 6;
    ScenarioEarned = {300, 77};
    TapKey(Key::V);
    UntilStanding();
    Frame();
    Frame();
    // Down three times to slot 3, then confirm.
    for (int i = 0; i < 3; ++i) Press(kButtonDown);
    EXPECT_EQ(MessageWindow.cursor, 3);
    Press(kButtonConfirm);
    // Confirming a slot writes nothing yet. It notes the slot and opens the question above the
    // save screen; the answer sets the slot back to -1, which means none is waiting.
    EXPECT_EQ(FieldScreens.pendingSaveSlot, 3);
    EXPECT_EQ(FieldWindowDepth, 2u);
    Frame();
    Press(kButtonConfirm);  // "は　い", under the pointer
    EXPECT_EQ(FieldScreens.pendingSaveSlot, -1);
    EXPECT_EQ(FieldWindowDepth, 0u);
    SavedState state{};
    FILE* file = std::fopen(ProgramFile("SAVE/SAVE3.DAT").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The file must hold at least a whole SavedState; a shorter one fails here.
    EXPECT_EQ(std::fread(&state, 1, sizeof state, file), sizeof state);
    std::fclose(file);
    EXPECT_EQ(state.header.kind, 7);
    // The field's extra values travel inside the party records: the place of actor 0 in member 0,
    // the gold and experience earned so far in member 1.
    EXPECT_EQ(state.party[0].FieldColumn(), 12u);
    EXPECT_EQ(state.party[0].FieldRow(), 21u);
    EXPECT_EQ(state.party[1].ScenarioGold(), 300u);
    EXPECT_EQ(state.party[1].ScenarioExp(), 77u);
    // The slot's line shows the save at once.
    const MenuItem* line = FieldScreenLine(3);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->attr, 246u);
}

TEST_F(FieldScreensTest, NoInTheSaveQuestionClosesOnlyTheQuestion) {
    TapKey(Key::V);
    UntilStanding();
    Frame();
    Frame();
    Press(kButtonConfirm);
    ASSERT_EQ(FieldScreens.pendingSaveSlot, 0);
    Frame();
    Press(kButtonCancel);
    EXPECT_EQ(FieldScreens.pendingSaveSlot, -1);
    EXPECT_EQ(FieldWindowDepth, 0u);
    EXPECT_EQ(MessageWindow.type, kScreenSave);
    // Answering no must leave the settings unwritten too.
    EXPECT_FALSE(platform::headless::SettingsKeyExists(kSettingsKey));
}

TEST_F(FieldScreensTest, LoadingATownSaveFromTheFieldEntersTheTown) {
    ASSERT_TRUE(datakit::SampleTownSave().WriteSlot(Program().Path(), 2));
    // Loading must carry this speed into the field flags, where it fills the four bits from bit 7:
    // 2 becomes 0x100, and the shift and mask below give 2 again.
    SpeedIndex = 2;
    TapKey(Key::L);
    UntilStanding();
    Frame();
    Frame();
    Press(kButtonDown);
    // An empty slot cannot be chosen.
    Press(kButtonConfirm);
    EXPECT_EQ(FieldScreens.pendingLoadSlot, -1);
    Press(kButtonDown);
    Press(kButtonConfirm);
    ASSERT_EQ(FieldScreens.pendingLoadSlot, 2);
    // Checked before the answer, so that the zero at the end proves the button was switched off
    // and not merely never lit.
    EXPECT_NE(CommandBarHighlight[kScreenLoad], 0u);
    Frame();
    Press(kButtonConfirm);
    EXPECT_EQ(GameMode, kModeTown);
    EXPECT_EQ(townEntered, 1);
    EXPECT_EQ((FieldFlags >> 7) & 15, 2);
    EXPECT_EQ(FieldMenuOpen, 0u);
    // The loaded game's bar lights no button: the load screen closed with the game left.
    EXPECT_EQ(CommandBarHighlight[kScreenLoad], 0u);
}

TEST_F(FieldScreensTest, ADamagedSaveIsRefusedAndThePartyStaysInTheField) {
    datakit::SaveFile save = datakit::SampleScenarioSave();
    // One byte short is enough for the load to be refused.
    save.state.resize(save.state.size() - 1);
    ASSERT_TRUE(save.WriteSlot(Program().Path(), 0));
    Saved.partyCount = 2;
    TapKey(Key::L);
    UntilStanding();
    Frame();
    Frame();
    Press(kButtonConfirm);
    ASSERT_EQ(FieldScreens.pendingLoadSlot, 0);
    Frame();
    Press(kButtonConfirm);
    EXPECT_EQ(GameMode, kModeScenario);
    EXPECT_EQ(Saved.partyCount, 2u);
    EXPECT_EQ(townEntered, 0);
    EXPECT_EQ(FieldWindowDepth, 0u);
    // A refused load must not leave the picture darkened.
    EXPECT_EQ(PaletteLevel, kFullBrightness);
}

TEST_F(FieldScreensTest, OptionsChangeOnlyWhenTheScreenClosesAndOnlyWhenChanged) {
    const uint8_t run = RunType;
    RunType = 0;
    TapKey(Key::Y);
    UntilStanding();
    Frame();
    Frame();
    Press(kButtonRight);  // the dash-speed row steps at once
    // The screen edits a draft. RunType keeps its old value until the screen closes, and only then
    // is the settings key written.
    EXPECT_EQ(FieldScreens.optionDraft.runType, 1);
    EXPECT_EQ(RunType, 0);
    Press(kButtonUp);  // up from row 0 wraps to row 6
    EXPECT_EQ(MessageWindow.cursor, 6);
    Press(kButtonCancel);
    EXPECT_EQ(RunType, 1);
    EXPECT_TRUE(platform::headless::SettingsKeyExists(kSettingsKey));
    RunType = run;
}

// The choice takes effect in two steps. Confirm only records item 4 as the magic slot; closing the
// screen swaps it with item 0, the slot its slotType names, and sets magicSlot to 0. The stats
// follow the swap: STR 12 loses the sword's 2 and gives 10, INT 5 gains the staff's 3 and gives 8.
TEST_F(FieldScreensTest, ChoosingACarriedItemsSpellMovesItIntoItsSlot) {
    SetItemName(Saved.party[0].items[0], Sjis("剣"));
    SetItemName(Saved.party[0].items[4], Sjis("杖"));
    Saved.party[0].items[4].slotType = 0;
    Saved.party[0].items[4].planets[kStatInt] = 3;
    Saved.party[0].items[0].planets[kStatStr] = 2;
    Saved.party[0].stats[kStatStr] = 12;
    Saved.party[0].stats[kStatInt] = 5;
    TapKey(Key::E);
    UntilStanding();
    // Down from the no-magic line through the weapon to the first carried item.
    Press(kButtonDown);
    Press(kButtonDown);
    EXPECT_EQ(MessageWindow.cursor, 5);
    Press(kButtonConfirm);
    EXPECT_EQ(Saved.party[0].magicSlot, 4);
    EXPECT_EQ(FieldScreenLine(5)->glyph[0], 0xFFF0);
    Press(kButtonCancel);
    EXPECT_EQ(Saved.party[0].magicSlot, 0);
    // Two bytes are one Shift-JIS character, the whole name here.
    EXPECT_EQ(std::string(Saved.party[0].items[0].name, 2), std::string(Sjis("杖"), 2));
    EXPECT_EQ(Saved.party[0].stats[kStatStr], 10);
    EXPECT_EQ(Saved.party[0].stats[kStatInt], 8);
}

// With an appraiser in the party the magic screen names the spell of the item under the cursor:
// a medicine's mixture as the town's lines do, dashes where nothing is named.
TEST_F(FieldScreensTest, TheAppraisalLineNamesTheSpellOrTheMedicineUnderTheCursor) {
    Saved.rosterCount = 1;
    // The appraiser is found through the roster: member 0 points to roster entry 0, which carries
    // the flag, and member 1 points to none.
    Saved.partyIndex[0] = 0;
    Saved.partyIndex[1] = kNoMember;
    Saved.roster[0].flags = kFlagAppraisal;
    ItemRecord* items = Saved.party[0].items;
    SetItemName(items[0], Sjis("杖"));
    items[0].magic = 20;  // the planets' pattern of ＨＥＡＬ
    items[0].planets[2] = 7;
    SetItemName(items[1], Sjis("鎧"));
    SetItemName(items[3], Sjis("薬"));
    items[3].slotType = kSlotSpecial;
    items[3].spellMpCost = 16;  // the mixture ＲＥＳＵＲＲＥＣＴ
    SetItemName(items[4], Sjis("古い薬"));
    items[4].slotType = kSlotSpecial;
    items[4].spellMpCost = 40;  // past the mixtures
    TapKey(Key::E);
    UntilStanding();
    // Builds the expected text with the same glyph conversion the screen's lines use and compares
    // glyph by glyph. A missing line gives false instead of a crash.
    auto says = [](const char* utf8) {
        MenuItem expected{};
        SetFieldMenuItem(expected, Sjis(utf8), 0, 0, 0, 0);
        const MenuItem* line = MagicAppraisalLine(0);
        return line != nullptr && LineText(*line) == LineText(expected);
    };
    EXPECT_TRUE(says("魔法：－－－－－－－－－－－")) << "the no-magic line";
    const struct {
        int32_t cursor;
        const char* text;
    } lines[] = {
        {1, "魔法：ＨＥＡＬ　　　　　　　"},
        {2, "魔法：－－－－－－－－－－－"},
        {4, "魔法：ＲＥＳＵＲＲＥＣＴ　　"},
        {5, "魔法：－－－－－－－－－－－"},
    };
    for (const auto& l : lines) {
        Press(kButtonDown);
        ASSERT_EQ(MessageWindow.cursor, l.cursor);
        EXPECT_TRUE(says(l.text)) << l.text << ": " << LineText(*MagicAppraisalLine(0));
    }
    // Three steps up go from 5 through 4 and 2 to 1, back on the staff.
    Press(kButtonUp);
    Press(kButtonUp);
    Press(kButtonUp);
    ASSERT_EQ(MessageWindow.cursor, 1);
    MenuItem planets{};
    // The second appraisal line gives the seven planet values in order, so planets[2] = 7 shows
    // third.
    SetFieldMenuItem(planets, Sjis("火０水０木７月０太０金０土０"), 0, 0, 0, 0);
    EXPECT_EQ(LineText(*MagicAppraisalLine(1)), LineText(planets));
}

TEST_F(FieldScreensTest, TheMagicCursorRingsThroughTheLeftBlocks) {
    SetItemName(Saved.party[0].items[0], Sjis("剣"));
    SetItemName(Saved.party[1].items[1], Sjis("鎧"));
    OpenMagicSelect();
    UntilStanding();
    Press(kButtonDown);  // 0 -> 1
    Press(kButtonDown);  // 1 -> past member 0's lines: member 2 is not listed, so back to 0
    EXPECT_EQ(MessageWindow.cursor, 0);
    Press(kButtonDown);
    Press(kButtonRight);  // line 1 of member 0 -> member 1's line 1 is empty: its no-magic line
    EXPECT_EQ(MessageWindow.cursor, 8);
}

TEST_F(FieldScreensTest, YesToQuitEndsTheGame) {
    TapKey(Key::Q);
    UntilStanding();
    // The question opens with yes under the cursor, so confirm alone accepts it.
    Press(kButtonConfirm);
    EXPECT_EQ(QuitRequested, 1u);
    // SetUp does not clear this flag, and a test that expects no quit would fail if it stayed set.
    QuitRequested = 0;
}

}  // namespace
}  // namespace fieldtest
