#pragma once
// What the field's renderers share (local to src/field): surface locks, the cell views of a
// frame, tile and rectangle copies with clipping.
#include <cstdint>

#include "engine/BlockLock.h"
#include "engine/Display.h"
#include "field/FieldMap.h"
#include "platform/Display.h"

namespace fieldrender {

constexpr uint8_t kTransparent = 248;
constexpr int kCell = 16;
// The field area of the screen: the border columns x 0..15 and 624..639 and the command-bar
// row 464..479 lie outside it.
constexpr int kFieldLeft = 16;
constexpr int kFieldRight = 624;
constexpr int kFieldWidth = kFieldRight - kFieldLeft;  // 608
constexpr int kFieldBottom = 464;
constexpr int kTileSheetRows = 2 * kSheetHalfRows;  // 1,024
constexpr uint32_t kNoBlendTile = 1023;             // a back tile that leaves the front unblended

// A surface locked for the length of one drawing step; holds nothing when the lock failed.
class SurfaceLock {
public:
    explicit SurfaceLock(platform::SurfaceId id) : id_(id) {
        if (id_ != platform::kNoSurface && platform::LockSurface(id_, s_)) locked_ = true;
    }
    ~SurfaceLock() {
        if (locked_) platform::UnlockSurface(id_);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    explicit operator bool() const { return locked_; }
    uint8_t* At(int x, int y) const { return s_.pixels + y * s_.pitch + x; }
    int Pitch() const { return s_.pitch; }
    int Width() const { return s_.width; }
    int Height() const { return s_.height; }

private:
    platform::SurfaceId id_;
    platform::LockedSurface s_{};
    bool locked_ = false;
};

// A picture to read from or draw into: pixels, row length, size.
struct Picture {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    uint8_t* At(int x, int y) const { return pixels + y * pitch + x; }
    explicit operator bool() const { return pixels != nullptr; }
};
inline Picture PictureOf(const SurfaceLock& s) {
    return s ? Picture{s.At(0, 0), s.Pitch(), s.Width(), s.Height()} : Picture{};
}
inline Picture SheetPicture(const uint8_t* pixels, int width, int rows) {
    return Picture{const_cast<uint8_t*>(pixels), width, width, rows};
}

// Copies a w x h rectangle from (sx, sy) of `from` to (dx, dy) of `to`, cut to both pictures;
// keyed skips source pixels of 248.
void CopyRect(const Picture& from, int sx, int sy, const Picture& to, int dx, int dy, int w, int h,
              bool keyed);

// The 16 x 16 pixels of a tile in a 256-wide tile sheet; null for a tile past the sheet.
inline const uint8_t* TilePixels(const uint8_t* sheet, uint32_t tile) {
    if (sheet == nullptr || tile >= static_cast<uint32_t>(kTileCount)) return nullptr;
    return sheet + (tile / 16) * kCell * kSheetWidth + (tile % 16) * kCell;
}
// A tile into a 16 x 16 cell of a picture, opaque or skipping 248; nothing for a missing tile.
void PutTile(const uint8_t* tile, uint8_t* cell, int pitch);
void PutTileKeyed(const uint8_t* tile, uint8_t* cell, int pitch);
// Each pixel p of the cell becomes the back tile's pixel's remap table entry for p.
void BlendCell(uint8_t* cell, int pitch, const uint8_t* backTile);

// The 40 x 30 screen cells of a layer, starting at a map column; cells past the map read as
// empty cells, which the frame may mark but never keeps.
class CellView {
public:
    CellView(MapCell* map, int firstColumn);
    MapCell& operator[](int screenCell) { return *cells_[screenCell]; }

private:
    MapCell* cells_[kScreenCells];
    MapCell outside_[kScreenCells];
};

// Screen cell i lies at column i / 30, row i mod 30.
constexpr int ScreenCell(int column, int row) { return column * kScreenRows + row; }
inline uint8_t* CellPixels(const Picture& p, int screenCell) {
    return p.At((screenCell / kScreenRows) * kCell, (screenCell % kScreenRows) * kCell);
}

// The model renderer's sine table: entry i = sin(i x 2 pi / 256) in 16.16.
const int32_t* SineTable();

}  // namespace fieldrender
