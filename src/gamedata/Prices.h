#pragma once
// Money rules: the stat bonus a character's equipment gives, the prices shops ask and pay with
// the character's KRM as a modifier, and the tiers that cut large prices.
#include <cstdint>

#include "gamedata/CharacterRecord.h"

// The bonuses of the character last passed to ComputeEquipmentBonus (EquipmentBonus) live in the
// game data layer's state.

// The sums of the planet values of the items in slots 0, 1 and 2 that are not empty.
void EquipmentBonusOf(const CharacterRecord& record, int32_t bonus[kStatCount]);
void ComputeEquipmentBonus(const CharacterRecord& record);
// Add the same sums to, or take them from, the record's seven stats.
void ApplyEquipmentBonus(CharacterRecord& record);
void RemoveEquipmentBonus(CharacterRecord& record);
// KRM with the equipment's KRM bonus: the modifier of prices and the character's alignment.
int32_t KrmWithEquipment(const CharacterRecord& record);

// Buying and the yearly pay: price x (100 - p') / 100, p' = 2p for a negative p.
int32_t PriceWithModifier(int32_t price, int32_t p);
// Selling: price x (100 + p') / 100, p' = p / 2 for a negative p.
int32_t SellPriceWithModifier(int32_t price, int32_t p);
// Large prices are cut: below 2000 as is, below 3500 x 0.7, below 7000 x 0.6, else x 0.5, on
// whole tens.
int32_t PriceTier(int32_t price);
// (sum of the bargain item's planet values + 1) x 10.
uint32_t BargainPrice();

// Adds to a money or experience count and keeps it within 0..65535.
uint32_t AddMoney(uint32_t value, int64_t amount);

// The values named above live in the game data layer's state.
#include "gamedata/GamedataState.h"
