/*
 * Follows windows through opening, standing and closing, and checks the redraw regions and the
 * stack they share. DrawWindows moves everything on by one frame: it steps the animation held in
 * the window's flags, draws into the work buffer, copies to the back page and lets regions run
 * out. Tests open windows with OpenWindow, let OpenSteps run them until they stand, and start a
 * close by setting kWindowClosing in the flags. The window opened last is on top, and a closed one
 * hands over to the window below.
 */
#include <vector>

#include "UiFixture.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace {

using uitest::UiTest;

class WindowsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A coded stat sheet: each 16x16 tile of the frame blocks is its own colour.
        uint8_t* stat = Block(FontSheetBlock);
        for (int y = 0; y < 96; ++y) {
            // Rows of the sheet are 256 bytes apart and a row of tiles adds 6 to the colour: tile
            // column 2 in tile row 2 is 10 + 2 x 6 + 2 = 24, and the first tile of row 3 is 28.
            for (int x = 0; x < 96; ++x) stat[y * 256 + x] = static_cast<uint8_t>(10 + (y / 16) * 6 + x / 16);
        }
        for (int i = 0; i < 4; ++i) {
            SetMenuItem(menu[i], Sjis("はい"), kAttrNormal, 0, i, i);
        }
        SetEndItem(menu[4]);
    }
    static uint8_t Step(uint32_t id) { return Windows[id].flags & kWindowStepMask; }
    // Runs frames until the window stands, recording the step each animation frame left.
    static std::vector<int> OpenSteps(uint32_t id) {
        std::vector<int> steps;
        for (int frame = 0; frame < 40 && (Windows[id].flags & kWindowOpening); ++frame) {
            // Countdown and step are read before the draw, so each entry is the step a frame
            // started from, and -1 stands for a frame spent waiting.
            const bool animating = Windows[id].countdown == 0;
            const int before = Step(id);
            DrawWindows();
            steps.push_back(animating ? before : -1);
        }
        return steps;
    }
    MenuItem menu[5];
};

TEST_F(WindowsTest, VerticalAndHorizontalOpeningSteps) {
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard,
                           {.column = 2, .row = 2, .width = 4, .height = 3, .columns = 1, .rows = 4}));
    // Two frames wait, then the step climbs from 0 to the height of 3, and one more frame at 3
    // ends the opening. The plain numbers are window ids: 5 is kWindowWizard, 6
    // kWindowMedicineShop, 7 kWindowTemple.
    EXPECT_EQ(OpenSteps(5), (std::vector<int>{-1, -1, 0, 1, 2, 3, 3}));
    EXPECT_EQ(Windows[kWindowWizard].flags & kWindowBusy, 0);
    // The countdown is already back at 2 for the close, which also starts with two waiting frames.
    EXPECT_EQ(Windows[kWindowWizard].countdown, 2u);
    ASSERT_TRUE(OpenWindow(menu, kWindowMedicineShop,
                           {.column = 10, .row = 2, .width = 5, .height = 3, .columns = 1, .rows = 4,
                            .horizontal = true}));
    // Sideways the step goes up by two cells. An odd width of 5 takes a single one first, 0, 1, 3,
    // 5, while a width of 4 goes 0, 2, 4.
    EXPECT_EQ(OpenSteps(6), (std::vector<int>{-1, -1, 0, 1, 3, 5, 5}));
    ASSERT_TRUE(OpenWindow(menu, kWindowTemple,
                           {.column = 10, .row = 10, .width = 4, .height = 3, .columns = 1, .rows = 4,
                            .horizontal = true}));
    EXPECT_EQ(OpenSteps(7), (std::vector<int>{-1, -1, 0, 2, 4, 4}));
}

TEST_F(WindowsTest, OpeningDrawsTheFrameAndThenTheItems) {
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard,
                           {.column = 2, .row = 2, .width = 4, .height = 4, .columns = 1, .rows = 4}));
    OpenSteps(5);
    // Frame tiles at (32, 32): top-left tile colour 10, top edge 11, fill 17, bottom-right 22.
    EXPECT_EQ(WorkAt(32, 32), 10);
    EXPECT_EQ(WorkAt(48, 32), 11);
    EXPECT_EQ(WorkAt(48, 48), 17);
    // A width and height of 4 plus the frame make six tiles each way, so the last tile starts 5 x
    // 16 pixels in.
    EXPECT_EQ(WorkAt(32 + 5 * 16, 32 + 5 * 16), 24);
    // The same pixel on the back page shows that the finished frame was copied out of the work
    // buffer.
    EXPECT_EQ(BackAt(32 + 5 * 16, 32 + 5 * 16), 24);
    // Items stand one cell inside, in their rows.
    EXPECT_EQ(GlyphIn(Back(), 48, 48 + 3 * 16, kAttrNormal), SjisPairToGlyph(0x82, 0xCD));
}

