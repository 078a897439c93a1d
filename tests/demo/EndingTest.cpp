// The ending on the headless backend: its members, the credit text, the phases on the virtual
// clock, the bounded wait for its music, the border dissolve and the way back to the opening.
#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "demo/Ending.h"
#include "field/FieldMap.h"
#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"

namespace {

using namespace demotest;

// A player that says it plays for ever, as one whose piece loops or that never started would.
class EndlessPlayer : public MusicPlayer {
public:
    int32_t GetState() override { return kMusicPlaying; }
};

class EndingTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        map_ = std::make_unique<FieldMap>();
        ASSERT_TRUE(map_->Create());
        ASSERT_TRUE(map_->BuildDissolveMasks());
        GameFieldMap = map_.get();
        returned_ = 0;
        SetReturnToTitleHook([] {
            ++returned_;
            GameMode = kModeOpening;
        });
        BgmRequest.wavState = kWavStopped;
        ClearFlag = 0;
        WriteEndingArchive();
    }
    void TearDown() override {
        SetReturnToTitleHook(nullptr);
        ActiveMusicPlayer = &BaseMusicPlayer;
        GameFieldMap = nullptr;
        map_.reset();
        DemoTest::TearDown();
    }

    void WriteEndingArchive() {
        Bytes picture(kScreenBytes);
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(16 + i % 192);
        const std::vector<datakit::ArchiveMember> members = {
            {"SFONTM1.DAT", PictureFont(), true},
            {"SFONTM2.RGB", PaletteBytes(datakit::TaggedPalette(16, 30))},
            {"STAR.DAT", EndingStars(), true},
            {"EDPIC.RGB", PaletteBytes(datakit::TaggedPalette(192, 60))},
            {"EDPIC.DAT", picture, true},
        };
        const Bytes file = datakit::MakeArchive(members);
        ASSERT_TRUE(Program().Write("TOWNDAT.BIN", std::string(file.begin(), file.end())));
        TownArchiveCurrent = 0;
        ASSERT_TRUE(OpenTownArchive());
    }
    static Bytes EndingStars() {
        Bytes file = StarFile();
        const Bytes palette = PaletteBytes(datakit::TaggedPalette(16, 70));
        std::memcpy(file.data() + 8192, palette.data(), palette.size());
        return file;
    }

    // The frozen field: the work buffer (and so the background) in colour 100, the map alone in
    // the capture block in colour 120.
    static void FreezeField() {
        std::memset(Block(WorkBuffer), 100, kScreenBytes);
        std::memset(Block(CaptureBlock), 120, kScreenBytes);
        std::memset(ArchiveStaging, 100, kScreenBytes);
    }
    // A credit text of `lines` lines, each "LINE" and its number.
    void UseText(int lines) {
        text_.clear();
        for (int i = 0; i < lines; ++i) {
            std::string line = "LINE " + std::to_string(i);
            line.resize(23, ' ');
            text_ += line + "#";
        }
        Ending.text = text_.c_str();
        Ending.textLength = static_cast<int32_t>(text_.size());
    }
    void Frames(int n, uint8_t buttons = 0) {
        for (int i = 0; i < n && GameMode == kModeEnding; ++i) {
            InputButtons = buttons;
            EndingFrame();
        }
    }
    // Frames until the phase is reached; false when it is not within `limit` frames.
    bool UntilPhase(uint32_t phase, int limit, uint8_t buttons = 0) {
        for (int i = 0; i < limit; ++i) {
            if (Ending.phase == phase) return true;
            Frames(1, buttons);
        }
        return Ending.phase == phase;
    }

    std::unique_ptr<FieldMap> map_;
    std::string text_;
    static inline int returned_ = 0;
};

TEST(EndingCredits, TheTextHasItsLinesAndItsBlankLinesAtBothEnds) {
    const std::string text = CreditText();
    ASSERT_EQ(text.size(), 3288u);
    for (size_t line = 0; line < kCreditLines; ++line) {
        const std::string l = text.substr(line * 24, 24);
        EXPECT_EQ(l[23], '#') << line;
        for (char c : l.substr(0, 23)) EXPECT_TRUE(c >= 32 && c < 127 && c != '#') << line;
        const bool blank = l.find_first_not_of(' ') == 23;
        if (line < 21 || line >= 125) {
            EXPECT_TRUE(blank) << line;
        }
    }
    EXPECT_EQ(text.substr(21 * 24, 24).find_first_not_of(' '), 7u) << "the first line shown is centred";
}

