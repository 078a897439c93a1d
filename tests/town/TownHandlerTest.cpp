/*
 * Plays the town's main menu as a player would and checks the windows, texts, sound effects and
 * saved data that result. A test first sets global state, such as the roster in Saved, RemakeCount
 * or YearPending, then chooses an entry with Choose, lets the idle step in town.Update act, or
 * calls PassYears directly. Settle runs before a follow-up window is checked, because that window
 * may open only after the previous one has closed.
 */
#include "TownFixture.h"
#include "engine/Quit.h"
#include "gamedata/PassYears.h"
#include "platform/Events.h"

namespace {

using namespace towntest;

class TownHandlerTest : public TownTest {
protected:
    // The base set-up has to come first; after BuildMenus and Settle the main menu is the top
    // window, which the Choose calls below rely on.
    void SetUp() override {
        TownTest::SetUp();
        town.BuildMenus();
        Settle();
    }
    // Reads the talk window's page the way the player does: one fresh press.
    void ReadPage() {
        MessagePagesFrame();  // remembers no press
        MouseButtons = kMouseLeft;
        // The button flips between down and up on each pass, so every second frame brings a fresh
        // press for a page that needs several. The limit of 40 turns a page that never finishes
        // into a failed expectation instead of a hang.
        for (int i = 0; i < 40 && CurrentMessagePage < MessagePageCount; ++i) {
            MessagePagesFrame();
            DrawWindows();
            MouseButtons = MouseButtons != 0 ? 0 : kMouseLeft;
        }
        MouseButtons = 0;
        // With the button up, frames run on until the message bit leaves SubState, which shows
        // that the page has really been dismissed.
        for (int i = 0; i < 40 && (SubState & kSubStateMessage); ++i) {
            MessagePagesFrame();
            DrawWindows();
        }
    }
    // Appends at the end of the roster and writes only status, age and a name of one glyph plus
    // its terminator. Other fields keep their values, so a test that depends on lifespan or items
    // sets them itself. The caller keeps the count within the roster's size.
    void AddCharacter(uint32_t status = 0) {
        CharacterRecord& record = Saved.roster[Saved.rosterCount++];
        record.status = status;
        record.age = 20;
        record.name[0] = FirstGlyph("ア");
        record.name[1] = kGlyphEnd;
    }
};

TEST_F(TownHandlerTest, CommandsThatCannotBeCarriedOutAreRefusedInTheTalkWindow) {
    // Column and row count cells of 16 pixels, and height is the number of text lines. In each row
    // column plus half the width is 19, so the window stays centred whatever the length of its
    // text: 12 + 14 / 2 and 9 + 20 / 2 both give 19.
    struct Case {
        uint32_t command, roster, party;
        bool lackingEquipment;
        const char* line;
        int32_t column, row;
        uint32_t width, height;
    };
    const Case cases[] = {
        {kCommandDepart, 0, 0, false, "パーティー編成を行って下さい", 12, 6, 14, 1},
        {kCommandDepart, 1, 1, true, "パーティー内に装備不足の", 13, 5, 12, 2},
        {kCommandTown, 0, 0, false, "町へ行けるキャラクターがいません", 11, 5, 16, 2},
        {kCommandWarehouse, 0, 0, false, "倉庫へ出かけられるキャラクターがいません", 9, 5, 20, 2},
        {kCommandViewParty, 0, 0, false, "パーティー編成を行って下さい", 12, 6, 14, 1},
        {kCommandDissolveParty, 0, 0, false, "パーティー編成を行って下さい", 12, 6, 14, 1},
        {kCommandChangeJob, 0, 0, false, "変更できるキャラクターがいません", 11, 6, 16, 1},
        {kCommandPassTime, 0, 0, false, "キャラクターがいないので", 13, 5, 12, 2},
        {kCommandShareGold, 0, 0, false, "キャラクターを作成して下さい", 12, 6, 14, 1},
        {kCommandViewCharacter, 0, 0, false, "表示できるキャラクターがいません", 11, 5, 16, 2},
        {kCommandCreate, 10, 0, false, "作成できるキャラクターは", 13, 5, 12, 2},
        {kCommandDelete, 0, 0, false, "削除できるキャラクターがいません", 11, 6, 16, 1},
    };
    StartEffects();
    for (const Case& c : cases) {
        platform::headless::Advance(100);  // out of the effects' throttle window
        Saved.rosterCount = c.roster;
        Saved.partyCount = c.party;
        Saved.partyIndex[0] = c.party > 0 ? 0 : -1;
        // Only the third of the three slots is emptied for the equipment case, so a single gap
        // must be enough to refuse the departure.
        for (uint32_t slot = 0; slot < 3; ++slot) Saved.roster[0].items[slot].name[0] = c.lackingEquipment && slot == 2 ? 0 : 'A';
        Choose(static_cast<int32_t>(c.command));
        ASSERT_EQ(TownWindowId, kWindowTalk) << c.line;
        const WindowRecord& talk = Windows[kWindowTalk];
        EXPECT_EQ(talk.x, c.column * 16);
        EXPECT_EQ(talk.y, c.row * 16);
        EXPECT_EQ(talk.width, c.width);
        EXPECT_EQ(talk.height, c.height);
        EXPECT_TRUE(Says(TalkItems[0], c.line)) << c.line;
        EXPECT_EQ(TalkItems[0].attr, kAttrHeading);
        // The item after the last line must end the list: for a height of 2 that is TalkItems[2],
        // so no line of a longer earlier message shows through.
        EXPECT_EQ(TalkItems[c.height].glyph[0], kGlyphEnd);
        EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeRefusal});
        // It stays until one press has read it; then the talk window closes by itself.
        Animate(40);
        EXPECT_EQ(TownWindowId, kWindowTalk);
        ReadPage();
        Settle();
        EXPECT_EQ(TownWindowId, kWindowMainMenu) << c.line;
        // The result is dropped on purpose: sounds made while the page was read must not count in
        // the next row, which expects exactly one refusal.
        PlayedEffects();
    }
}

