#include "field/Wipes.h"

#include "engine/BlockLock.h"
#include "field/FieldMap.h"
#include "field/FieldView.h"
#include "sound/BgmTable.h"

uint16_t& MapTransition = NextMapRequest.transition;

namespace {

struct BlockPosition {
    uint8_t row;
    uint8_t column;
};

// The positions (row mod 3, column mod 3) each pattern step adds: the wipe-out closes in a
// clockwise spiral toward the centre of each block, the wipe-in opens from the centre.
constexpr BlockPosition kWipeOutOrder[kWipeSteps] = {
    {0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 1}};
constexpr BlockPosition kWipeInOrder[kWipeSteps] = {
    {1, 1}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}};

constexpr size_t kCellMapBytes = kMapColumns * kMapRows * sizeof(MapCell);

void SetHidden(MapCell& cell, bool hide) {
    if (hide) {
        cell.flags |= kCellHidden;
    } else {
        cell.flags &= ~kCellHidden;
    }
}

}  // namespace

void ApplyWipePattern(int step, bool hide) {
    if (step < 0 || step >= kWipeSteps || GameFieldMap == nullptr) return;
    BlockLock cells(GameFieldMap->Block(FieldBlock::FrontCells), kCellMapBytes);
    if (!cells) return;
    bool chosen[3][3] = {};
    const BlockPosition* order = hide ? kWipeOutOrder : kWipeInOrder;
    for (int i = 0; i <= step; ++i) chosen[order[i].row][order[i].column] = true;
    MapCell* map = cells.As<MapCell>();
    for (int c = 0; c < kScreenColumns; ++c) {
        const int column = ScrollColumn + c;
        if (column >= kMapColumns) break;
        for (int r = 0; r < kScreenRows; ++r) {
            if (chosen[r % 3][c % 3]) SetHidden(map[CellIndex(column, r)], hide);
        }
    }
}

void FieldMap::SetColumnsHidden(int first, int last, bool hide) {
    if (first < 0) first = 0;
    if (last >= kMapColumns) last = kMapColumns - 1;
    if (first > last) return;
    BlockLock cells(Block(FieldBlock::FrontCells), kCellMapBytes);
    if (!cells) return;
    MapCell* map = cells.As<MapCell>();
    for (int column = first; column <= last; ++column) {
        for (int r = 0; r < kMapRows; ++r) SetHidden(map[CellIndex(column, r)], hide);
    }
}

void FieldMap::WipeOutStep() {
    const int n = MapTransition & kTransitionCounter;
    ApplyWipePattern(n / 2, true);
    MapTransition = static_cast<uint16_t>(n >= kWipeLastFrame ? kTransitionLoadRequested : MapTransition + 1);
}

void FieldMap::WipeInStep() {
    // The map's new music starts first: the wipe-in waits for it where it stands. The music
    // step does not wait for a wipe-in (WipeHoldsBgmChange), so the two cannot hold each other.
    if (BgmRequest.pending != 0) return;
    const int n = MapTransition & kTransitionCounter;
    ApplyWipePattern(n / 2, false);
    if (n >= kWipeLastFrame) {
        MapTransition = 0;
        MapExitFlag = 0;
    } else {
        ++MapTransition;
    }
}

bool FieldWipeRunning() { return (MapTransition & (kTransitionWipeIn | kTransitionWipeOut)) != 0; }
bool FieldWipeInRequested() { return (MapTransition & kTransitionWipeIn) != 0; }
bool FieldWipeOutRequested() { return (MapTransition & kTransitionWipeOut) != 0; }

void FieldWipeInStep() {
    if (GameFieldMap != nullptr) GameFieldMap->WipeInStep();
}

void FieldWipeOutStep() {
    if (GameFieldMap != nullptr) GameFieldMap->WipeOutStep();
}
