// The field window stack and the message window: what they mark for the renderer, where a
// balloon's tail goes, how the message window unrolls and rolls up, and windows that scripts
// place badly.
#include <gtest/gtest.h>

#include "engine/GameGlobals.h"
#include "field/Actor.h"
#include "field/FieldTestSupport.h"
#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "field/MessageWindow.h"
#include "gamedata/SavedState.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"

namespace fieldtest {
namespace {

// The fixture clears both mask blocks and resets the window stack and the message window before a
// test, so a mark or owner found later was left by the calls of that test. TearDown resets both
// windows again so that an open one does not reach the next test.
class WindowStackTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        ResetFieldWindowStack();
        ResetMessageWindow();
        // One test below switches MouseMode to 1, which changes what SetFieldWindowGlyph stores,
        // so it has to start from 0 here.
        MouseMode = 0;
        ScrollColumn = 0;
        Fill(FieldBlock::WindowOwnerMask, kNoWindow);
        Fill(FieldBlock::WindowRedrawMask, 0);
    }
    void TearDown() override {
        ResetFieldWindowStack();
        ResetMessageWindow();
        FieldTest::TearDown();
    }
    void Fill(FieldBlock which, uint16_t value) {
        uint16_t* mask = BlockAs<uint16_t>(which);
        std::fill(mask, mask + kScreenCells, value);
    }
    // The masks run down the columns, 30 rows to a column: cell (24, 13) is entry 24 * 30 + 13 =
    // 733. The cells inside a FieldWindow run the other way, row by row.
    uint16_t Owner(int c, int r) { return BlockAs<uint16_t>(FieldBlock::WindowOwnerMask)[c * 30 + r]; }
    uint16_t Redraw(int c, int r) { return BlockAs<uint16_t>(FieldBlock::WindowRedrawMask)[c * 30 + r]; }
    // Needs an open window. At depth 0 the index would fall outside the stack.
    const FieldWindow& Top() { return FieldWindowStack[FieldWindowDepth - 1]; }
};

TEST_F(WindowStackTest, OpeningMarksTheWindowAndTheOneBelowClosingMarksItAgain) {
    OpenFieldWindow(2, 2, 5, 4, 0, 0);
    // The first opening marked its own cells. They are wiped here so that the mark at (2, 2) can
    // only come from the second opening.
    Fill(FieldBlock::WindowRedrawMask, 0);
    OpenFieldWindow(20, 10, 5, 4, 1, 1);
    EXPECT_EQ(Redraw(2, 2), kRedrawWindow);  // the covered window changes its look
    // (24, 13) is the bottom right cell of the new window: 20 + 5 - 1 and 10 + 4 - 1.
    EXPECT_EQ(Redraw(24, 13), kRedrawWindow);
    EXPECT_EQ(Owner(24, 13), kOwnerFrame);
    EXPECT_EQ(Top().style, 2u);
    // The window is 5 cells wide, so cell 0 is the top left corner, 4 the top right, 6 the first
    // cell inside the frame (row 1, column 1) and 19 the bottom right corner.
    EXPECT_EQ(Top().cells[0].frame, 0);
    EXPECT_EQ(Top().cells[4].frame, 2);
    EXPECT_EQ(Top().cells[6].frame, 9);
    EXPECT_EQ(Top().cells[6].glyph, 0);
    EXPECT_EQ(Top().cells[19].frame, 18);
    Fill(FieldBlock::WindowRedrawMask, 0);
    CloseFieldWindow();
    EXPECT_EQ(Owner(24, 13), kNoWindow);
    EXPECT_EQ(Redraw(24, 13), kRedrawWindow);
    EXPECT_EQ(Redraw(2, 2), kRedrawWindow);  // back to its active look
    CloseFieldWindow();
    CloseFieldWindow();  // nothing open: nothing happens
    EXPECT_EQ(FieldWindowDepth, 0u);
}

