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
    void MakeGrid(uint32_t id, uint32_t K, uint32_t R) {
        items.assign(K * R + 1, MenuItem{});
        for (uint32_t p = 0; p < K * R; ++p) {
            SetMenuItem(items[p], Sjis("ああ"), kAttrNormal, static_cast<int32_t>(3 * (p / R)), static_cast<int32_t>(p % R),
                        static_cast<int32_t>(p));
        }
        SetEndItem(items[K * R]);
        ASSERT_TRUE(OpenWindow(items.data(), id, 2, 2, 3 * K, R, K, R, kWindowMenu, false, false));
        Settle();
    }
    static void Settle() {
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
    MakeGrid(5, 1, 4);
    ASSERT_EQ(PointedValue(), 0);
    Hold(Key::Down, true);
    std::vector<int> moves;  // frames at which the pointer moved
    int last = PointedValue();
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        if (PointedValue() != last) {
            moves.push_back(frame);
            last = PointedValue();
        }
    }
    // At once; then 16 ticks of more than 20 ms (two 17 ms frames each); then every 3 ticks.
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(moves[0], 0);
    EXPECT_EQ(moves[1], 33);
    EXPECT_EQ(moves[2], 40);
    EXPECT_EQ(moves[3], 47);
    EXPECT_EQ(MouseMode, 0u);
}

TEST_F(MenuInputTest, UpAndDownWrapWithinTheColumn) {
    MakeGrid(5, 1, 4);
    EXPECT_EQ(Press(Key::Up), 3);
    EXPECT_EQ(Press(Key::Down), 0);
    EXPECT_EQ(Press(Key::Down), 1);
}

TEST_F(MenuInputTest, LeftAndRightWrapBetweenTheFirstAndLastColumn) {
    MakeGrid(5, 2, 8);
    for (int i = 0; i < 3; ++i) Press(Key::Down);
    ASSERT_EQ(PointedValue(), 3);
    EXPECT_EQ(Press(Key::Right), 11);
    EXPECT_EQ(Press(Key::Right), 3);
    EXPECT_EQ(Press(Key::Left), 11);
}

TEST_F(MenuInputTest, WindowKeyValuesBecomeTheChoice) {
    const struct { uint32_t id; Key key; int32_t value; } cases[] = {
        {12, Key::Left, 1}, {12, Key::Right, 2}, {31, Key::Left, 4}, {31, Key::Right, 5},
        {32, Key::Right, 10}, {60, Key::Left, 9}, {36, Key::Left, 10}, {36, Key::Right, 11},
        {37, Key::Left, 20}, {38, Key::Right, 11}, {48, Key::Up, 16}, {48, Key::Down, 17},
        {49, Key::Left, 30}, {50, Key::Right, 2}, {54, Key::Left, 7}, {58, Key::Right, 3},
        {22, Key::Left, 36}, {22, Key::Right, 37},
    };
    for (const auto& c : cases) {
        ResetTownWindows();
        MakeGrid(c.id, 1, 4);
        Hold(c.key, true);
        input.UpdateInput();
        TownMenuKeyboard();
        EXPECT_EQ(MenuChoice, c.value) << "window " << c.id;
        Hold(c.key, false);
        Frame();
    }
}

TEST_F(MenuInputTest, Window53PagesAtTheGridEdges) {
    MakeGrid(53, 2, 16);
    Hold(Key::Left, true);
    input.UpdateInput();
    TownMenuKeyboard();
    EXPECT_EQ(MenuChoice, 41);
    EXPECT_EQ(PointedValue(), 16) << "the pointer goes to the last column";
    for (int i = 0; i < 2; ++i) Frame();
    Hold(Key::Left, false);
    Frame();
    Hold(Key::Right, true);
    input.UpdateInput();
    TownMenuKeyboard();
    EXPECT_EQ(MenuChoice, 42);
    EXPECT_EQ(PointedValue(), 0);
}

TEST_F(MenuInputTest, AHeldConfirmChoosesOnlyAfterItWasReleased) {
    MakeGrid(5, 1, 4);
    Hold(Key::Enter, true);
    ResetTownWindows();
    ASSERT_TRUE(OpenWindow(items.data(), 5, 2, 2, 3, 4, 1, 4, kWindowMenu, false, false));
    for (int i = 0; i < 12; ++i) {
        Frame();
        EXPECT_EQ(MenuChoice, -1) << "frame " << i;
    }
    Hold(Key::Enter, false);
    Frame();
    Hold(Key::Enter, true);
    Frame();
    EXPECT_EQ(MenuChoice, 0);
}

TEST_F(MenuInputTest, ConfirmOverNoItemChoosesNothingButCancelStillAnswers) {
    MakeGrid(5, 1, 4);
    MouseMode = 1;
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
    town.cancelGoesBack = true;
    MouseButtons = kMouseRight;
    input.UpdateInput();
    TownMenuKeyboard();
    EXPECT_EQ(MenuChoice, 990) << "back to the facility's previous menu";
}

TEST_F(MenuInputTest, AClickChoosesTheItemUnderThePointer) {
    MakeGrid(5, 1, 4);
    MouseMode = 1;
    const WindowRecord& w = Windows[5];
    headless::SetPointer(w.x + static_cast<int>(items[2].x) + 8, w.y + static_cast<int>(items[2].y) + 8);
    Frame();
    EXPECT_EQ(items[2].highlight, 1u);
    EXPECT_EQ(Windows[5].currentValue, 2u);
    MouseButtons = kMouseLeft;
    input.UpdateInput();
    TownMenuKeyboard();
    EXPECT_EQ(MenuChoice, 2);
    EXPECT_EQ(ClickCooldown, 15u);
}

TEST_F(MenuInputTest, NothingIsChosenWhileTheTopWindowIsBusyOrInMessageMode) {
    MakeGrid(5, 1, 4);
    SubState = kSubStateMessage;
    Hold(Key::Down, true);
    Frame();
    EXPECT_EQ(PointedValue(), 0);
    EXPECT_FALSE(IsTopWindowActive());
}

TEST_F(MenuInputTest, MovesSoundAndTheYesNoWindowCancelsQuietly) {
    StartEffects();
    MakeGrid(kWindowYesNo, 1, 2);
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
    EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeChoose});
}

TEST_F(MenuInputTest, TheHoverHighlightIsPutBackOnItsOwnPage) {
    MakeGrid(5, 1, 4);
    MouseMode = 1;
    const WindowRecord& w = Windows[5];
    const int x = w.x + static_cast<int>(items[1].x), y = w.y + static_cast<int>(items[1].y);
    const uint16_t a = items[1].glyph[0];
    PageFlag = 0;
    headless::SetPointer(x + 4, y + 4);
    RedrawHoverHighlight();
    Frame();
    EXPECT_EQ(GlyphIn(Back(), x, y, kAttrCursor), a);
    headless::SetPointer(5, 5);  // away from the window
    PageFlag = 1;
    RedrawHoverHighlight();
    Frame();
    EXPECT_EQ(GlyphIn(Back(), x, y, kAttrCursor), a) << "page 1 had nothing to put back";
    PageFlag = 0;
    RedrawHoverHighlight();
    EXPECT_EQ(GlyphIn(Back(), x, y, kAttrNormal), a) << "page 0 gets the item in its own colour";
}

}  // namespace
