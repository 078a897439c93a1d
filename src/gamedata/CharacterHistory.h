#pragma once
// The memory of one roster slot: its generations, deaths and kills, and the forebear whom the
// present character was made again after. One per roster index, stored in the warehouse block.
#include <cstddef>
#include <cstdint>

#include "gamedata/CharacterRecord.h"

constexpr uint32_t kMaxGenerations = 99;
constexpr uint32_t kMaxDeaths = 99;
constexpr uint32_t kMaxKills = 99999;

struct CharacterHistory {
    uint32_t generation;       // 0 for a new character, +1 per re-make after old age
    uint32_t deaths;           // deaths in scenarios
    uint32_t kills;            // enemies defeated
    uint16_t forebearName[kNameGlyphs];
    uint32_t forebearAge;      // the forebear's AGE at death
    uint32_t forebearRaceSex;  // as the character's race-and-sex word
};
static_assert(sizeof(CharacterHistory) == 44);
static_assert(offsetof(CharacterHistory, forebearName) == 12);
static_assert(offsetof(CharacterHistory, forebearAge) == 36);
static_assert(offsetof(CharacterHistory, forebearRaceSex) == 40);
