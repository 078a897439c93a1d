// The back layer: the scenery behind the walkable front layer. Each field frame the back tiles
// that changed are drawn onto the back-layer surface, and the surface is copied into the back
// page with the raster effect of the map's scene kind.
#include <algorithm>

#include "field/FieldMap.h"
#include "field/FieldRender.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"

using namespace fieldrender;

namespace {

enum SceneKindId : uint16_t {
    kSceneParallax = 0,
    kSceneBands = 4,
    kSceneWaves = 5,
    kSceneSine = 6,
    kSceneRowPairs = 7,
    kSceneColumns = 8,
    kSceneSplit = 9,
    kSceneBob = 11,
    kScenePerspective = 12,
};

constexpr size_t kCellMapBytes = kMapColumns * kMapRows * sizeof(MapCell);
constexpr int kTileRows = kScreenRows - 1;  // row 29 holds the command-bar strip on the surface
constexpr int kStripTop = 416;              // kinds 7 and 12: the strip at the bottom of the field
constexpr int kStripRows = kFieldBottom - kStripTop;  // 48
constexpr int kWrapWidth = kFieldWidth;               // 608

int WholePart(int32_t fixed) { return fixed >> 16; }

// The cell a screen cell shows: fixed (back cell (c, r)) or scrolled (back cell (s + c, r)).
bool UsesFixedCell(uint16_t kind, int row, int rowBase) {
    switch (kind) {
        case kSceneBands: return row < rowBase + 14;
        case kSceneRowPairs: return true;
        case kSceneSplit: return row >= rowBase;
        default: return false;
    }
}

// Copies between the back-layer surface and the back page for one frame's effect.
struct EffectCopy {
    Picture layer;
    Picture page;

