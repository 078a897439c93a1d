#pragma once
// The one blit both backends share: 8-bit pixels, clipped to both surfaces, optionally keyed.
#include <cstdint>

#include "platform/Display.h"

namespace platform::common {

struct PixelView {
    uint8_t* pixels;
    int width;
    int height;
    int pitch;
};

// Copies src's rectangle to (x, y) of dst, clipped to both; source pixels equal to key (0..255)
// are skipped, key -1 copies everything. src and dst may be the same pixels, overlapping.
void BlitPixels(const PixelView& src, Rect rect, const PixelView& dst, int x, int y, int key);

}  // namespace platform::common
