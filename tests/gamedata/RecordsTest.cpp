// The small record rules: item categories, cleared-scenario bits, digit values, the random
// generator, the equipment bonus and the spell an item's planets make.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata/CharacterRecord.h"
#include "gamedata/ItemMagic.h"
#include "gamedata/Prices.h"
#include "engine/Random.h"
#include "gamedata/Roster.h"
#include "ui/Sjis.h"

namespace {

// Checks the record rules on values small enough to follow by hand, without the game fixture. This
// helper makes the items with a name set, because an item whose name is empty counts as an empty
// slot; fields other than name, type and mask start at zero. The tests then fill in planets,
// recompute the bonus or the spell and compare. EquipmentBonus and the random generator are shared
// state, so they are computed or seeded before they are read.
ItemRecord Item(uint8_t type, uint8_t mask) {
    ItemRecord item{};
    SetItemName(item, Sjis("剣"));
    item.slotType = type;
    item.raceMask = mask;
    return item;
}

// The second argument comes back when type and mask give no category, here 7. Among weapons a mask
// with bit 1 is a sword (1 and 5), 4 alone is an axe, and 4 together with 8 is a staff.
TEST(ItemCategoryTest, FollowsTypeAndRaceMask) {
    struct Case {
        uint8_t type, mask;
        uint32_t category;
    } cases[] = {
        {0, 1, kCategorySword},  {0, 5, kCategorySword},   {0, 4, kCategoryAxe},
        {0, 2, kCategoryStaff},  {0, 12, kCategoryStaff},  {1, 5, kCategoryArmour},
        {1, 8, kCategoryClothes}, {2, 1, kCategoryShield}, {2, 10, kCategoryRing},
        {3, 15, 7},              {0, 0, 7},                {9, 1, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemCategory(Item(c.type, c.mask), 7), c.category)
            << "type " << int(c.type) << " mask " << int(c.mask);
    }
}

// The word is the number divided by 32, at most 2; the bit is the remainder less one, at least 0.
// For 100 that is 3 cut to 2, and 4 - 1 = 3. Some numbers therefore share a bit, such as 32 and
// 33.
TEST(ClearedScenarioTest, NumbersFoldIntoThreeWords) {
    struct Case {
        uint32_t scenario, word, bit;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {31, 0, 30}, {32, 1, 0}, {33, 1, 0},
                 {63, 1, 30}, {95, 2, 30}, {100, 2, 3}};
    for (const Case& c : cases) {
        uint32_t word = 99, bit = 99;
        ClearedScenarioBit(c.scenario, word, bit);
        EXPECT_EQ(word, c.word) << c.scenario;
        EXPECT_EQ(bit, c.bit) << c.scenario;
    }
    CharacterRecord record{};
    MarkScenarioCleared(record, 100);
    EXPECT_EQ(record.cleared[2], 1u << 3);
    EXPECT_TRUE(ScenarioCleared(record, 100));
    EXPECT_FALSE(ScenarioCleared(record, 99));
}

// Places count from 1 at the units and the sign stays with the digit. Place 0 and places beyond
// the number give 0.
TEST(DigitValueTest, PlaceValueOfOneDigit) {
    EXPECT_EQ(DigitValue(4321, 3), 300);
    EXPECT_EQ(DigitValue(-4321, 2), -20);
    EXPECT_EQ(DigitValue(4321, 1), 1);
    EXPECT_EQ(DigitValue(54321, 5), 50000);
    EXPECT_EQ(DigitValue(321, 5), 0);
    EXPECT_EQ(DigitValue(321, 0), 0);
}

// Seed 1 gives the well-known sequence of the Windows C runtime's rand, so results that depend on
// it can be repeated.
TEST(RandomTest, TheSharedGeneratorsSequence) {
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
    EXPECT_EQ(Random(), 18467);
    EXPECT_EQ(Random(), 6334);
    EXPECT_EQ(Random(), 26500);
    SeedRandom(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        const int32_t r = Random();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kRandomMax);
    }
}

// Each slot carries its number plus one as KRM, so the sum shows which slots counted: 1 from slot
// 0 and 3 from slot 2, with slot 1 emptied and nothing from slot 3 upwards.
TEST(EquipmentBonusTest, OnlyFilledEquipmentSlotsCount) {
    CharacterRecord record{};
    for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
        record.items[slot] = Item(0, 1);
        record.items[slot].planets[kStatKrm] = static_cast<uint8_t>(slot + 1);
        record.items[slot].planets[kStatStr] = 1;
    }
    record.items[1].name[0] = 0;  // an empty armour slot adds nothing even with planet values
    ComputeEquipmentBonus(record);
    EXPECT_EQ(EquipmentBonus[kStatKrm], 1 + 3);
    EXPECT_EQ(EquipmentBonus[kStatStr], 2);
    record.stats[kStatKrm] = 10;
    EXPECT_EQ(KrmWithEquipment(record), 14);
    ApplyEquipmentBonus(record);
    EXPECT_EQ(record.stats[kStatKrm], 14);
    RemoveEquipmentBonus(record);
    EXPECT_EQ(record.stats[kStatKrm], 10);
}

// The spell follows from which planets are filled and not from their amounts: 1 and 3 give the
// same spell as 2 and 3, and only the flag differs.
TEST(ItemMagicTest, PlanetPatternMakesTheSpell) {
    ItemRecord item = Item(0, 1);
    item.planets[0] = 1;
    item.planets[1] = 3;
    RecomputeItemMagic(item);
    EXPECT_EQ(item.magic, 3);  // ＳＴＯＲＭ, a planet at 1 clears the flag
    const uint8_t storm[] = {2, 80, 3, 3, 5};
    EXPECT_EQ(std::memcmp(SpellBytes(item), storm, 5), 0);
    item.planets[0] = 2;
    RecomputeItemMagic(item);
    EXPECT_EQ(item.magic, 3 | kMagicComputedFlag);

    ItemRecord single = Item(0, 1);
    single.magic = 17;
    single.spellKind = 21;
    single.planets[4] = 5;  // one planet makes no spell: the old one stays
    RecomputeItemMagic(single);
    EXPECT_EQ(single.magic, 17);
    EXPECT_EQ(single.spellKind, 21);

    EXPECT_EQ(std::string(SpellName(20)), std::string(Sjis("ＨＥＡＬ　　　　　　　")));
    // A number without a spell gives an empty string, not a null pointer, which std::string could
    // not take.
    EXPECT_EQ(std::string(SpellName(64)), "");
    EXPECT_EQ(std::string(SpellName(127)), std::string(Sjis("ＮＯＩＬＡ－ＴＥＭ　　")));
}

}  // namespace
