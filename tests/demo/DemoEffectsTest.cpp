// The pixel effects of the opening's pictures on the real back surface (pitch 704): which pixel
// of each 4x4 block shows the picture, the fill colour or the screen at a level, where the
// pattern starts, the translucency lookup, the colour key and the wave's row offsets.
#include <cstring>
#include <random>
#include <vector>

#include "DemoFixture.h"
#include "demo/DemoObject.h"

namespace {

using namespace demotest;
namespace hl = platform::headless;

constexpr uint8_t kScreen = 200;  // what the back surface holds before an effect
constexpr uint8_t kFill = 99;

class DemoEffectsTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        FillBack(kScreen);
    }
    static void FillBack(uint8_t value) {
        platform::LockedSurface s;
        ASSERT_TRUE(platform::LockSurface(DisplaySurfaces.BackSurface, s));
        for (int y = 0; y < s.height; ++y) std::memset(s.pixels + y * s.pitch, value, static_cast<size_t>(s.width));
        platform::UnlockSurface(DisplaySurfaces.BackSurface);
    }
    // A memory picture of w x h whose pixel (c, r) is 1 + c + 16 r (never the key 248).
    static void MemoryPicture(DemoObject& object, int w, int h) {
        object.width = static_cast<uint32_t>(w);
        object.height = static_cast<uint32_t>(h);
        object.image.resize(static_cast<size_t>(w) * h);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) object.image[static_cast<size_t>(r) * w + c] = static_cast<uint8_t>(1 + c + 16 * r);
        object.hasPicture = 1;
        object.fillIndex = kFill;
    }
    // A tile of w x h whose pixel (c, r) is `pixel(c, r)`.
    template <typename Pixel>
    static platform::SurfaceId Tile(int w, int h, Pixel pixel) {
        const platform::SurfaceId tile = platform::CreateSurface(w, h, true);
        platform::SetColourKey(tile, 248);
        platform::LockedSurface s;
        EXPECT_TRUE(platform::LockSurface(tile, s));
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) s.pixels[r * s.pitch + c] = pixel(c, r);
        platform::UnlockSurface(tile);
        return tile;
    }
    static int BackAt(int x, int y) { return Back()[static_cast<size_t>(y) * kW + x]; }
    // Which cells of the 4x4 block at (x, y) hold the value `what(c, r)` for source pixel (c, r).
    template <typename What>
    static std::vector<std::pair<int, int>> CellsWhere(int x, int y, What what) {
        std::vector<std::pair<int, int>> cells;
        const Bytes back = Back();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (what(back[static_cast<size_t>(y + r) * kW + x + c], c, r)) cells.push_back({r, c});
        return cells;
    }
};

using Cells = std::vector<std::pair<int, int>>;

TEST_F(DemoEffectsTest, DitherFadesShowOneMoreCellPerBlockEachFourLevels) {
    DemoObject object;
    MemoryPicture(object, 8, 8);
    const DemoRect all{0, 0, 8, 8};
    auto picture = [&](int value, int c, int r) { return value == object.image[static_cast<size_t>(r) * 8 + c]; };

    object.DitherFadeIn(DisplaySurfaces.BackSurface, 100, 50, all, 4);
    EXPECT_EQ(CellsWhere(100, 50, picture), (Cells{{0, 3}}));
    EXPECT_EQ(CellsWhere(100, 50, [](int v, int, int) { return v == 0; }).size(), 15u) << "the rest is index 0";
    EXPECT_EQ(CellsWhere(104, 54, [&](int v, int c, int r) { return picture(v, c + 4, r + 4); }), (Cells{{0, 3}}));
    object.DitherFadeIn(DisplaySurfaces.BackSurface, 100, 50, all, 3);
    EXPECT_EQ(CellsWhere(100, 50, [](int v, int, int) { return v == 0; }).size(), 16u) << "L 1-3 blacken the whole rectangle";

    object.DitherFadeHigh(DisplaySurfaces.BackSurface, 100, 50, all, 65);
    EXPECT_EQ(CellsWhere(100, 50, [](int v, int, int) { return v == kFill; }), (Cells{{1, 1}}));
    object.DitherFadeHigh(DisplaySurfaces.BackSurface, 100, 50, all, 68);
    EXPECT_EQ(CellsWhere(100, 50, [](int v, int, int) { return v == kFill; }), (Cells{{1, 1}}));
    object.DitherFadeHigh(DisplaySurfaces.BackSurface, 100, 50, all, 200);
    EXPECT_EQ(CellsWhere(100, 50, [](int v, int, int) { return v == kFill; }).size(), 16u) << "127 and above: all fill";
    EXPECT_EQ(BackAt(99, 50), kScreen) << "nothing outside the rectangle";
    EXPECT_EQ(BackAt(108, 57), kScreen);
}

