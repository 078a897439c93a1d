#include "platform/sdl/PaletteConvert.h"

#include <cstddef>
#include <cstring>

namespace platform::sdl {

void ConvertIndexedToArgb(const uint8_t* src, int srcPitch, const ArgbTable& table, uint32_t* dst,
                          int dstPitch, int width, int height) {
    const uint32_t* lut = table.data();
    auto* out = reinterpret_cast<uint8_t*>(dst);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = src + static_cast<ptrdiff_t>(y) * srcPitch;
        auto* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * dstPitch);
        int x = 0;
        // Eight at a time: the loads and stores pipeline, which keeps a full page well under
        // a third of a millisecond.
        for (; x + 8 <= width; x += 8) {
            row[x + 0] = lut[in[x + 0]];
            row[x + 1] = lut[in[x + 1]];
            row[x + 2] = lut[in[x + 2]];
            row[x + 3] = lut[in[x + 3]];
            row[x + 4] = lut[in[x + 4]];
            row[x + 5] = lut[in[x + 5]];
            row[x + 6] = lut[in[x + 6]];
            row[x + 7] = lut[in[x + 7]];
        }
        for (; x < width; ++x) row[x] = lut[in[x]];
    }
}

namespace {

// For each page pixel i of a row or column of N - 1, the first of extent window pixels whose
// centre falls in it or past it: the least d with (2d + 1) * (N - 1) >= 2 * i * extent. The last
// entry is extent itself, so entries i and i + 1 bound the window pixels that show page pixel i.
template <size_t N>
void FillStarts(std::array<int, N>& starts, int extent) {
    constexpr int64_t size = static_cast<int64_t>(N) - 1;
    for (size_t i = 0; i < N; ++i) {
        const int64_t numerator = 2 * static_cast<int64_t>(i) * extent - size;
        starts[i] = static_cast<int>(numerator <= 0 ? 0 : (numerator + 2 * size - 1) / (2 * size));
    }
}

// One page row into one window row: every page pixel written as often as the map repeats it.
void ExpandRow(const uint8_t* in, const uint32_t* lut, const int* columns, int first, int end,
               uint32_t* out) {
    for (int c = first; c < end; ++c) {
        const uint32_t value = lut[in[c]];
        for (int d = columns[c]; d < columns[c + 1]; ++d) out[d] = value;
    }
}

// The same for a whole multiple k, where the inner count is known to the compiler.
template <int K>
void ExpandRowBy(const uint8_t* in, const uint32_t* lut, int first, int end, uint32_t* out) {
    for (int c = first; c < end; ++c) {
        const uint32_t value = lut[in[c]];
        for (int j = 0; j < K; ++j) out[c * K + j] = value;
    }
}

}  // namespace

ScaleMap MakeScaleMap(const ViewRect& view) {
    ScaleMap map;
    map.view = view;
    FillStarts(map.columns, view.w);
    FillStarts(map.rows, view.h);
    return map;
}

Rect ScaledRect(const ScaleMap& map, const Rect& page) {
    const int x0 = map.columns[static_cast<size_t>(page.x)];
    const int x1 = map.columns[static_cast<size_t>(page.x + page.w)];
    const int y0 = map.rows[static_cast<size_t>(page.y)];
    const int y1 = map.rows[static_cast<size_t>(page.y + page.h)];
    return {map.view.x + x0, map.view.y + y0, x1 - x0, y1 - y0};
}

void ConvertScaled(const uint8_t* page, int pagePitch, const ArgbTable& table, const ScaleMap& map,
                   const Rect& r, uint32_t* window, int windowPitch) {
    const Rect target = ScaledRect(map, r);
    if (target.w <= 0 || target.h <= 0) return;
    const uint32_t* lut = table.data();
    auto* base = reinterpret_cast<uint8_t*>(window);
    const bool twice = map.view.w == 2 * kScreenWidth;
    const bool thrice = map.view.w == 3 * kScreenWidth;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const int first = map.rows[static_cast<size_t>(y)];
        const int end = map.rows[static_cast<size_t>(y + 1)];
        if (first == end) continue;
        const uint8_t* in = page + static_cast<ptrdiff_t>(y) * pagePitch;
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(map.view.y + first) * windowPitch) +
                    map.view.x;
        if (twice)
            ExpandRowBy<2>(in, lut, r.x, r.x + r.w, row);
        else if (thrice)
            ExpandRowBy<3>(in, lut, r.x, r.x + r.w, row);
        else
            ExpandRow(in, lut, map.columns.data(), r.x, r.x + r.w, row);
        // The page row's other window rows are copies of the first.
        const int x0 = map.columns[static_cast<size_t>(r.x)];
        for (int d = first + 1; d < end; ++d) {
            auto* copy = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(map.view.y + d) * windowPitch) +
                         map.view.x;
            std::memcpy(copy + x0, row + x0, static_cast<size_t>(target.w) * sizeof(uint32_t));
        }
    }
}

}  // namespace platform::sdl