    // Surface x from..from + 608 of rows [top, bottom) to the field's x 16..624 of the same rows.
    void Band(int fromX, int top, int bottom) const {
        CopyRect(layer, fromX, top, page, kFieldLeft, top, kFieldWidth, bottom - top, false);
    }
    // Rows [top, bottom) of the 608-pixel-wide picture turned left by o pixels.
    void Wrapped(int top, int bottom, int o, bool keyed = false, int toTop = -1) const {
        o %= kWrapWidth;
        if (o < 0) o += kWrapWidth;
        const int dy = toTop < 0 ? top : toTop;
        const int h = bottom - top;
        CopyRect(layer, kFieldLeft + o, top, page, kFieldLeft, dy, kWrapWidth - o, h, keyed);
        CopyRect(layer, kFieldLeft, top, page, kFieldRight - o, dy, o, h, keyed);
    }
};

void CopyWaves(const EffectCopy& e, int fromX) {
    // Row pairs whose source rows run on at a speed that swells and ebbs, in quarter pixels.
    static constexpr int kQuarterSpeeds[16] = {2, 3, 4, 4, 4, 4, 4, 5, 6, 5, 4, 4, 4, 4, 4, 3};
    int accQuarters = 0;
    for (int k = 0, y = 0; y < kFieldBottom; ++k, y += 2) {
        const int a = accQuarters / 4;
        CopyRect(e.layer, fromX, 2 * a, e.page, kFieldLeft, y, kFieldWidth, 2, false);
        accQuarters += kQuarterSpeeds[(SceneCounters.step + k) % 16];
    }
}

void CopySine(const EffectCopy& e) {
    const int32_t* sine = SineTable();
    for (int k = 0, y = 0; y < kFieldBottom; ++k, y += 2) {
        const int64_t v = sine[(4 * (SceneCounters.step % 64) + 4 * k) % 256];
        const int from = static_cast<int>((8 * v + (int64_t{kFieldLeft} << 16)) >> 16);
        e.Band(from, y, y + 2);
    }
}

void CopyRowPairs(const EffectCopy& e, int rowBase) {
    const int still = std::min(16 * rowBase, kStripTop);
    e.Band(kFieldLeft, 0, still);
    for (int y = still; y < kStripTop; y += 2) e.Wrapped(y, y + 2, WholePart(BackRowOffsets[y]));
    // The strip lies over the rows above its band; a band that starts low cuts it at the field's
    // bottom, where the command bar's border is drawn once a map.
    const int overlayTop = std::max(16 * rowBase - 24, 0);
    const int overlayRows = std::min(kStripRows, kFieldBottom - overlayTop);
    if (overlayRows > 0) {
        e.Wrapped(kStripTop, kStripTop + overlayRows, BackRowOffsets[kBackRowEntries - 1], true, overlayTop);
    }
}

void CopyColumns(const EffectCopy& e) {
    for (int k = 0; k < 19; ++k) {
        const int x = kFieldLeft + 32 * k;
        const int o = std::clamp(WholePart(BackRowOffsets[k]), 0, kFieldBottom);
        CopyRect(e.layer, x, o, e.page, x, 0, 32, kFieldBottom - o, false);
        CopyRect(e.layer, x, 0, e.page, x, kFieldBottom - o, 32, o, false);
    }
}

void CopyBob(const EffectCopy& e, int fromX) {
    const int o = std::clamp(WholePart(BackRowOffsets[0]), 0, kFieldBottom);
    CopyRect(e.layer, fromX, 0, e.page, kFieldLeft, o, kFieldWidth, kFieldBottom - o, false);
    for (int y = 0; y < o; ++y) CopyRect(e.layer, fromX, 0, e.page, kFieldLeft, y, kFieldWidth, 1, false);
}

void CopyPerspective(const EffectCopy& e) {
    int32_t acc = static_cast<int32_t>(SceneCounters.cycle) << 16;
    for (int j = 0; j < kStripRows; ++j) {
        const int a = acc >> 16;
        CopyRect(e.layer, kFieldLeft, kStripTop + a % kStripRows, e.page, kFieldLeft, kStripTop + j,
                 kFieldWidth, 1, false);
        acc += std::max(0x20000 - 0x7AE * j, 0);
    }
    e.Band(kFieldLeft, 0, kStripTop);
}

void CopyScene(const EffectCopy& e) {
    const int f = SceneFrame % 16;
    const int d = BackStepOffset();
    const int rowBase = SceneCounters.rowBase;
    const int stepped = kFieldLeft + f + d;
    switch (SceneKind) {
        case kSceneParallax: e.Band(stepped, 0, kFieldBottom); break;
        case kSceneBands: {
            const int split = std::min(16 * (rowBase + 14), kFieldBottom);
            e.Band(stepped, split, kFieldBottom);
            e.Wrapped(0, 64, WholePart(BackRowOffsets[0]));
            e.Wrapped(64, 160, WholePart(BackRowOffsets[1]));
            e.Wrapped(160, 224, WholePart(BackRowOffsets[2]));
            if (rowBase > 0) e.Band(kFieldLeft, 224, split);
            break;
        }
        case kSceneWaves: CopyWaves(e, stepped); break;
        case kSceneSine: CopySine(e); break;
        case kSceneRowPairs: CopyRowPairs(e, rowBase); break;
        case kSceneColumns: CopyColumns(e); break;
        case kSceneSplit: {
            const int split = std::min(16 * rowBase, kFieldBottom);
            e.Band(stepped, 0, split);
            e.Wrapped(split, kFieldBottom, BackRowOffsets[0]);
            break;
        }
        case kSceneBob: CopyBob(e, stepped); break;
        case kScenePerspective: CopyPerspective(e); break;
        default: e.Band(kFieldLeft + f, 0, kFieldBottom); break;
    }
}

}  // namespace

void FieldMap::DrawBackLayer() {
    SurfaceLock layer(DisplaySurfaces.BackLayerSurface);
    if (!layer) return;
    {
        BlockLock cells(Block(FieldBlock::BackCells), kCellMapBytes);
        BlockLock shown(Block(FieldBlock::BackShownMask), kScreenCells * sizeof(uint16_t));
        BlockLock tiles(Block(FieldBlock::TileSheet), kSheetWidth * kTileSheetRows);
        if (!cells || !shown || !tiles) return;
        MapCell* map = cells.As<MapCell>();
        uint16_t* shownTiles = shown.As<uint16_t>();
        CellView scrolled(map, SceneFrame / 16);
        CellView fixed(map, 0);
        const int rowBase = SceneCounters.rowBase;
        // A cell is drawn again when the tile it shows differs from the one last drawn there.
        // Rows drawn from the fixed cells are compared on the fixed cells, so a change there
        // shows at once.
        for (int i = 0; i < kScreenCells; ++i) {
            const int row = i % kScreenRows;
            MapCell& cell = UsesFixedCell(SceneKind, row, rowBase) ? fixed[i] : scrolled[i];
            const bool unchanged = cell.tile == shownTiles[i];
            shownTiles[i] = static_cast<uint16_t>(cell.tile);
            if (unchanged || row >= kTileRows) continue;
            PutTile(TilePixels(tiles.Data(), cell.tile), CellPixels(PictureOf(layer), i), layer.Pitch());
        }
    }
    SurfaceLock page(DisplaySurfaces.BackSurface);
    if (!page) return;
    CopyScene(EffectCopy{PictureOf(layer), PictureOf(page)});
}
