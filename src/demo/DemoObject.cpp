// Demo objects: BMP pictures (in tiles or in memory), blank areas, and how every source is
// placed, clipped and handed to a blit or an effect.
#include "demo/DemoObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/ByteReader.h"
#include "engine/Log.h"
#include "engine/PackedData.h"

namespace {

constexpr size_t kBmpHeaderSize = 54;
// Bounds both the unpacked size a packed picture declares and the bytes read from a file, so a
// damaged size cannot cause a huge allocation.
constexpr size_t kMaxPictureFile = 32u << 20;
// With components cut to 5 bits this is 31 + 31 + 31, which only the brightest value of all three
// can reach; with full 8-bit components many colours can add up to it.
constexpr uint32_t kFillSum = 93;
constexpr int kTileWidth = platform::kScreenWidth;
constexpr int kTileHeight = platform::kScreenHeight;

bool Refuse(std::string& error, const char* reason) {
    error = reason;
    return false;
}

// The index of the last colour whose components add up to 93, else 255.
uint32_t FillIndexOf(const std::array<DemoRgb, 256>& colours, uint32_t count, int shift) {
    uint32_t fill = 255;
    for (uint32_t i = 0; i < count; ++i) {
        if (uint32_t(colours[i].r >> shift) + (colours[i].g >> shift) + (colours[i].b >> shift) == kFillSum) {
            fill = i;
        }
    }
    return fill;
}

}  // namespace

// Accepts a plain BMP or a packed one and checks everything before it copies colours or pixels. On
// false `error` holds the reason, and `bitmap` may already be partly written, so callers must not
// use it.
bool ParseDemoBitmap(const std::vector<uint8_t>& bytes, DemoBitmap& bitmap, std::string& error) {
    std::vector<uint8_t> unpacked;
    const std::vector<uint8_t>* file = &bytes;
    // A packed picture starts with 'Z', then two 32-bit sizes, unpacked and packed; its data
    // therefore begins at byte 9.
    bitmap.packed = !bytes.empty() && bytes[0] == 'Z';
    if (bitmap.packed) {
        ByteReader header(bytes.data(), bytes.size());
        header.Skip(1);
        const uint32_t size = header.U32(), packedSize = header.U32();
        if (header.Failed()) return Refuse(error, "packed picture header cut short");
        if (size < kBmpHeaderSize || size > kMaxPictureFile) return Refuse(error, "packed picture size out of range");
        // The subtraction cannot wrap, because the header check above has already shown that nine
        // bytes are there.
        if (packedSize > bytes.size() - 9) return Refuse(error, "packed picture data cut short");
        unpacked.resize(size);
        const int64_t got = UnpackData(bytes.data() + 9, packedSize, unpacked.data(), unpacked.size());
        if (got < static_cast<int64_t>(kBmpHeaderSize)) return Refuse(error, "packed picture data damaged");
        // Unpacking may give less than the declared size; cutting the buffer to what really
        // arrived lets the later length checks see the true end.
        unpacked.resize(static_cast<size_t>(got));
        file = &unpacked;
    }
    const uint8_t* h = file->data();
    ByteReader header(h, file->size());
    const uint16_t magic = header.U16();
    // The skips follow the BMP layout: 2 + 16 reaches the width at 18, then come the bit count at
    // 28, the compression at 30 and the colour count at 46.
    header.Skip(16);
    const int32_t width = header.S32(), height = header.S32();
    header.Skip(2);
    const uint16_t bits = header.U16();
    const uint32_t compression = header.U32();
    header.Skip(12);
    uint32_t colours = header.U32();
    header.Skip(kBmpHeaderSize - header.Position());  // the rest of the information header
    if (header.Failed() || magic != ('B' | 'M' << 8)) return Refuse(error, "not a BMP picture");
    if (bits != 8 || compression != 0) return Refuse(error, "not an uncompressed 8-bit picture");
    // A negative height, which marks a BMP stored top row first, is refused here, so the row copy
    // below can assume bottom-up order. The limits also keep the size arithmetic that follows in
    // range.
    if (width < 1 || width > kDemoMaxWidth || height < 1 || height > kDemoMaxHeight) return Refuse(error, "picture size out of range");
    // In a BMP a colour count of 0 means the full 256 for 8 bits.
    if (colours == 0) colours = 256;
    if (colours > 256) return Refuse(error, "more than 256 colours");
    bitmap.width = width;
    bitmap.height = height;
    // BMP rows are padded to a multiple of four bytes, so a width of 637 gives a stride of 640.
    // The padding is kept in `pixels`.
    bitmap.stride = (width + 3) & ~3;
    const size_t table = kBmpHeaderSize + size_t{colours} * 4;
    const size_t need = table + static_cast<size_t>(bitmap.stride) * height;
    if (file->size() < need) return Refuse(error, "pixel rows cut short");
    bitmap.colourCount = colours;
    bitmap.colours = {};
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t* c = h + kBmpHeaderSize + i * 4;
        // The file stores each colour as blue, green, red and an unused byte, so the order is
        // turned round here.
        bitmap.colours[i] = {c[2], c[1], c[0]};
    }
    bitmap.pixels.resize(static_cast<size_t>(bitmap.stride) * height);
    for (int y = 0; y < height; ++y) {
        // File row 0 is the bottom of the picture and goes to row height - 1, which leaves
        // `pixels` with the top row first.
        std::memcpy(bitmap.pixels.data() + static_cast<size_t>(height - 1 - y) * bitmap.stride,
                    h + table + static_cast<size_t>(y) * bitmap.stride, static_cast<size_t>(bitmap.stride));
    }
    return true;
}