TEST_F(WindowStackTest, WindowsStayOnTheScreenAndANinthIsRefused) {
    OpenFieldWindow(35, 28, 18, 5, 0, 0);
    // The screen has 40 columns and 30 rows, so a window of 18 by 5 can start no further than
    // column 40 - 18 = 22 and row 30 - 5 = 25. It is moved, not cut.
    EXPECT_EQ(Top().column, 22u);
    EXPECT_EQ(Top().row, 25u);
    OpenFieldWindow(-4, -3, 60, 40, 0, 0);  // at most 256 cells
    EXPECT_EQ(Top().column, 0u);
    EXPECT_EQ(Top().width, 40u);
    // The width is cut to 40 first. Six rows then make 240 cells, and a seventh would make 280,
    // more than the 256 a window holds.
    EXPECT_EQ(Top().height, 6u);
    while (FieldWindowDepth < kFieldWindowStackSize) OpenFieldWindow(1, 1, 4, 4, 0, 0);
    EXPECT_FALSE(OpenFieldWindow(10, 10, 4, 4, 0, 0));
    EXPECT_EQ(FieldWindowDepth, 8u);
    // Callers pair an opening with a close even when the opening was refused. The first close is
    // therefore used up by the refusal and leaves the depth at 8; the next one takes a real window
    // off.
    CloseFieldWindow();  // the refused window's close
    EXPECT_EQ(FieldWindowDepth, 8u);
    CloseFieldWindow();
    EXPECT_EQ(FieldWindowDepth, 7u);
}

TEST_F(WindowStackTest, TheTailPointsAtTheSpeaker) {
    // Tail positions count from the window's top left corner. In an 18 by 5 window, row 4 is the
    // bottom edge and row 0 the top. An actor at column 15 under a window at column 10 gets its
    // tail at column 7 when facing is 4, which is cell 4 * 18 + 7 = 79.
    const struct {
        int actorColumn, actorRow, facing, windowColumn, windowRow;
        int tailColumn, tailRow, piece;
    } cases[] = {
        {5, 20, 4, 10, 1, 1, 4, 14},   // right of the leader, speaker below the window's top
        {30, 20, 0, 10, 1, 16, 4, 15},
        {15, 20, 4, 10, 1, 7, 4, 14},
        {15, 3, 0, 10, 10, 4, 0, 7},   // speaker above: the top edge
    };
    for (const auto& c : cases) {
        ResetFieldWindowStack();
        ActorTable[0] = Actor{};
        ActorTable[0].col = c.actorColumn;
        ActorTable[0].row = c.actorRow;
        ActorTable[0].height = 2;
        ActorTable[0].link = 0xFFFF;
        Saved.leader.facing = c.facing;
        OpenFieldWindow(c.windowColumn, c.windowRow, 18, 5, 0, 0);
        PointBalloonTail(0);
        EXPECT_EQ(Top().cells[c.tailRow * 18 + c.tailColumn].frame, c.piece) << c.actorColumn << "," << c.actorRow;
        ClearBalloonTail();
        // Clearing puts the plain edge piece back: 1 on the top edge, 17 on the bottom.
        EXPECT_EQ(Top().cells[c.tailRow * 18 + c.tailColumn].frame, c.tailRow == 0 ? 1 : 17);
    }
    PointBalloonTail(50);  // a projectile says nothing
}

TEST_F(WindowStackTest, MarkersNeverOverwriteALetter) {
    OpenFieldWindow(2, 2, 6, 4, 0, 0);
    FieldWindowStack[0].cells[1 * 6 + 2].glyph = 0x0123;
    Fill(FieldBlock::WindowRedrawMask, 0);
    // Glyph positions count inside the frame, so (1, 0) is cell row 1, column 2 of the window,
    // screen cell (4, 3). It already holds a letter, so neither the marker nor the -1 may change
    // it or ask for a redraw.
    SetFieldWindowGlyph(1, 0, 0x10002);
    SetFieldWindowGlyph(1, 0, -1);
    EXPECT_EQ(FieldWindowStack[0].cells[1 * 6 + 2].glyph, 0x0123);
    EXPECT_EQ(Redraw(4, 3), 0);
    SetFieldWindowGlyph(0, 0, 0x10002);
    // The marker asked for as 0x10002 is stored as 0xFF02, which keeps its low byte.
    EXPECT_EQ(FieldWindowStack[0].cells[1 * 6 + 1].glyph, 0xFF02);
    EXPECT_EQ(Redraw(3, 3), kRedrawWindow);
    MouseMode = 1;  // a marker asked for under the pointer is taken away
    SetFieldWindowGlyph(0, 0, 0x10003);
    EXPECT_EQ(FieldWindowStack[0].cells[1 * 6 + 1].glyph, 0);
}

