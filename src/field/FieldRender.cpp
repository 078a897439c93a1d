#include "field/FieldRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Palette.h"
#include "engine/PixelRows.h"

namespace fieldrender {

namespace {

// The keyed rows of a rectangle. Where the processor has AVX2 (checked once), 32 pixels a step:
// the front layer's keyed copy over the whole field is the largest part of a still frame, and
// SSE2's 16 at a time took twice as long. The wide form is compiled for that target alone; the
// compiler's split of 32-byte vectors into SSE2 steps would be slower than 16 at a time.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx2"))) void CopyKeyedRowsWide(const uint8_t* src, size_t srcPitch, uint8_t* dst,
                                                       size_t dstPitch, size_t w, int h) {
    using Bytes32 = uint8_t __attribute__((vector_size(32)));
    const Bytes32 keys = Bytes32{} + kTransparent;
    for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
        size_t x = 0;
        for (; x + 32 <= w; x += 32) {
            Bytes32 s, d;
            std::memcpy(&s, src + x, sizeof s);
            std::memcpy(&d, dst + x, sizeof d);
            const Bytes32 keep = (Bytes32)(s == keys);
            const Bytes32 out = (d & keep) | (s & ~keep);
            std::memcpy(dst + x, &out, sizeof out);
        }
        pixelrows::CopyKeyed(dst + x, src + x, w - x, kTransparent);
    }
}

bool WideRows() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#else
void CopyKeyedRowsWide(const uint8_t*, size_t, uint8_t*, size_t, size_t, int) {}
bool WideRows() { return false; }
#endif

}  // namespace

void CopyRect(const Picture& from, int sx, int sy, const Picture& to, int dx, int dy, int w, int h,
              bool keyed) {
    if (!from || !to) return;
    // Cut the rectangle to the source, then to the target, moving the other side alike.
    auto cut = [](int& s, int& d, int& n, int limitS, int limitD) {
        if (s < 0) { d -= s; n += s; s = 0; }
        if (d < 0) { s -= d; n += d; d = 0; }
        n = std::min({n, limitS - s, limitD - d});
    };
    cut(sx, dx, w, from.width, to.width);
    cut(sy, dy, h, from.height, to.height);
    if (w <= 0 || h <= 0) return;
    if (keyed && w >= 32 && WideRows()) {
        CopyKeyedRowsWide(from.At(sx, sy), static_cast<size_t>(from.pitch), to.At(dx, dy),
                          static_cast<size_t>(to.pitch), static_cast<size_t>(w), h);
        return;
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = from.At(sx, sy + y);
        uint8_t* dst = to.At(dx, dy + y);
        if (!keyed) {
            std::memmove(dst, src, static_cast<size_t>(w));
            continue;
        }
        pixelrows::CopyKeyed(dst, src, static_cast<size_t>(w), kTransparent);
    }
}

void PutTile(const uint8_t* tile, uint8_t* cell, int pitch) {
    if (tile == nullptr) return;
    for (int y = 0; y < kCell; ++y) std::memcpy(cell + y * pitch, tile + y * kSheetWidth, kCell);
}

void PutTileKeyed(const uint8_t* tile, uint8_t* cell, int pitch) {
    if (tile == nullptr) return;
    for (int y = 0; y < kCell; ++y) {
        const uint8_t* src = tile + y * kSheetWidth;
        pixelrows::CopyKeyed(cell + y * pitch, src, kCell, kTransparent);
    }
}

void BlendCell(uint8_t* cell, int pitch, const uint8_t* backTile) {
    if (backTile == nullptr) return;
    const uint8_t* tables = &TintTables[0][0];
    for (int y = 0; y < kCell; ++y) {
        const uint8_t* back = backTile + y * kSheetWidth;
        uint8_t* dst = cell + y * pitch;
        for (int x = 0; x < kCell; ++x) {
            const uint32_t offset = TintOffsets[back[x]];
            dst[x] = offset < sizeof(TintTables) ? tables[offset + dst[x]] : dst[x];
        }
    }
}

CellView::CellView(MapCell* map, int firstColumn) {
    for (int c = 0; c < kScreenColumns; ++c) {
        const int column = firstColumn + c;
        for (int r = 0; r < kScreenRows; ++r) {
            const int i = ScreenCell(c, r);
            if (map != nullptr && column >= 0 && column < kMapColumns) {
                cells_[i] = &map[CellIndex(column, r)];
            } else {
                outside_[i] = MapCell{0, 0, kCellNotAnimated};
                cells_[i] = &outside_[i];
            }
        }
    }
}

const int32_t* SineTable() {
    static const auto table = [] {
        struct Table {
            int32_t v[256];
        } t{};
        const double pi = std::acos(-1.0);
        for (int i = 0; i < 256; ++i) t.v[i] = static_cast<int32_t>(std::sin(i * 2.0 * pi / 256.0) * 65536.0);
        return t;
    }();
    return table.v;
}

}  // namespace fieldrender