TEST_F(EndingTest, TheStartLoadsTheMembersAndStagesTheFrozenPicture) {
    FreezeField();
    ClearFlag = 2;
    StartEnding();
    EXPECT_EQ(GameMode, kModeEnding);
    EXPECT_EQ(Block(FontSheetBlock)[0], 208) << "font colours 16..31 become 208..223";
    EXPECT_EQ(Block(StarSheetBlock)[16 * 3], 224 + 3) << "the ending's own sheet, first in the file";
    const std::vector<PaletteEntry> stars = datakit::TaggedPalette(16, 70);
    EXPECT_TRUE(SameColours(MasterPalette + 224, stars));
    const std::vector<PaletteEntry> text = datakit::TaggedPalette(16, 30);
    EXPECT_TRUE(SameColours(MasterPalette + 208, text));
    EXPECT_EQ(Block(BackgroundBlock)[1], 17);
    EXPECT_TRUE(SameColours(EndingPictureColours, datakit::TaggedPalette(192, 60)));
    EXPECT_EQ(ArchiveStaging[1234], 100);
    EXPECT_EQ(ClearFlag, 2u) << "a notice already shown stays shown";
    EXPECT_EQ(Ending.scrollLimit, 3288 - 480);
    EXPECT_EQ(Stars[0].layer, 2u);
    EXPECT_EQ(Stars[95].delay, 980u);
    EXPECT_EQ(Stars[96].layer, 1u);
    EXPECT_EQ(Stars[159].delay, 965u);
    EXPECT_EQ(Stars[191].layer, 0u);
    EXPECT_EQ(Stars[191].delay, 630u);
}

TEST_F(EndingTest, AShortTextGoesThroughThePhasesOnTicksAndAKeyThenEndsIt) {
    FreezeField();
    UseText(10);  // no scroll at all: the phases begin at the first tick
    LoadEndingPicture();
    InitEnding();
    GameMode = kModeEnding;
    EXPECT_EQ(ClearFlag, 1u);
    Frames(1);
    EXPECT_EQ(Ending.creditsShown, 0u) << "the first frames show the frozen field and stars alone";
    ASSERT_TRUE(UntilPhase(kEndingTextFade, 10, kButtonConfirm)) << "music off: the first tick passes";
    EXPECT_EQ(MasterPalette[16].r, 0);
    // 64 ticks of three frames fade the text; a key held meanwhile ends nothing.
    ASSERT_TRUE(UntilPhase(kEndingPicture, 64 * 3 + 6, kButtonConfirm));
    EXPECT_EQ(Ending.endFlag, 0u);
    ASSERT_TRUE(UntilPhase(kEndingWaitKey, 257 * 3 + 6));
    EXPECT_TRUE(SameColours(MasterPalette + 16, datakit::TaggedPalette(192, 60)));
    EXPECT_EQ(Back()[5 * 640 + 7], Block(BackgroundBlock)[5 * 640 + 7]) << "the picture is on the page";
    Frames(9);
    EXPECT_EQ(Ending.endFlag, 0u);
    // Any button that is down, even one held since before, ends it; the fade takes 64 frames.
    for (int i = 0; i < 3 && Ending.endFlag == 0; ++i) Frames(1, kButtonCancel);
    EXPECT_EQ(Ending.endFlag, 1u);
    Frames(63);
    EXPECT_EQ(GameMode, kModeEnding);
    Frames(1);
    EXPECT_EQ(GameMode, kModeOpening);
    EXPECT_EQ(returned_, 1);
}