// Reads from the current position to the end of the file, so the caller may have read something
// ahead of the picture.
bool ReadDemoBitmap(PackFile& file, DemoBitmap& bitmap, std::string& error) {
    if (file.Size() - file.Tell() > kMaxPictureFile) return Refuse(error, "picture file too large");
    std::vector<uint8_t> bytes(file.Size() - file.Tell());
    if (!file.ReadExact(bytes.data(), bytes.size())) return Refuse(error, "picture unreadable");
    return ParseDemoBitmap(bytes, bitmap, error);
}

bool LoadDemoBitmap(const std::string& path, DemoBitmap& bitmap) {
    PackFile file;
    if (!file.Open(path)) {
        LogFault(LogChannel::Opening, path, "picture cannot be opened");
        return false;
    }
    std::string error;
    if (!ReadDemoBitmap(file, bitmap, error)) {
        LogFault(LogChannel::Opening, path, error);
        return false;
    }
    return true;
}

namespace {

constexpr int kReds = 32;

// The nearest entry of [first, end) for the 32 reds of one green and blue: packed pictures by the
// sum of differences, the first of equal candidates winning; the others by squared distance, the
// last of equal candidates winning. Entry by entry over all 32 reds at once, so that the inner
// step waits on nothing before it; in floats, exact for these sums, since SSE2 has their
// multiply, maximum and compare where it lacks the 32-bit integer ones.
void NearestOfRow(const std::array<DemoRgb, 256>& colours, int first, int end, bool packed, int G, int B,
                  int32_t bestDistance[kReds], int32_t best[kReds]) {
#if defined(__GNUC__)
    using Floats = float __attribute__((vector_size(16)));
    using Ints = int32_t __attribute__((vector_size(16)));
    constexpr int kLanes = 4;
    // The green and blue part of the distance is the same for all 32 reds, so it is worked out
    // once per entry.
    float rests[256], entryReds[256];
    for (int i = first; i < end; ++i) {
        const int dg = G - colours[i].g, db = B - colours[i].b;
        rests[i] = static_cast<float>(packed ? std::abs(dg) + std::abs(db) : dg * dg + db * db);
        entryReds[i] = static_cast<float>(colours[i].r);
    }
    // Four reds at a time through every entry: their distance and index stay in registers.
    for (int group = 0; group < kReds; group += kLanes) {
        Floats reds;
        for (int lane = 0; lane < kLanes; ++lane) reds[lane] = static_cast<float>(8 * (group + lane));
        // Larger than any real distance (at most 3 * 255 * 255 = 195075), so it still stands at
        // the end only when the range was empty; that is then reported as INT32_MAX with index 0.
        Floats distance = Floats{} + 1e30f;
        Floats index = Floats{};
        for (int i = first; i < end; ++i) {
            const Floats dr = reds - entryReds[i];
            Floats d;
            if (packed) {
                // The absolute value without a branch: the comparison gives all ones in lanes
                // where dr is negative, and the mask takes -dr there and dr elsewhere. The casts
                // between vector types reinterpret bits and convert nothing.
                const Ints negative = (Ints)(dr < 0);
                d = rests[i] + (Floats)(((Ints)(-dr) & negative) | ((Ints)dr & ~negative));
            } else {
                d = rests[i] + dr * dr;
            }
            // The tie rule lies in this comparison: the strict one keeps the earlier entry, the
            // other lets a later equal entry replace it. The plain loop in the #else branch must
            // keep the same rule.
            const Ints nearer = packed ? (Ints)(d < distance) : (Ints)(d <= distance);
            distance = (Floats)(((Ints)d & nearer) | ((Ints)distance & ~nearer));
            index = (Floats)(((Ints)(Floats{} + static_cast<float>(i)) & nearer) | ((Ints)index & ~nearer));
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            bestDistance[group + lane] = distance[lane] > 1e29f ? INT32_MAX : static_cast<int32_t>(distance[lane]);
            best[group + lane] = static_cast<int32_t>(index[lane]);
        }
    }
#else
    for (int r = 0; r < kReds; ++r) {
        bestDistance[r] = INT32_MAX;
        best[r] = 0;
    }
    for (int i = first; i < end; ++i) {
        for (int r = 0; r < kReds; ++r) {
            const int dr = 8 * r - colours[i].r, dg = G - colours[i].g, db = B - colours[i].b;
            const int d = packed ? std::abs(dr) + std::abs(dg) + std::abs(db) : dr * dr + dg * dg + db * db;
            if (packed ? d < bestDistance[r] : d <= bestDistance[r]) {
                bestDistance[r] = d;
                best[r] = i;
            }
        }
    }
#endif
}

}  // namespace

