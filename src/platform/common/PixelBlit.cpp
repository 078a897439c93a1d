#include "platform/common/PixelBlit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform::common {

namespace {

// Clips the source rectangle to both surfaces; false when nothing is left to copy.
bool Clip(const PixelView& src, const PixelView& dst, Rect& r, int& x, int& y) {
    if (r.x < 0) { x -= r.x; r.w += r.x; r.x = 0; }
    if (r.y < 0) { y -= r.y; r.h += r.y; r.y = 0; }
    r.w = std::min(r.w, src.width - r.x);
    r.h = std::min(r.h, src.height - r.y);
    if (x < 0) { r.x -= x; r.w += x; x = 0; }
    if (y < 0) { r.y -= y; r.h += y; y = 0; }
    r.w = std::min(r.w, dst.width - x);
    r.h = std::min(r.h, dst.height - y);
    return r.w > 0 && r.h > 0;
}

// One clipped row span; the direction never reads a pixel already written.
void CopyRow(const uint8_t* src, uint8_t* dst, int count, int key) {
    if (key < 0) {
        std::memmove(dst, src, static_cast<size_t>(count));
        return;
    }
    const auto k = static_cast<uint8_t>(key);
    if (dst > src) {
        for (int i = count - 1; i >= 0; --i)
            if (src[i] != k) dst[i] = src[i];
    } else {
        for (int i = 0; i < count; ++i)
            if (src[i] != k) dst[i] = src[i];
    }
}

}  // namespace

void BlitPixels(const PixelView& src, Rect r, const PixelView& dst, int x, int y, int key) {
    if (!Clip(src, dst, r, x, y)) {
        return;
    }
    // Within one surface, copy rows in the order that never reads a row already written.
    const bool upward = src.pixels == dst.pixels && y > r.y;
    for (int i = 0; i < r.h; ++i) {
        const int row = upward ? r.h - 1 - i : i;
        const uint8_t* from = src.pixels + static_cast<ptrdiff_t>(r.y + row) * src.pitch + r.x;
        uint8_t* to = dst.pixels + static_cast<ptrdiff_t>(y + row) * dst.pitch + x;
        CopyRow(from, to, r.w, key);
    }
}

}  // namespace platform::common
