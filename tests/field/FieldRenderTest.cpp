// The field's rectangle and tile copies against a plain pixel-by-pixel reference: the fast rows
// must give the same pixels at every width (a vector's worth and the tail after it), every pitch,
// every clip, with keyed pixels anywhere in the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "field/FieldRender.h"

namespace {

using fieldrender::Picture;
using fieldrender::kTransparent;

struct Canvas {
    std::vector<uint8_t> pixels;
    Picture picture;
    Canvas(int width, int height, int pitch, std::mt19937& rng, int keyedPercent) : pixels(size_t(pitch) * height) {
        for (uint8_t& p : pixels) {
            p = static_cast<int>(rng() % 100) < keyedPercent ? kTransparent : static_cast<uint8_t>(rng() % 256);
        }
        picture = Picture{pixels.data(), pitch, width, height};
    }
};

// What CopyRect is meant to do, one pixel at a time with every bound checked.
void ReferenceCopy(const Picture& from, int sx, int sy, const Picture& to, int dx, int dy, int w, int h, bool keyed) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int fx = sx + x, fy = sy + y, tx = dx + x, ty = dy + y;
            if (fx < 0 || fy < 0 || fx >= from.width || fy >= from.height) continue;
            if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
            const uint8_t p = *from.At(fx, fy);
            if (!keyed || p != kTransparent) *to.At(tx, ty) = p;
        }
    }
}

TEST(FieldRenderTest, CopyRectGivesThePixelsOfAPlainCopyAtAnyWidthPitchAndClip) {
    std::mt19937 rng(37);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const int fromWidth = 1 + static_cast<int>(rng() % 90), fromHeight = 1 + static_cast<int>(rng() % 9);
        const int toWidth = 1 + static_cast<int>(rng() % 90), toHeight = 1 + static_cast<int>(rng() % 9);
        const int keyedPercent = std::array{0, 5, 50, 100}[rng() % 4];
        Canvas from(fromWidth, fromHeight, fromWidth + static_cast<int>(rng() % 19), rng, keyedPercent);
        Canvas fast(toWidth, toHeight, toWidth + static_cast<int>(rng() % 19), rng, 10);
        Canvas plain = fast;
        plain.picture.pixels = plain.pixels.data();
        const int sx = static_cast<int>(rng() % 100) - 10, sy = static_cast<int>(rng() % 12) - 2;
        const int dx = static_cast<int>(rng() % 100) - 10, dy = static_cast<int>(rng() % 12) - 2;
        const int w = static_cast<int>(rng() % 100), h = static_cast<int>(rng() % 12);
        const bool keyed = rng() % 4 != 0;
        fieldrender::CopyRect(from.picture, sx, sy, fast.picture, dx, dy, w, h, keyed);
        ReferenceCopy(from.picture, sx, sy, plain.picture, dx, dy, w, h, keyed);
        // The whole buffer, so that a write past a row's end (into the pitch) shows too.
        ASSERT_EQ(fast.pixels, plain.pixels) << "copy " << w << "x" << h << " from (" << sx << "," << sy
                                             << ") to (" << dx << "," << dy << ")" << (keyed ? " keyed" : "");
    }
}

TEST(FieldRenderTest, KeyedTileKeepsTheCellWhereTheTileIsTransparent) {
    std::mt19937 rng(16);
    for (const int pitch : {16, 17, 640, 704}) {
        SCOPED_TRACE(pitch);
        std::vector<uint8_t> sheet(size_t(kSheetWidth) * fieldrender::kCell);
        for (uint8_t& p : sheet) p = rng() % 3 == 0 ? kTransparent : static_cast<uint8_t>(rng() % 256);
        std::vector<uint8_t> cell(size_t(pitch) * fieldrender::kCell + 1);
        for (uint8_t& p : cell) p = static_cast<uint8_t>(rng() % 256);
        std::vector<uint8_t> expected = cell;
        for (int y = 0; y < fieldrender::kCell; ++y) {
            for (int x = 0; x < fieldrender::kCell; ++x) {
                const uint8_t p = sheet[size_t(y) * kSheetWidth + x];
                if (p != kTransparent) expected[size_t(y) * pitch + x] = p;
            }
        }
        fieldrender::PutTileKeyed(sheet.data(), cell.data(), pitch);
        EXPECT_EQ(cell, expected);
    }
}

}  // namespace
