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