// The pattern is anchored to the picture, not to the screen: a rectangle from (6, 5) starts
// at pattern row 1, column 0 wherever it is placed.
TEST_F(DemoEffectsTest, ThePatternStartsFromTheSourceRectangle) {
    DemoObject object;
    MemoryPicture(object, 12, 12);
    object.DitherFadeIn(DisplaySurfaces.BackSurface, 301, 203, DemoRect{6, 5, 10, 9}, 24);  // j = 6
    // Thresholds up to 6, from pattern row 1: (1, 0); (2, 1), (2, 3); (3, 2); (0, 1), (0, 3).
    const Cells shown = CellsWhere(301, 203, [&](int v, int c, int r) { return v == object.image[static_cast<size_t>(5 + r) * 12 + 6 + c]; });
    EXPECT_EQ(shown, (Cells{{0, 0}, {1, 1}, {1, 3}, {2, 2}, {3, 1}, {3, 3}}));
}

TEST_F(DemoEffectsTest, BlankObjectsDitherTowardTheirFillColour) {
    DemoObject blank;
    blank.InitBlankScreen();
    blank.fillIndex = kFill;
    struct Case {
        int level;
        Cells filled;
    };
    const Case cases[] = {
        {2, {}},
        {8, {{0, 3}, {2, 1}}},
    };
    for (const Case& c : cases) {
        FillBack(kScreen);
        blank.Draw(DisplaySurfaces.BackSurface, 0, 0, nullptr, kDrawPlain, c.level);
        EXPECT_EQ(CellsWhere(40, 40, [](int v, int, int) { return v == kFill; }), c.filled) << c.level;
        EXPECT_EQ(CellsWhere(40, 40, [](int v, int, int) { return v == kScreen; }).size(), 16 - c.filled.size()) << "the rest stays";
    }
    FillBack(kScreen);
    blank.clip = {100, 100, 200, 150};
    blank.Draw(DisplaySurfaces.BackSurface, 0, 0, nullptr, kDrawTranslucent, 90);
    const Bytes back = Back();
    EXPECT_EQ(std::count(back.begin(), back.end(), kFill), 100 * 50) << "from 64 up the clipped area is filled";
    EXPECT_EQ(BackAt(100, 100), kFill);
    EXPECT_EQ(BackAt(99, 100), kScreen);
}

TEST_F(DemoEffectsTest, TranslucencyMixesThroughTheInverseTableOrByScreenDoor) {
    DemoObject object;
    MemoryPicture(object, 4, 4);
    std::fill(object.image.begin(), object.image.end(), 1);
    object.image[5] = 248;  // the key index
    object.palette[1] = {255, 0, 0};
    object.palette[kScreen] = {0, 0, 255};
    object.inverseTable.assign(kInverseTableSize, 0);
    object.inverseTable[15375] = 77;  // 15 + 32 x 0 + 1024 x 15: half red, half blue
    object.celParameter = 16111;
    object.keyed = 1;
    object.keyIndex = 248;
    object.Draw(DisplaySurfaces.BackSurface, 10, 10, nullptr, kDrawTranslucent, 32);
    EXPECT_EQ(BackAt(10, 10), 77);
    EXPECT_EQ(BackAt(13, 13), 77);
    EXPECT_EQ(BackAt(11, 11), kScreen) << "a key pixel leaves the screen";

    // Without a table the picture shows through the dither pattern (screen door).
    FillBack(kScreen);
    object.celParameter = 0;
    object.Draw(DisplaySurfaces.BackSurface, 20, 20, nullptr, kDrawTranslucent, 8);
    EXPECT_EQ(CellsWhere(20, 20, [](int v, int, int) { return v == 1; }), (Cells{{0, 3}, {2, 1}}));
    // Mode 3 is no mode of a memory picture, and level 0 draws nothing.
    FillBack(kScreen);
    object.Draw(DisplaySurfaces.BackSurface, 20, 20, nullptr, 3, 64);
    object.Draw(DisplaySurfaces.BackSurface, 20, 20, nullptr, kDrawPlain, 0);
    const Bytes back = Back();
    EXPECT_EQ(std::count(back.begin(), back.end(), kScreen), static_cast<long>(back.size()));
}

