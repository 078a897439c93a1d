#pragma once
// The field map: everything a scenario map needs in memory. The front layer (the one the party
// walks in, holding every collision flag) and the back layer as maps of 16-pixel cells, their
// metatile files and tile animation, the tile flag tables, the screen-cell masks that the
// renderer and the field windows share, and the sprite sheets, dissolve masks and run lists.
#include <cstddef>
#include <cstdint>

#include "engine/GlobalBlock.h"

// A map is 256 columns by 30 rows of cells in each layer; the screen shows 40 by 30.
constexpr int kMapColumns = 256;
constexpr int kMapRows = 30;
constexpr int kScreenColumns = 40;
constexpr int kScreenRows = 30;
constexpr int kScreenCells = kScreenColumns * kScreenRows;
// Metatiles are 2x2 cells: 128 columns by 15 rows of them.
constexpr int kMetatileColumns = 128;
constexpr int kMetatileRows = 15;
constexpr int kMetatileCount = 256;
constexpr int kTileCount = 1024;
// Metatiles 224..255 may be animated; each has one animation record per corner.
constexpr int kFirstAnimatedMetatile = 224;
constexpr int kAnimatedMetatiles = 32;
constexpr int kAnimRecordsPerLayer = kAnimatedMetatiles * 4;
constexpr int kAnimFrames = 8;

// One cell of a layer. Cell (column c, row r) is record r + 30 c: a column is 30 consecutive
// records, so 40 consecutive columns cover the screen.
struct MapCell {
    uint32_t tile;       // 0..1023 in the tile sheet
    uint32_t flags;      // kCell* bits
    uint32_t animation;  // the TileAnimRecord driving the cell (0..127), or kCellNotAnimated
};
static_assert(sizeof(MapCell) == 12);

constexpr uint32_t kCellNotAnimated = 0xFFFFFFFF;

// Cell flag bits. The low six come from the metatile definition's corner word (word >> 10).
enum : uint32_t {
    kCellSolid = 0x01,       // walls: the solid tests and the blocked test
    kCellPlatform = 0x02,    // ground that can be stood on and dropped through
    kCellHazard = 0x04,      // hurts whoever stands in it
    kCellCover = 0x08,       // drawn again over a sprite that overlaps it
    kCellUnchanged = 0x10,   // renderer mark: not drawn again this frame
    kCellOverlapped = 0x20,  // renderer mark: foreground or cover under a sprite
    kCellForeground = 0x80,  // the tile has pixels drawn over sprites
    kCellHidden = 0x200,     // drawn black while a screen wipe runs
};

// One animation frame of a metatile corner.
struct TileAnimFrame {
    uint32_t tile;
    uint32_t duration;  // 0xFFFF: no such frame
    uint32_t flags;     // corner >> 10 with the tile's flag-table entries
};
static_assert(sizeof(TileAnimFrame) == 12);

// Drives every cell of one corner of an animated metatile. Record (m - 224) x 4 + k for
// metatile m and corner k (0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right).
struct TileAnimRecord {
    uint32_t frame;  // 0..7; kAnimInactive when the metatile is not animated
    uint32_t timer;  // frames the current frame has been shown
    TileAnimFrame frames[kAnimFrames];
};
static_assert(sizeof(TileAnimRecord) == 104);
static_assert(offsetof(TileAnimRecord, frames) == 8);

constexpr uint32_t kAnimInactive = 0xFFFF;

// A metatile definition: the four corner words, tile in bits 0-9 and flags in bits 10-15.
struct MetatileDef {
    uint16_t topLeft;
    uint16_t bottomLeft;
    uint16_t topRight;
    uint16_t bottomRight;
};
static_assert(sizeof(MetatileDef) == 8);

// Screen-cell mask values (a u16 per screen cell, index screen column x 30 + row).
constexpr uint16_t kShownRedraw = 0xFFFF;        // FrontShownMask, BackShownMask: draw again
constexpr uint16_t kShownSpriteCovered = 0xFFF0; // FrontShownMask: a sprite covered the cell
constexpr uint16_t kNoWindow = 0xFFFF;           // WindowOwnerMask
constexpr uint16_t kOwnerCommandBar = 1;         // WindowOwnerMask: the command-bar row
constexpr uint16_t kOwnerFrame = 0;              // WindowOwnerMask: frame or see-through cell
constexpr uint16_t kRedrawWindow = 0xFFFF;       // WindowRedrawMask
constexpr uint16_t kOverlayChanged = 0xFFFF;     // OverlayMask: a wipe must black it again

// The 25 blocks of the field map, in creation order.
enum class FieldBlock : uint8_t {
    FrontAnimRecords,
    BackAnimRecords,
    FrontAnimDefs,
    BackAnimDefs,
    FrontMetatileDefs,
    BackMetatileDefs,
    FrontMetatileMap,
    BackMetatileMap,
    FrontCells,
    BackCells,
    FrontShownMask,
    BackShownMask,
    WindowOwnerMask,
    WindowRedrawMask,
    OverlayMask,
    ForegroundFlags,
    SecondTileFlags,
    ShadeTables,
    CharacterSheets,
    MagicSheet,
    TileSheet,
    ForegroundSheet,
    ObjectSheet,
    DissolveMasks,
    RunLists,
    Count
};
constexpr int kFieldBlockCount = static_cast<int>(FieldBlock::Count);