TEST_F(WindowStackTest, TheMessageWindowUnrollsAndRollsUpARowAFrame) {
    MenuItem items[3];
    SetFieldMenuItem(items[0], Sjis("あ"), 246, 0, 20, -1);  // y = 21
    SetFieldMenuItem(items[1], Sjis("い"), 245, 0, 0, -1);
    SetEndItem(items[2]);
    SetupMessageWindow(items, 1, 4, 1, 32, 25, 0, 0);
    int frames = 0;
    while ((MessageWindow.state & kMessageWindowOpening) != 0) {
        // Read before the update, which moves the step on, so the checks below speak of the step
        // being drawn.
        const uint32_t s = MessageWindow.state & kMessageWindowStep;
        Fill(FieldBlock::WindowRedrawMask, 0);
        UpdateMessageWindow();
        ++frames;
        int marked = 0;
        // Column 10 lies inside the window's columns 4 to 35, so it crosses every row the update
        // touched.
        for (int r = 0; r < 30; ++r) marked += Redraw(10, r) == kRedrawWindow;
        EXPECT_EQ(marked, 2) << "step " << s;
        EXPECT_EQ(MessageCells[21 * 32 + 1].glyph != kNoGlyph && MessageCells[21 * 32 + 1].glyph != 0, s >= 21)
            << "step " << s;
    }
    EXPECT_EQ(frames, 24);
    EXPECT_EQ(MessageWindow.state, 24);
    EXPECT_EQ(MessageCells[24 * 32 + 31].frame, 18);
    CloseMessageWindow();
    frames = 0;
    while (MessageWindow.type != 0) {
        UpdateMessageWindow();
        ++frames;
    }
    // Rolling up takes one update more than the 24 of unrolling before the type becomes 0 and the
    // window lets go of its items.
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(Owner(10, 1), kNoWindow);
    EXPECT_EQ(MessageWindow.items, nullptr);
}

TEST_F(WindowStackTest, AWindowOfTypeZeroNeverOpens) {
    MenuItem items[1];
    SetEndItem(items[0]);
    SetupMessageWindow(items, 0, 4, 1, 10, 5, 0, 0);
    UpdateMessageWindow();
    // The state equals the opening bit alone, so the step is still 0 after an update.
    EXPECT_EQ(MessageWindow.state, kMessageWindowOpening);
    EXPECT_FALSE(FieldMessageWindowOpen());
}

TEST_F(WindowStackTest, DrawMessageLineUsesTheGivenColourOrTheLinesOwn) {
    MenuItem items[2];
    SetFieldMenuItem(items[0], Sjis("あい"), 246, 1, 1, 3);
    SetEndItem(items[1]);
    SetupMessageWindow(items, 5, 5, 1, 30, 14, 1, 11);
    DrawMessageLine(items[0], 0);
    // The item's x and y of 1 count inside the frame, which gives cell row 2, column 2. Colour 0
    // selects the item's own 246; the second call overrides it with 241.
    EXPECT_EQ(MessageCells[2 * 30 + 2].colour, 246);
    DrawMessageLine(items[0], 241);
    EXPECT_EQ(MessageCells[2 * 30 + 3].colour, 241);
    // The window starts at (5, 1), so cell column 3, row 2 is screen cell (8, 3).
    EXPECT_EQ(Redraw(8, 3), kRedrawWindow);
}

TEST_F(WindowStackTest, ClosingTheLastBalloonOverAScreenLaysItsFrameAgain) {
    MenuItem items[1];
    SetEndItem(items[0]);
    SetupMessageWindow(items, 5, 5, 1, 30, 14, 1, 11);
    while ((MessageWindow.state & kMessageWindowOpening) != 0) UpdateMessageWindow();
    // The balloon covers columns 30 to 37, while the message window ends at column 34. Column 31
    // thus goes back to the message window and column 36 to nobody.
    OpenFieldWindow(30, 5, 8, 5, 0, 0);
    CloseFieldWindow();
    EXPECT_EQ(Owner(31, 5), kOwnerFrame);
    EXPECT_EQ(Owner(36, 5), kNoWindow);
}

}  // namespace
}  // namespace fieldtest
