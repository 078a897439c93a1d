// The pieces of presenting that need no window: which tiles a present sends, the page scaled
// into the window's pixels, and the choice between the renderer and the window surface.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/sdl/PaletteConvert.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/ShownPicture.h"

namespace {

using namespace platform;
using sdl::ArgbTable;
using sdl::ShownPicture;

// The eight extra columns, 640 to 647, must never count as picture. Code that steps rows by the
// picture's width instead of this pitch would drift eight pixels further on every row.
constexpr int kPitch = 648;  // rows longer than the picture, as the backend's pages have

// Starts with index 0 everywhere. At() checks no bounds, so x from 640 to 647 reaches the padding
// of row y, which the padding case below uses on purpose.
struct Page {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(kPitch) * kScreenHeight, 0);
    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y * kPitch + x)]; }
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * kPitch + x)]; }
};

// Gives each index its own opaque grey, 7 becoming 0xFF070707, so a pixel looked up through the
// wrong index shows as a wrong colour.
ArgbTable GreyTable() {
    ArgbTable table{};
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i * 0x010101);
    return table;
}

// The right and bottom edges are outside: {16,32,16,16} holds x 16 to 31 and y 32 to 47.
// Rectangles that only touch therefore share no pixel.
bool Inside(const Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

// Starts from an empty list on each call, so the result holds the rectangles of this present
// alone. The state that carries over between calls lives in shown.
std::vector<Rect> Update(ShownPicture& shown, const Page& page, const ArgbTable& table, bool mayDiffer = true) {
    std::vector<Rect> changed;
    shown.Update(page.pixels.data(), kPitch, table, mayDiffer, changed);
    return changed;
}

std::string Describe(const std::vector<Rect>& rects) {
    std::string out;
    for (const Rect& r : rects)
        out += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
               std::to_string(r.h) + "} ";
    return out;
}

// Each case presents three times on fresh objects: once to set what is on screen, once after the
// change, and once more unchanged. Forget() then has to bring the whole page back.
TEST(ShownPicture, SendsTheTilesThatChangedOrUseAChangedColour) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas that capture nothing, so a change can work
        // only on the page and table passed in.
        void (*change)(Page&, ArgbTable&);
        // Compared index by index, so the order of the rectangles matters as well as their extent.
        std::vector<Rect> expected;
    };
    // Tiles are 16 by 16. Pixel 17,33 lies in column 1 and row 2, giving {16,32,16,16}, and
    // 639,479 lies in column 39 and row 29, giving {624,464,16,16}.
    const Case cases[] = {
        {"nothing", [](Page&, ArgbTable&) {}, {}},
        {"one pixel", [](Page& p, ArgbTable&) { p.At(17, 33) = 9; }, {{16, 32, 16, 16}}},
        {"the last pixel", [](Page& p, ArgbTable&) { p.At(639, 479) = 9; }, {{624, 464, 16, 16}}},
        {"padding past the row only", [](Page& p, ArgbTable&) { p.At(643, 100) = 9; }, {}},
        {"a block over two tile rows and columns",
         [](Page& p, ArgbTable&) {
             // Columns 60 to 69 touch tiles 3 and 4, rows 30 to 39 touch tiles 1 and 2. The four
             // tiles must come back as one rectangle, not as one per tile row.
             for (int y = 30; y < 40; ++y)
                 for (int x = 60; x < 70; ++x) p.At(x, y) = 3;
         },
         {{48, 16, 32, 32}}},
        {"two separate runs in a row",
         [](Page& p, ArgbTable&) {
             // Column 600 falls in tile 37, which starts at 592. The unchanged tiles between the
             // two marks are not sent.
             p.At(0, 0) = 1;
             p.At(600, 5) = 1;
         },
         {{0, 0, 16, 16}, {592, 0, 16, 16}}},
        {"many runs in a row become one",
         [](Page& p, ArgbTable&) {
             // Ten marks, the last at 576, whose tile ends at 592. The gaps are sent too, but the
             // rectangle stops there and not at the screen's edge. Row 200 is in the tile row
             // starting at 192.
             for (int x = 0; x < kScreenWidth; x += 64) p.At(x, 200) = 1;
         },
         {{0, 192, 592, 16}}},
        {"a colour that only the marked tile uses",
         [](Page&, ArgbTable& t) { t[7] = 0xFFFF0000u; },
         {{320, 240, 16, 16}}},
        {"a colour that nothing shows", [](Page&, ArgbTable& t) { t[200] = 0xFFFF0000u; }, {}},
        {"the background colour", [](Page&, ArgbTable& t) { t[0] = 0xFF0000FFu; }, {{0, 0, 640, 480}}},
        {"the same colour set again", [](Page&, ArgbTable& t) { t[7] = 0xFF070707u; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        // This pixel is in the tile at 320,240. The rest of the page is index 0, this tile
        // included, so changing colour 0 touches all tiles and gives a single full rectangle.
        page.At(321, 250) = 7;  // index 7 shows in one tile only
        ArgbTable table = GreyTable();
        ShownPicture shown;
        const std::vector<Rect> first = Update(shown, page, table);
        ASSERT_EQ(first.size(), 1u) << "the first present sends the whole page";
        EXPECT_EQ(first[0].w, kScreenWidth);
        EXPECT_EQ(first[0].h, kScreenHeight);

        // Must come after the first present, or the change would be part of the baseline and
        // nothing would differ.
        c.change(page, table);
        const std::vector<Rect> changed = Update(shown, page, table);
        // Stops the test on a wrong count, because the loop below reads both lists by the same
        // index.
        ASSERT_EQ(changed.size(), c.expected.size()) << Describe(changed);
        for (size_t i = 0; i < changed.size(); ++i) {
            EXPECT_EQ(changed[i].x, c.expected[i].x) << Describe(changed);
            EXPECT_EQ(changed[i].y, c.expected[i].y) << Describe(changed);
            EXPECT_EQ(changed[i].w, c.expected[i].w) << Describe(changed);
            EXPECT_EQ(changed[i].h, c.expected[i].h) << Describe(changed);
        }
        EXPECT_TRUE(Update(shown, page, table).empty()) << "what was sent counts as shown";
        // The call after it passes false for mayDiffer, so the full rectangle comes from the
        // forgotten state and not from a comparison of pixels.
        shown.Forget();
        EXPECT_EQ(Update(shown, page, table, false).size(), 1u) << "a lost window gets everything";
    }
}

// Random drawing and palette changes, frame after frame: every pixel whose colour on screen
// changes lies in a rectangle sent, and the rectangles never overlap.
TEST(ShownPicture, EveryChangedPixelIsSentOnce) {
    // A fixed seed gives the same drawing on each run, so a failing frame can be reproduced.
    std::mt19937 rng(11);
    Page page;
    // Starts with indexes 0 to 31, while edits draw up to 39, so some colours first appear on the
    // page during the run.
    for (auto& p : page.pixels) p = static_cast<uint8_t>(rng() % 32);
    ArgbTable table = GreyTable();
    ShownPicture shown;
    // The result is dropped: this call only makes the starting page count as shown.
    Update(shown, page, table);
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        // Page and table are both copied before the edits, since either can change what a pixel
        // looks like.
        const Page before = page;
        const ArgbTable tableBefore = table;
        const int edits = static_cast<int>(rng() % 40);
        for (int i = 0; i < edits; ++i) {
            const int x = static_cast<int>(rng() % kScreenWidth), y = static_cast<int>(rng() % kScreenHeight);
            const int w = 1 + static_cast<int>(rng() % 24), h = 1 + static_cast<int>(rng() % 24);
            const auto value = static_cast<uint8_t>(rng() % 40);
            // Clipped to the screen: a block at x 639 and 24 wide would otherwise run through the
            // padding into the next row, and one at the bottom would leave the buffer.
            for (int yy = y; yy < std::min(y + h, kScreenHeight); ++yy)
                for (int xx = x; xx < std::min(x + w, kScreenWidth); ++xx) page.At(xx, yy) = value;
        }
        // The XOR alters red, green and blue but leaves alpha alone. Picking the same entry again
        // restores its earlier colour.
        if (frame % 3 == 0) table[rng() % 40] ^= 0x00102030u;
        const std::vector<Rect> changed = Update(shown, page, table);
        for (size_t a = 0; a < changed.size(); ++a) {
            for (size_t b = a + 1; b < changed.size(); ++b) {
                const Rect& r = changed[a];
                const Rect& s = changed[b];
                ASSERT_FALSE(r.x < s.x + s.w && s.x < r.x + r.w && r.y < s.y + s.h && s.y < r.y + r.h)
                    << Describe(changed);
            }
        }
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                // Colours are compared, not indexes, because only what the eye would see has to be
                // sent. Unchanged pixels inside a sent rectangle are allowed.
                if (tableBefore[before.At(x, y)] == table[page.At(x, y)]) continue;
                bool sent = false;
                for (const Rect& r : changed) sent = sent || Inside(r, x, y);
                ASSERT_TRUE(sent) << x << "," << y << " " << Describe(changed);
            }
        }
    }
}

