// The software effects with which a demo object puts its picture on the back surface at every
// level other than 64 (and in the wave mode at every level): ordered-dither fades, a dither fill
// toward one colour, translucency through the inverse colour table or by screen door, and the
// sine wave. The pattern cell of a pixel is its source row mod 4 and its column from the source
// rectangle's left mod 4; a cell is shown at pattern level j when its threshold is at most j, so
// each step of j adds one pixel per 4x4 block.
//
// The caller has clipped rectangle and position to the screen; the effects do no clipping.
#include <algorithm>
#include <cmath>

#include "demo/DemoObject.h"

const uint8_t DitherThreshold[4][4] = {
    {12, 4, 9, 1},
    {6, 16, 8, 14},
    {10, 2, 11, 3},
    {7, 13, 5, 15},
};

namespace {

constexpr int kMaxLevel = 127;
constexpr double kWaveRadians = 0.017444444444444446;  // 3.14 / 180: the offsets stop at 9
constexpr int kWaveAmplitude = 10;

// A surface locked for one effect, unlocked when the effect ends.
class Lock {
public:
    explicit Lock(platform::SurfaceId id) : id_(id), ok_(platform::LockSurface(id, s_)) {}
    ~Lock() {
        if (ok_) platform::UnlockSurface(id_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool Ok() const { return ok_; }
    uint8_t* At(int x, int y) const { return s_.pixels + static_cast<ptrdiff_t>(y) * s_.pitch + x; }
    int Width() const { return s_.width; }

private:
    platform::SurfaceId id_;
    platform::LockedSurface s_;
    bool ok_;
};

bool Skip(const DemoRect& src, int x, int y) {
    return src.right <= src.left || src.bottom <= src.top || x > platform::kScreenWidth || y > platform::kScreenHeight;
}

// shown[r][c]: the pattern cell of source row r mod 4 and column (c - left) mod 4.
struct Pattern {
    bool shown[4][4];
    explicit Pattern(int j) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) shown[r][c] = DitherThreshold[r][c] <= j;
    }
    bool At(int row, int column, int left) const { return shown[row & 3][(column - left) & 3]; }
};

// Runs `pixel(destination, r, c)` for every pixel of the rectangle placed at (x, y).
template <typename Pixel>
void ForEachPixel(const Lock& dst, int x, int y, const DemoRect& src, Pixel pixel) {
    for (int r = src.top; r < src.bottom; ++r) {
        uint8_t* row = dst.At(x, y + r - src.top);
        for (int c = src.left; c < src.right; ++c) {
            pixel(row[c - src.left], r, c);
        }
    }
}

}  // namespace

void DemoObject::BlitOpaque(platform::SurfaceId dst, int x, int y, const DemoRect& src) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    ForEachPixel(out, x, y, src, [this](uint8_t& d, int r, int c) { d = image[static_cast<size_t>(r) * width + c]; });
}

void DemoObject::BlitKeyed(platform::SurfaceId dst, int x, int y, const DemoRect& src) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    ForEachPixel(out, x, y, src, [this](uint8_t& d, int r, int c) {
        const uint8_t s = image[static_cast<size_t>(r) * width + c];
        if (s != keyIndex) d = s;
    });
}

void DemoObject::DitherFadeIn(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level) {
    if (level > kDemoLevelPlain) {
        DitherFadeHigh(dst, x, y, src, level);
        return;
    }
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    const Pattern pattern(level / 4);
    ForEachPixel(out, x, y, src, [&](uint8_t& d, int r, int c) {
        d = pattern.At(r, c, src.left) ? image[static_cast<size_t>(r) * width + c] : 0;
    });
}

void DemoObject::DitherFadeHigh(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    const Pattern pattern((128 - std::min(level, kMaxLevel)) / 4);
    const auto fill = static_cast<uint8_t>(fillIndex);
    ForEachPixel(out, x, y, src, [&](uint8_t& d, int r, int c) {
        d = pattern.At(r, c, src.left) ? image[static_cast<size_t>(r) * width + c] : fill;
    });
}