// Fills the table that BlitTranslucent uses to turn a mixed colour back into a palette index. Each
// component has 32 steps of 8, and an entry lies at r + 32 * g + 1024 * b, so r 1, g 2, b 3 is
// entry 3137.
void BuildInverseTable(const std::array<DemoRgb, 256>& colours, int first, int last, bool packed,
                       std::vector<uint8_t>& table) {
    table.assign(kInverseTableSize, 0);
    // The bounds come from celParameter, whose last three digits can reach 999; clamping keeps the
    // search inside the 256 colours.
    first = std::clamp(first, 0, 255);
    last = std::clamp(last, 0, 255);
    // A row of 32 reds at a time: one colour at a time took 20 ms in the frame that makes the
    // opening's translucent object.
    for (int b = 0; b < 32; ++b) {
        for (int g = 0; g < 32; ++g) {
            const int G = 8 * g, B = 8 * b;
            int32_t bestDistance[kReds];
            int32_t best[kReds];
            // The end is exclusive, so a packed picture leaves `last` itself out while the others
            // include it: for 10 and 245 the search covers 10..244 or 10..245.
            NearestOfRow(colours, first, packed ? last : last + 1, packed, G, B, bestDistance, best);
            // Unpacked pictures also try index 0 as pure black and index 255 as pure white,
            // whatever the palette holds there and even outside the range. Ties keep the entry
            // found before. For 248, 248, 248 the distance to white is 3 * 49 = 147, so a palette
            // entry must be at 147 or nearer to win.
            if (!packed) {
                for (int r = 0; r < kReds; ++r) {
                    const int R = 8 * r;
                    const int toBlack = R * R + G * G + B * B;
                    if (toBlack < bestDistance[r]) {
                        bestDistance[r] = toBlack;
                        best[r] = 0;
                    }
                    const int toWhite = (R - 255) * (R - 255) + (G - 255) * (G - 255) + (B - 255) * (B - 255);
                    if (toWhite < bestDistance[r]) {
                        best[r] = 255;
                    }
                }
            }
            uint8_t* row = table.data() + 32 * g + 1024 * b;
            for (int r = 0; r < kReds; ++r) row[r] = static_cast<uint8_t>(best[r]);
        }
    }
}

// ReleaseTiles and HasTiles compare with kNoSurface, so a tile array has to start filled with it.
std::array<platform::SurfaceId, kDemoTileCount> DemoObject::FreshTiles() {
    std::array<platform::SurfaceId, kDemoTileCount> tiles;
    tiles.fill(platform::kNoSurface);
    return tiles;
}

DemoObject::~DemoObject() { ReleaseTiles(); }

// Resets every slot after destroying its surface, so calling it again is harmless; the destructor,
// a reload and a failed load all rely on that.
void DemoObject::ReleaseTiles() {
    for (platform::SurfaceId& tile : tiles) {
        if (tile != platform::kNoSurface) {
            platform::DestroySurface(tile);
            tile = platform::kNoSurface;
        }
    }
}

bool DemoObject::HasTiles() const {
    return std::any_of(tiles.begin(), tiles.end(), [](platform::SurfaceId t) { return t != platform::kNoSurface; });
}

