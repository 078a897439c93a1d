// The warehouse screens: exchanges between a character's slots and the warehouse with their
// refusals and the spare slots that close up, sorting, the list's last page, the empty-slot
// pictures and the magic line.
#include <algorithm>
#include <array>

#include "TownFixture.h"
#include "gamedata/ItemRecord.h"
#include "town/TownLists.h"
#include "town/TownTalk.h"
#include "town/WarehouseAgent.h"

namespace {

using namespace towntest;


// Turns an item's Shift-JIS name into UTF-8 that can be compared with a plain literal. Full-width
// spaces at the end are padding and are cut off, three UTF-8 bytes at a time.
std::string Name(const ItemRecord& item) {
    std::string utf8;
    // strnlen stops at the field's size, so a name that fills it without a terminator is not read
    // past its end.
    SjisToUtf8(std::string_view(item.name, strnlen(item.name, kItemNameBytes)), utf8);
    while (utf8.size() >= 3 && utf8.compare(utf8.size() - 3, 3, "\u3000") == 0) utf8.resize(utf8.size() - 3);
    return utf8;
}

class WarehouseTest : public TownTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the clearing below has the last word on what the
        // warehouse holds.
        TownTest::SetUp();
        std::memset(&Warehouse, 0, sizeof Warehouse);
        Saved.rosterCount = 1;
    }
    // Changes the race of roster entry 0 and nothing else. Repeated calls return the same record,
    // with the items of earlier calls still in it.
    CharacterRecord& Character(uint32_t race) {
        Saved.roster[0].raceSex = race;
        return Saved.roster[0];
    }
};

