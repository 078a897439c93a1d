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
#include <cstring>
#include <vector>

#include "demo/DemoObject.h"
#include "engine/PixelRows.h"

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
    // The cells of source row `row` for 16 columns from the rectangle's left, 0xFF where shown.
    void RowMask(int row, uint8_t (&mask)[16]) const {
        for (int k = 0; k < 16; ++k) mask[k] = shown[row & 3][k & 3] ? 0xFF : 0;
    }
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

// Row r of a memory picture from column `left`.
const uint8_t* ImageRow(const DemoObject& object, int r, int left) {
    return object.image.data() + static_cast<size_t>(r) * object.width + left;
}

// Runs `rowOf(destination row, r)` for every source row of the rectangle placed at (x, y).
template <typename Row>
void ForEachRow(const Lock& dst, int x, int y, const DemoRect& src, Row rowOf) {
    for (int r = src.top; r < src.bottom; ++r) rowOf(dst.At(x, y + r - src.top), r);
}

// Every row of the rectangle through the pattern: the source where a cell is shown and the
// source pixel is not `key` (< 0: none), elsewhere the screen (fill < 0) or `fill`.
template <typename Source>
void PatternRows(const Lock& dst, int x, int y, const DemoRect& src, const Pattern& pattern, Source sourceRow,
                 int key, int fill) {
    const size_t n = static_cast<size_t>(src.right - src.left);
    ForEachRow(dst, x, y, src, [&](uint8_t* row, int r) {
        uint8_t mask[16];
        pattern.RowMask(r, mask);
        pixelrows::MaskedRow(row, sourceRow(r), n, mask, key, fill);
    });
}

}  // namespace

void DemoObject::BlitOpaque(platform::SurfaceId dst, int x, int y, const DemoRect& src) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    const size_t n = static_cast<size_t>(src.right - src.left);
    ForEachRow(out, x, y, src, [&](uint8_t* row, int r) { std::memcpy(row, ImageRow(*this, r, src.left), n); });
}

void DemoObject::BlitKeyed(platform::SurfaceId dst, int x, int y, const DemoRect& src) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    const size_t n = static_cast<size_t>(src.right - src.left);
    ForEachRow(out, x, y, src, [&](uint8_t* row, int r) { pixelrows::CopyKeyed(row, ImageRow(*this, r, src.left), n, keyIndex); });
}

void DemoObject::DitherFadeIn(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level) {
    if (level > kDemoLevelPlain) {
        DitherFadeHigh(dst, x, y, src, level);
        return;
    }
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    PatternRows(out, x, y, src, Pattern(level / 4), [&](int r) { return ImageRow(*this, r, src.left); }, -1, 0);
}

void DemoObject::DitherFadeHigh(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    PatternRows(out, x, y, src, Pattern((128 - std::min(level, kMaxLevel)) / 4),
                [&](int r) { return ImageRow(*this, r, src.left); }, -1, static_cast<uint8_t>(fillIndex));
}

void DemoObject::DitherFill(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    const std::vector<uint8_t> fill(static_cast<size_t>(src.right - src.left), static_cast<uint8_t>(fillIndex));
    PatternRows(out, x, y, src, Pattern(std::min(level, kDemoLevelPlain) / 4), [&](int) { return fill.data(); }, -1, -1);
}

void DemoObject::BlitTranslucent(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level) {
    if (Skip(src, x, y)) return;
    Lock out(dst);
    if (!out.Ok()) return;
    // Above 64 the weights would leave 0..16 and the mix the table: such levels blend fully.
    level = std::clamp(level, 0, kDemoLevelPlain);
    if (celParameter == 0 || inverseTable.size() != kInverseTableSize) {
        // Screen door: the pattern decides between picture and screen.
        PatternRows(out, x, y, src, Pattern(level / 4), [&](int r) { return ImageRow(*this, r, src.left); },
                    keyed == 0 ? -1 : keyIndex, -1);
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
    PatternRows(out, x, y, src, Pattern(std::max(level, 0) / 4), [&](int r) { return in.At(src.left, r); }, key, -1);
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
    PatternRows(out, x, y, src, Pattern((kMaxLevel - std::min(level, kMaxLevel)) / 4),
                [&](int r) { return in.At(src.left, r); }, -1, static_cast<uint8_t>(fillIndex));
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