TEST_F(TownHandlerTest, CancelDoesNothingOnTheMainMenuAndLeavesTheLoadWindowForIt) {
    Choose(kValueCancel);
    EXPECT_EQ(Windows[kWindowMainMenu].flags & kWindowClosing, 0);
    EXPECT_EQ(LastCancelledWindow, -1);

    // LOAD closes the main menu; the idle step then opens the load window.
    Choose(kCommandLoad);
    // Choosing the command only leads to the slot window; no game has been loaded at this point.
    EXPECT_EQ(GameLoaded, 0u);
    Settle();
    ASSERT_EQ(TownWindowId, kWindowLoad);
    // A depth of 1 shows that the load window took the main menu's place instead of lying on top
    // of it.
    EXPECT_EQ(WindowStackDepth, 1u);
    EXPECT_EQ(Windows[kWindowLoad].x, 5 * 16);
    // Cancelling it brings the main menu back, on "キャラクターを作成".
    Choose(kValueCancel);
    EXPECT_EQ(LastCancelledWindow, static_cast<int32_t>(kWindowLoad));
    Settle();
    ASSERT_EQ(TownWindowId, kWindowMainMenu);
    int px = 0, py = 0;
    platform::GetPointer(px, py);
    const MenuItem& create = TownMenuList(kWindowMainMenu)[kCommandCreate];
    // 144 is the top of the main menu window, and 8 is half a 16-pixel cell, so the pointer rests
    // on the middle of the entry's line.
    EXPECT_EQ(py, 144 + static_cast<int>(create.y) + 8);
}

TEST_F(TownHandlerTest, SaveOpensTheSlotWindowAndCancelClosesIt) {
    Choose(kCommandSave);
    Settle();
    ASSERT_EQ(TownWindowId, kWindowSave);
    EXPECT_EQ(PendingCommand, kCommandSave);
    Choose(kValueCancel);
    EXPECT_EQ(LastCancelledWindow, static_cast<int32_t>(kWindowSave));
    Settle();
    EXPECT_EQ(TownWindowId, kWindowMainMenu);
    EXPECT_EQ(WindowStackDepth, 1u);
}

