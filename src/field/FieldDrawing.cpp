/*
 * Draws small overlay pieces in two ways. Digits are cut from the strip on the back layer and go
 * through BltToField, which clips them to the field and copies them onto the back page. Labels
 * with numbers are instead turned into font glyphs and drawn in the work buffer over a cleared
 * box.
 */
#include "field/FieldDrawing.h"

#include <algorithm>
#include <cstring>

#include "engine/BlockLock.h"
#include "engine/Display.h"
#include "engine/MemoryBlocks.h"
#include "field/FieldRender.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"

using namespace fieldrender;

namespace {

constexpr int kDigitWidth = 6;
constexpr int kDigitHeight = 8;
constexpr int kStripTop = 464;
constexpr int kStripSecondRow = 472;
constexpr uint32_t kMaxDigitsValue = 99999;
constexpr uint8_t kLabelColour = 246;
// A character of the written number becomes the glyph of its full-width form.
constexpr uint16_t kFullWidthOffset = 155;
constexpr int kMaxLabelGlyphs = 64;

void DigitSetOrigin(int set, int& x, int& y) {
    switch (set) {
        case 4: x = 192; y = kStripSecondRow; break;
        case 5: x = 128; y = kStripSecondRow; break;
        // Set numbers outside 0 to 5 fall back to the nearest of sets 0 to 3, so 9 draws with set
        // 3.
        default: x = 64 * std::clamp(set, 0, 3); y = kStripTop; break;
    }
}

}  // namespace

void BltToField(int sourceLeft, int sourceTop, int sourceRight, int sourceBottom, int left, int top,
                int right, int bottom) {
    // Source and destination edges move by the same amount: top = -3 drops the first three source
    // rows and starts at row 0.
    if (top < 0) { sourceTop -= top; top = 0; }
    if (bottom > kFieldBottom) { sourceBottom -= bottom - kFieldBottom; bottom = kFieldBottom; }
    if (left < kFieldLeft) { sourceLeft += kFieldLeft - left; left = kFieldLeft; }
    if (right > kFieldRight) { sourceRight -= right - kFieldRight; right = kFieldRight; }
    // The smaller size wins, so pictures are cut rather than scaled when the rectangles differ.
    const int w = std::min(right - left, sourceRight - sourceLeft);
    const int h = std::min(bottom - top, sourceBottom - sourceTop);
    if (w <= 0 || h <= 0) return;
    SurfaceLock layer(DisplaySurfaces.BackLayerSurface);
    SurfaceLock page(DisplaySurfaces.BackSurface);
    if (!layer || !page) return;
    CopyRect(PictureOf(layer), sourceLeft, sourceTop, PictureOf(page), left, top, w, h, true);
}

int DrawDigits(uint32_t value, int x, int y, int digitSet) {
    int sx = 0, sy = 0;
    DigitSetOrigin(digitSet, sx, sy);
    value = std::min(value, kMaxDigitsValue);
    bool drawn = false;
    // x also advances over skipped leading zeros, which aligns the number to the right: 305 puts
    // its digits at x + 12, x + 18 and x + 24.
    for (uint32_t place = 10000; place >= 1; place /= 10, x += kDigitWidth) {
        const int d = static_cast<int>((value / place) % 10);
        if (drawn || d != 0 || place == 1) {
            drawn = true;
            BltToField(sx + kDigitWidth * d, sy, sx + kDigitWidth * d + kDigitWidth, sy + kDigitHeight, x, y,
                       x + kDigitWidth, y + kDigitHeight);
        }
    }
    return 1;
}

void DrawLabelNumber(const char* label, uint32_t value, int x, int y, int radix) {
    uint16_t glyphs[kMaxLabelGlyphs + 1];
    uint32_t n = 0;
    // Holding 32 glyphs back from the label leaves room for the longest number, a 32-bit value in
    // radix 2.
    if (label != nullptr) n = SjisToGlyphs(label, std::strlen(label), glyphs, kMaxLabelGlyphs - 32);
    if (radix >= 2 && radix <= 36) {
        char digits[33];
        int count = 0;
        do {
            const uint32_t d = value % static_cast<uint32_t>(radix);
            // Digits come out lowest first and are read backwards below: 26 in radix 16 is stored
            // as A, 1 and shown as 1A, glyphs 204 and 220.
            digits[count++] = static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10));
            value /= static_cast<uint32_t>(radix);
        } while (value != 0 && count < 32);
        while (count > 0) glyphs[n++] = static_cast<uint16_t>(digits[--count] + kFullWidthOffset);
    }
    {
        // The lock ends with this block, before the glyphs are drawn over the cleared box.
        BlockLock work(WorkBuffer, kWorkBufferSize);
        if (!work) return;
        const Picture screen{work.Data(), kWorkBufferPitch, kScreenWidth, kScreenHeight};
        const int boxWidth = static_cast<int>(n + 2) * kCell;
        const int x0 = std::max(x, 0), x1 = std::min(x + boxWidth, kScreenWidth);
        for (int row = std::max(y, 0); row < std::min(y + kCell, kScreenHeight); ++row) {
            if (x1 > x0) std::memset(screen.At(x0, row), 0, static_cast<size_t>(x1 - x0));
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        DrawOutlinedGlyph(x + kCell * static_cast<int>(i), y, glyphs[i], kLabelColour);
    }
}
