/*
 * Keeps the field map's memory blocks and answers what lies in a cell of the front layer. Create
 * has to succeed first, since placement, queries and mask resets find their data through the block
 * pointers and give up quietly when one is missing. Placing a metatile turns its definition, the
 * tile flag tables and the animation records into four cells. The collision queries later read
 * those cells' flags through one shared run scan, each adding its own answer for positions off the
 * map.
 */
#include "field/FieldMap.h"

#include <new>

#include "field/FieldView.h"
#include "engine/BlockLock.h"

FieldMap* GameFieldMap = nullptr;

namespace {

// The bytes of a cell map that hold the 256 x 30 cells of the map.
constexpr size_t kCellMapBytes = kMapColumns * kMapRows * sizeof(MapCell);
constexpr size_t kTileFlagBytes = kTileCount * sizeof(uint16_t);

// Fills as many entries as the block's Size() holds, spare room included, not just the 1,200
// screen cells. The block must not be null; callers test that first.
void FillU16(GlobalBlock* block, uint16_t value) {
    BlockLock lock(block);
    if (!lock) return;
    uint16_t* entries = lock.As<uint16_t>();
    size_t count = block->Size() / sizeof(uint16_t);
    for (size_t i = 0; i < count; ++i) entries[i] = value;
}

}  // namespace

// Nothing is clamped: with ScrollColumn 100, column 10 becomes 110, and results below 0 or above
// 255 are left for the caller to test.
int ToMapColumn(int column) { return AutoScroll != 0 ? column + ScrollColumn : column; }

// Create and Release both decide by null pointers, so the array must start out cleared.
FieldMap::FieldMap() {
    for (GlobalBlock*& block : blocks_) block = nullptr;
}

FieldMap::~FieldMap() { Release(); }

// Can be called again after a failure: blocks that already exist and are allocated are skipped, so
// only what is still missing gets made.
bool FieldMap::Create() {
    for (int i = 0; i < kFieldBlockCount; ++i) {
        if (blocks_[i] == nullptr) {
            blocks_[i] = new (std::nothrow) GlobalBlock;
            if (blocks_[i] == nullptr) return false;
        }
        if (!blocks_[i]->Allocated() && !blocks_[i]->Allocate(kFieldBlockSizes[i])) return false;
    }
    return true;
}

// Pointers go back to null, so a second Release, such as the destructor's, does nothing and Create
// can start afresh.
void FieldMap::Release() {
    for (GlobalBlock*& block : blocks_) {
        if (block != nullptr) {
            block->Free();
            delete block;
            block = nullptr;
        }
    }
}

// Only the cells change. The metatile map keeps its old byte, so GetMetatileAttr still reports the
// former value here.
void FieldMap::SetFrontMetatile(int metatileColumn, int metatileRow, int metatile) {
    PlaceMetatile(FieldBlock::FrontCells, FieldBlock::FrontMetatileDefs,
                  FieldBlock::FrontAnimRecords, metatileColumn, metatileRow, metatile);
}

void FieldMap::SetBackMetatile(int metatileColumn, int metatileRow, int metatile) {
    PlaceMetatile(FieldBlock::BackCells, FieldBlock::BackMetatileDefs,
                  FieldBlock::BackAnimRecords, metatileColumn, metatileRow, metatile);
}

void FieldMap::PlaceMetatile(FieldBlock cellsBlock, FieldBlock defsBlock,
                             FieldBlock animBlock, int metatileColumn, int metatileRow,
                             int metatile) {
    // Positions outside the 128 x 15 metatile grid would land in other columns or past the
    // map; nothing is placed there.
    if (metatileColumn < 0 || metatileColumn >= kMetatileColumns || metatileRow < 0 ||
        metatileRow >= kMetatileRows || metatile < 0 || metatile >= kMetatileCount) {
        return;
    }
    BlockLock cells(Block(cellsBlock), kCellMapBytes);
    BlockLock defs(Block(defsBlock), kMetatileCount * sizeof(MetatileDef));
    BlockLock anims(Block(animBlock), kAnimRecordsPerLayer * sizeof(TileAnimRecord));
    BlockLock foreground(Block(FieldBlock::ForegroundFlags), kTileFlagBytes);
    BlockLock second(Block(FieldBlock::SecondTileFlags), kTileFlagBytes);
    // All five locks must hold before the first write, so a failure leaves the old four cells
    // whole.
    if (!cells || !defs || !anims || !foreground || !second) return;

    const MetatileDef& def = defs.As<MetatileDef>()[metatile];
    const uint16_t corners[4] = {def.topLeft, def.bottomLeft, def.topRight, def.bottomRight};
    // Corner k sits at (2 mc + k / 2, 2 mr + k % 2): TL, BL, TR, BR.
    uint32_t firstRecord = kCellNotAnimated;
    if (metatile >= kFirstAnimatedMetatile) {
        uint32_t record = static_cast<uint32_t>(metatile - kFirstAnimatedMetatile) * 4;
        // Corner 0's record speaks for all four. Metatile 226 gives record 8, and its corners take
        // 8, 9, 10 and 11 unless that record is inactive.
        if (anims.As<TileAnimRecord>()[record].frame != kAnimInactive) firstRecord = record;
    }
    const uint16_t* fgFlags = foreground.As<uint16_t>();
    const uint16_t* secondFlags = second.As<uint16_t>();
    MapCell* map = cells.As<MapCell>();
    for (int k = 0; k < 4; ++k) {
        MapCell& cell = map[CellIndex(2 * metatileColumn + k / 2, 2 * metatileRow + k % 2)];
        // Corner word 0x0805 gives tile 5 and flags 2, kCellPlatform. The mask also keeps the tile
        // within the 1,024 entries of both flag tables.
        uint32_t tile = corners[k] & 0x3FF;
        cell.tile = tile;
        cell.animation = firstRecord == kCellNotAnimated ? kCellNotAnimated : firstRecord + k;
        // Assigned, not merged: flags the cell held before do not carry over.
        cell.flags = (corners[k] >> 10) | fgFlags[tile] | secondFlags[tile];
    }
}

