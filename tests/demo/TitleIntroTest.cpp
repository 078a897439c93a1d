#include <map>

#include "DemoFixture.h"
#include "engine/Random.h"

namespace {

using namespace demotest;
namespace hl = platform::headless;

class TitleIntroTest : public DemoTest {
protected:
    void Start() {
        WriteTitleArchive();
        TitleDemoStart();
        for (StarRecord& star : Stars) star.delay = 1000;  // no star unless a test puts one
    }
    static void PutStar(int index, int x, int y, uint32_t layer, uint32_t phase) {
        Stars[index] = StarRecord{};
        Stars[index].x = x;
        Stars[index].y = y;
        Stars[index].layer = layer;
        Stars[index].phase = phase;
    }
};

TEST_F(TitleIntroTest, TheStartLoadsTheMembersMovesTheirColoursAndReadiesTheStars) {
    WriteTitleArchive();
    TitleDemoStart();
    EXPECT_EQ(GameMode, kModeTitle);
    // The picture font's colours 16..31 become 208..223, the stars' 224..239.
    EXPECT_EQ(Block(FontSheetBlock)[0], 208);
    EXPECT_EQ(Block(StarSheetBlock)[16 * 3], 224 + 3);
    EXPECT_EQ(Block(StarSheetBlock)[8], 248);
    const std::vector<PaletteEntry> stars = datakit::TaggedPalette(64, 40);
    EXPECT_TRUE(SameColours(MasterPalette + 224, {stars.begin(), stars.begin() + 16}));
    const std::vector<PaletteEntry> title = datakit::TaggedPalette(160, 50);
    EXPECT_TRUE(SameColours(MasterPalette + 96, {title.begin() + 80, title.begin() + 112}));
    EXPECT_EQ(MasterPalette[16].r, 0) << "the rest of the picture's colours wait";
    EXPECT_EQ(PaletteLevel, kFullBrightness);
    // 128 slow stars, 96 middle ones and 32 fast ones, each group waiting longer one by one.
    EXPECT_EQ(Stars[0].layer, 2u);
    EXPECT_EQ(Stars[0].delay, 30u);
    EXPECT_EQ(Stars[127].delay, 1300u);
    EXPECT_EQ(Stars[128].layer, 1u);
    EXPECT_EQ(Stars[223].delay, 1445u);
    EXPECT_EQ(Stars[224].layer, 0u);
    EXPECT_EQ(Stars[255].delay, 630u);
    EXPECT_EQ(Stars[5].phase, 1u);
    EXPECT_EQ(ArchiveStaging[1000], 0) << "the background starts black";
    EXPECT_EQ(Title.revealCounter, 16u);
}

TEST_F(TitleIntroTest, OnlyAFreshPressEndsTheIntro) {
    WriteTitleArchive();
    InputButtons = kButtonConfirm;
    MouseButtons = kMouseLeft;
    TitleDemoStart();
    for (int i = 0; i < 5; ++i) TitleDemoFrame();
    EXPECT_EQ(GameMode, kModeTitle) << "what was held when it began does not count";
    MouseButtons = 0;
    TitleDemoFrame();
    InputButtons = 0;
    TitleDemoFrame();
    EXPECT_EQ(GameMode, kModeTitle);
    InputButtons = kButtonSecond;
    TitleDemoFrame();
    EXPECT_EQ(GameMode, kModeTown);
    EXPECT_EQ(TownFadeIn.requested, 1u);
    EXPECT_EQ(TownFadeIn.step, 6u);
    EXPECT_EQ(PaletteLevel, 0);
}

TEST_F(TitleIntroTest, AChangeOfTheHeldMouseButtonsEndsItToo) {
    WriteTitleArchive();
    MouseButtons = kMouseLeft;
    TitleDemoStart();
    TitleDemoFrame();
    EXPECT_EQ(GameMode, kModeTitle);
    MouseButtons = kMouseLeft | kMouseRight;
    TitleDemoFrame();
    EXPECT_EQ(GameMode, kModeTown);
}

// The timeline runs on the clock: each stage begins at its time, each fade takes its frames, and
// after 78 seconds a fade of 128 frames leads into the town.
TEST_F(TitleIntroTest, TheTimelineRunsOnTheClockAndEndsInTheTown) {
    hl::SetInstantVerticalBlank(true);
    WriteTitleArchive();
    TitleDemoStart();
    std::map<uint32_t, uint32_t> startedAt, startFrame, before;
    uint32_t frame = 0, last = Title.state, previousElapsed = 0;
    uint32_t offsetAfterFirstPage = 0;
    while (GameMode == kModeTitle && frame < 20000) {
        TitleDemoFrame();
        ++frame;
        if (Title.state != last) {
            startedAt[Title.state] = Title.elapsedMs;
            before[Title.state] = previousElapsed;
            startFrame[Title.state] = frame;
            last = Title.state;
            if (last == 4) offsetAfterFirstPage = Title.pageOffset;
        }
        previousElapsed = Title.elapsedMs;
        hl::Advance(16);
    }
    ASSERT_EQ(GameMode, kModeTown);
    // A stage waits for its time, unless the fade before it took longer (the wipe of the title
    // picture takes its 16 frames first).
    const std::map<uint32_t, uint32_t> times = {{1, 2000},  {3, 20000}, {5, 25000}, {7, 41000}, {9, 45000},
                                                {11, 46500}, {13, 48500}, {15, 55500}, {17, 78000}};
    for (const auto& [state, ms] : times) {
        EXPECT_GE(startedAt[state], ms) << "state " << state;
        EXPECT_TRUE(before[state] < ms || startFrame[state] - startFrame[state - 1] <= 17) << "state " << state;
    }
    // Fades of the story and the title colours go one level a frame.
    EXPECT_EQ(startFrame[2] - startFrame[1], 256u);
    EXPECT_EQ(startFrame[4] - startFrame[3], 256u);
    EXPECT_EQ(startFrame[10] - startFrame[9], 256u);
    // The logo takes two frames per step from 16 to 82.
    EXPECT_EQ(startFrame[14] - startFrame[13], 2u * (83 - 16));
    EXPECT_EQ(startFrame[18] - startFrame[17], 128u);
    EXPECT_EQ(offsetAfterFirstPage, kSecondPageOffset);
    EXPECT_EQ(TownFadeIn.step, 6u);
}

// Each intro frame is counted, and once a second the count becomes the frame-rate figure.
TEST_F(TitleIntroTest, TheFramesOfASecondBecomeTheFrameRate) {
    hl::SetInstantVerticalBlank(true);
    Start();
    Pacing.framesPerSecond = 0;
    std::vector<uint32_t> readouts;
    for (int frame = 0; frame < 150; ++frame) {  // 20 ms a frame: three seconds
        TitleDemoFrame();
        if (readouts.empty() || readouts.back() != Pacing.framesPerSecond) readouts.push_back(Pacing.framesPerSecond);
        hl::Advance(20);
    }
    ASSERT_EQ(GameMode, kModeTitle);
    EXPECT_NEAR(Pacing.framesPerSecond, 50, 1) << "fifty frames of 20 ms make a second";
    EXPECT_LE(readouts.size(), 4u) << "the figure changes once a second";
}

TEST_F(TitleIntroTest, ARevealedLogoPixelStaysInTheBackgroundAndTheForeground) {
    Start();
    // Logo pixel (10, 5) is revealed at step 40; its source is the foreground at (154, 5).
    Block(ZoomBlock)[5 * 304 + 10] = 40;
    Block(LoadBlock)[5 * kW + 154] = 150;
    Title.revealRunning = 1;
    Title.revealCounter = 39;
    TitleDemoRender();
    EXPECT_NE(ArchiveStaging[277 * kW + 154], 150);
    Title.revealCounter = 40;
    TitleDemoRender();
    EXPECT_EQ(Block(WorkBuffer)[277 * kW + 154], 150);
    EXPECT_EQ(ArchiveStaging[277 * kW + 154], 150);
    EXPECT_EQ(Block(LoadBlock)[277 * kW + 154], 150);
    EXPECT_EQ(Back()[277 * kW + 154], 150);
    // The cell is presented on this page and restored on the other.
    EXPECT_EQ(SequenceCellMaps[PageFlag & 1][34][19], kCellRestore);
    EXPECT_EQ(SequenceCellMaps[(PageFlag + 1) & 1][34][19], kCellBoth);
    Title.revealCounter = 41;
    std::memset(Block(WorkBuffer), 0, kScreenBytes);
    PageFlag ^= 1;
    TitleDemoRender();
    EXPECT_EQ(Block(WorkBuffer)[277 * kW + 154], 150) << "the other page draws it from the background";
}

TEST_F(TitleIntroTest, AStarsCellsArePresentedThenRestoredOnTheSamePage) {
    Start();
    PutStar(0, 96, 96, 0, 2);  // image 2: colour 18, moved to 226
    TitleDemoRender();
    uint8_t (*map)[kCellColumns] = SequenceCellMaps[PageFlag & 1];
    EXPECT_EQ(map[12][12], kCellRestore);
    EXPECT_EQ(map[12][13], 0);
    EXPECT_EQ(Back()[96 * kW + 96], 226);
    EXPECT_EQ(Stars[0].sourceLeft, 32);
    EXPECT_EQ(Stars[0].screenX, 96);
    // The star has gone: the cell is put back from the background once, then left alone.
    Stars[0].delay = 5;
    ArchiveStaging[96 * kW + 96] = 77;
    TitleDemoRender();
    EXPECT_EQ(map[12][12], 0);
    EXPECT_EQ(Back()[96 * kW + 96], 77);
}

TEST_F(TitleIntroTest, AStarAtTheEdgeIsClippedAndAStoryGlyphStaysInFrontOfIt) {
    Start();
    PutStar(0, -3, 476, 1, 0);  // image 4, cut on the left and at the bottom
    TitleDemoRender();
    EXPECT_EQ(Stars[0].sourceLeft, 64 + 3);
    EXPECT_EQ(Stars[0].sourceBottom, 4);
    EXPECT_EQ(Back()[479 * kW + 0], 224 + 4);

    // The first glyph of the story lies at (64, 136); a star passing under it is drawn first.
    Title.textShown = 1;
    PutStar(1, 64, 136, 2, 0);
    TitleDemoRender();
    EXPECT_EQ(Block(WorkBuffer)[140 * kW + 66], 208 + 4) << "the glyph's row 4, not the star";
}

TEST_F(TitleIntroTest, AStarThatLeftComesBackAtAnEdgeAfterAWhile) {
    Start();
    PutStar(0, 637, 100, 0, 0);
    UpdateTitleStars();
    EXPECT_GE(Stars[0].delay, 1u);
    EXPECT_LE(Stars[0].delay, 30u);
    int frames = 0;
    while (Stars[0].delay != 0 && frames < 1000) {
        UpdateTitleStars();
        ++frames;
    }
    ASSERT_EQ(Stars[0].delay, 0u);
    const StarRecord& s = Stars[0];
    const bool fromLeft = s.x == -8 && s.y % 8 == 0 && s.y >= 0 && s.y < 480;
    const bool fromTop = s.y == -8 && s.x % 8 == 0 && s.x >= 0 && s.x < 640;
    EXPECT_TRUE(fromLeft || fromTop) << s.x << "," << s.y;
}

}  // namespace
