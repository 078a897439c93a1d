#pragma once
// One sprite on the field and the table of all of them. Index ranges are reserved by kind:
// 0..3 party members (0 the leader), 4..7 their swords, 8..135 spell projectiles,
// 136..199 field objects, 200..255 extra parts of multi-part monsters.
#include <cstddef>
#include <cstdint>

struct Actor {
    int32_t x;            // left edge in map pixels (screen pixels while the view scrolls itself)
    int32_t y;            // top edge
    int32_t col;          // cell column of the leftmost column
    int32_t row;          // cell row of the lowest row
    int32_t width;        // in 16-pixel cells
    int32_t height;
    int32_t draw[6];      // written by the front renderer each frame
    int32_t priority;     // 0..10
    uint32_t link;        // 0xFFFF an ordinary actor; otherwise a multi-part anchor
    int32_t image;
    int32_t pose;
    int32_t state;
    int32_t stateTimer;
    int32_t hitStun;
    int32_t object;
    uint16_t flags;
    uint16_t hitMask;
    uint16_t targetMask;
    uint16_t pad;
    uint32_t runList;     // 0xFFFFFFFF none
};
static_assert(sizeof(Actor) == 92);
static_assert(offsetof(Actor, priority) == 48);
static_assert(offsetof(Actor, flags) == 80);
static_assert(offsetof(Actor, runList) == 88);

enum : uint16_t {
    kActorFree = 0x8000,
    kActorDying = 0x4000,
    kActorHidden = 0x2000,
    kActorMonster = 0x1000,
    kActorMagicSheet = 0x0400,
    kActorObjectSheet = 0x0200,
    kActorSword = 0x0100,
    kActorPart = 0x0080,
    kActorMirrored = 0x0040,
    kActorUnstrikable = 0x0020,
    kActorSpawned = 0x0010,
};

constexpr int kActorCount = 256;
extern Actor ActorTable[kActorCount];

// A party actor's pose bits: the walking frame, facing left, the sword-out pose.
enum : int32_t {
    kPoseWalkFrame = 1,
    kPoseFacingLeft = 2,
    kPoseSwordOut = 4,
};

// FieldFlags bit: the party ignores walls (every map test answers as on open ground).
constexpr uint16_t kFieldWallsIgnored = 0x0800;

// The map tests of an actor two cells wide standing with its lowest row on `row`; columns are
// screen columns while the view scrolls by itself.
// A cell of row `row` (columns col, col+1) is a wall; rows past the map are walls.
int IsCellSolidOrBelow(int col, int row);
// A cell of row `row` under the current actor's width is a wall; rows past the map are walls,
// columns outside the map are not. Walls count even while the party ignores them.
int IsCellSolidForActor(int col, int row);
// Something to stand on under the feet (row + 1): wall, platform, below the map, left of it.
int IsCellBlocked(int col, int row);
// A wall under the feet (row + 1); below the map is open.
int IsCellSolid(int col, int row);
// A platform under the feet (row + 1).
int IsCellFlag2(int col, int row);
// The move (dx, dy) from (col, row) leaves the map, for the current actor's width.
bool IsMoveOutOfMap(int col, int row, int dx, int dy);
// A sideways way around an obstacle for `actor` at its cell that cannot step by (dx, dy);
// writes the offset that works and returns 1, or returns 0 with both unchanged.
int FindFreeOffset(Actor& actor, int& dx, int& dy);
// The contact rule: the candidate's mask moved into the tester's frame meets the tester's mask.
bool ActorsTouch(const Actor& tester, const Actor& candidate, uint16_t testerMask,
                 uint16_t candidateMask);
// The map's width in cells, as its area parameters give it.
int MapWidthCells();

// The current actor's cell, with its pixels on it (x = col x 16, y = (row - height + 1) x 16).
void SetActorCell(int col, int row);
// The current actor's cell only; a movement step or the caller moves the pixels.
void SetActorCellOnly(int col, int row);
void ToggleWalkFrame();
