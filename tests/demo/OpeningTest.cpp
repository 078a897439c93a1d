#include <vector>

#include "DemoFixture.h"
#include "platform/Clock.h"

namespace {

using namespace demotest;
namespace hl = platform::headless;

class OpeningTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        WriteTitleArchive();
    }
};

TEST_F(OpeningTest, TheOpeningSettingStartsTheTitleWithoutTheMovie) {
    Opening = 1;
    OpeningFrame();
    EXPECT_EQ(GameMode, kModeTitle);
    EXPECT_EQ(GameOpeningPlayer.initialised, 0u);
    EXPECT_EQ(hl::OpenCount("op_scrWV"), 0);
}

// Keys and buttons held from before the title sequence began do not skip; a fresh press does.
TEST_F(OpeningTest, OnlyAFreshPressOrAChangedClickSkipsTheMovie) {
    struct Case {
        uint8_t previousKeys, keys, previousMouse, mouse;
        bool skips;
    };
    const Case cases[] = {
        {kButtonConfirm, kButtonConfirm, 0, 0, false},
        {0, kButtonConfirm, 0, 0, true},
        {0, kButtonCancel, 0, 0, true},
        {0, kButtonSecond, 0, 0, true},
        {0, kButtonLeft | kButtonUp, 0, 0, false},
        {kButtonSecond, kButtonSecond | kButtonConfirm, 0, 0, false},
        {0, 0, kMouseLeft, kMouseLeft, false},
        {0, 0, kMouseLeft, kMouseLeft | kMouseRight, true},
        {0, 0, 0, kMouseRight, true},
    };
    for (const Case& c : cases) {
        GameMode = kModeOpening;
        OpeningFirstFrame = 1;
        GameOpeningPlayer.ShutdownPlayer();
        PreviousButtons = c.previousKeys;
        InputButtons = c.keys;
        PreviousMouseButtons = c.previousMouse;
        MouseButtons = c.mouse;
        OpeningFrame();
        EXPECT_EQ(GameMode, c.skips ? kModeTitle : kModeOpening) << int(c.keys) << " " << int(c.mouse);
        EXPECT_EQ(OpeningFirstFrame, c.skips ? 1u : 0u);
        EXPECT_EQ(GameOpeningPlayer.initialised, c.skips ? 0u : 1u);
    }
}

// Frames are played 67, 134 and 200 ms into every 200 ms after the clock started.
TEST_F(OpeningTest, FramesArePacedAtFifteenASecond) {
    hl::SetInstantVerticalBlank(true);
    OpeningFrame();  // starts the player and plays frame 0
    const uint32_t start = GameOpeningPlayer.startTick;
    std::vector<uint32_t> played = {platform::Ticks() - start};
    for (int k = 1; k < 15; ++k) {
        OpeningFrame();
        played.push_back(platform::Ticks() - start);
    }
    EXPECT_EQ(played[0], 67u);
    EXPECT_EQ(played[1], 134u);
    EXPECT_EQ(played[2], 200u);
    EXPECT_EQ(played[3], 267u);
    EXPECT_EQ(played[14], 1000u);
    EXPECT_EQ(GameOpeningPlayer.currentFrame, 15u);
}

// Without a script the movie is a black screen until its last frame, then the title begins.
TEST_F(OpeningTest, WithoutAScriptTheScreenStaysBlackUntilTheLastFrame) {
    hl::SetInstantVerticalBlank(true);
    int frames = 0;
    while (GameMode == kModeOpening && frames < 2000) {
        OpeningFrame();
        ++frames;
        if (frames == 10) {
            const Bytes front = hl::SurfacePixels(DisplaySurfaces.PrimarySurface);
            EXPECT_EQ(std::count(front.begin(), front.end(), 0), static_cast<long>(front.size()));
        }
    }
    EXPECT_EQ(frames, 1800);
    EXPECT_EQ(GameMode, kModeTitle);
    EXPECT_EQ(OpeningFirstFrame, 1u);
}

TEST_F(OpeningTest, ACueFiresOnceAndAPauseDoesNotCountOnTheClock) {
    hl::SetInstantVerticalBlank(true);
    OpeningPlayer& player = GameOpeningPlayer;
    ASSERT_TRUE(player.InitPlayer());
    EXPECT_FALSE(player.InitPlayer()) << "a second start changes nothing";
    player.cueStart[3] = 2;
    player.cueEnd[3] = 4;
    player.RestartPlayback();
    EXPECT_EQ(player.PlayFrame(), 0);
    EXPECT_EQ(player.PlayFrame(), 0);
    EXPECT_EQ(player.PlayFrame(), kFrameCueStarted);
    EXPECT_EQ(player.PlayFrame(), 0);
    player.PausePlayback();
    EXPECT_EQ(player.PlayFrame(), 0) << "nothing plays while paused";
    hl::Advance(5000);
    player.ResumePlayback();
    const uint32_t before = platform::Ticks();
    player.PlayFrame();
    EXPECT_LE(platform::Ticks() - before, 67u) << "the paused time is not made up for";
    // A cue on the last frame reports both.
    player.ShutdownPlayer();
    ASSERT_TRUE(player.InitPlayer());
    player.currentFrame = 0;
    player.lastFrame = 1;
    player.cueStart[0] = 0;
    player.cueEnd[0] = 0;
    player.RestartPlayback();
    EXPECT_EQ(player.PlayFrame(), kFrameCueStarted | kFrameLastReached);
}

}  // namespace
