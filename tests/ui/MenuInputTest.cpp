/*
 * Runs the keyboard and mouse input of a single menu window frame by frame and checks where the
 * pointer goes, what lands in MenuChoice and which effects sound. MakeGrid opens a window whose
 * item values equal their grid positions, so PointedValue turns a pointer position straight into
 * an expected number. Frame reads the input, runs TownMenuKeyboard, draws and advances the clock.
 * Tests that check a choice at the moment it is made call the first two steps by hand.
 * MouseButtons, MouseMode, SubState and PageFlag are shared globals that the tests set directly.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/FramePacing.h"
#include "engine/Input.h"
#include "platform/Clock.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace {

using platform::Key;
namespace headless = platform::headless;

class MenuInputTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
    }
    // A K x R menu whose item at grid position p has value p (column-major), cells 2 wide.
    void MakeGrid(WindowId id, uint32_t K, uint32_t R) {
        // One item more than the grid holds, for the end marker. Refilling may move the storage
        // that an open window points into, so a test that builds a second grid resets the windows
        // first.
        items.assign(K * R + 1, MenuItem{});
        for (uint32_t p = 0; p < K * R; ++p) {
            // Columns are three cells apart for a text of two, which leaves a gap of one cell.
            // With R = 8, value 11 stands in column 11 / 8 = 1, row 3.
            SetMenuItem(items[p], Sjis("ああ"), kAttrNormal, static_cast<int32_t>(3 * (p / R)), static_cast<int32_t>(p % R),
                        static_cast<int32_t>(p));
        }
        SetEndItem(items[K * R]);
        ASSERT_TRUE(OpenWindow(items.data(), id,
                               {.column = 2, .row = 2, .width = 3 * K, .height = R, .columns = K,
                                .rows = R}));
        Settle();
    }
    static void Settle() {
        // Stops as soon as the top window is no longer opening or closing; the limit of 40 keeps a
        // window that never settles from hanging the test.
        for (int i = 0; i < 40 && (Windows[TownWindowId].flags & kWindowBusy); ++i) DrawWindows();
    }
    // One town frame: the shell reads the keys, the menu input runs, 17 ms pass.
    void Frame() {
        input.UpdateInput();
        TownMenuKeyboard();
        DrawWindows();
        headless::Advance(17);
    }
    void Hold(Key key, bool down) { headless::SetKeyDown(key, down); }
    // The grid position under the pointer (the value of the item there), -1 when none.
    int PointedValue() const {
        int x = 0, y = 0;
        platform::GetPointer(x, y);
        const WindowRecord& w = Windows[TownWindowId];
        for (const MenuItem& item : items) {
            if (item.glyph[0] == kGlyphEnd) break;
            const int left = w.x + static_cast<int>(item.x), top = w.y + static_cast<int>(item.y);
            // The box is as wide as the item's text, 16 pixels a glyph, so a pointer in the gap
            // between two columns belongs to no item and gives -1.
            if (x >= left && x < left + 16 * static_cast<int>(item.count) && y >= top && y < top + 16) return item.value;
        }
        return -1;
    }
    // A press held for a few frames, as a player's is: the item under the pointer becomes the
    // current value while the key is held, so the release leaves the pointer there.
    int Press(Key key) {
        Hold(key, true);
        for (int i = 0; i < 3; ++i) Frame();
        Hold(key, false);
        Frame();
        return PointedValue();
    }

    Input input;
    std::vector<MenuItem> items;
};

TEST_F(MenuInputTest, HeldDownRepeatsAfterSixteenTicksThenEveryThree) {
    MakeGrid(kWindowWizard, 1, 4);
    ASSERT_EQ(PointedValue(), 0);
    Hold(Key::Down, true);
    std::vector<int> moves;  // frames at which the pointer moved
    int last = PointedValue();
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        // With four items in the column each step, the wrap included, changes the value under the
        // pointer, so comparing with the last value catches each move.
        if (PointedValue() != last) {
            moves.push_back(frame);
            last = PointedValue();
        }
    }
    // At once; then 16 ticks of more than 20 ms (two 17 ms frames each); then every 3 ticks.
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(moves[0], 0);
    // 16 ticks of two frames are 32 frames and the move comes in the next one, at 33. A repeat
    // takes 3 x 2 + 1 = 7 frames, which gives 40 and 47.
    EXPECT_EQ(moves[1], 33);
    EXPECT_EQ(moves[2], 40);
    EXPECT_EQ(moves[3], 47);
    EXPECT_EQ(MouseMode, 0u);
}

TEST_F(MenuInputTest, UpAndDownWrapWithinTheColumn) {
    MakeGrid(kWindowWizard, 1, 4);
    EXPECT_EQ(Press(Key::Up), 3);
    EXPECT_EQ(Press(Key::Down), 0);
    EXPECT_EQ(Press(Key::Down), 1);
}

TEST_F(MenuInputTest, LeftAndRightWrapBetweenTheFirstAndLastColumn) {
    MakeGrid(kWindowWizard, 2, 8);
    for (int i = 0; i < 3; ++i) Press(Key::Down);
    ASSERT_EQ(PointedValue(), 3);
    // The row is kept: 3 + 8 = 11 is the same row of the second column, and a further step right
    // wraps back to 3.
    EXPECT_EQ(Press(Key::Right), 11);
    EXPECT_EQ(Press(Key::Right), 3);
    EXPECT_EQ(Press(Key::Left), 11);
}

TEST_F(MenuInputTest, WindowKeyValuesBecomeTheChoice) {
    // The same key stands for a different number in different windows, so each row pairs a window
    // and key with the value expected in MenuChoice.
    const struct { WindowId id; Key key; int32_t value; } cases[] = {
        {kWindowStatus, Key::Left, 1}, {kWindowStatus, Key::Right, 2}, {kWindowPassTime, Key::Left, 4},
        {kWindowPassTime, Key::Right, 5}, {kWindowHerbMix, Key::Right, 10}, {kWindowLuxuryGoods, Key::Left, 9},
        {kWindowSettings, Key::Left, 10}, {kWindowSettings, Key::Right, 11}, {kWindowAcademyList, Key::Left, 20},
        {kWindowScenarios, Key::Right, 11}, {kWindowKanaRow, Key::Up, 16}, {kWindowKanaRow, Key::Down, 17},
        {kWindowArrowPair, Key::Left, 30}, {kWindowMusicPlayer, Key::Right, 2}, {kWindowEquipment, Key::Left, 7},
        {kWindowVolume, Key::Right, 3}, {kWindowCreation, Key::Left, 36}, {kWindowCreation, Key::Right, 37},
    };
    for (const auto& c : cases) {
        // Some windows come twice in a row, and OpenWindow refuses one that is still open, so the
        // stack is emptied before each case.
        ResetTownWindows();
        MakeGrid(c.id, 1, 4);
        Hold(c.key, true);
        input.UpdateInput();
        TownMenuKeyboard();
        EXPECT_EQ(MenuChoice, c.value) << "window " << c.id;
        // The key goes up and one frame sees it up, so that the next case starts with a fresh
        // press.
        Hold(c.key, false);
        Frame();
    }
}

TEST_F(MenuInputTest, Window53PagesAtTheGridEdges) {
    MakeGrid(kWindowWarehouse, 2, 16);
    // The pointer starts on 0 in the first column, so Left leaves the grid: the choice asks for a
    // page and the pointer lands in the same row of the last column, 1 x 16 + 0 = 16.
    Hold(Key::Left, true);
    input.UpdateInput();
    TownMenuKeyboard();
    EXPECT_EQ(MenuChoice, 41);
    EXPECT_EQ(PointedValue(), 16) << "the pointer goes to the last column";
    for (int i = 0; i < 2; ++i) Frame();
    // Left has to be seen released before Right goes down, or the second press would not stand
    // alone.
    Hold(Key::Left, false);
    Frame();
    Hold(Key::Right, true);
    input.UpdateInput();
    TownMenuKeyboard();
    EXPECT_EQ(MenuChoice, 42);
    EXPECT_EQ(PointedValue(), 0);
}

TEST_F(MenuInputTest, AHeldConfirmChoosesOnlyAfterItWasReleased) {
    MakeGrid(kWindowWizard, 1, 4);
    // Enter is already down when the window opens again. The reset lets the same id be opened a
    // second time, with the items MakeGrid left in place.
    Hold(Key::Enter, true);
    ResetTownWindows();
    ASSERT_TRUE(OpenWindow(items.data(), kWindowWizard,
                           {.column = 2, .row = 2, .width = 3, .height = 4, .columns = 1, .rows = 4}));
    for (int i = 0; i < 12; ++i) {
        Frame();
        EXPECT_EQ(MenuChoice, -1) << "frame " << i;
    }
    // One frame with the key up is what makes the next press count; it then chooses item 0, where
    // the pointer was put on opening.
    Hold(Key::Enter, false);
    Frame();
    Hold(Key::Enter, true);
    Frame();
    EXPECT_EQ(MenuChoice, 0);
}

TEST_F(MenuInputTest, ConfirmOverNoItemChoosesNothingButCancelStillAnswers) {
    MakeGrid(kWindowWizard, 1, 4);
    MouseMode = 1;
    // The window starts at 32 and its items at 48, so 40 falls on the frame in both directions.
    headless::SetPointer(40, 40);  // inside the window's box, over no item
    Frame();
    MouseButtons = kMouseLeft;
    Frame();
    EXPECT_EQ(MenuChoice, -1);
    MouseButtons = 0;
    Frame();
    Hold(Key::Escape, true);
    input.UpdateInput();
    TownMenuKeyboard();
    EXPECT_EQ(MenuChoice, 999);
    Hold(Key::Escape, false);
    Frame();
    // The same kind of cancel now gives 990 instead of 999, because the town answers that there is
    // a menu to go back to.
    town.cancelGoesBack = true;
    MouseButtons = kMouseRight;
    input.UpdateInput();
    TownMenuKeyboard();
    EXPECT_EQ(MenuChoice, 990) << "back to the facility's previous menu";
}

TEST_F(MenuInputTest, AClickChoosesTheItemUnderThePointer) {
    MakeGrid(kWindowWizard, 1, 4);
    MouseMode = 1;
    const WindowRecord& w = Windows[kWindowWizard];
    // Eight pixels in from the item's corner is well inside its box of 32 x 16.
    headless::SetPointer(w.x + static_cast<int>(items[2].x) + 8, w.y + static_cast<int>(items[2].y) + 8);
    Frame();
    // Hovering alone marks the item and records its value in the window, before a button is down.
    EXPECT_EQ(items[2].highlight, 1u);
    EXPECT_EQ(Windows[kWindowWizard].currentValue, 2u);
    MouseButtons = kMouseLeft;
    input.UpdateInput();
    TownMenuKeyboard();
    EXPECT_EQ(MenuChoice, 2);
    EXPECT_EQ(ClickCooldown, 15u);
}

TEST_F(MenuInputTest, NothingIsChosenWhileTheTopWindowIsBusyOrInMessageMode) {
    MakeGrid(kWindowWizard, 1, 4);
    // The window has settled, so message mode alone is what keeps the held key from moving the
    // pointer here.
    SubState = kSubStateMessage;
    Hold(Key::Down, true);
    Frame();
    EXPECT_EQ(PointedValue(), 0);
    EXPECT_FALSE(IsTopWindowActive());
}

TEST_F(MenuInputTest, MovesSoundAndTheYesNoWindowCancelsQuietly) {
    StartEffects();
    MakeGrid(kWindowYesNo, 1, 2);
    // Reading the effects also empties the list, so what sounded while the window opened does not
    // count below.
    PlayedEffects();
    Press(Key::Down);
    EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeCursorMove});
    Hold(Key::Escape, true);
    Frame();
    EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeNo});
    Hold(Key::Escape, false);
    Frame();
    MouseMode = 1;
    const WindowRecord& w = Windows[kWindowYesNo];
    headless::SetPointer(w.x + static_cast<int>(items[1].x) + 4, w.y + static_cast<int>(items[1].y) + 4);
    Frame();
    MouseButtons = kMouseLeft;
    Frame();
    // The list covers the hover frame as well, so moving the mouse onto an item makes no sound,
    // unlike a move by key.
    EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeChoose});
}

TEST_F(MenuInputTest, TheHoverHighlightIsPutBackOnItsOwnPage) {
    MakeGrid(kWindowWizard, 1, 4);
    MouseMode = 1;
    const WindowRecord& w = Windows[kWindowWizard];
    const int x = w.x + static_cast<int>(items[1].x), y = w.y + static_cast<int>(items[1].y);
    const uint16_t a = items[1].glyph[0];
    PageFlag = 0;
    headless::SetPointer(x + 4, y + 4);
    RedrawHoverHighlight();
    Frame();
    EXPECT_EQ(GlyphIn(Back(), x, y, kAttrCursor), a);
    headless::SetPointer(5, 5);  // away from the window
    // What to restore is remembered for each value of PageFlag. The test switches the flag by hand
    // and reads the same back page throughout, so the highlight drawn under flag 0 stays until
    // flag 0 comes round again.
    PageFlag = 1;
    RedrawHoverHighlight();
    Frame();
    EXPECT_EQ(GlyphIn(Back(), x, y, kAttrCursor), a) << "page 1 had nothing to put back";
    PageFlag = 0;
    RedrawHoverHighlight();
    EXPECT_EQ(GlyphIn(Back(), x, y, kAttrNormal), a) << "page 0 gets the item in its own colour";
}

}  // namespace