TEST_F(EndingTest, TheScrollMovesAPixelATickAndTheFieldDarkensEvery400Ms) {
    FreezeField();
    UseText(23);  // three lines to scroll
    InitEnding();
    GameMode = kModeEnding;
    EXPECT_EQ(Ending.scrollLimit, 72);
    Frames(30);  // 500 ms: ten ticks, one darkening step
    EXPECT_EQ(Ending.lineOffset, 10u);
    EXPECT_EQ(Ending.scrollOffset, 0);
    EXPECT_EQ(Ending.level, 1);
    ASSERT_TRUE(UntilPhase(kEndingTextFade, 3 * 32 * 3 + 6));
    EXPECT_EQ(Ending.scrollOffset, 72);
}

TEST_F(EndingTest, TheMusicWaitEndsWhenNothingPlaysAndIsBoundedOtherwise) {
    FreezeField();
    UseText(10);
    // The state says playing but the player plays nothing: the wait passes.
    BgmRequest.wavState = kWavPlaying;
    InitEnding();
    GameMode = kModeEnding;
    EXPECT_TRUE(UntilPhase(kEndingTextFade, 6));
    // A player that plays for ever holds the picture only for the bound.
    EndlessPlayer endless;
    ActiveMusicPlayer = &endless;
    BgmRequest.wavState = kWavPlaying;
    InitEnding();
    Frames(60);
    EXPECT_EQ(Ending.phase, kEndingScroll);
    const int bound = static_cast<int>(kEndingMusicWaitMs / 16) + 10;
    EXPECT_TRUE(UntilPhase(kEndingTextFade, bound));
    EXPECT_GE(Ending.elapsedMs, kEndingMusicWaitMs);
}

TEST_F(EndingTest, TheBordersDissolveIntoTheMapInTheFirst64Frames) {
    FreezeField();
    UseText(137);
    InitEnding();
    GameMode = kModeEnding;
    Frames(32);
    size_t revealed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 16; ++x) revealed += ArchiveStaging[y * 640 + x] == 120 ? 1 : 0;
    EXPECT_GT(revealed, 0u);
    EXPECT_LT(revealed, 16u * 480) << "not yet all";
    Frames(32);
    for (int y = 0; y < 480; y += 7) {
        for (int x : {0, 9, 15, 624, 639}) EXPECT_EQ(ArchiveStaging[y * 640 + x], 120) << x << "," << y;
        EXPECT_EQ(ArchiveStaging[y * 640 + 16], y >= 464 ? 120 : 100) << y;
    }
    EXPECT_EQ(Ending.dissolveStep, 64u);
    Frames(2);
    const uint8_t shown = Back()[100 * 640 + 5];
    EXPECT_TRUE(shown == 120 || shown >= 224) << "the bands reach the page (or a star passes): " << int(shown);
}

// The title intro and the ending share the stars, the maps of changed cells and the star frame
// count. After the ending hands back to the opening, the title intro must begin as it did at
// start-up: the same pictures, frame by frame, from the same random numbers.
TEST_F(EndingTest, TheTitleAfterTheEndingShowsWhatTheFirstOneShowed) {
    auto title = [this](int frames) {
        std::vector<Bytes> pages;
        WriteTitleArchive();
        Opening = 1;  // the movie is skipped: the opening hands straight over to the title intro
        GameMode = kModeOpening;
        SeedRandom(7);
        OpeningFrame();
        EXPECT_EQ(GameMode, kModeTitle);
        for (int i = 0; i < frames && GameMode == kModeTitle; ++i) {
            platform::headless::Advance(16);
            TitleDemoFrame();
            pages.push_back(platform::headless::SurfacePixels(DisplaySurfaces.PrimarySurface));
        }
        return pages;
    };
    const std::vector<Bytes> first = title(90);
    ASSERT_EQ(first.size(), 90u);
    // The ending, with stars and cells of its own, played to its end by a key.
    WriteEndingArchive();
    FreezeField();
    UseText(10);
    LoadEndingPicture();
    InitEnding();
    GameMode = kModeEnding;
    ASSERT_TRUE(UntilPhase(kEndingWaitKey, 2000));
    Frames(100, kButtonCancel);
    ASSERT_EQ(GameMode, kModeOpening);
    const std::vector<Bytes> second = title(90);
    ASSERT_EQ(second.size(), first.size());
    for (size_t f = 0; f < first.size(); ++f) ASSERT_TRUE(first[f] == second[f]) << "frame " << f;
}

}  // namespace
