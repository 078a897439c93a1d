#pragma once
// Windows BMP pictures: the writer puts 8-bit pictures with a 256-colour table, bottom-up and
// uncompressed, as the game's screenshots are; the reader takes uncompressed 8-bit and 24-bit
// pictures, bottom-up or top-down, and refuses anything whose sizes do not fit the file.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datakit {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;          // 8: one palette index per pixel; 24: r, g, b per pixel
    std::vector<uint8_t> pixels;   // rows from the top down, without padding
    std::array<Rgb, 256> palette{};  // 8-bit pictures only; unused entries are black

    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// An 8-bit picture of width x height, every pixel `fill`.
Bitmap MakeBitmap(int width, int height, uint8_t fill = 0);

// The file bytes of an 8-bit picture; empty when the picture is not 8-bit or its pixel count
// does not match its size.
std::vector<uint8_t> WriteBmp(const Bitmap& bitmap);
bool ReadBmp(std::span<const uint8_t> file, Bitmap& bitmap, std::string* error = nullptr);

}  // namespace datakit