TEST_F(DemoEffectsTest, TileDissolvesKeepOrFillTheirHiddenCells) {
    DemoObject object;
    object.fillIndex = kFill;
    const platform::SurfaceId tile = Tile(8, 8, [](int c, int r) { return static_cast<uint8_t>(1 + c + 16 * r); });
    const DemoRect all{0, 0, 8, 8};
    object.SurfaceDissolveHigh(DisplaySurfaces.BackSurface, 0, 0, tile, all, 68);
    EXPECT_EQ(CellsWhere(0, 0, [](int v, int, int) { return v == kFill; }), (Cells{{1, 1}, {3, 3}})) << "thresholds 16 and 15";
    object.SurfaceDissolve(DisplaySurfaces.BackSurface, 16, 0, tile, all, 4);
    EXPECT_EQ(CellsWhere(16, 0, [](int v, int c, int r) { return v == 1 + c + 16 * r; }), (Cells{{0, 3}}));
    EXPECT_EQ(CellsWhere(16, 0, [](int v, int, int) { return v == kScreen; }).size(), 15u);
}

// A keyed tile in mode 0 leaves its key pixels out at low levels and draws them at high ones;
// mode 1 draws them at every level but 64.
TEST_F(DemoEffectsTest, KeyPixelsOfATileFollowTheModeAndLevel) {
    struct Case {
        int mode, level;
        bool keyDrawn;
    };
    const Case cases[] = {{kDrawPlain, 70, true}, {kDrawPlain, 40, false}, {kDrawRepeat, 40, true}, {kDrawPlain, 64, false}};
    for (const Case& c : cases) {
        FillBack(kScreen);
        DemoObject object;
        object.keyed = 1;
        object.keyIndex = 248;
        object.width = 640;
        object.height = 4;
        object.hasPicture = 1;
        object.tiles[0] = Tile(640, 4, [](int, int) { return uint8_t{248}; });
        object.Draw(DisplaySurfaces.BackSurface, 0, 100, nullptr, c.mode, c.level);
        // Threshold 1 (row 0, column 3) is shown at every level used here.
        EXPECT_EQ(BackAt(3, 100) == 248, c.keyDrawn) << c.mode << " " << c.level;
    }
}

