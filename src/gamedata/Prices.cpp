/*
 * Turns the planet values of equipped items into stat bonuses and works out prices from a
 * modifier. The bonus functions share EquipmentBonusOf, which sums afresh from the item slots on
 * each call. The price functions keep no state and use integer division, so fractions are dropped.
 */
#include "gamedata/Prices.h"

#include <algorithm>
#include <cstdint>

#include "gamedata/Bargain.h"

void EquipmentBonusOf(const CharacterRecord& record, int32_t bonus[kStatCount]) {
    for (uint32_t k = 0; k < kStatCount; ++k) {
        bonus[k] = 0;
    }
    for (uint32_t slot = 0; slot < kEquipmentSlots; ++slot) {
        const ItemRecord& item = record.items[slot];
        if (item.Empty()) {
            continue;
        }
        for (uint32_t k = 0; k < kStatCount; ++k) {
            bonus[k] += item.planets[k];
        }
    }
}

void ComputeEquipmentBonus(const CharacterRecord& record) { EquipmentBonusOf(record, EquipmentBonus); }

// The sums are not stored, so RemoveEquipmentBonus undoes this only while the equipped items are
// unchanged in between.
void ApplyEquipmentBonus(CharacterRecord& record) {
    int32_t bonus[kStatCount];
    EquipmentBonusOf(record, bonus);
    for (uint32_t k = 0; k < kStatCount; ++k) {
        record.stats[k] += bonus[k];
    }
}

void RemoveEquipmentBonus(CharacterRecord& record) {
    int32_t bonus[kStatCount];
    EquipmentBonusOf(record, bonus);
    for (uint32_t k = 0; k < kStatCount; ++k) {
        record.stats[k] -= bonus[k];
    }
}

// Expects stats without the bonus applied; after ApplyEquipmentBonus the equipment would count
// twice.
int32_t KrmWithEquipment(const CharacterRecord& record) {
    int32_t bonus[kStatCount];
    EquipmentBonusOf(record, bonus);
    return record.stats[kStatKrm] + bonus[kStatKrm];
}

namespace {

// A modifier that scripts drove far out of range must not wrap the price around.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// For a price of 100, p = 10 gives 90 and p = -10 gives 120.
int32_t PriceWithModifier(int32_t price, int32_t p) {
    const int64_t modifier = p < 0 ? 2 * int64_t{p} : p;
    return Saturated(int64_t{price} * (100 - modifier) / 100);
}

// For a price of 100, p = 10 gives 110 and p = -15 gives 93, as -15 / 2 is cut to -7.
int32_t SellPriceWithModifier(int32_t price, int32_t p) {
    const int64_t modifier = p < 0 ? p / 2 : p;
    return Saturated(int64_t{price} * (100 + modifier) / 100);
}

// The factor applies to the whole price: 1999 stays 1999, 2000 becomes 1400.
int32_t PriceTier(int32_t price) {
    if (price < 2000) {
        return price;
    }
    if (price < 3500) {
        return price / 10 * 7;
    }
    if (price < 7000) {
        return price / 10 * 6;
    }
    return price / 10 * 5;
}

uint32_t BargainPrice() {
    uint32_t sum = 0;
    for (uint8_t planet : BargainItem().planets) {
        sum += planet;
    }
    return (sum + 1) * 10;
}

uint32_t AddMoney(uint32_t value, int64_t amount) {
    const int64_t sum = int64_t{value} + amount;
    if (sum < 0) {
        return 0;
    }
    return sum > kMaxMoney ? kMaxMoney : static_cast<uint32_t>(sum);
}