// Loads either into screen-sized surfaces or into one memory image. hasPicture is cleared first
// and set last, so after any failure Draw shows nothing. celParameter, and for tiles keyIndex,
// must be set before the call, since the table and the colour keys are made here.
void DemoObject::LoadBmp(const std::string& path, bool toTiles) {
    hasPicture = blank = 0;
    sourcePath = path;
    ReleaseTiles();
    DemoBitmap bitmap;
    if (!LoadDemoBitmap(path, bitmap)) {
        return;
    }
    // The object is as wide as the stride, so padding columns count as part of the picture and
    // ImageRow can step through `image` by `width`.
    width = static_cast<uint32_t>(bitmap.stride);
    height = static_cast<uint32_t>(bitmap.height);
    if (!toTiles) {
        if (celParameter != 0) {
            // celParameter packs two indices as first * 1000 + last: 10245 means 10 to 245.
            BuildInverseTable(bitmap.colours, celParameter / 1000, celParameter % 1000, bitmap.packed, inverseTable);
        }
        palette = bitmap.colours;
        fillIndex = bitmap.packed ? FillIndexOf(bitmap.colours, bitmap.colourCount, 0) : 255;
        image = std::move(bitmap.pixels);
        hasPicture = 1;
        return;
    }
    // In tile form the palette keeps only 5 bits per component, and the fill colour is therefore
    // looked up with a shift of 3.
    for (size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<uint8_t>(bitmap.colours[i].r >> 3), static_cast<uint8_t>(bitmap.colours[i].g >> 3),
                      static_cast<uint8_t>(bitmap.colours[i].b >> 3)};
    }
    fillIndex = FillIndexOf(bitmap.colours, bitmap.colourCount, 3);
    for (int row = 0; row * kTileHeight < bitmap.height; ++row) {
        for (int column = 0; column * kTileWidth < bitmap.stride; ++column) {
            const int w = std::min(kTileWidth, bitmap.stride - column * kTileWidth);
            const int h = std::min(kTileHeight, bitmap.height - row * kTileHeight);
            // Slots are numbered four to a row, which DrawTiles undoes with t % 4 and t / 4; a
            // fifth column would run into the next row's slots. Tiles on the right and bottom
            // edges may be smaller than a screen.
            platform::SurfaceId& tile = tiles[static_cast<size_t>(4 * row + column)];
            tile = platform::CreateSurface(w, h, true);
            platform::LockedSurface locked;
            // The order matters: each step needs the one before it, and a failure at any of them
            // releases the tiles already made, so no partial picture stays.
            if (tile == platform::kNoSurface || !platform::SetColourKey(tile, keyIndex) || !platform::LockSurface(tile, locked)) {
                LogFault(LogChannel::Opening, path, "picture tile cannot be made");
                ReleaseTiles();
                return;
            }
            for (int y = 0; y < h; ++y) {
                // Rows are copied one by one because the surface's pitch may differ from the
                // tile's width.
                std::memcpy(locked.pixels + static_cast<size_t>(y) * locked.pitch,
                            bitmap.pixels.data() + static_cast<size_t>(row * kTileHeight + y) * bitmap.stride + column * kTileWidth,
                            static_cast<size_t>(w));
            }
            platform::UnlockSurface(tile);
        }
    }
    hasPicture = 1;
}

// Makes no pixels: Draw tests `blank` before the mode and fills the area with fillIndex through
// DitherFill.
void DemoObject::InitBlankScreen() {
    width = platform::kScreenWidth;
    height = platform::kScreenHeight;
    blank = 1;
    hasPicture = 1;
}

// Trims `source` and moves the position with it, so that the remaining pixels keep their place on
// the screen. Returns false when nothing is left; x, y and `source` may have changed even then.
bool DemoObject::ClipToObjectRect(int& x, int& y, DemoRect& source, int w, int h) const {
    // The clip rectangle comes from the script: keep it on the screen, since the blits and
    // effects write where they are told.
    const int left = std::max(clip.left, 0), top = std::max(clip.top, 0);
    const int right = std::min(clip.right, platform::kScreenWidth), bottom = std::min(clip.bottom, platform::kScreenHeight);
    if (source.left < 0) {
        x -= source.left;
        source.left = 0;
    }
    if (source.top < 0) {
        y -= source.top;
        source.top = 0;
    }
    // With the left edge at 0, x -10 and source columns 0..100, drawing starts at x 0 from column
    // 10.
    if (x < left) {
        source.left += left - x;
        x = left;
    }
    if (y < top) {
        source.top += top - y;
        y = top;
    }
    // With the right edge at 640, x 600 and source columns 0..100, the right side becomes 640 -
    // 600 + 0 = 40. A position beyond the edge gives a right side below the left, which the final
    // test rejects. The 64-bit sum cannot overflow.
    if (int64_t{x} + (source.right - source.left) >= right) source.right = right - x + source.left;
    if (int64_t{y} + (source.bottom - source.top) >= bottom) source.bottom = bottom - y + source.top;
    source.right = std::min(source.right, w);
    source.bottom = std::min(source.bottom, h);
    return source.right > source.left && source.bottom > source.top;
}

