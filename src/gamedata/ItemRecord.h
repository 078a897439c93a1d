#pragma once
// The 41-byte item record: six per character, 256 in the warehouse, ten at the wizard's house,
// eight found in a scenario. Stored raw in saved games and scenario archives, so its layout is a
// file format.
#include <cstddef>
#include <cstdint>

// Slot types: an item goes into the equipment slot of its type.
enum : uint8_t {
    kSlotWeapon = 0,
    kSlotArmour = 1,
    kSlotShield = 2,  // shield or ring
    kSlotSpecial = 3,
};

// Race masks of items (the reverse order of the job table's race bits).
enum : uint8_t {
    kRaceMaskFighter = 1,
    kRaceMaskWizard = 2,
    kRaceMaskDwarf = 4,
    kRaceMaskElf = 8,
};

// Item categories shown by the town's lists and the status and inventory screens.
enum : uint32_t {
    kCategorySword = 0,
    kCategoryAxe = 1,
    kCategoryStaff = 2,
    kCategoryArmour = 3,
    kCategoryClothes = 4,
    kCategoryShield = 5,
    kCategoryRing = 6,
};

constexpr size_t kItemNameBytes = 24;   // Shift-JIS, at most 22 bytes and a zero
constexpr size_t kItemNameChars = 11;   // full-width characters of a padded name
constexpr size_t kPlanetCount = 7;      // 火星 水星 木星 月 太陽 金星 土星, adding to stats 0..6
// Magic byte: bits 0-6 the spell number, bit 7 set when the pattern was computed from planet
// values of which none equals 1.
constexpr uint8_t kMagicComputedFlag = 0x80;

struct ItemRecord {
    char name[kItemNameBytes];  // first byte 0: an empty slot
    uint8_t slotType;
    uint8_t raceMask;
    uint8_t magic;
    uint8_t spellKind;    // bits 0-6 the kind, bit 7 a flag
    uint8_t spellVisual;
    uint8_t spellParam1;
    uint8_t spellParam2;
    uint8_t spellMpCost;  // halved with the ＭＰハーフ skill
    uint8_t spare32[2];   // carried unchanged
    uint8_t planets[kPlanetCount];

    bool Empty() const { return name[0] == 0; }
};
static_assert(sizeof(ItemRecord) == 41);
static_assert(alignof(ItemRecord) == 1);
static_assert(offsetof(ItemRecord, slotType) == 24);
static_assert(offsetof(ItemRecord, magic) == 26);
static_assert(offsetof(ItemRecord, spellMpCost) == 31);
static_assert(offsetof(ItemRecord, planets) == 34);

// The five spell bytes (27..31) as one block, as the magic table and the bargain lists copy them.
constexpr size_t kSpellBytes = 5;
uint8_t* SpellBytes(ItemRecord& item);

// Category 0..6 of an item, or fallback for a special item (type 3), an unknown type or an item
// no race may use.
uint32_t ItemCategory(const ItemRecord& item, uint32_t fallback);

// Copies a zero-terminated Shift-JIS name into the item's name field, padded with full-width
// spaces to 22 bytes and ended by zeros. Longer names are cut at a character boundary.
void SetItemName(ItemRecord& item, const char* sjisName);
