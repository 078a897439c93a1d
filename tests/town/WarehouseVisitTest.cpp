// The warehouse visit: the way in for a character who knows items and for one who does not,
// the pages, an exchange with the equipment and a refusal, and the way out.
#include "FacilityTestSupport.h"
#include "town/WarehouseAgent.h"
#include "town/WarehouseVisit.h"

namespace {

using namespace towntest;

class WarehouseVisitTest : public FacilityTest {
protected:
    void GoToWarehouse(int32_t position) {
        Until(kWindowMainMenu);
        ClickOn(kCommandWarehouse);
        Until(kWindowCharacters);
        ClickOn(position);
        Until(kWindowWarehouse);
    }
};

TEST_F(WarehouseVisitTest, AnExchangeAndTheWayOut) {
    CharacterRecord& fighter = Add("ア");
    fighter.items[0] = Item("古い剣", kSlotWeapon, 1);
    Add("イ").raceSex = kRaceWizard;
    Warehouse.items[33] = Item("鋼の剣", kSlotWeapon, 1, {3});
    GoToWarehouse(0);
    EXPECT_EQ(Shown(TownMenuList(kWindowPlaceBanner)[0]), "倉庫");
    EXPECT_EQ(ItemKnowledgeShown, 0u);
    EXPECT_EQ(WindowStack[WindowStackDepth - 2], kWindowPlaceBanner);  // no magic line
    // Sorting keeps the items and says so.
    PlayedEffects();
    Choose(kWarehouseSortFirst + 3);
    EXPECT_TRUE(Played(kSeYes));
    EXPECT_EQ(ItemName(Warehouse.items[0]), "鋼の剣");
    Warehouse.items[33] = Warehouse.items[0];
    Warehouse.items[0] = ItemRecord{};
    // The pages wrap: back from the first is the eighth, on from the eighth the first.
    Choose(kWarehousePreviousPage);
    EXPECT_EQ(WarehousePage, 7u);
    Choose(kWarehouseNextPage);
    Choose(kWarehouseNextPage);
    EXPECT_EQ(WarehousePage, 1u);
    // Page 1, row 1: the steel sword goes into the weapon slot, the old one into the warehouse.
    Choose(1);
    Until(kWindowEquipment);
    PlayedEffects();
    Choose(0);
    EXPECT_EQ(ItemName(fighter.items[0]), "鋼の剣");
    EXPECT_EQ(ItemName(Warehouse.items[33]), "古い剣");
    EXPECT_TRUE(Played(77));
    Until(kWindowWarehouse);
    // The next character, a WIZARD, may not take the sword.
    Choose(1);
    Until(kWindowEquipment);
    Choose(kEquipmentNext);
    EXPECT_EQ(SelectedCharacter, 1u);
    PlayedEffects();
    Choose(0);
    EXPECT_TRUE(Played(kSeRefusal));
    EXPECT_TRUE(Saved.roster[1].items[0].Empty());
    ReadPages();
    Until(kWindowEquipment);
    Choose(kEquipmentCancel);
    Until(kWindowWarehouse);
    // "終了" ends the visit: back to the character list.
    ClickOn(kWarehouseDone);
    Until(kWindowCharacters);
}

TEST_F(WarehouseVisitTest, AnAppraiserSeesTheMagicLine) {
    CharacterRecord& appraiser = Add("ア");
    appraiser.flags = kFlagAppraisal;
    Warehouse.items[0] = Item("星の杖", kSlotWeapon, 10, {1, 2, 3, 4, 5, 6, 7});
    GoToWarehouse(0);
    EXPECT_EQ(ItemKnowledgeShown, 1u);
    EXPECT_EQ(WindowStack[WindowStackDepth - 2], kWindowItemMagic);
    TownFrames(2);
    EXPECT_EQ(Shown(TownMenuList(kWindowItemMagic)[1]), "火１水２木３月４太５金６土７");
}

TEST_F(WarehouseVisitTest, ACharacterInTrainingIsTurnedBack) {
    Add("ア").training = 2 | kTrainingYear;
    Until(kWindowMainMenu);
    ClickOn(kCommandWarehouse);
    Until(kWindowCharacters);
    ClickOn(0);
    EXPECT_EQ(Talk(), (std::vector<std::string>{"ア", "は現在修行中です"}));
}

}  // namespace
