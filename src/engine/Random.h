#pragma once
// The game's one random generator: state = state x 214013 + 2531011 (mod 2^32); a draw is bits
// 16..30 of the new state (0..32767). Where the game takes a random number modulo n it means
// a draw modulo n. It is seeded with the current time at every map load, at the wizard's revival
// roll, when a bargain item is made and when an old character ages.
#include <cstdint>

constexpr int32_t kRandomMax = 32767;


void SeedRandom(uint32_t seed);
int32_t Random();
// Seeds with the current time in whole seconds (the platform's local time, so tests choose it).
void SeedRandomFromClock();
// The seed SeedRandomFromClock uses: seconds since 1970-01-01 of the local date and time.
uint32_t ClockSeed();

// The values named above live in the engine's state.
#include "engine/EngineState.h"