TEST_F(WindowsTest, ClosingRunsDownAndWakesTheWindowBelow) {
    MenuItem talk[2];
    SetMenuItem(talk[0], Sjis("やあ"), kAttrNormal, 0, 0, -1);
    SetEndItem(talk[1]);
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard,
                           {.column = 2, .row = 2, .width = 4, .height = 3, .columns = 1, .rows = 4}));
    OpenSteps(5);
    ASSERT_TRUE(OpenWindow(talk, kWindowTalk,
                           {.column = 10, .row = 2, .width = 6, .height = 2,
                            .kind = WindowKind::Display, .horizontal = true}));
    EXPECT_TRUE(Windows[kWindowWizard].flags & kWindowRedraw) << "the covered window is drawn again greyed";
    OpenSteps(kWindowTalk);
    ASSERT_TRUE(OpenWindow(menu, kWindowDojo,
                           {.column = 20, .row = 10, .width = 4, .height = 3, .columns = 1, .rows = 4}));
    OpenSteps(9);
    // Closing the top menu uncovers the talk window, which closes by itself, then the menu.
    Windows[kWindowDojo].flags |= kWindowClosing;
    std::vector<uint32_t> depths;
    for (int frame = 0; frame < 60 && WindowStackDepth > 1; ++frame) {
        DrawWindows();
        // Only changes of depth are recorded, so the list gives the order of the closings however
        // many frames each one takes.
        if (depths.empty() || depths.back() != WindowStackDepth) depths.push_back(WindowStackDepth);
    }
    // Only the dojo window was told to close. The talk window goes by itself once it is on top,
    // while the menu below it stays.
    EXPECT_EQ(depths, (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_EQ(TownWindowId, kWindowWizard);
    EXPECT_TRUE(Windows[kWindowWizard].flags & kWindowRedraw);
}

TEST_F(WindowsTest, VerticalCloseStepsDownToZeroThenPops) {
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard,
                           {.column = 2, .row = 2, .width = 4, .height = 3, .columns = 1, .rows = 4}));
    OpenSteps(5);
    ASSERT_TRUE(OpenWindow(menu, kWindowMedicineShop,
                           {.column = 2, .row = 12, .width = 4, .height = 3, .columns = 1, .rows = 4}));
    OpenSteps(6);
    Windows[kWindowMedicineShop].flags |= kWindowClosing;
    std::vector<int> steps;
    for (int frame = 0; frame < 20 && WindowStackDepth == 2; ++frame) {
        DrawWindows();
        // The step is read after the draw here, and the frame that pops the window is still
        // recorded before the loop ends.
        steps.push_back(Step(6));
    }
    // Two waiting frames, then 3 -> 2 -> 1 -> 0, a frame at 0 and the pop.
    EXPECT_EQ(steps, (std::vector<int>{3, 3, 2, 1, 0, 0, 0}));
}

TEST_F(WindowsTest, HorizontalCloseWaitsForThePictureZoom) {
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard,
                           {.column = 2, .row = 2, .width = 5, .height = 3, .columns = 1, .rows = 4,
                            .horizontal = true}));
    OpenSteps(5);
    ASSERT_TRUE(OpenWindow(menu, kWindowMedicineShop,
                           {.column = 2, .row = 12, .width = 5, .height = 3, .columns = 1, .rows = 4,
                            .horizontal = true}));
    OpenSteps(6);
    Windows[kWindowMedicineShop].flags |= kWindowClosing;
    // The window can shrink to nothing while the zoom runs, but it may not leave the stack until
    // the zoom has ended.
    town.zoomRunning = true;  // a zoom-out runs
    std::vector<int> steps;
    for (int frame = 0; frame < 12; ++frame) {
        DrawWindows();
        steps.push_back(Step(6));
    }
    // After two waiting frames the odd width of 5 drops by one and then by two, 4, 2, 0, and the
    // step is held at 0 from there.
    EXPECT_EQ(steps, (std::vector<int>{5, 5, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(WindowStackDepth, 2u);
    town.zoomRunning = false;
    // A single frame is enough for the pop, as the close had nothing else left to do.
    DrawWindows();
    EXPECT_EQ(WindowStackDepth, 1u);
}

TEST_F(WindowsTest, NearTheEdgeTheCloseRegionIsClippedNotWrittenOutside) {
    // A one-cell window at the left edge: its closing region starts left of the screen.
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard,
                           {.column = 0, .row = 0, .width = 1, .height = 1, .columns = 1, .rows = 1,
                            .horizontal = true}));
    OpenSteps(5);
    ASSERT_TRUE(OpenWindow(menu, kWindowMedicineShop,
                           {.column = 38, .row = 28, .width = 1, .height = 1, .columns = 1, .rows = 1,
                            .horizontal = true}));
    OpenSteps(6);
    Windows[kWindowMedicineShop].flags |= kWindowClosing;
    // The upper window has to go first; the second loop then closes the last one, which leaves the
    // stack empty.
    for (int frame = 0; frame < 10 && WindowStackDepth == 2; ++frame) DrawWindows();
    Windows[kWindowWizard].flags |= kWindowClosing;
    for (int frame = 0; frame < 10 && WindowStackDepth == 1; ++frame) DrawWindows();
    EXPECT_EQ(WindowStackDepth, 0u);
    // The blits themselves clamp every side.
    BlitRegion16(-40, -40, 700, 500, Block(WorkBuffer));
    BlitRegion(-5, 470, 645, 490, Block(WorkBuffer));
}