void DemoObject::DrawTiles(platform::SurfaceId surface, int x, int y, const DemoRect& whole, int mode, int level, bool repeat) {
    DemoRect source = whole;
    if (!ClipToObjectRect(x, y, source, static_cast<int>(width), static_cast<int>(height))) {
        return;
    }
    for (int t = 0; t < kDemoTileCount; ++t) {
        const platform::SurfaceId tile = tiles[static_cast<size_t>(t)];
        platform::LockedSurface info;
        if (tile == platform::kNoSurface) {
            continue;
        }
        if (platform::IsSurfaceLost(tile)) {
            platform::RestoreSurface(tile);
        }
        // The lock only serves to learn the tile's size. It is given back at once, because the
        // effects below lock the tile themselves.
        if (!platform::LockSurface(tile, info)) {
            continue;
        }
        platform::UnlockSurface(tile);
        // Column source.left of the picture lies at x after clipping, so the tile's own corner is
        // its offset in the picture less source.left. The second clip then trims each tile on its
        // own.
        int px = x + kTileWidth * (t % 4) - source.left, py = y + kTileHeight * (t / 4) - source.top;
        DemoRect rect{0, 0, info.width, info.height};
        if (!ClipToObjectRect(px, py, rect, info.width, info.height)) {
            continue;
        }
        if (mode == kDrawWave) {
            SurfaceWave(surface, px, py, tile, rect, level);
        } else if (level == kDemoLevelPlain) {
            platform::Blit(tile, platform::Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}, surface,
                           px, py, keyed != 0);
        } else if (keyed != 0 && !repeat) {
            // Only single pictures dissolve with the key left out; repeated copies dissolve with
            // all their pixels, though at the plain level the blit above still honours the key.
            SurfaceDissolveKeyed(surface, px, py, tile, rect, level);
        } else {
            SurfaceDissolve(surface, px, py, tile, rect, level);
        }
    }
}

// Chooses the route by storage first, then by mode and level. Level 0 draws nothing, 64 is the
// plain picture, and the levels on either side are fades. Modes that a storage form has no branch
// for draw nothing: translucency with tiles, or wave and repeat with a memory picture.
void DemoObject::Draw(platform::SurfaceId surface, int x, int y, const DemoRect* source, int mode, int level) {
    if (level == 0 || hasPicture == 0) {
        return;
    }
    const DemoRect whole = source != nullptr ? *source : DemoRect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    if (HasTiles()) {
        if (mode == kDrawRepeat) {
            const int w = static_cast<int>(width);
            const int first = (-platform::kScreenWidth - x) / w;
            // Starts about a screen width left of the origin and makes 1920 / w + 4 copies, seven
            // for a width of 640. Copies that fall outside the clip rectangle are dropped in
            // DrawTiles. The division needs a width above 0, which LoadBmp ensures, as a stride is
            // at least 4.
            for (int k = first; k <= first + 1920 / w + 3; ++k) {
                DrawTiles(surface, x + k * w, y, whole, mode, level, true);
            }
        } else if (mode == kDrawPlain || mode == kDrawWave) {
            DrawTiles(surface, x, y, whole, mode, level, false);
        }
        return;
    }
    DemoRect rect = whole;
    // The effects write without clipping, so this call is what keeps them inside the surface.
    if (!ClipToObjectRect(x, y, rect, static_cast<int>(width), static_cast<int>(height))) {
        return;
    }
    if (blank != 0) {
        DitherFill(surface, x, y, rect, level);
    } else if (mode == kDrawPlain || (mode == kDrawTranslucent && level == kDemoLevelPlain)) {
        if (level == kDemoLevelPlain) {
            keyed != 0 ? BlitKeyed(surface, x, y, rect) : BlitOpaque(surface, x, y, rect);
        } else if (level < kDemoLevelPlain) {
            // Below 64 the picture appears over index 0: level 32 shows 32 / 4 = 8 of every 16
            // pixels. Above 64 it gives way to fillIndex: level 96 leaves (128 - 96) / 4 = 8 of
            // 16. Neither fade looks at the key.
            DitherFadeIn(surface, x, y, rect, level);
        } else {
            DitherFadeHigh(surface, x, y, rect, level);
        }
    } else if (mode == kDrawTranslucent) {
        BlitTranslucent(surface, x, y, rect, level);
    }
}
