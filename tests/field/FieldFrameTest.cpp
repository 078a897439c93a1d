// The field's end of frame and repaint over a started display: the drawn frame is paced and
// presented, a repaint leaves the same picture on both pages, and the speed values are fixed.
#include <gtest/gtest.h>

#include "engine/DisplayFixture.h"
#include "engine/FramePacing.h"
#include "engine/FieldLink.h"
#include "engine/GameGlobals.h"
#include "engine/Settings.h"
#include "field/FieldPlay.h"
#include "field/FieldCommandBar.h"
#include "field/FieldView.h"
#include "support/GameSupport.h"

namespace {

class FieldFrameTest : public displaytest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        GameMode = kModeScenario;
        Pacing = FramePacing{};
    }
};

TEST_F(FieldFrameTest, EveryDrawnFrameFlipsThePageFlag) {
    Vsync = 1;
    const uint32_t flag = PageFlag;
    const int flips = platform::headless::FlipCount();
    EndFrame();
    EXPECT_EQ(PageFlag, flag ^ 1);
    EXPECT_EQ(platform::headless::FlipCount(), flips + 1);
}

TEST_F(FieldFrameTest, RedrawAllPresentsTheBackPageOnBothPages) {
    Vsync = 1;
    std::vector<uint8_t> picture = Pattern(4);
    Paint(DisplaySurfaces.BackSurface, picture);
    RedrawAll();
    EXPECT_EQ(Pixels(DisplaySurfaces.PrimarySurface), picture);
    EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), picture);
}

TEST_F(FieldFrameTest, FrameSpeedSetsTheSpeedBitsAndKeepsTheOthers) {
    FieldFlags = 0xFFFF;
    InitFrameSpeed();
    EXPECT_EQ(FieldFlags, 0xF97F);  // bits 7..10 = 2
    FieldFlags = 0x31E0;
    InitFrameSpeed();
    EXPECT_EQ(FieldFlags, 0x3160);
    EXPECT_EQ(FrameTime, 1u);
    EXPECT_EQ(StepMultiplier, 1u);
    EXPECT_EQ(SpeedIndex, 2u);
}

// The engine sees the leader on screen, the view's scroll taken off unless the view scrolls by
// itself, and sees a field menu take the buttons and the quiet.
TEST_F(FieldFrameTest, TheLinkTellsTheEngineWhereTheLeaderIsAndWhatHoldsThePlay) {
    InstallFieldLink();
    testsupport::PlaceLeader(300, 200, 18, 14);
    ScrollPos = 64;
    LeaderSpot spot;
    ASSERT_TRUE(LinkedLeaderSpot(spot));
    EXPECT_EQ(spot.x, 236);
    EXPECT_EQ(spot.y, 200);
    EXPECT_EQ(spot.col, 18);
    EXPECT_EQ(spot.row, 14);
    EXPECT_EQ(spot.mapColumns, 140);
    AutoScroll = 1;
    ASSERT_TRUE(LinkedLeaderSpot(spot));
    EXPECT_EQ(spot.x, 300);

    FieldMenuOpen = 0;
    EXPECT_TRUE(LinkedFieldPlayQuiet());
    EXPECT_FALSE(LinkedFieldMenuOpen());
    FieldMenuOpen = 1;
    EXPECT_FALSE(LinkedFieldPlayQuiet());
    EXPECT_TRUE(LinkedFieldMenuOpen());
    FieldMenuOpen = 0;
    GameFieldLink = FieldLink{};
}

}  // namespace