TEST_F(WarehouseTest, ExchangesAreRefusedForAnotherRaceOrTheWrongSlot) {
    StartEffects();
    struct Case {
        const char* name;
        uint32_t race;
        uint32_t slot;
        ItemRecord carried, stored;
        bool done;
        const char* refusal;
    };
    const ItemRecord sword = TestItem("剣", kSlotWeapon, kRaceMaskFighter);
    const ItemRecord staff = TestItem("杖", kSlotWeapon, kRaceMaskWizard);
    // Mask 15 sets all four low bits, so the armour fits the FIGHTER, and the refusals expected
    // below must come from the slot.
    const ItemRecord armour = TestItem("鎧", kSlotArmour, 15);
    const Case cases[] = {
        {"a WIZARD takes no sword", kRaceWizard, 0, staff, sword, false, "異なる種族の装備品です！"},
        {"a WIZARD puts a staff away", kRaceWizard, 0, staff, ItemRecord{}, true, nullptr},
        {"armour is no weapon", kRaceFighter, 0, ItemRecord{}, armour, false, "装備する箇所が違います！"},
        {"nor for a weapon's place", kRaceFighter, 0, sword, armour, false, "装備する箇所が違います！"},
        {"two swords change places", kRaceFighter, 0, sword, TestItem("大剣", kSlotWeapon, 15), true, nullptr},
        {"nothing for nothing", kRaceFighter, 2, ItemRecord{}, ItemRecord{}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterRecord& record = Character(c.race);
        record.items[c.slot] = c.carried;
        Warehouse.items[9] = c.stored;
        // A blank line replaces the last refusal. The two armour cases follow each other and
        // expect the same words, so old text could otherwise pass for new.
        ShowTalk(TalkText("　"), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0);
        platform::headless::Advance(1000);  // past the throttling of a repeated effect
        // The result is dropped on purpose: effects played up to here must not count towards the
        // exchange.
        PlayedEffects();
        EXPECT_EQ(EquipFromWarehouse(0, c.slot, 9), c.done);
        const std::vector<int> played = PlayedEffects();
        if (c.done) {
            EXPECT_EQ(Name(record.items[c.slot]), Name(c.stored));
            EXPECT_EQ(Name(Warehouse.items[9]), Name(c.carried));
        } else {
            EXPECT_TRUE(Says(TalkItems[0], c.refusal));
            EXPECT_EQ(TalkItems[0].attr, kAttrHeading);
            EXPECT_EQ(played, std::vector<int>{kSeRefusal});
            EXPECT_EQ(Name(record.items[c.slot]), Name(c.carried));
            EXPECT_EQ(Name(Warehouse.items[9]), Name(c.stored));
        }
        // The equip sound belongs to a real swap. Putting the staff away or exchanging nothing for
        // nothing also succeeds, but silently.
        const bool swapped = !c.carried.Empty() && !c.stored.Empty() && c.done;
        EXPECT_EQ(std::count(played.begin(), played.end(), kSeEquip), swapped ? 1 : 0);
    }
}

TEST_F(WarehouseTest, SpareSlotsMoveUpIntoTheEquipmentTheyFit) {
    CharacterRecord& record = Character(kRaceFighter);
    // Armour put into spare slot 4 while the armour slot is empty goes straight there.
    Warehouse.items[0] = TestItem("鎧", kSlotArmour, 15);
    record.items[5] = TestItem("薬", kSlotSpecial, 15);
    // Now slot 4 holds the armour, slot 1 is empty and the medicine waits in slot 5. Rearranging
    // moves 4 to 1, then 5 to 4.
    ASSERT_TRUE(EquipFromWarehouse(0, 4, 0));
    RearrangeSpareSlots(0, 4);
    EXPECT_EQ(Name(record.items[1]), "鎧");
    EXPECT_EQ(Name(record.items[4]), "薬");
    EXPECT_TRUE(record.items[5].Empty());

    // The weapon taken out of slot 0 is replaced by the spare weapon of slot 4, and slot 5
    // closes up behind it; the spell-item slot that named slot 0 is cleared.
    record.items[0] = TestItem("剣", kSlotWeapon, 15);
    // Overwrites the medicine that the first half left in slot 4.
    record.items[4] = TestItem("予備の剣", kSlotWeapon, 15);
    record.items[5] = TestItem("薬", kSlotSpecial, 15);
    record.magicSlot = 0;
    // Warehouse slot 3 is empty, so this exchange just takes the sword off and leaves slot 0 open
    // for the spare.
    ASSERT_TRUE(EquipFromWarehouse(0, 0, 3));
    RearrangeSpareSlots(0, 0);
    EXPECT_EQ(Name(record.items[0]), "予備の剣");
    EXPECT_EQ(Name(record.items[4]), "薬");
    EXPECT_TRUE(record.items[5].Empty());
    EXPECT_EQ(Name(Warehouse.items[3]), "剣");
    EXPECT_EQ(record.magicSlot, 0);
}

TEST_F(WarehouseTest, SortingByArmourGroupsTheCategoriesEachByFallingPlanetSum) {
    Warehouse.items[3] = TestItem("剣弱", kSlotWeapon, kRaceMaskFighter, {1});
    Warehouse.items[7] = TestItem("鎧弱", kSlotArmour, kRaceMaskFighter, {1});
    Warehouse.items[9] = TestItem("衣", kSlotArmour, kRaceMaskWizard, {5});
    Warehouse.items[12] = TestItem("鎧強", kSlotArmour, kRaceMaskDwarf, {4, 4});
    Warehouse.items[20] = TestItem("薬", kSlotSpecial, 15, {9});
    Warehouse.items[30] = TestItem("鎧並", kSlotArmour, kRaceMaskFighter, {1});
    Warehouse.items[31] = TestItem("盾", kSlotShield, kRaceMaskFighter);
    Warehouse.items[40] = TestItem("斧", kSlotWeapon, kRaceMaskDwarf, {2});
    // The stock flags share the warehouse block with the items; sorting must leave them alone.
    Warehouse.stockFlags[3] = 7;
    SortWarehouse(3);  // "鎧": armour, swords, axes, shields, others, staves, clothes, rings
    // Category outranks planet sum: the medicine has the highest sum, 9, yet comes seventh, and
    // the axe with 2 follows the sword with 1. The two armours with sum 1 keep their earlier
    // order, slot 7 before slot 30.
    const char* const order[] = {"鎧強", "鎧弱", "鎧並", "剣弱", "斧", "盾", "薬", "衣"};
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(Name(Warehouse.items[i]), order[i]) << i;
    for (size_t i = std::size(order); i < kWarehouseSlots; ++i) EXPECT_TRUE(Warehouse.items[i].Empty()) << i;
    EXPECT_EQ(Warehouse.stockFlags[3], 7u);
}

TEST_F(WarehouseTest, TheLastPageShowsTheLastThirtyTwoSlotsAndTheCount) {
    Warehouse.items[224] = TestItem("剣", kSlotWeapon, kRaceMaskFighter);
    Warehouse.items[255] = TestItem("盾", kSlotShield, kRaceMaskFighter);
    // Slot 0 lies outside the page, which starts at 7 x 32 = 224, but it still counts towards the
    // total of 3.
    Warehouse.items[0] = TestItem("杖", kSlotWeapon, kRaceMaskWizard);
    BuildWarehouseListMenu(7);
    const MenuItem* list = TownMenuList(kWindowWarehouse);
    // The category picture comes first and the name follows from glyph 1. Subtracting 15 wraps in
    // 16 bits, so category 1 becomes 0xFFF2.
    EXPECT_EQ(list[0].glyph[0], static_cast<uint16_t>(kCategorySword - 15u));
    EXPECT_EQ(list[0].glyph[1], FirstGlyph("剣"));
    EXPECT_EQ(list[0].attr, kAttrNormal);
    EXPECT_TRUE(Says(list[1], "　－－－－－－－－－－－"));
    EXPECT_EQ(list[1].attr, kAttrHeading);
    // An entry's value is its row on the page, here 1, and not the warehouse slot, 225.
    EXPECT_EQ(list[1].value, 1);
    EXPECT_EQ(list[31].glyph[0], static_cast<uint16_t>(kCategoryShield - 15u));
    EXPECT_EQ(list[31].x, 13u * 16);  // the second column
    // Pages count from 0 inside the code and from 1 on the screen, so page 7 reads as 8.
    EXPECT_TRUE(Says(list[44], "８／８"));
    EXPECT_TRUE(Says(list[45], "　　３／２５６個"));
    EXPECT_EQ(list[46].glyph[0], kGlyphEnd);
    // The search returns the lowest empty slot: 0 is taken, so 1.
    EXPECT_EQ(FindFreeWarehouseSlot(), 1);
}

TEST_F(WarehouseTest, EmptySlotsShowThePictureOfWhatTheRaceWouldPutThere) {
    Character(kRaceDwarf).name[0] = kGlyphEnd;
    Saved.roster[0].items[2] = TestItem("盾", kSlotShield, kRaceMaskDwarf);
    BuildEquipmentMenu(0);
    const MenuItem* list = TownMenuList(kWindowEquipment);
    // The 0 for slot 2 is a filler: that slot holds a shield, and the loop skips it.
    const uint16_t expected[kItemSlots] = {1, 3, 0, 7, 13, 13};
    for (uint32_t s = 0; s < kItemSlots; ++s) {
        if (s == 2) continue;
        // Slot s sits at entry s + 1, because entry 0 of the menu is not a slot.
        EXPECT_EQ(list[s + 1].glyph[0], static_cast<uint16_t>(expected[s] - 15u)) << s;
        EXPECT_EQ(list[s + 1].attr, kAttrHeading);
        EXPECT_EQ(list[s + 1].value, static_cast<int32_t>(s));
    }
    EXPECT_EQ(list[3].glyph[0], static_cast<uint16_t>(kCategoryShield - 15u));
    EXPECT_EQ(list[7].value, kEquipmentCancel);
    EXPECT_EQ(list[9].value, kEquipmentNext);
}

TEST_F(WarehouseTest, TheMagicLineNamesTheSpellAndWritesThePlanets) {
    // The seventh planet is 12 but has room for one digit, so the line below shows 9.
    ItemRecord item = TestItem("杖", kSlotWeapon, kRaceMaskWizard, {1, 2, 0, 0, 0, 0, 12});
    item.magic = 0x80 | 20;
    BuildItemMagicLine(item);
    const MenuItem* list = TownMenuList(kWindowItemMagic);
    EXPECT_TRUE(Says(list[0], "魔法：ＨＥＡＬ　　　　　　　"));
    EXPECT_TRUE(Says(list[1], "火１水２木０月０太０金０土９"));
    // An item without magic gets dashes, while an empty record gets blanks, so the two can be told
    // apart.
    item.magic = 0;
    BuildItemMagicLine(item);
    EXPECT_TRUE(Says(list[0], "魔法：－－－－－－－－－－－"));
    BuildItemMagicLine(ItemRecord{});
    EXPECT_TRUE(Says(list[0], "魔法：　　　　　　　　　　　"));
    EXPECT_TRUE(Says(list[1], "火－水－木－月－太－金－土－"));
    EXPECT_EQ(list[1].attr, kAttrHighlight);
}

}  // namespace