// Which page pixel a window pixel shows: the one under its centre.
int Source(int windowPixel, int extent, int size) {
    // At twice the size, window pixels 0 and 1 give 0.25 and 0.75, both page pixel 0, and pixel 2
    // gives 1.25, page pixel 1. At half size, pixel 0 gives exactly 1, so page pixel 0 is skipped.
    return static_cast<int>(std::floor((windowPixel + 0.5) * size / extent));
}

TEST(ScaledConversion, EveryWindowPixelShowsThePagePixelUnderItsCentre) {
    struct Case {
        int windowW, windowH;
        Rect part;
    };
    const Case cases[] = {
        {1280, 960, {0, 0, kScreenWidth, kScreenHeight}},  // twice
        {1920, 1440, {16, 32, 48, 16}},                     // three times
        {1920, 1080, {0, 0, kScreenWidth, kScreenHeight}},  // 2.25 times, bars left and right
        {1366, 768, {624, 464, 16, 16}},
        {640, 480, {100, 100, 17, 3}},
        {320, 250, {0, 0, kScreenWidth, kScreenHeight}},    // smaller: pixels are skipped
        {643, 482, {0, 16, kScreenWidth, 32}},              // barely larger: a few repeat
    };
    std::mt19937 rng(5);
    Page page;
    for (auto& p : page.pixels) p = static_cast<uint8_t>(rng());
    const ArgbTable table = GreyTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH);
        const sdl::ViewRect view = sdl::FitPicture(c.windowW, c.windowH);
        const sdl::ScaleMap map = sdl::MakeScaleMap(view);
        // No table entry can equal this, as their alpha is 0xFF, so a pixel the converter left
        // alone is recognisable.
        constexpr uint32_t kUntouched = 0x12345678u;
        const int pitch = c.windowW + 3;  // in pixels; the converter takes bytes
        std::vector<uint32_t> window(static_cast<size_t>(pitch) * c.windowH, kUntouched);
        sdl::ConvertScaled(page.pixels.data(), kPitch, table, map, c.part, window.data(), pitch * 4);
        const Rect area = sdl::ScaledRect(map, c.part);
        for (int y = 0; y < c.windowH; ++y) {
            for (int x = 0; x < c.windowW; ++x) {
                const uint32_t got = window[static_cast<size_t>(y * pitch + x)];
                const bool inView = x >= view.x && y >= view.y && x < view.x + view.w && y < view.y + view.h;
                // Pixels in the bars have no source. The -1 is never used as an index, because
                // inView is tested first below.
                const int sx = inView ? Source(x - view.x, view.w, kScreenWidth) : -1;
                const int sy = inView ? Source(y - view.y, view.h, kScreenHeight) : -1;
                // Checked both ways: the scaled rectangle must hold exactly the window pixels
                // whose source lies in the part, and only those may be written.
                if (inView && Inside(c.part, sx, sy)) {
                    ASSERT_TRUE(Inside(area, x, y)) << x << "," << y;
                    ASSERT_EQ(got, table[page.At(sx, sy)]) << x << "," << y;
                } else {
                    ASSERT_FALSE(Inside(area, x, y)) << x << "," << y;
                    ASSERT_EQ(got, kUntouched) << "written outside the part at " << x << "," << y;
                }
            }
        }
    }
}

