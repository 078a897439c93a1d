/*
 * Writes 8-bit BMP files and reads uncompressed 8-bit and 24-bit ones. In memory the rows run
 * top-down without padding; in the file they are padded to four bytes and usually stored
 * bottom-up, so both directions reorder and repack them. ReadBmp checks header, size, pixel range
 * and colour table in that order before it copies pixels, as the later steps rely on the earlier
 * ones.
 */
#include "datakit/Bmp.h"

#include <algorithm>

namespace datakit {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
// Bounds what ReadBmp allocates: 2^26 pixels of three bytes each are about 201 MB.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Reads the low byte first. No bounds are checked, so callers must know that at + 1 lies inside
// the data.
uint32_t U16(std::span<const uint8_t> in, size_t at) {
    return static_cast<uint32_t>(in[at] | in[at + 1] << 8);
}

uint32_t U32(std::span<const uint8_t> in, size_t at) { return U16(in, at) | U16(in, at + 2) << 16; }

// Rounds a row up to four bytes: 5 pixels at 24 bits are 15 bytes, stored as 16. The division
// drops part bytes, so this suits the whole-byte depths 8 and 24 used here.
size_t RowStride(int width, int bitsPerPixel) {
    return (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) / 8 + 3) & ~size_t{3};
}

bool Refuse(std::string* error, const char* message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

}  // namespace

Bitmap MakeBitmap(int width, int height, uint8_t fill) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    return bitmap;
}

std::vector<uint8_t> WriteBmp(const Bitmap& bitmap) {
    if (bitmap.bitsPerPixel != 8 || bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height) {
        return {};
    }
    const size_t stride = RowStride(bitmap.width, 8);
    const auto imageSize = static_cast<uint32_t>(stride * bitmap.height);
    // The table is written with all 256 entries, so the pixels start at 14 + 40 + 1024 = 1078. A
    // 10 x 3 bitmap has 12-byte rows, 36 bytes of pixels and 1114 bytes in the file.
    const auto pixelOffset = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + 256 * 4);
    std::vector<uint8_t> out;
    out.reserve(pixelOffset + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, pixelOffset + imageSize);
    PutU32(out, 0);
    PutU32(out, pixelOffset);
    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<uint32_t>(bitmap.width));
    PutU32(out, static_cast<uint32_t>(bitmap.height));  // positive: bottom-up
    PutU16(out, 1);
    PutU16(out, 8);
    PutU32(out, 0);  // no compression
    PutU32(out, imageSize);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 256);
    PutU32(out, 256);
    for (const Rgb& colour : bitmap.palette) {
        out.insert(out.end(), {colour.b, colour.g, colour.r, 0});
    }
    for (int y = bitmap.height - 1; y >= 0; --y) {
        const uint8_t* row = bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.width;
        out.insert(out.end(), row, row + bitmap.width);
        out.resize(out.size() + stride - bitmap.width, 0);
    }
    return out;
}

bool ReadBmp(std::span<const uint8_t> file, Bitmap& bitmap, std::string* error) {
    // These 54 bytes cover all the header reads below, the last of which ends with byte 49.
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') {
        return Refuse(error, "not a BMP file");
    }
    const uint32_t pixelOffset = U32(file, 10);
    const uint32_t infoSize = U32(file, 14);
    const auto width = static_cast<int32_t>(U32(file, 18));
    const auto rawHeight = static_cast<int32_t>(U32(file, 22));
    const uint32_t planes = U16(file, 26);
    const uint32_t bits = U16(file, 28);
    const uint32_t compression = U32(file, 30);
    uint32_t colours = U32(file, 46);
    if (infoSize < kInfoHeaderSize || planes != 1) {
        return Refuse(error, "unsupported BMP header");
    }
    if ((bits != 8 && bits != 24) || compression != 0) {
        return Refuse(error, "only uncompressed 8-bit and 24-bit BMP files are read");
    }
    // INT32_MIN has no positive counterpart, so negating it below would overflow. Other negative
    // heights are valid and mean rows stored top-down.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) {
        return Refuse(error, "BMP size out of range");
    }
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels) {
        return Refuse(error, "BMP size out of range");
    }
    const size_t stride = RowStride(width, static_cast<int>(bits));
    // Comparing with what is left after pixelOffset, instead of adding to it, cannot overflow, but
    // the subtraction needs the first test to have passed. The last row's padding must be present
    // too.
    if (pixelOffset > file.size() || stride * height > file.size() - pixelOffset) {
        return Refuse(error, "BMP pixels reach past the end of the file");
    }
    Bitmap result;
    result.width = width;
    result.height = height;
    result.bitsPerPixel = static_cast<int>(bits);
    if (bits == 8) {
        // A count of 0 stands for the full 256. The table follows the info header, whatever its
        // size, and must end before the pixels, which keeps every entry read below inside the
        // file.
        colours = colours == 0 ? 256 : colours;
        const size_t table = kFileHeaderSize + infoSize;
        if (colours > 256 || infoSize > file.size() || table + colours * 4 > pixelOffset) {
            return Refuse(error, "BMP colour table does not fit");
        }
        // A file with fewer than 256 colours leaves the remaining palette entries at their initial
        // values.
        for (size_t i = 0; i < colours; ++i) {
            const uint8_t* entry = file.data() + table + i * 4;
            result.palette[i] = {entry[2], entry[1], entry[0]};
        }
    }
    const size_t rowBytes = static_cast<size_t>(width) * (bits / 8);
    result.pixels.resize(rowBytes * height);
    for (int y = 0; y < height; ++y) {
        // With 3 rows stored bottom-up, row 0 comes from file row 2.
        const int fileRow = rawHeight > 0 ? height - 1 - y : y;
        const uint8_t* from = file.data() + pixelOffset + stride * static_cast<size_t>(fileRow);
        uint8_t* to = result.pixels.data() + rowBytes * static_cast<size_t>(y);
        if (bits == 8) {
            std::copy(from, from + rowBytes, to);
        } else {
            for (int x = 0; x < width; ++x) {  // stored b, g, r
                to[x * 3] = from[x * 3 + 2];
                to[x * 3 + 1] = from[x * 3 + 1];
                to[x * 3 + 2] = from[x * 3];
            }
        }
    }
    // The caller's bitmap is replaced only here, so a refused file leaves it as it was.
    bitmap = std::move(result);
    return true;
}

}  // namespace datakit