TEST_F(WindowsTest, RegionsLiveOneOrTwoFrames) {
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard,
                           {.column = 2, .row = 2, .width = 4, .height = 3, .columns = 1, .rows = 4}));
    OpenSteps(5);
    // One more frame lets the regions left over from the opening run out, so that slot 2 is free
    // for the next call.
    DrawWindows();
    EXPECT_FALSE(AnyRedrawRegionActive());
    MarkWindowForRedraw(kWindowWizard, 0);
    EXPECT_EQ(RedrawRegions[2].left, 32);
    // The right edge is where the last frame tile starts: 32 + (4 + 1) x 16 = 112. The bottom
    // follows in the same way from the height of 3, 32 + 4 x 16 = 96.
    EXPECT_EQ(RedrawRegions[2].right, 32 + 5 * 16);
    EXPECT_EQ(RedrawRegions[2].bottom, 32 + 4 * 16);
    DrawWindows();
    EXPECT_EQ(RedrawRegions[2].left, 32) << "kept for the second page";
    DrawWindows();
    // A left edge of -1 marks a slot as free.
    EXPECT_EQ(RedrawRegions[2].left, -1);
    SetRedrawRegion(1, 2, 3, 4, 3);  // without keep: one frame
    DrawWindows();
    EXPECT_EQ(RedrawRegions[3].left, -1);
}

TEST_F(WindowsTest, SlotOneIsHandedOutWhenTheOthersAreBusy) {
    EXPECT_EQ(FindFreeRegionSlot(), 2u);
    SetRedrawRegion(0, 1, 0, 1, 2);
    SetRedrawRegion(0, 1, 0, 1, 3);
    EXPECT_EQ(FindFreeRegionSlot(), 4u);
    SetRedrawRegion(0, 1, 0, 1, 4);
    // Slot 1 is filled as well, so the answer below is the fallback and not a free slot; a caller
    // that takes it overwrites what is there.
    SetRedrawRegion(5, 6, 5, 6, 1);
    EXPECT_EQ(FindFreeRegionSlot(), 1u);
    MarkWindowRectForRedraw(kWindowWizard, 2, 2);
    EXPECT_EQ(RedrawRegions[1].left, Windows[kWindowWizard].x) << "the region in slot 1 is replaced";
}

TEST_F(WindowsTest, MenusPutThePointerOnTheirStartItem) {
    menu[2].highlight = 1;
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard,
                           {.column = 2, .row = 2, .width = 4, .height = 4, .columns = 1, .rows = 4,
                            .findHighlight = true}));
    // The mark says where the pointer starts and is used up by opening, so the item is not left
    // highlighted.
    EXPECT_EQ(menu[2].highlight, 0u);
    int x = 0, y = 0;
    // No frame has been drawn yet: OpenWindow itself moves the pointer.
    platform::GetPointer(x, y);
    EXPECT_EQ(x, 32 + 16 + 16);  // item x + 16 x count / 2
    EXPECT_EQ(y, 32 + 3 * 16 + 8);
    EXPECT_EQ(ChoiceArmed, 0u);
}

TEST_F(WindowsTest, OpeningIsRefusedPastTheTableOrTwice) {
    const WindowPlacement cell{.width = 1, .height = 1, .columns = 1, .rows = 1};
    // Ids run from 0 to kWindowCount - 1, so kWindowCount is the first one refused.
    EXPECT_FALSE(OpenWindow(menu, static_cast<WindowId>(kWindowCount), cell));
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard, cell));
    EXPECT_FALSE(OpenWindow(menu, kWindowWizard, cell));
    EXPECT_EQ(WindowStackDepth, 1u);
    for (uint32_t id = kWindowMedicineShop; id < kWindowCount; ++id) {
        ASSERT_TRUE(OpenWindow(menu, static_cast<WindowId>(id), cell));
    }
    // Id 5 and the ids from 6 up to the last are open, which makes kWindowCount - 5, so the stack
    // must have room for them together.
    EXPECT_EQ(WindowStackDepth, kWindowCount - 5);
}

TEST_F(WindowsTest, MessageModeGreysTheMenus) {
    ASSERT_TRUE(OpenWindow(menu, kWindowWizard,
                           {.column = 2, .row = 2, .width = 4, .height = 4, .columns = 1, .rows = 4}));
    OpenSteps(5);
    SubState = kSubStateMessage;
    // The standing window was drawn in its active look, and the change of SubState shows when it
    // is drawn again, so a redraw is asked for.
    MarkWindowForRedraw(kWindowWizard, 0);
    DrawWindows();
    EXPECT_EQ(WorkAt(32, 32), 10 + 3 * 6) << "the inactive frame block from row 48";
    EXPECT_EQ(GlyphIn(Back(), 48, 48, kAttrGreyed), SjisPairToGlyph(0x82, 0xCD));
}

}  // namespace