TEST_F(TownHandlerTest, DissolvingThePartyAsksAndEmptiesIt) {
    AddCharacter();
    AddCharacter();
    Saved.partyCount = 2;
    Saved.partyIndex[0] = 0;
    Saved.partyIndex[1] = 1;
    // Puts a name into the party list first, so that the terminator found there after the answer
    // proves that the list was emptied.
    TownMenuList(kWindowParty)[0].glyph[0] = FirstGlyph("ア");
    Choose(kCommandDissolveParty);
    EXPECT_TRUE(Says(TalkItems[0], "パーティーを解散します"));
    Settle();
    ASSERT_EQ(TownWindowId, kWindowYesNo);
    EXPECT_EQ(Windows[kWindowYesNo].x, 24 * 16);
    EXPECT_EQ(Windows[kWindowYesNo].y, 12 * 16);
    Choose(kAnswerYes);
    EXPECT_EQ(Saved.partyCount, 0u);
    for (int32_t index : Saved.partyIndex) EXPECT_EQ(index, -1);
    EXPECT_EQ(TownMenuList(kWindowParty)[0].glyph[0], kGlyphEnd);
    Settle();
    EXPECT_EQ(TownWindowId, kWindowMainMenu);
    // Only the party is dissolved; both characters stay in the roster.
    EXPECT_EQ(Saved.rosterCount, 2u);
}

TEST_F(TownHandlerTest, QuitAsksOnceMoreAndYesEndsTheGame) {
    Choose(kCommandQuit);
    ASSERT_EQ(TownWindowId, kWindowQuit);
    // The quit window is for display only. The question that takes the answer opens above it once
    // things have settled.
    EXPECT_EQ(Windows[kWindowQuit].kind, WindowKind::Display);
    Settle();
    ASSERT_EQ(TownWindowId, kWindowYesNo);
    EXPECT_EQ(Windows[kWindowYesNo].x, 23 * 16);
    EXPECT_FALSE(platform::QuitPosted());
    // "いいえ" closes the question and the quit window under it.
    Choose(kAnswerNo);
    Settle();
    EXPECT_EQ(TownWindowId, kWindowMainMenu);
    Choose(kCommandQuit);
    Settle();
    Choose(kAnswerYes);
    EXPECT_EQ(QuitRequested, 1u);
    EXPECT_TRUE(platform::QuitPosted());
    // The request is a global, so it is cleared here to keep it from reaching a later test.
    QuitRequested = 0;
}

TEST_F(TownHandlerTest, ACharacterDeadOfOldAgeIsOfferedARemakeAndRefusingDeletesIt) {
    AddCharacter(0x60);
    AddCharacter();
    RemakeCount = 1;
    town.Update();
    ASSERT_EQ(TownWindowId, kWindowTalk);
    EXPECT_EQ(TalkItems[0].glyph[0], FirstGlyph("ア"));
    EXPECT_EQ(TalkItems[0].glyph[1], kGlyphEnd);
    EXPECT_TRUE(Says(TalkItems[1], "のキャラクターを作り直しますか？"));
    EXPECT_EQ(RemakeState, static_cast<uint32_t>(kRemakeAsked));
    EXPECT_EQ(SelectedCharacter, 0u);
    Settle();
    ASSERT_EQ(TownWindowId, kWindowYesNo);
    EXPECT_EQ(Windows[kWindowYesNo].x, 17 * 16);
    // Cancelling the question answers it as "いいえ" does.
    Choose(kValueCancel);
    EXPECT_EQ(RemakeState, static_cast<uint32_t>(kRemakeNo));
    Settle();
    // Deleting may take more than one idle step, so up to five are allowed.
    for (int i = 0; i < 5 && RemakeCount != 0; ++i) town.Update();
    EXPECT_EQ(RemakeCount, 0u);
    EXPECT_EQ(RemakeState, static_cast<uint32_t>(kRemakeIdle));
    EXPECT_EQ(Saved.rosterCount, 1u);
    // The first character had status 0x60 and the second 0, so a 0 in the first place shows that
    // the right one was removed and the other moved up.
    EXPECT_EQ(Saved.roster[0].status, 0u);
}