// The effects run a row sixteen pixels at a time: on rectangles of odd widths at odd places, with
// key pixels strewn in the picture, each gives what the plain rule gives pixel by pixel.
TEST_F(DemoEffectsTest, WideRowsGiveThePixelsOfThePlainRule) {
    constexpr int kPictureW = 97, kPictureH = 9;
    constexpr uint8_t kKey = 248;
    std::mt19937 rng(37);
    DemoObject object;
    MemoryPicture(object, kPictureW, kPictureH);
    for (uint8_t& p : object.image) p = rng() % 4 == 0 ? kKey : static_cast<uint8_t>(rng() % 200);
    object.keyIndex = kKey;
    object.keyed = 1;
    const std::vector<uint8_t> tilePixels = object.image;
    const platform::SurfaceId tile = Tile(kPictureW, kPictureH, [&](int c, int r) { return tilePixels[size_t(r) * kPictureW + c]; });
    // A shown cell takes the picture unless its pixel is `key` (-1: none); a hidden one keeps the
    // screen (fill -1) or takes `fill`.
    enum class Effect { Opaque, Keyed, FadeIn, FadeHigh, Fill, ScreenDoor, Dissolve, DissolveKeyed, DissolveHigh };
    struct Case {
        Effect effect;
        int level, j, key, fill;
        bool picture;  // false: the cell shows the fill colour, not the picture
    };
    const Case cases[] = {
        {Effect::Opaque, 64, 16, -1, -1, true},       {Effect::Keyed, 64, 16, kKey, -1, true},
        {Effect::FadeIn, 36, 9, -1, 0, true},         {Effect::FadeHigh, 80, 12, -1, kFill, true},
        {Effect::Fill, 28, 7, -1, -1, false},         {Effect::ScreenDoor, 44, 11, kKey, -1, true},
        {Effect::Dissolve, 20, 5, -1, -1, true},      {Effect::DissolveKeyed, 52, 13, kKey, -1, true},
        {Effect::DissolveHigh, 90, 9, -1, kFill, true},
    };
    for (const Case& c : cases) {
        for (const DemoRect src : {DemoRect{0, 0, kPictureW, kPictureH}, DemoRect{3, 2, 3 + 37, 9}, DemoRect{5, 1, 5 + 17, 4}}) {
            SCOPED_TRACE(testing::Message() << int(c.effect) << " from " << src.left << " width " << src.right - src.left);
            FillBack(kScreen);
            const int x = 101, y = 33;
            const platform::SurfaceId back = DisplaySurfaces.BackSurface;
            switch (c.effect) {
                case Effect::Opaque: object.BlitOpaque(back, x, y, src); break;
                case Effect::Keyed: object.BlitKeyed(back, x, y, src); break;
                case Effect::FadeIn: object.DitherFadeIn(back, x, y, src, c.level); break;
                case Effect::FadeHigh: object.DitherFadeHigh(back, x, y, src, c.level); break;
                case Effect::Fill: object.DitherFill(back, x, y, src, c.level); break;
                case Effect::ScreenDoor: object.BlitTranslucent(back, x, y, src, c.level); break;
                case Effect::Dissolve: object.SurfaceDissolve(back, x, y, tile, src, c.level); break;
                case Effect::DissolveKeyed: object.SurfaceDissolveKeyed(back, x, y, tile, src, c.level); break;
                case Effect::DissolveHigh: object.SurfaceDissolveHigh(back, x, y, tile, src, c.level); break;
            }
            Bytes expected(kScreenBytes, kScreen);
            for (int r = src.top; r < src.bottom; ++r) {
                for (int col = src.left; col < src.right; ++col) {
                    const uint8_t p = c.picture ? object.image[size_t(r) * kPictureW + col] : kFill;
                    uint8_t& d = expected[size_t(y + r - src.top) * kW + x + col - src.left];
                    if (DitherThreshold[r & 3][(col - src.left) & 3] <= c.j && p != c.key) {
                        d = p;
                    } else if (c.fill >= 0) {
                        d = static_cast<uint8_t>(c.fill);
                    }
                }
            }
            ASSERT_EQ(Back(), expected);
        }
    }
}

TEST_F(DemoEffectsTest, TheWaveShiftsEachRowBySineOfItsScreenRowAndPhase) {
    const platform::SurfaceId tile = Tile(64, 100, [](int c, int) { return static_cast<uint8_t>(c); });
    struct Case {
        int level, row, offset;
    };
    const Case cases[] = {{64, 90, -9}, {64, 0, 0}, {1, 28, 4}, {1, 88, 9}};
    for (const Case& c : cases) {
        SurfaceWave(DisplaySurfaces.BackSurface, 100, 0, tile, DemoRect{0, 0, 64, 100}, c.level);
        EXPECT_EQ(BackAt(100 + 20, c.row), 20 + c.offset) << c.level << " row " << c.row;
        EXPECT_EQ(BackAt(100, c.row), std::max(c.offset, 0)) << "reads past the row's start repeat its edge";
    }
}

}  // namespace
