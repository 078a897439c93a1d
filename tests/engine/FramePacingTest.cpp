// Frame pacing and presentation: the budget with its carry and lateness, the skipped frames,
// the frame-rate readout, the page flag and the ways of presenting.
#include <gtest/gtest.h>

#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Quit.h"
#include "engine/Settings.h"
#include "engine/DisplayFixture.h"

namespace {

using displaytest::DisplayTest;

// Starts each test in field play with fresh pacing state. The counter starts at the current
// headless time, so the first second of the frame-rate readout begins with the test.
class FramePacingTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        GameMode = kModeScenario;
        Pacing = FramePacing{};
        Pacing.counterStart = Now();
    }
    static uint32_t Now() { return platform::headless::NowMs(); }
    // Milliseconds that a call spent waiting.
    template <typename F>
    static uint32_t Waited(F f) {
        // Measures on the headless clock, not on real time, which is why the tests can compare
        // waits for exact equality.
        uint32_t before = Now();
        f();
        return Now() - before;
    }
};

// A drawn frame waits out the carry left by the frame before it, then stores its own spare time.
// The first call finds no carry, waits 0 and stores 16 - 10 = 6; the second waits those 6 and
// stores 17 - 5 = 12.
TEST_F(FramePacingTest, SpareTimeIsCarriedAndWaitedAfterTheNextDrawnFrame) {
    Vsync = 0;
    Pacing.budgetIndex = 0;  // 16 ms
    EXPECT_EQ(Waited([] { PaceDrawnFrame(10); }), 0u);
    EXPECT_EQ(Pacing.carry, 6u);
    EXPECT_EQ(Pacing.drawingTime, 10u);
    Pacing.budgetIndex = 1;  // 17 ms
    EXPECT_EQ(Waited([] { PaceDrawnFrame(5); }), 6u);
    EXPECT_EQ(Pacing.carry, 12u);
}

// An overrun is taken from the carry, down to zero, and also recorded in full as lateness, which
// the next skipped frame subtracts from its wait. In the first row 30 - 17 = 13, so the carry 6
// becomes 0 and the skipped frame waits 16 - 13 = 3. In the second the carry becomes 20 - 13 = 7.
TEST_F(FramePacingTest, OverrunReducesTheCarryAndShortensTheNextSkippedFrame) {
    struct Case {
        uint32_t carry, drawing;
        uint8_t budgetIndex;
        uint32_t carryAfter, lateness;
        uint32_t skippedWait;  // the following skipped frame, with budget 16
    };
    const Case cases[] = {
        {6, 30, 1, 0, 13, 3},   // 30 ms against 17
        {20, 30, 1, 7, 13, 3},  // the carry only shrinks
        {0, 37, 2, 0, 20, 0},   // lateness above the budget: no wait at all
        {0, 17, 1, 0, 0, 16},   // exactly the budget is not spare time
    };
    Vsync = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawing " << c.drawing << " carry " << c.carry);
        Pacing.carry = c.carry;
        Pacing.lateness = 0;
        Pacing.budgetIndex = c.budgetIndex;
        EXPECT_EQ(Waited([&] { PaceDrawnFrame(c.drawing); }), 0u);
        EXPECT_EQ(Pacing.carry, c.carryAfter);
        EXPECT_EQ(Pacing.lateness, c.lateness);
        // Index 0 gives the 16 ms budget that the skippedWait column is worked out from. The wait
        // uses up the lateness even when it is larger than the budget, as with 20 against 16.
        Pacing.budgetIndex = 0;
        EXPECT_EQ(Waited(WaitFrame), c.skippedWait);
        EXPECT_EQ(Pacing.lateness, 0u);
    }
}

TEST_F(FramePacingTest, VsyncMeansNoSoftwareWaitAndOneBlankPerSkippedFrame) {
    Vsync = 1;
    // A carry of 9 would cause a wait without vsync; here it must be neither waited out nor
    // changed.
    Pacing.carry = 9;
    EXPECT_EQ(Waited([] { PaceDrawnFrame(3); }), 0u);
    EXPECT_EQ(Pacing.carry, 9u);
    EXPECT_EQ(Pacing.lateness, 0u);
    uint32_t blanks = platform::VerticalBlankCount();
    WaitFrame();
    EXPECT_EQ(platform::VerticalBlankCount(), blanks + 1);
}

