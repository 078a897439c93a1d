// A small opening played through the game's mode-1 frame: a palette track fading in, a moving
// tile picture, a keyed memory picture, a frame animation and a video, each seen on the front
// page at the frames the script says; then the hand-over to the title intro.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoFixture.h"
#include "datakit/AviWriter.h"
#include "datakit/OpeningWriter.h"
#include "engine/Log.h"
#include "platform/Clock.h"

namespace {

using namespace demotest;
namespace hl = platform::headless;

constexpr int kLast = 30;

// Picture pixel (x, y) = 16 + (x + y) mod 64; colour i = (i, i, i).
datakit::Bitmap Picture(int w, int h, uint8_t base) {
    datakit::Bitmap b = datakit::MakeBitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.At(x, y) = static_cast<uint8_t>(base + (x + y) % 64);
    for (int i = 0; i < 256; ++i) b.palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    return b;
}

class OpeningPlaybackTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        WriteTitleArchive();
        hl::SetInstantVerticalBlank(true);
        datakit::Bitmap keyed = Picture(8, 8, 100);
        keyed.At(0, 0) = 0;  // the key
        datakit::FrameAnimation animation;
        animation.width = animation.height = 4;
        for (int f = 0; f < kLast; ++f) animation.frames.push_back(Bytes(16, static_cast<uint8_t>(180 + f)));
        datakit::AviVideo video;
        video.width = video.height = 4;
        video.codec = datakit::AviCodec::Rle8;
        for (int f = 0; f < 20; ++f) video.frames.push_back(Bytes(16, static_cast<uint8_t>(220 + f)));
        Write("op_data.bin", datakit::MakeOpeningArchive({datakit::WriteBmp(Picture(4, 4, 0)), datakit::WriteBmp(Picture(100, 60, 16)),
                                                          datakit::MakePackedBmp(keyed), datakit::WriteFrameAnimation(animation)}));
        Write("clip.avi", datakit::WriteAvi(video));
        datakit::OpeningScriptWriter s;
        s.Last(kLast).Play(0, 0, 0, 1, "music");
        s.Object(0).View(0).Delete(kLast).Load(0, 1254, 0, 10, "00000.").PowerTo(0, 8, 0, 64);
        s.Object(1).View(0).Delete(kLast).Load(0, 0, 0, 0, "00001.").MoveTo(0, 29, 0, 0, 290, 0);
        s.Object(2).View(5).ColorKey(1, 0, 0).Delete(25).Load(5, 0, 0, 1, "00002.").MoveTo(0, 20, 200, 200, 200, 200);
        s.Object(3).View(0).Delete(kLast).Load(0, 1, 0, 5, "00003.").MoveTo(0, 29, 400, 10, 400, 10);
        s.Object(4).View(10).Delete(kLast).Load(10, 0, 0, 6, "clip.avi").MoveTo(0, 19, 500, 300, 500, 300);
        script_ = s.Binary();
        Write("op_scrWV.bin", script_);
        seeking_ = s.Seek(12).Binary();
    }
    void Write(const std::string& name, const Bytes& bytes) { ASSERT_TRUE(Program().Write(name, std::string(bytes.begin(), bytes.end()))); }

    // Plays the whole opening; the front page after each frame.
    std::vector<Bytes> PlayAll() {
        std::vector<Bytes> frames;
        while (GameMode == kModeOpening && frames.size() < 100) {
            OpeningFrame();
            frames.push_back(hl::SurfacePixels(DisplaySurfaces.PrimarySurface));
            levels_.push_back(hl::CurrentPalette()[40].r);
        }
        return frames;
    }
    Bytes script_, seeking_;
    std::vector<int> levels_;
};

int At(const Bytes& page, int x, int y) { return page[static_cast<size_t>(y) * kW + x]; }