// Bytes of each block, in FieldBlock order.
inline constexpr size_t kFieldBlockSizes[kFieldBlockCount] = {
    13312, 13312,      // animation records: 128 x 104
    3072, 3072,        // animation definitions
    2048, 2048,        // metatile definitions
    1920, 1920,        // metatile maps: 128 x 15
    5529600, 5529600,  // cell maps (92,160 bytes used; the rest stays empty)
    5040, 5040, 5040, 5040, 5040,  // the five screen-cell masks
    2048, 2048,        // the two tile flag tables
    768,               // shade tables
    65536,             // character sheets 256 x 256
    524288,            // magic sheet 256 x 2,048
    262144, 262144,    // tile sheet and its foreground pixels, 256 x 1,024 each
    262144,            // object sheet 256 x 1,024
    16384,             // dissolve masks
    1209216,           // run lists: 100,768 triples
};

// Sheet geometry: every sheet is 256 pixels wide.
constexpr int kSheetWidth = 256;
constexpr int kSheetHalfRows = 512;
constexpr size_t kSheetHalfBytes = kSheetWidth * kSheetHalfRows;  // 131,072

class FieldMap {
public:
    FieldMap();
    ~FieldMap();
    FieldMap(const FieldMap&) = delete;
    FieldMap& operator=(const FieldMap&) = delete;

    // Creates and allocates the 25 blocks; false at the first that fails (what was made stays
    // until Release).
    bool Create();
    // Frees and deletes every block that exists.
    void Release();

    // The block, or null while it does not exist.
    GlobalBlock* Block(FieldBlock which) const { return blocks_[static_cast<int>(which)]; }

    // Places metatile m at (metatile column 0..127, metatile row 0..14) into the layer's cell
    // map; the screen masks are left alone (the renderer sees the changed tiles by itself).
    void SetFrontMetatile(int metatileColumn, int metatileRow, int metatile);
    void SetBackMetatile(int metatileColumn, int metatileRow, int metatile);

    // Queries on the front layer. While AutoScroll is on, columns are screen columns and are
    // turned into map columns first.
    uint32_t GetCellFlags(int column, int row);
    uint32_t GetMetatileAttr(int column, int row);
    // A run of n cells from (column, row) to the right: 1 when one of them counts.
    int IsRunBlocked(int column, int row, int n);
    int IsRunSolid(int column, int row, int n);
    int IsRunSolidOrBelow(int column, int row, int n);
    int IsRunFlag2(int column, int row, int n);
    int IsPairFlag4(int column, int row);

    // ---- map files and the build (MapFiles.cpp)
    // Loads the changed files of name slots 4, 5, 2, 3, 6, 7 (definitions, metatile maps,
    // animation definitions) of CurrentAreaParams. 1 when all were loaded; 0 at the first member
    // missing or not of its file's size (later slots are not tried, its name stays the old one)
    // or when a target block does not exist.
    int LoadMapFiles();
    // Builds both layers' cells and animation records from the loaded files, the foreground
    // flags from the foreground sheet and the shade tables from the master palette. 0 when a
    // block does not exist.
    int BuildFieldMaps();
    // Once a field frame, after presentation: the cells near the view take their animation's
    // current frame, then every animation advances one frame.
    void UpdateTileAnimations();

    // FrontShownMask and BackShownMask: redraw everything; WindowRedrawMask cleared.
    void ResetScreenMasks();
    // OverlayMask: every cell changed.
    void ResetOverlayMask();

    // Drawing, once a field frame from frame presentation: the back layer with its scene effect,
    // then the front layer with the sprites, windows and overlays.
    void DrawBackLayer();
    void DrawFieldFrame();
    // The command-bar strip and the field's border columns, painted once per map build and on a
    // full redraw.
    void PaintCommandBarBase();
    void PaintFieldBorders();

    // The 64 dissolve masks, built once at start-up right after Create; false without the block.
    bool BuildDissolveMasks();
    // The masks' address while locked (the ending dissolves the borders away with them).
    uint8_t* LockDissolveMasks();
    void UnlockDissolveMasks();
    // Brings the staged object sheet in over 64 drawn and presented frames.
    void DissolveObjectSheet();

    // Screen wipes, one step a frame while the transition word's wipe bit is set.
    void WipeOutStep();
    void WipeInStep();
    // Sets or clears the hidden flag on all cells of map columns first..last.
    void SetColumnsHidden(int first, int last, bool hide);

private:
    void PlaceMetatile(FieldBlock cells, FieldBlock defs, FieldBlock animRecords,
                       int metatileColumn, int metatileRow, int metatile);
    // Flags of the front cell at a map column; cells outside the 256 x 30 map are empty.
    uint32_t FrontFlagsAt(int mapColumn, int row);
    int RunHas(int column, int row, int n, uint32_t mask);

    GlobalBlock* blocks_[kFieldBlockCount];
};

// The one field map of the run, created at start-up with the other long-lived objects.
extern FieldMap* GameFieldMap;

// A map cell's record number: columns are stored one after the other, 30 cells each.
constexpr int CellIndex(int column, int row) { return row + kMapRows * column; }
// The map column that a query's column names (screen terms while AutoScroll is on).
int ToMapColumn(int column);
