#pragma once
// The front page through the palette: one table lookup per pixel, from 8-bit indexes to
// 0xAARRGGBB words. Used for every present and for reading the picture back.
#include <array>
#include <cstdint>

#include "platform/Display.h"

namespace platform::sdl {

using ArgbTable = std::array<uint32_t, 256>;

// Opaque 0xFFRRGGBB from a palette entry (its flags do not show).
constexpr uint32_t ToArgb(const PaletteColour& colour) {
    return 0xFF000000u | uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b;
}

// Converts width x height pixels; both pitches are in bytes.
void ConvertIndexedToArgb(const uint8_t* src, int srcPitch, const ArgbTable& table, uint32_t* dst,
                          int dstPitch, int width, int height);

}  // namespace platform::sdl