TEST_F(FramePacingTest, ReadoutChangesOnceASecond) {
    Vsync = 1;
    std::vector<uint32_t> updatedAt;
    std::vector<uint32_t> readouts;
    // One second at 60 frames a second, then one at 30.
    for (int frame = 0; frame < 90; ++frame) {
        // The steps sum to whole seconds: 20 times 16 + 17 + 17 is 1000 ms, and 10 times 33 + 33 +
        // 34 is 1000 ms. A counter back at 0 after a drawn frame marks the moment the readout was
        // renewed.
        if (frame < 60) {
            platform::headless::Advance(frame % 3 == 0 ? 16 : 17);
        } else {
            platform::headless::Advance(frame % 3 == 2 ? 34 : 33);
        }
        PaceDrawnFrame(0);
        if (Pacing.frameCounter == 0) {
            updatedAt.push_back(Now());
            readouts.push_back(Pacing.framesPerSecond);
        }
    }
    EXPECT_EQ(updatedAt, (std::vector<uint32_t>{1000, 2000}));
    EXPECT_EQ(readouts, (std::vector<uint32_t>{60, 30}));
}

TEST_F(FramePacingTest, EveryDrawnFrameFlipsThePageFlag) {
    Vsync = 1;
    uint32_t flag = PageFlag;
    PaceDrawnFrame(0);
    EXPECT_EQ(PageFlag, flag ^ 1);
    PaceDrawnFrame(0);
    EXPECT_EQ(PageFlag, flag);
}

// Without vsync the frame waits for one blank and copies, so both surfaces end up with the
// composed picture. With vsync the surfaces trade places, so the back surface then holds what was
// on screen before.
TEST_F(FramePacingTest, FieldFrameFlipsWithVsyncAndCopiesWithout) {
    std::vector<uint8_t> composed = Pattern(1);
    std::vector<uint8_t> shown = Pattern(2);
    Paint(DisplaySurfaces.BackSurface, composed);
    Paint(DisplaySurfaces.PrimarySurface, shown);

    Vsync = 0;
    int flips = platform::headless::FlipCount();
    uint32_t blanks = platform::VerticalBlankCount();
    PresentFrame();
    EXPECT_EQ(platform::headless::FlipCount(), flips);
    EXPECT_EQ(platform::VerticalBlankCount(), blanks + 1);
    EXPECT_EQ(Pixels(DisplaySurfaces.PrimarySurface), composed);
    EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), composed);

    Paint(DisplaySurfaces.BackSurface, shown);
    Vsync = 1;
    PresentFrame();
    EXPECT_EQ(platform::headless::FlipCount(), flips + 1);
    EXPECT_EQ(Pixels(DisplaySurfaces.PrimarySurface), shown);
    EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), composed);
}

TEST_F(FramePacingTest, ScreenPresentationFlipsWhateverTheSetting) {
    Vsync = 0;
    std::vector<uint8_t> picture = Pattern(3);
    Paint(DisplaySurfaces.BackSurface, picture);
    int flips = platform::headless::FlipCount();
    // Two flips exchange the surfaces twice, which brings the picture back to the back surface.
    PresentScreen();
    PresentDemoFrame();
    EXPECT_EQ(platform::headless::FlipCount(), flips + 2);
    EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), picture);
    CopyFrontToBack();
    EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), Pixels(DisplaySurfaces.PrimarySurface));
}

TEST_F(FramePacingTest, WaitsNoticeAPostedQuit) {
    const struct {
        uint32_t vsync;
        void (*wait)();
    } cases[] = {{0, WaitFrame}, {1, WaitFrame}, {0, PresentFrame}, {1, PresentScreen}};
    for (const auto& c : cases) {
        Vsync = c.vsync;
        // The flag is cleared for each row, so a quit noticed by an earlier wait cannot make a
        // later one pass.
        QuitFlag = 0;
        platform::PostQuit(0);
        c.wait();
        EXPECT_EQ(QuitFlag, 1u);
    }
}

TEST_F(FramePacingTest, ClearingTheCarryDropsCarryAndLateness) {
    Pacing.carry = 5;
    Pacing.lateness = 7;
    ClearFrameCarry();
    EXPECT_EQ(Pacing.carry, 0u);
    EXPECT_EQ(Pacing.lateness, 0u);
}

}  // namespace