TEST_F(OpeningPlaybackTest, EveryTrackShowsWhereAndWhenTheScriptSays) {
    const std::vector<Bytes> frames = PlayAll();
    ASSERT_EQ(frames.size(), size_t{kLast});
    EXPECT_EQ(GameMode, kModeTitle);
    // The call that plays the last frame also starts the title intro, which clears the screen.
    for (int f = 0; f < kLast - 1; ++f) {
        const Bytes& page = frames[static_cast<size_t>(f)];
        SCOPED_TRACE(f);
        EXPECT_EQ(At(page, 10 * f + 3, 7), 16 + 10) << "the tile picture moves 10 pixels a frame";
        EXPECT_EQ(At(page, 10 * f + 101, 7), 0) << "right of it the screen is cleared";
        EXPECT_EQ(At(page, 401, 11), 180 + f) << "the animation shows its frame";
        EXPECT_EQ(At(page, 502, 301), f < 10 ? 0 : 220 + f - 10) << "the video from frame 10";
        if (f >= 5 && f < 25) {
            EXPECT_EQ(At(page, 203, 202), 100 + 5);
            EXPECT_EQ(At(page, 200, 200), 0) << "the key pixel is left out";
        } else {
            EXPECT_EQ(At(page, 203, 202), 0);
        }
    }
    // The palette track fades colours 1..254 in from black over frames 0..8.
    EXPECT_EQ(levels_[0], 0);
    EXPECT_EQ(levels_[4], 40 * 32 >> 6);
    EXPECT_EQ(levels_[8], 40);
    EXPECT_EQ(levels_[28], 40);
}

// A script that begins at frame 12 makes every object its tracks show there, positioned.
TEST_F(OpeningPlaybackTest, PlaybackCanBeginInsideTheTracks) {
    Write("op_scrWV.bin", seeking_);
    OpeningFrame();
    const Bytes page = hl::SurfacePixels(DisplaySurfaces.PrimarySurface);
    EXPECT_EQ(At(page, 123, 7), 26);
    EXPECT_EQ(At(page, 401, 11), 180 + 12);
    EXPECT_EQ(At(page, 502, 301), 220 + 2);
    EXPECT_EQ(At(page, 203, 202), 105);
    EXPECT_EQ(GameOpeningPlayer.currentFrame, 13u);
}

// A player that fell behind its clock updates every frame but draws only every 16th until it
// has caught up.
TEST_F(OpeningPlaybackTest, ALatePlayerDrawsOnlyEverySixteenthFrame) {
    for (int f = 0; f < 3; ++f) OpeningFrame();
    hl::Advance(3000);  // 45 frames late
    std::vector<int> tileAt;
    for (int f = 3; f < 20; ++f) {
        OpeningFrame();
        const Bytes page = hl::SurfacePixels(DisplaySurfaces.PrimarySurface);
        tileAt.push_back(At(page, 20 + 3, 7) == 26 ? 20 : At(page, 160 + 3, 7) == 26 ? 160 : -1);
    }
    EXPECT_EQ(tileAt, std::vector<int>({20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 160, 160, 160, 160}));
}

TEST_F(OpeningPlaybackTest, PlaysAlikeAgainAfterTheHandOver) {
    const std::vector<Bytes> first = PlayAll();
    GameMode = kModeOpening;
    const std::vector<Bytes> second = PlayAll();
    ASSERT_EQ(first.size(), second.size());
    for (size_t f = 0; f < first.size(); ++f) EXPECT_TRUE(first[f] == second[f]) << f;
}