// A 0 can mean an empty cell, a position off the map or a failed lock; callers cannot tell which.
uint32_t FieldMap::FrontFlagsAt(int mapColumn, int row) {
    // Only the 256 x 30 cells of the map are read; beyond them every cell is empty, which is
    // what the block's spare room holds past column 255.
    if (mapColumn < 0 || mapColumn >= kMapColumns || row < 0 || row >= kMapRows) return 0;
    BlockLock cells(Block(FieldBlock::FrontCells), kCellMapBytes);
    if (!cells) return 0;
    return cells.As<MapCell>()[CellIndex(mapColumn, row)].flags;
}

uint32_t FieldMap::GetCellFlags(int column, int row) {
    return FrontFlagsAt(ToMapColumn(column), row);
}

uint32_t FieldMap::GetMetatileAttr(int column, int row) {
    int mapColumn = ToMapColumn(column);
    // Tested before halving, because -1 / 2 is 0 in C++ and would read metatile column 0.
    if (mapColumn < 0 || row < 0) return 0;
    int metatileColumn = mapColumn / 2;
    int metatileRow = row / 2;
    if (metatileColumn >= kMetatileColumns || metatileRow >= kMetatileRows) return 0;
    BlockLock map(Block(FieldBlock::FrontMetatileMap), kMetatileColumns * kMetatileRows);
    if (!map) return 0;
    // Stored column by column like the cells: map cell (5, 3) lies in metatile (2, 1), byte 2 x 15
    // + 1 = 31.
    return map.As<uint8_t>()[metatileColumn * kMetatileRows + metatileRow];
}

// Converts the column itself, so callers pass it unconverted; converting twice would add the
// scroll twice. Rows above or below the map give 0, which is why callers wanting ground below test
// the row first.
int FieldMap::RunHas(int column, int row, int n, uint32_t mask) {
    int first = ToMapColumn(column);
    BlockLock cells(Block(FieldBlock::FrontCells), kCellMapBytes);
    if (!cells || row < 0 || row >= kMapRows) return 0;
    const MapCell* map = cells.As<MapCell>();
    for (int i = 0; i < n; ++i) {
        int mapColumn = first + i;
        if (mapColumn >= kMapColumns) break;  // the rest of the run lies past the map: empty
        // Skipped rather than ended, since later cells may be on the map: a run of 3 from -1 still
        // tests columns 0 and 1.
        if (mapColumn < 0) continue;
        if (map[CellIndex(mapColumn, row)].flags & mask) return 1;
    }
    return 0;
}

int FieldMap::IsRunBlocked(int column, int row, int n) {
    if (n < 1) return 0;
    // Below the map is ground, and left of the map is wall.
    if (row >= kMapRows) return 1;
    // Looks at the column as passed, before any scroll is added, and blocks the whole run even if
    // its later cells are free.
    if (column < 0) return 1;
    return RunHas(column, row, n, kCellSolid | kCellPlatform);
}

int FieldMap::IsRunSolid(int column, int row, int n) {
    if (n < 1 || row >= kMapRows) return 0;
    return RunHas(column, row, n, kCellSolid);
}

// Differs from IsRunSolid only below row 29, where this one answers 1 and that one 0.
int FieldMap::IsRunSolidOrBelow(int column, int row, int n) {
    if (n < 1) return 0;
    if (row >= kMapRows) return 1;
    return RunHas(column, row, n, kCellSolid);
}

int FieldMap::IsRunFlag2(int column, int row, int n) {
    if (n < 1 || row >= kMapRows) return 0;
    return RunHas(column, row, n, kCellPlatform);
}

int FieldMap::IsPairFlag4(int column, int row) {
    if (row >= kMapRows) return 0;
    return RunHas(column, row, 2, kCellHazard);
}

void FieldMap::ResetScreenMasks() {
    GlobalBlock* front = Block(FieldBlock::FrontShownMask);
    GlobalBlock* back = Block(FieldBlock::BackShownMask);
    GlobalBlock* redraw = Block(FieldBlock::WindowRedrawMask);
    // Checked together up front, so one absent block leaves all three masks as they were.
    if (!front || !back || !redraw) return;
    FillU16(front, kShownRedraw);
    FillU16(back, kShownRedraw);
    FillU16(redraw, 0);
}

void FieldMap::ResetOverlayMask() {
    GlobalBlock* overlay = Block(FieldBlock::OverlayMask);
    if (overlay) FillU16(overlay, kOverlayChanged);
}
