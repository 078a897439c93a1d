// The headless display: padded pitch, clipped and keyed blits, flips that swap contents, the
// palette that shows at once, lock and lost-surface faults, and each start-up step's fault.
#include <functional>
#include <numeric>

#include "support/Harness.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

// Drives the display calls on the headless backend and checks them by reading back pixels, the
// virtual clock and counters. The fixture opens the display with rows wider in memory than on
// screen, so code that steps by width instead of pitch writes to the wrong place. Its helpers fill
// surfaces through a lock and release it before the test blits or flips. The start-up test stays
// outside the fixture because it runs the opening steps itself, from a reset backend.
class DisplayTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Set ahead of opening the display; 704 leaves 64 bytes of padding after each 640-pixel
        // row.
        hl::SetSurfacePitch(704);
        ASSERT_TRUE(OpenTestDisplay());
    }

    // A w x h surface whose pixel (x, y) is 1 + x + 10 * y.
    SurfaceId NumberedSurface(int w, int h) {
        // Values differ from pixel to pixel only while w is at most 10, and fit a byte while w +
        // 10 * (h - 1) is at most 255. None is 0, so 0 can stand for an untouched pixel.
        SurfaceId id = CreateSurface(w, h, false);
        LockedSurface s;
        EXPECT_TRUE(LockSurface(id, s));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) s.pixels[y * s.pitch + x] = static_cast<uint8_t>(1 + x + 10 * y);
        }
        UnlockSurface(id);
        return id;
    }

    // Writes only the visible width of each row and leaves the padding alone. A failed lock
    // returns from this helper, not from the test that called it.
    static void Fill(SurfaceId id, uint8_t value) {
        LockedSurface s;
        ASSERT_TRUE(LockSurface(id, s));
        for (int y = 0; y < s.height; ++y) std::fill_n(s.pixels + y * s.pitch, s.width, value);
        UnlockSurface(id);
    }
};

TEST_F(DisplayTest, LockReportsThePaddedPitchAndRowsStartThere) {
    LockedSurface page;
    ASSERT_TRUE(LockSurface(kBackPage, page));
    EXPECT_EQ(page.pitch, 704);
    EXPECT_EQ(page.width, 640);
    EXPECT_EQ(page.height, 480);
    // One pitch past the start is pixel (0, 1). SurfacePixels gives rows without padding, so the
    // same pixel is at index 640 there, not 704.
    page.pixels[1 * page.pitch + 0] = 9;
    UnlockSurface(kBackPage);
    std::vector<uint8_t> pixels = hl::SurfacePixels(kBackPage);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(pixels[640], 9);  // (0, 1)
    // With a back page that starts as zeros, a sum of 9 means that the write reached no other
    // pixel.
    EXPECT_EQ(std::accumulate(pixels.begin(), pixels.end(), 0), 9);

    SurfaceId small = CreateSurface(20, 4, true);
    LockedSurface s;
    ASSERT_TRUE(LockSurface(small, s));
    EXPECT_GT(s.pitch, 20);  // off-screen surfaces are padded too
}

