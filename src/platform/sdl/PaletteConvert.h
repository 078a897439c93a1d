#pragma once
// The front page through the palette: one table lookup per pixel, from 8-bit indexes to 32-bit
// words (0xAARRGGBB, or the window's own format when the table is made in it), either at the
// page's size or scaled into the picture's place in the window.
#include <array>
#include <cstdint>

#include "platform/Display.h"
#include "platform/sdl/Letterbox.h"

namespace platform::sdl {

using ArgbTable = std::array<uint32_t, 256>;

// Opaque 0xFFRRGGBB from a palette entry (its flags do not show).
constexpr uint32_t ToArgb(const PaletteColour& colour) {
    return 0xFF000000u | uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b;
}

// Converts width x height pixels; both pitches are in bytes.
void ConvertIndexedToArgb(const uint8_t* src, int srcPitch, const ArgbTable& table, uint32_t* dst,
                          int dstPitch, int width, int height);

// Where the page's pixels land in the picture's place in a window: page column c fills window
// columns view.x + columns[c] up to view.x + columns[c + 1] (none when a smaller picture skips
// it), rows alike. Each window pixel shows the page pixel under its centre, as a renderer's
// nearest-pixel scaling does, so at a whole multiple every page pixel becomes a square.
struct ScaleMap {
    ViewRect view;
    std::array<int, kScreenWidth + 1> columns{};
    std::array<int, kScreenHeight + 1> rows{};
};
ScaleMap MakeScaleMap(const ViewRect& view);

// The window rectangle that a page rectangle fills (empty when none of it shows).
Rect ScaledRect(const ScaleMap& map, const Rect& page);

// Converts the page rectangle r into the window pixels it fills; pitches are in bytes.
void ConvertScaled(const uint8_t* page, int pagePitch, const ArgbTable& table, const ScaleMap& map,
                   const Rect& r, uint32_t* window, int windowPitch);

}  // namespace platform::sdl
