/*
 * Answers where an actor may stand or step and whether two actors meet, and places the current
 * actor on its cell. The map tests pass a run of cells to GameFieldMap, with fixed answers when
 * there is no map. Several functions read or write through CurrentActor, so a caller sets it
 * first.
 */
#include "field/Actor.h"

#include <algorithm>
#include <cstdlib>

#include "field/AreaParams.h"
#include "field/FieldMap.h"
#include "field/FieldView.h"
#include "script/ScenarioState.h"

Actor ActorTable[kActorCount] = {};

namespace {

constexpr int kPairWidth = 2;
constexpr int kLastMapRow = kMapRows - 1;

bool WallsIgnored() { return (FieldFlags & kFieldWallsIgnored) != 0; }

}  // namespace

// The area width counts pairs of cells: a width of 10 gives 20 cells, capped at kMapColumns.
int MapWidthCells() { return std::min(2 * static_cast<int>(CurrentAreaParams.width), kMapColumns); }

int IsCellSolidOrBelow(int col, int row) {
    if (WallsIgnored() || GameFieldMap == nullptr) return 0;
    return GameFieldMap->IsRunSolidOrBelow(col, row, kPairWidth);
}

int IsCellSolidForActor(int col, int row) {
    if (GameFieldMap == nullptr) return 0;
    int mapColumn = ToMapColumn(col);
    // Tested before the row, so a column outside the map stays open even below the last row.
    if (mapColumn < 0 || mapColumn >= kMapColumns) return 0;
    if (row > kLastMapRow) return 1;
    int width = CurrentActor != nullptr ? CurrentActor->width : 1;
    return GameFieldMap->IsRunSolid(col, row, width);
}

int IsCellBlocked(int col, int row) {
    // Ignoring walls answers 1 here, not 0: the party still finds ground under its feet.
    if (WallsIgnored() || GameFieldMap == nullptr) return 1;
    return GameFieldMap->IsRunBlocked(col, row + 1, kPairWidth);
}

int IsCellSolid(int col, int row) {
    if (WallsIgnored() || GameFieldMap == nullptr) return 1;
    return GameFieldMap->IsRunSolid(col, row + 1, kPairWidth);
}

int IsCellFlag2(int col, int row) {
    if (WallsIgnored() || GameFieldMap == nullptr) return 0;
    return GameFieldMap->IsRunFlag2(col, row + 1, kPairWidth);
}

bool IsMoveOutOfMap(int col, int row, int dx, int dy) {
    int width = CurrentActor != nullptr ? CurrentActor->width : kPairWidth;
    if (dx < 0 && col + dx < 0) return true;
    if (dx > 0 && col + dx + width > MapWidthCells()) return true;
    if (dy < 0 && row + dy < 0) return true;
    if (dy > 0 && row + 2 * dy > kMapRows + 1) return true;
    return false;
}

int FindFreeOffset(Actor& actor, int& dx, int& dy) {
    Actor* saved = CurrentActor;
    // IsMoveOutOfMap takes its width from CurrentActor, so the actor is swapped in for the tries
    // and the old one put back before returning.
    CurrentActor = &actor;
    auto fits = [&](int tx, int ty) {
        return !IsMoveOutOfMap(actor.col, actor.row, tx, ty) &&
               !IsCellSolidOrBelow(actor.col + tx, actor.row + ty);
    };
    int found = 0;
    static constexpr int kTries[3] = {1, 0, -1};
    // A vertical step tries right, straight, then left; a sideways one tries down, level, up, and
    // last a step straight up.
    if (dx == 0) {
        for (int tx : kTries) {
            if (fits(tx, dy)) {
                dx = tx;
                found = 1;
                break;
            }
        }
    } else {
        for (int ty : kTries) {
            if (fits(dx, ty)) {
                dy = ty;
                found = 1;
                break;
            }
        }
        if (found == 0 && fits(0, -1)) {
            dx = 0;
            dy = -1;
            found = 1;
        }
    }
    CurrentActor = saved;
    return found;
}

bool ActorsTouch(const Actor& tester, const Actor& candidate, uint16_t testerMask,
                 uint16_t candidateMask) {
    int dx = candidate.col - tester.col;
    int dy = candidate.row - tester.row;
    if (std::abs(dx) >= 4 || std::abs(dy) >= 4) return false;
    // Clears bits that a sideways shift carries into the neighbouring row. With dx = 1, 0x0010
    // becomes 0x0008, which would be the leftmost column one row lower; 0x7777 removes it.
    static constexpr uint16_t kKeepRight[4] = {0xFFFF, 0x7777, 0x3333, 0x1111};
    static constexpr uint16_t kKeepLeft[4] = {0xFFFF, 0xEEEE, 0xCCCC, 0x8888};
    uint32_t mask = candidateMask;
    // Bit 3 of a nibble is the leftmost column: a candidate further right lands on lower bits.
    if (dx > 0) mask = (mask >> dx) & kKeepRight[dx];
    if (dx < 0) mask = (mask << -dx) & kKeepLeft[-dx];
    // Nibble 0 is the lowest row: a candidate lower down lands on lower nibbles.
    if (dy > 0) mask >>= 4 * dy;
    // Bits pushed above the 16-bit mask are dropped by the 0xFFFF below.
    if (dy < 0) mask <<= 4 * -dy;
    return (mask & testerMask & 0xFFFF) != 0;
}

void SetActorCell(int col, int row) {
    if (CurrentActor == nullptr) return;
    CurrentActor->col = col;
    CurrentActor->row = row;
    CurrentActor->x = col * 16;
    // The row is the actor's lowest: height 2 on row 5 gives y = 64, covering rows 4 and 5.
    CurrentActor->y = (row - CurrentActor->height + 1) * 16;
}

void SetActorCellOnly(int col, int row) {
    if (CurrentActor == nullptr) return;
    CurrentActor->col = col;
    CurrentActor->row = row;
}

void ToggleWalkFrame() {
    if (CurrentActor != nullptr) CurrentActor->pose ^= kPoseWalkFrame;
}