void DemoObject::DitherFill(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    const Pattern pattern(std::min(level, kDemoLevelPlain) / 4);
    const auto fill = static_cast<uint8_t>(fillIndex);
    ForEachPixel(out, x, y, src, [&](uint8_t& d, int r, int c) {
        if (pattern.At(r, c, src.left)) d = fill;
    });
}

void DemoObject::BlitTranslucent(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    // Above 64 the weights would leave 0..16 and the mix the table: such levels blend fully.
    level = std::clamp(level, 0, kDemoLevelPlain);
    if (celParameter == 0 || inverseTable.size() != kInverseTableSize) {
        // Screen door: the pattern decides between picture and screen.
        const Pattern pattern(level / 4);
        ForEachPixel(out, x, y, src, [&](uint8_t& d, int r, int c) {
            const uint8_t s = image[static_cast<size_t>(r) * width + c];
            if (pattern.At(r, c, src.left) && (keyed == 0 || s != keyIndex)) d = s;
        });
        return;
    }
    const int a = level / 4, b = 16 - a;
    ForEachPixel(out, x, y, src, [&](uint8_t& d, int r, int c) {
        const uint8_t s = image[static_cast<size_t>(r) * width + c];
        if (keyed != 0 && s == keyIndex) return;
        const DemoRgb& S = palette[s];
        const DemoRgb& D = palette[d];
        const int cr = (S.r * a + D.r * b) >> 7, cg = (S.g * a + D.g * b) >> 7, cb = (S.b * a + D.b * b) >> 7;
        d = inverseTable[static_cast<size_t>(cr + 32 * cg + 1024 * cb)];
    });
}

// The low-level tile dissolve; `key` >= 0 leaves the tile's pixels of that index out.
void DemoObject::TileDissolve(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level, int key) {
    if (level > kDemoLevelPlain) {
        SurfaceDissolveHigh(dst, x, y, tile, src, level);
        return;
    }
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    Lock in(tile);
    if (!in.Ok()) return;
    const Pattern pattern(std::max(level, 0) / 4);
    ForEachPixel(out, x, y, src, [&](uint8_t& d, int r, int c) {
        const uint8_t s = *in.At(c, r);
        if (pattern.At(r, c, src.left) && s != key) d = s;
    });
}

void DemoObject::SurfaceDissolve(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level) {
    TileDissolve(dst, x, y, tile, src, level, -1);
}

void DemoObject::SurfaceDissolveKeyed(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level) {
    TileDissolve(dst, x, y, tile, src, level, keyIndex);
}

void DemoObject::SurfaceDissolveHigh(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    Lock in(tile);
    if (!in.Ok()) return;
    const Pattern pattern((kMaxLevel - std::min(level, kMaxLevel)) / 4);
    const auto fill = static_cast<uint8_t>(fillIndex);
    ForEachPixel(out, x, y, src, [&](uint8_t& d, int r, int c) { d = pattern.At(r, c, src.left) ? *in.At(c, r) : fill; });
}

void SurfaceWave(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    Lock in(tile);
    if (!in.Ok()) return;
    const int phase = level * 360 / 128;
    const int last = in.Width() - 1;
    for (int r = src.top; r < src.bottom; ++r) {
        const int angle = (r - src.top) + y + phase;
        const int offset = static_cast<int>(kWaveAmplitude * std::sin(angle * kWaveRadians));
        uint8_t* row = out.At(x, y + r - src.top);
        const uint8_t* from = in.At(0, r);
        // A shifted row reads up to 9 pixels past its ends: those repeat the edge pixel.
        for (int c = src.left; c < src.right; ++c) {
            row[c - src.left] = from[std::clamp(c + offset, 0, last)];
        }
    }
}