// One year passes after every adventure. After a won one the window says so with a chime;
// after a failed one the year passes unannounced.
TEST_F(TownHandlerTest, AfterAnAdventureOneYearPassesAndOnlyAWonOneAnnouncesIt) {
    AddCharacter();
    Saved.roster[0].lifespan = 90;
    StartEffects();
    struct Case {
        const char* name;
        bool failed;
    };
    for (const Case& c : {Case{"won", false}, Case{"failed", true}}) {
        SCOPED_TRACE(c.name);
        (c.failed ? ScenarioFailed : YearPending) = 1;
        // The same character lives through both rounds, going from 20 to 21 and then to 22, so the
        // age is read anew each time.
        const uint32_t age = Saved.roster[0].age;
        PlayedEffects();
        town.Update();
        EXPECT_EQ(ScenarioFailed, 0u);
        EXPECT_EQ(YearPending, 0u);
        EXPECT_EQ(PendingCommand, kCommandChangeJob);
        EXPECT_EQ(Saved.roster[0].age, age + 1);
        // The won round stops as soon as the report opens. The failed round uses up all ten
        // updates, which shows that the report does not come late either.
        for (int i = 0; i < 10 && TownWindowId != kWindowYearReport; ++i) town.Update();
        EXPECT_EQ(YearsToAnnounce, 0u);
        const std::vector<int> played = PlayedEffects();
        const bool chimed = std::find(played.begin(), played.end(), kSeChime) != played.end();
        if (c.failed) {
            EXPECT_NE(TownWindowId, kWindowYearReport);
            EXPECT_FALSE(chimed);
        } else {
            ASSERT_EQ(TownWindowId, kWindowYearReport);
            EXPECT_TRUE(chimed);
            Choose(kValueCancel);  // a press closes it
            Settle();
        }
        ASSERT_EQ(TownWindowId, kWindowMainMenu);
    }
}

// A re-make is offered only while someone is marked dead of old age. When nobody is any more
// (another game was loaded over the roster), the idle step goes on: the year after an adventure
// still passes.
TEST_F(TownHandlerTest, AStaleRemakeCountDoesNotHoldUpTheYear) {
    AddCharacter();
    Saved.roster[0].lifespan = 90;
    // The count claims one waiting character, but the only one in the roster has status 0.
    RemakeCount = 1;
    YearPending = 1;
    const uint32_t age = Saved.roster[0].age;
    for (int i = 0; i < 3 && YearPending != 0; ++i) town.Update();
    EXPECT_EQ(YearPending, 0u);
    EXPECT_EQ(Saved.roster[0].age, age + 1);
    EXPECT_EQ(RemakeState, static_cast<uint32_t>(kRemakeIdle));
}

// When a character is deleted, the character chosen in a list keeps pointing at the same one.
TEST_F(TownHandlerTest, TheSelectedCharacterFollowsTheRosterWhenAnEarlierOneTurnsToAsh) {
    AddCharacter(kStatusDead);
    AddCharacter();
    AddCharacter();
    Saved.roster[1].lifespan = Saved.roster[2].lifespan = 90;
    // One more year brings the first character to the limit and removes it. The others move from
    // places 1 and 2 to 0 and 1, so a selection of 2 has to become 1; the differing name proves
    // that it is still the same character.
    Saved.roster[0].yearsSinceDeath = kYearsToAsh - 1;
    Saved.roster[2].name[0] = FirstGlyph("イ");
    SelectedCharacter = 2;
    PassYears(1);
    ASSERT_EQ(Saved.rosterCount, 2u);
    EXPECT_EQ(SelectedCharacter, 1u);
    EXPECT_EQ(Saved.roster[SelectedCharacter].name[0], FirstGlyph("イ"));
}

TEST_F(TownHandlerTest, TheUnlockNoticeIsShownOnceAndStaysUntilRead) {
    ClearFlag = 1;
    StartEffects();
    town.Update();
    ASSERT_EQ(TownWindowId, kWindowTalk);
    EXPECT_TRUE(Says(TalkItems[0], "５本のシナリオが追加されました！！"));
    EXPECT_TRUE(Says(TalkItems[1], "サウンドモードが追加されました！！"));
    // The flag moves from 1 to 2 and is written to the settings as well, which is what keeps the
    // notice from being shown again.
    EXPECT_EQ(ClearFlag, 2u);
    EXPECT_EQ(platform::headless::SettingsKey(kSettingsKey)["ClearFlag"], 2u);
    EXPECT_EQ(PendingCommand, kCommandTown);
    EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeUnlockNotice});
    // It stays until it has been read.
    Animate(40);
    EXPECT_EQ(TownWindowId, kWindowTalk);
    ReadPage();
    Settle();
    EXPECT_EQ(TownWindowId, kWindowMainMenu);
}

}  // namespace
