/*
 * Steers the pointer with the arrow keys over two item windows that stand open together and checks
 * which item it lands on. The fixture fills the item lists, opens the windows and draws until they
 * stand. Press then holds a key through a few calls of Frame, which reads the input, runs
 * TownMenuMouse, draws and moves the clock, and Pointed looks up the item under the pointer in the
 * window records.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/Input.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace {

using platform::Key;
namespace headless = platform::headless;

// The inn's loot screen: the found items (values 0..8 in one column) on top of the members' items
// (values row x 2 + column), with gaps in both.
class InnInputTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        town.innShown = true;
        // Both lists are complete before a window opens: emplace_back may move a vector's storage,
        // and the window records point into it.
        for (int v : {0, 2, 3, 8}) Add(loot, v, 0, v);
        SetEndItem(loot.emplace_back());
        // Value v stands in column v % 2 and row v / 2, the columns six cells apart: 9 goes right
        // in row 4, 20 left in row 10.
        for (int v : {1, 4, 5, 9, 20}) Add(stash, v, 6 * (v % 2), v / 2);
        SetEndItem(stash.emplace_back());
        SetEndItem(title[0]);
        ASSERT_TRUE(OpenWindow(title, kWindowInnTitle,
                               {.column = 0, .row = 0, .width = 10, .height = 1,
                                .kind = WindowKind::Display}));
        ASSERT_TRUE(OpenWindow(title, kWindowInnActions,
                               {.column = 0, .row = 2, .width = 1, .height = 1,
                                .kind = WindowKind::Display}));
        ASSERT_TRUE(OpenWindow(stash.data(), kWindowInnItems,
                               {.column = 20, .row = 4, .width = 12, .height = 12, .columns = 2,
                                .rows = 12}));
        ASSERT_TRUE(OpenWindow(loot.data(), kWindowInnLoot,
                               {.column = 2, .row = 4, .width = 8, .height = 9, .columns = 1, .rows = 9}));
        // Windows open over several frames, so they are drawn until they stand before a test sends
        // input.
        for (int i = 0; i < 40; ++i) DrawWindows();
    }
    static void Add(std::vector<MenuItem>& list, int value, int column, int row) {
        SetMenuItem(list.emplace_back(), Sjis("品物"), kAttrNormal, column, row, value);
    }
    // The window and value under the pointer: one of the two loot windows and the item's value;
    // {kWindowMainMenu, -1} for none.
    std::pair<WindowId, int> Pointed() const {
        int x = 0, y = 0;
        platform::GetPointer(x, y);
        for (WindowId id : {kWindowInnLoot, kWindowInnItems}) {
            const WindowRecord& w = Windows[id];
            // The list carries no length; the walk relies on the end item that SetUp appended.
            for (const MenuItem* item = w.items; item->glyph[0] != kGlyphEnd; ++item) {
                const int left = w.x + static_cast<int>(item->x), top = w.y + static_cast<int>(item->y);
                // Two glyphs of 16 pixels, half open: with left at 48, x = 79 hits and x = 80
                // misses.
                if (x >= left && x < left + 32 && y >= top && y < top + 16) return {id, item->value};
            }
        }
        return {kWindowMainMenu, -1};
    }
    void Frame() {
        input.UpdateInput();
        TownMenuMouse();
        DrawWindows();
        headless::Advance(17);
    }
    std::pair<WindowId, int> Press(Key key) {
        headless::SetKeyDown(key, true);
        for (int i = 0; i < 3; ++i) Frame();
        headless::SetKeyDown(key, false);
        Frame();
        return Pointed();
    }

    Input input;
    std::vector<MenuItem> loot, stash;
    MenuItem title[1];
};

using Spot = std::pair<WindowId, int>;

TEST_F(InnInputTest, TheFirstFramePutsThePointerOnTheFirstLoot) {
    Frame();
    EXPECT_EQ(Pointed(), Spot(kWindowInnLoot, 0));
}

TEST_F(InnInputTest, UpAndDownSkipMissingValuesAndWrap) {
    Frame();
    // Down from 0 finds no 1 and lands on 2; from 3 it passes over 4 to 7 and reaches 8.
    EXPECT_EQ(Press(Key::Down), Spot(kWindowInnLoot, 2));
    EXPECT_EQ(Press(Key::Down), Spot(kWindowInnLoot, 3));
    EXPECT_EQ(Press(Key::Down), Spot(kWindowInnLoot, 8));
    EXPECT_EQ(Press(Key::Down), Spot(kWindowInnLoot, 0));
    EXPECT_EQ(Press(Key::Up), Spot(kWindowInnLoot, 8));
}

TEST_F(InnInputTest, SidewaysBetweenTheTwoWindowsAndTheirColumns) {
    Frame();
    EXPECT_EQ(Press(Key::Right), Spot(kWindowInnItems, 1)) << "the first of the members' items";
    // The search starts in row 0 of the left column: 0 and 2 are missing, so 4 is the first hit.
    EXPECT_EQ(Press(Key::Right), Spot(kWindowInnItems, 4)) << "value 0 is missing: down the left column";
    EXPECT_EQ(Press(Key::Right), Spot(kWindowInnItems, 5));
    // 5 + 2 = 7 is missing, so the step repeats and gives 9.
    EXPECT_EQ(Press(Key::Down), Spot(kWindowInnItems, 9));
    EXPECT_EQ(Press(Key::Down), Spot(kWindowInnItems, 1)) << "down by 2, wrapping past the bottom";
    EXPECT_EQ(Press(Key::Left), Spot(kWindowInnItems, 4)) << "right column to the left one, searching down";
    EXPECT_EQ(Press(Key::Left), Spot(kWindowInnLoot, 0)) << "left column back to the found items";
}

TEST_F(InnInputTest, CancelIsAlways999) {
    Frame();
    // With this answer a right click in TownMenuKeyboard gives 990; here Escape still gives 999.
    town.cancelGoesBack = true;
    headless::SetKeyDown(Key::Escape, true);
    input.UpdateInput();
    TownMenuMouse();
    EXPECT_EQ(MenuChoice, 999);
}

}  // namespace