// After the ending the opening plays again from its beginning, whatever became of the script
// meanwhile: a missing or damaged one must not leave the movie where the last showing stopped.
TEST_F(OpeningPlaybackTest, ASecondShowingStartsFromTheBeginning) {
    Bytes damaged = script_;
    damaged.resize(damaged.size() / 2);
    damaged.insert(damaged.end(), {99, 0, 0, 0});
    struct Case {
        const char* what;
        Bytes first, second;  // the scripts of the two showings; empty: none
        size_t frames;        // the second showing's frames
        int tileX;            // where the tile picture is in its first frame, -1: not shown
    };
    const Case cases[] = {
        {"missing after missing", {}, {}, 1800, -1},
        {"missing after a seek", seeking_, {}, 1800, -1},
        {"damaged after a seek", seeking_, damaged, kLast, 3},
        {"whole after a seek", seeking_, script_, kLast, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto use = [this](const Bytes& script) {
            std::remove(Program().File("op_scrWV.bin").c_str());
            if (!script.empty()) Write("op_scrWV.bin", script);
        };
        GameMode = kModeOpening;
        use(c.first);
        for (int f = 0; f < 2000 && GameMode == kModeOpening; ++f) OpeningFrame();
        ASSERT_EQ(GameMode, kModeTitle);
        GameMode = kModeOpening;  // the ending hands back to the opening
        use(c.second);
        size_t frames = 0;
        while (GameMode == kModeOpening && frames < 2000) {
            OpeningFrame();
            if (frames++ == 0 && c.tileX >= 0) {
                EXPECT_EQ(At(hl::SurfacePixels(DisplaySurfaces.PrimarySurface), c.tileX, 7), 26) << "frame 0 is shown first";
            }
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(GameMode, kModeTitle);
    }
}

std::vector<std::string> g_logged;

TEST_F(OpeningPlaybackTest, ADamagedScriptPlaysWhatItMadeAndEndsInTheTitle) {
    Bytes damaged = script_;
    damaged.resize(damaged.size() / 2);
    damaged.insert(damaged.end(), {99, 0, 0, 0});
    Write("op_scrWV.bin", damaged);
    g_logged.clear();
    SetLogSink([](LogChannel channel, const std::string& line) {
        if (channel == LogChannel::Opening) g_logged.push_back(line);
    });
    const std::vector<Bytes> frames = PlayAll();
    SetLogSink(nullptr);
    ASSERT_FALSE(g_logged.empty());
    EXPECT_NE(g_logged[0].find("op_scrWV.bin: unknown opcode"), std::string::npos) << g_logged[0];
    EXPECT_EQ(frames.size(), size_t{kLast});
    EXPECT_EQ(GameMode, kModeTitle);
    EXPECT_EQ(At(frames[3], 33, 7), 26) << "tracks made before the damage play";
}

// A video frame whose codes are damaged keeps the picture that was up for its frame; the
// frames after it play on time, and the log names it once.
TEST_F(OpeningPlaybackTest, ADamagedVideoFrameKeepsThePictureAndThePlayGoesOn) {
    const std::string file = Program().Read("clip.avi");
    Bytes video(file.begin(), file.end());
    size_t at = 0;
    for (int chunk = 0; chunk <= 5; ++chunk) {
        at = std::search(video.begin() + static_cast<long>(at), video.end(), std::begin("00dc"), std::end("00dc") - 1) - video.begin() + 8;
        ASSERT_LT(at, video.size());
    }
    video[at] = 255;  // a run far past the 4-pixel row
    Write("clip.avi", video);
    g_logged.clear();
    SetLogSink([](LogChannel channel, const std::string& line) {
        if (channel == LogChannel::Video) g_logged.push_back(line);
    });
    const std::vector<Bytes> frames = PlayAll();
    SetLogSink(nullptr);
    ASSERT_EQ(frames.size(), size_t{kLast});
    for (int f = 10; f < kLast - 1; ++f) {
        const int shown = f == 15 ? 4 : f - 10;
        EXPECT_EQ(At(frames[static_cast<size_t>(f)], 502, 301), 220 + shown) << f;
    }
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_NE(g_logged[0].find("clip.avi"), std::string::npos) << g_logged[0];
    EXPECT_NE(g_logged[0].find("frame 5:"), std::string::npos) << g_logged[0];
}

TEST_F(OpeningPlaybackTest, AKeyEndsTheMovieWithItsObjects) {
    for (int f = 0; f < 12; ++f) OpeningFrame();
    PreviousButtons = 0;
    InputButtons = kButtonConfirm;
    OpeningFrame();
    EXPECT_EQ(GameMode, kModeTitle);
    EXPECT_EQ(GameOpeningPlayer.initialised, 0u);
    for (const auto& track : GameOpeningPlayer.tracks) EXPECT_EQ(track, nullptr);
}

}  // namespace
