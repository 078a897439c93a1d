#pragma once
// The replay's pictures: 24-bit Windows BMP files, bottom-up and uncompressed, the form every
// image reader opens. Header-only so that the tests can check it against an independent reader.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace replay {

// The file bytes of a width x height picture given as 0xAARRGGBB words, row by row from the
// top; alpha is dropped.
inline std::vector<uint8_t> EncodeBmp24(const uint32_t* argb, int width, int height) {
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t headerBytes = 14 + 40;
    const size_t imageBytes = rowBytes * static_cast<size_t>(height);
    std::vector<uint8_t> file(headerBytes + imageBytes, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        file[at] = static_cast<uint8_t>(v);
        file[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, static_cast<uint32_t>(headerBytes));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));  // positive: the bottom row comes first
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<uint32_t>(imageBytes));
    put32(38, 2835);  // 72 dots per inch, as image editors write by default
    put32(42, 2835);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = file.data() + headerBytes + rowBytes * static_cast<size_t>(height - 1 - y);
        const uint32_t* source = argb + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<uint8_t>(source[x]);            // blue
            row[x * 3 + 1] = static_cast<uint8_t>(source[x] >> 8);   // green
            row[x * 3 + 2] = static_cast<uint8_t>(source[x] >> 16);  // red
        }
    }
    return file;
}

}  // namespace replay
