#pragma once
// The field frame's actors as the renderer lists and draws them.
#include <cstdint>

#include "field/Actor.h"

// The actors to draw this frame, in drawing order from the end: neither free, hidden nor a
// multi-part anchor, overlapping the view; by priority 10 down to 0, index order within a
// priority. Returns the count.
int CollectVisibleActors(uint8_t out[kActorCount]);
// The same with hidden actors kept: what the contact searches walk.
int CollectVisibleActorsAlt(uint8_t out[kActorCount]);

// Sheet codes of an actor's draw record (entry 0 carries the sheet besides the source left).
enum : int32_t {
    kDrawObjectSheet = 0,
    kDrawCharacterSheet = 0x100,
    kDrawMagicSheet = 0x200,
};

// Draw modes: an actor's state chooses how its pixels are put down.
enum DrawMode : int32_t {
    kDrawPlain = 0,
    kDrawShadeA = 1,
    kDrawShadeB = 2,
    kDrawLighten = 3,
    kDrawDissolveIn = 4,
    kDrawDissolveOut = 5,
    kDrawDissolveLight = 6,
    kDrawTintA = 7,
    kDrawTintB = 8,
};