TEST(RendererChoice, TheRendererStaysOnlyWhenItDrawsOnAGraphicsCard) {
    using sdl::PictureOutput;
    struct Case {
        sdl::RendererFacts facts;
        PictureOutput expected;
    };
    // The SVGA3D string contains LLVM and still keeps the renderer, so that word alone must not
    // count as software drawing. Naming "software" does not keep it either, unlike naming "opengl"
    // in the last case.
    const Case cases[] = {
        {{"opengl", true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""}, PictureOutput::Renderer},
        {{"opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)", ""}, PictureOutput::WindowSurface},
        {{"opengles2", true, "softpipe", ""}, PictureOutput::WindowSurface},
        {{"opengl", true, "Software Rasterizer", ""}, PictureOutput::WindowSurface},
        {{"opengl", true, "SVGA3D; build: RELEASE; LLVM;", ""}, PictureOutput::Renderer},
        {{"software", false, "", ""}, PictureOutput::WindowSurface},
        {{"software", false, "", "software"}, PictureOutput::WindowSurface},
        {{"direct3d11", true, "", ""}, PictureOutput::Renderer},
        {{"opengl", false, "", ""}, PictureOutput::WindowSurface},
        // A renderer the user named stays, even on the processor.
        {{"opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)", "opengl"}, PictureOutput::Renderer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::ChooseOutput(c.facts), c.expected) << c.facts.name << " " << c.facts.glRenderer;
    }
}

}  // namespace
