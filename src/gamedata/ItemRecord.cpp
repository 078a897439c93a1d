/*
 * Reads and writes parts of the raw item record: its spell bytes as one block, the category that
 * follows from slot type and races, and the padded name.
 */
#include "gamedata/ItemRecord.h"

#include <cstring>

// The block starts at spellKind and runs on through spellMpCost, so those five fields must stay
// adjacent and in order.
uint8_t* SpellBytes(ItemRecord& item) { return &item.spellKind; }

uint32_t ItemCategory(const ItemRecord& item, uint32_t fallback) {
    const uint8_t mask = item.raceMask;
    if (mask == 0) {
        return fallback;
    }
    const bool magicFolk = (mask & (kRaceMaskWizard | kRaceMaskElf)) != 0;
    switch (item.slotType) {
        case kSlotWeapon:
            if (magicFolk) {
                return kCategoryStaff;
            }
            // A weapon that fighters may use as well as dwarves counts as a sword; an axe is for
            // dwarves without fighters.
            if ((mask & kRaceMaskDwarf) != 0 && (mask & kRaceMaskFighter) == 0) {
                return kCategoryAxe;
            }
            return kCategorySword;
        case kSlotArmour:
            return magicFolk ? kCategoryClothes : kCategoryArmour;
        case kSlotShield:
            return magicFolk ? kCategoryRing : kCategoryShield;
        default:
            return fallback;
    }
}

void SetItemName(ItemRecord& item, const char* sjisName) {
    constexpr size_t kPadded = kItemNameChars * 2;
    std::memset(item.name, 0, sizeof(item.name));
    size_t length = sjisName == nullptr ? 0 : strnlen(sjisName, kPadded);
    // Clearing the lowest bit drops a lone last byte, so 7 bytes become 6 and the padding starts
    // on a pair.
    length &= ~size_t{1};  // every character of a name is a double-byte pair
    std::memcpy(item.name, sjisName, length);
    for (size_t i = length; i < kPadded; i += 2) {
        item.name[i] = static_cast<char>(0x81);  // full-width space 0x8140
        item.name[i + 1] = static_cast<char>(0x40);
    }
}
