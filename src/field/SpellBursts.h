#pragma once
// The burst spells' patterns: each entry places one hidden spark that shows after its delay.
#include <cstdint>

struct BurstEntry {
    int16_t x;       // pixels from the caster's column (kind 24: from its wave's base)
    int16_t y;       // pixels from the top of the view
    uint8_t visual;
    uint16_t flags;  // actor flags: hidden, sometimes mirrored
    uint8_t delay;
};
template <int N>
struct BurstPattern {
    BurstEntry entries[N];
};

constexpr int kBurstSmallEntries = 10;
constexpr int kBurstSmallPatterns = 8;
constexpr int kBurstWaveEntries = 10;
constexpr int kBurstWavePatterns = 4;
constexpr int kBurstWaveChoices = 16;
constexpr int kBurstWaves = 3;
constexpr int kBurstLargeEntries = 21;
constexpr int kBurstLargePatterns = 4;

extern const BurstPattern<kBurstSmallEntries> BurstSmallPatterns[kBurstSmallPatterns];
extern const BurstPattern<kBurstWaveEntries> BurstWavePatterns[kBurstWavePatterns];
// Which wave pattern each of the 16 random choices takes.
extern const uint8_t BurstWaveList[kBurstWaveChoices];
extern const BurstPattern<kBurstLargeEntries> BurstLargePatterns[kBurstLargePatterns];