TEST_F(DisplayTest, BlitsAreClippedToBothSurfaces) {
    SurfaceId src = NumberedSurface(4, 4);
    SurfaceId dst = CreateSurface(6, 5, false);
    struct Case {
        const char* name;
        Rect rect;
        int x, y;
        std::vector<uint8_t> expected;  // dst, 6x5
    };
    // Rectangles are left, top, width, height. For "off the top left" the first source pixel to
    // land is (2, 1), whose value is 1 + 2 + 10 = 13. In the case beyond the source, column -1 is
    // dropped without shifting the rest, so 21 lands in column 1.
    const Case cases[] = {
        {"inside", {1, 1, 2, 2}, 2, 1,
         {0, 0, 0, 0, 0, 0,
          0, 0, 12, 13, 0, 0,
          0, 0, 22, 23, 0, 0,
          0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0}},
        {"off the top left", {0, 0, 4, 4}, -2, -1,
         {13, 14, 0, 0, 0, 0,
          23, 24, 0, 0, 0, 0,
          33, 34, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0}},
        {"off the bottom right", {0, 0, 4, 4}, 4, 3,
         {0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 1, 2,
          0, 0, 0, 0, 11, 12}},
        {"source rectangle beyond the source", {-1, 2, 9, 9}, 0, 0,  // its left column is dropped
         {0, 21, 22, 23, 24, 0,
          0, 31, 32, 33, 34, 0,
          0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0}},
        {"nothing left", {0, 0, 4, 4}, 6, 0, std::vector<uint8_t>(30, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind, since a blit touches only the clipped area.
        Fill(dst, 0);
        // A blit clipped away entirely still succeeds: the last case starts at column 6 of a
        // surface 6 wide.
        EXPECT_TRUE(Blit(src, c.rect, dst, c.x, c.y, false));
        EXPECT_EQ(hl::SurfacePixels(dst), c.expected);
    }
}

TEST_F(DisplayTest, KeyedBlitsSkipTheSourceKeyOnly) {
    SurfaceId src = CreateSurface(3, 1, false);
    LockedSurface s;
    ASSERT_TRUE(LockSurface(src, s));
    s.pixels[0] = 248;
    s.pixels[1] = 5;
    s.pixels[2] = 248;
    UnlockSurface(src);
    ASSERT_TRUE(SetColourKey(src, 248));
    SurfaceId dst = CreateSurface(3, 1, false);
    Fill(dst, 7);
    ASSERT_TRUE(Blit(src, {0, 0, 3, 1}, dst, 0, 0, true));
    EXPECT_EQ(hl::SurfacePixels(dst), (std::vector<uint8_t>{7, 5, 7}));
    // The key is still set on the source, but the last argument decides whether it counts, so 248
    // is now copied like any other value.
    ASSERT_TRUE(Blit(src, {0, 0, 3, 1}, dst, 0, 0, false));
    EXPECT_EQ(hl::SurfacePixels(dst), (std::vector<uint8_t>{248, 5, 248}));
}

TEST_F(DisplayTest, BlitWithinOneSurfaceReadsTheOldPixels) {
    SurfaceId id = NumberedSurface(4, 1);
    // The row 1 2 3 4 moves right by one over itself. A plain left-to-right copy would read pixels
    // it had just written and give 1 1 1 1.
    ASSERT_TRUE(Blit(id, {0, 0, 3, 1}, id, 1, 0, false));
    EXPECT_EQ(hl::SurfacePixels(id), (std::vector<uint8_t>{1, 1, 2, 3}));
}

TEST_F(DisplayTest, FlipSwapsThePagesAtTheNextBlank) {
    Fill(kFrontPage, 1);
    Fill(kBackPage, 2);
    // Starting 3 ms into the frame shows that the flip waits for the mark at 16667 and not for a
    // whole frame.
    hl::Advance(3);
    ASSERT_TRUE(Flip());
    EXPECT_EQ(hl::NowMicros(), 16667u);
    EXPECT_EQ(FrontPixel(639, 479), 2);
    EXPECT_EQ(hl::SurfacePixels(kBackPage)[0], 1);  // the back page holds the older picture
    EXPECT_EQ(hl::FlipCount(), 1);
    EXPECT_EQ(VerticalBlankCount(), 1u);
    // Getting the 1 back shows that the pages were exchanged; a copy from back to front would have
    // left 2 on both.
    ASSERT_TRUE(Flip());
    EXPECT_EQ(FrontPixel(0, 0), 1);
    EXPECT_EQ(hl::NowMicros(), 33334u);
}

TEST_F(DisplayTest, TheVisibleFrameIsTheFrontPageThroughThePaletteAtOnce) {
    Fill(kFrontPage, 3);
    Fill(kBackPage, 4);
    PaletteColour colours[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    SetPaletteEntries(3, 2, colours);
    std::vector<uint32_t> frame(640 * 480);
    ASSERT_TRUE(ReadVisibleFrame(frame.data()));
    // Entry 3 is 10, 20, 30, or 0A, 14, 1E in hex, packed as red, green, blue below an opaque top
    // byte.
    EXPECT_EQ(frame[0], 0xFF0A141Eu);
    EXPECT_EQ(frame.back(), 0xFF0A141Eu);
    SetPaletteEntries(3, 1, &colours[1]);  // no flip needed
    ASSERT_TRUE(ReadVisibleFrame(frame.data()));
    EXPECT_EQ(frame[1234], 0xFF28323Cu);
    // Counts calls, not colours: three entries were sent in two uploads.
    EXPECT_EQ(hl::PaletteUploadCount(), 2);
    PaletteColour ten[10];
    // Index 5 lands on entry 250 + 5 = 255, the last one; the four colours after it fall outside
    // the palette.
    ten[5].r = 77;
    SetPaletteEntries(250, 10, ten);  // clipped to the palette's end
    EXPECT_EQ(hl::CurrentPalette()[255].r, 77);
}

TEST_F(DisplayTest, LockFaultsAndLostSurfaces) {
    // An injected fault is used up by the call it fails, so the second lock goes through.
    hl::InjectFault(hl::Fault::Lock);
    LockedSurface s;
    EXPECT_FALSE(LockSurface(kBackPage, s));
    EXPECT_TRUE(LockSurface(kBackPage, s));
    UnlockSurface(kBackPage);

    // Losing the front page alone is enough to refuse locks on it, blits into it and flips, until
    // it is restored.
    hl::MarkSurfaceLost(kFrontPage);
    EXPECT_TRUE(IsSurfaceLost(kFrontPage));
    EXPECT_FALSE(LockSurface(kFrontPage, s));
    EXPECT_FALSE(Blit(kBackPage, {0, 0, 640, 480}, kFrontPage, 0, 0, false));
    EXPECT_FALSE(Flip());
    EXPECT_TRUE(RestoreSurface(kFrontPage));
    EXPECT_FALSE(IsSurfaceLost(kFrontPage));
    EXPECT_TRUE(Blit(kBackPage, {0, 0, 640, 480}, kFrontPage, 0, 0, false));
}

TEST(DisplayStartTest, EachStartUpStepCanFailOnItsOwn) {
    // Shared by two steps through reference captures: the surface step stores the id that the
    // colour key step then uses, so their order matters.
    SurfaceId layer = kNoSurface;
    struct Step {
        hl::Fault fault;
        std::function<bool()> run;
    };
    const Step steps[] = {
        {hl::Fault::DisplayOpen, [] { return OpenDisplay(); }},
        {hl::Fault::DisplayExclusive, [] { return SetExclusiveMode(); }},
        {hl::Fault::DisplayMode, [] { return SetDisplayMode(640, 480, 8); }},
        {hl::Fault::DisplayPages, [] { return CreatePages(); }},
        {hl::Fault::DisplaySurface, [&] { return (layer = CreateSurface(640, 480, true)) != kNoSurface; }},
        {hl::Fault::DisplayColourKey, [&] { return SetColourKey(layer, 248); }},
        {hl::Fault::Palette, [] { return CreatePalette(); }},
    };
    // Each round starts from a reset and fails one step. With failing at 5, steps 0 to 4 succeed,
    // the colour key fails once, then succeeds on the same layer, and the palette step follows.
    for (size_t failing = 0; failing < std::size(steps); ++failing) {
        hl::Reset();
        for (size_t i = 0; i < std::size(steps); ++i) {
            if (i == failing) {
                hl::InjectFault(steps[i].fault);
                EXPECT_FALSE(steps[i].run()) << "step " << i;
            }
            // The failing step is run again here because later steps need its result; after a
            // failed surface step, for one, layer holds kNoSurface until this retry.
            EXPECT_TRUE(steps[i].run()) << "failing " << failing << " step " << i;  // only once
        }
        // Closing must drop the palette and the pages whichever step had failed; a front page that
        // is gone reads back as an empty vector.
        CloseDisplay();
        EXPECT_FALSE(HasPalette());
        EXPECT_TRUE(hl::SurfacePixels(kFrontPage).empty());
    }
}

}  // namespace
