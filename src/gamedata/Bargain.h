#pragma once
// The weapon shop's goods and its bargain: seven standard goods stored in the program and one
// bargain slot, which the game fills with a generated item at every reset and, by chance, at
// every passing of years.
#include <cstdint>

#include "gamedata/ItemRecord.h"

constexpr uint32_t kWantedGoodsCount = 8;
constexpr uint32_t kBargainEntry = 7;
constexpr uint32_t kBargainPrefixCount = 20;
constexpr uint32_t kBargainClasses = 5;  // class 0: no spell

struct BargainPrefix {
    const char* text;  // UTF-8
    uint8_t points;    // extra planet points
    uint8_t spellClass;
};
extern const BargainPrefix BargainPrefixes[kBargainPrefixCount];

// The spell numbers of each spell class (class 0 has none).
struct SpellList {
    const uint8_t* spells;
    uint32_t count;
};
extern const SpellList BargainSpellLists[kBargainClasses];

// Race masks of bargain items and their base names by slot type (UTF-8).
extern const uint8_t BargainRaceMasks[4];
extern const char* const BargainBaseNames[3][4];

// The shop's eight goods (`WantedGoods`), Shift-JIS names; entry 7 is the bargain slot.
ItemRecord* WantedGoods();
ItemRecord& BargainItem();
// Whether the bargain slot holds an item (BargainInStock) lives in the game data layer's state.

// Makes a new bargain item from a fresh seed of the clock.
void MakeBargainItem();
// The eight goods as the shop first lists them, the bargain slot empty and not in stock.
void RestockWantedGoods();

// The values named above live in the game data layer's state; it needs this file's types first.
#include "gamedata/GamedataState.h"
