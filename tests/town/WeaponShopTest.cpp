// Going into town and the weapon and armour shop: the way in and out, the goods by race, the
// prices by alignment, purchases and their refusals, the luxury goods, the bargain and sales.
#include <algorithm>

#include "FacilityTestSupport.h"
#include "gamedata/Prices.h"
#include "town/WeaponShop.h"

namespace {

using namespace towntest;

class WeaponShopTest : public FacilityTest {
protected:
    // Into the weapon shop with the first listed character.
    void EnterShop() { Visit(0, kFacilityWeaponShop, kWindowWeaponShop); }
    // A request answered through the handler, then the windows settled back on `next`.
    void Answer(int32_t value, WindowId next) {
        Choose(value);
        ReadPages();
        Until(next);
    }
    std::vector<uint16_t> MenuIcons() const {
        std::vector<uint16_t> icons;
        for (uint32_t row = 0; row < 3; ++row) icons.push_back(TownMenuList(kWindowWeaponShop)[row].glyph[0]);
        return icons;
    }
};

TEST_F(WeaponShopTest, ABuyerWalksInBuysASwordAndLeaves) {
    CharacterRecord& buyer = Add("ア");
    buyer.gold = 100;
    EnterShop();
    // The gold banner, the place banner and the keeper's greeting.
    EXPECT_EQ(Shown(TownMenuList(kWindowGoldBanner)[0]), "ア");
    EXPECT_EQ(Shown(TownMenuList(kWindowGoldBanner)[2]), "　　　１００");
    EXPECT_EQ(Shown(TownMenuList(kWindowPlaceBanner)[0]), "　武器と防具の店　　");
    EXPECT_EQ(Talk(), (std::vector<std::string>{"いらっしゃい。", "用件はなんだ？"}));
    EXPECT_EQ(CurrentFacility, kFacilityWeaponShop);
    EXPECT_EQ(PictureZoom, 0);

    ClickOn(0);  // the sword
    Until(kWindowRequest);
    EXPECT_EQ(TalkText(), "小型の剣|は|１０|ＧＯＬＤ。|さっさと決めな。|グズはきらいだぜ。|");
    ClickOn(kRequestYes);
    EXPECT_EQ(TalkText(), "大事に使ってくれよ。|");
    ReadPages();
    Until(kWindowWeaponShop);
    EXPECT_EQ(ItemName(buyer.items[0]), "小型の剣");
    EXPECT_EQ(buyer.gold, 90u);
    EXPECT_EQ(Shown(TownMenuList(kWindowGoldBanner)[2]), "　　　　９０");

    // Cancel says goodbye; after one press the keeper turns away and the facility choice is back.
    platform::headless::SetKeyDown(platform::Key::Escape, true);
    TownFrames(2);
    platform::headless::SetKeyDown(platform::Key::Escape, false);
    TownFrames(2);
    EXPECT_EQ(TalkText(), "また来いよ。|");
    ReadPages();
    Until(kWindowFacilities);
    EXPECT_EQ(CurrentFacility, kNoFacility);
    EXPECT_EQ(PictureZoom, 0);
    // Cancelling the choice closes it and the gold banner: the character list is next.
    ClickOn(kValueCancel);
    Until(kWindowCharacters);
    EXPECT_EQ(BackgroundKind, kBackgroundTown);
}

TEST_F(WeaponShopTest, ACharacterInTrainingStaysAtHome) {
    Add("ア").training = 3 | kTrainingYear;
    Until(kWindowMainMenu);
    ClickOn(kCommandTown);
    Until(kWindowCharacters);
    ClickOn(0);
    EXPECT_EQ(TownWindowId, kWindowTalk);
    EXPECT_EQ(Talk(), (std::vector<std::string>{"ア", "は現在修行中です"}));
    ReadPages();
    Until(kWindowCharacters);
    EXPECT_EQ(CurrentFacility, kNoFacility);
}

TEST_F(WeaponShopTest, EachRaceIsOfferedItsOwnGoods) {
    struct Case {
        uint32_t race;
        std::vector<uint16_t> icons;  // sword 0xFFF1 .. ring 0xFFF7
        std::vector<uint32_t> entries;
    };
    const Case cases[] = {
        {kRaceFighter, {0xFFF1, 0xFFF4, 0xFFF6}, {0, 3, 5}},
        {kRaceWizard, {0xFFF3, 0xFFF5, 0xFFF7}, {2, 4, 6}},
        {kRaceDwarf, {0xFFF2, 0xFFF4, 0xFFF6}, {1, 3, 5}},
        {kRaceElf, {0xFFF3, 0xFFF5, 0xFFF7}, {2, 4, 6}},
    };
    Add("ア");
    for (const Case& c : cases) {
        Saved.roster[0].raceSex = c.race;
        SelectedCharacter = 0;
        BuildWeaponShopMenu();
        EXPECT_EQ(MenuIcons(), c.icons) << "race " << c.race;
        EXPECT_EQ(std::vector<uint32_t>(ListRowValue, ListRowValue + 3), c.entries) << "race " << c.race;
        EXPECT_EQ(TownMenuList(kWindowWeaponShop)[3].value, 3);
        EXPECT_EQ(TownMenuList(kWindowWeaponShop)[6].value, kValueBack);
    }
}

TEST_F(WeaponShopTest, TheKeepersMoodAndPricesFollowTheAlignment) {
    struct Case {
        int32_t krm;
        uint8_t shieldKrm;  // the equipped shield's KRM planet
        uint32_t frame;
        int32_t price;
        const char* greeting;
    };
    const Case cases[] = {
        {0, 0, 0, 10, "いらっしゃい。"},  {14, 0, 0, 8, "いらっしゃい。"},   {10, 5, 1, 8, "いらっしゃいませ。"},
        {-14, 0, 0, 12, "いらっしゃい。"}, {-15, 0, 2, 13, "用件はなんだ？"}, {-50, 0, 2, 20, "用件はなんだ？"},
        {90, 20, 1, 0, "いらっしゃいませ。"},  // a modifier past 100 is free, never a negative price
    };
    for (const Case& c : cases) {
        Restart();
        CharacterRecord& buyer = Add("ア");
        buyer.stats[kStatKrm] = c.krm;
        buyer.items[2] = Item("盾", kSlotShield, 1, {0, 0, 0, 0, 0, 0, c.shieldKrm});
        EnterShop();
        EXPECT_EQ(KeeperFrame, c.frame) << c.krm;
        EXPECT_EQ(Talk()[0], c.greeting) << c.krm;
        Choose(0);
        EXPECT_EQ(QuotedPrice, c.price) << c.krm;
        // A change of equipment inside the visit does not change the keeper's mood.
        buyer.items[2] = ItemRecord{};
        Answer(kRequestNo, kWindowWeaponShop);
        EXPECT_EQ(KeeperFrame, c.frame) << c.krm;
    }
}

TEST_F(WeaponShopTest, PricesNeverWrapAndSalesFetchHalf) {
    struct Case {
        int64_t base;
        int32_t modifier;
        int32_t buy;
        int32_t sell;
    };
    const Case cases[] = {
        {10, 0, 10, 5},     {10, 20, 8, 6},     {10, -11, 12, 4},   {10, -1, 10, 5},
        {210, 0, 210, 105}, {210, -30, 336, 89}, {10, 110, 0, 10},   {10, -400, 90, 0},
        {1000, INT32_MIN, INT32_MAX, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuyingPrice(c.base, c.modifier), c.buy) << c.base << " " << c.modifier;
        EXPECT_EQ(SellingPrice(c.base, c.modifier), c.sell) << c.base << " " << c.modifier;
    }
    CharacterRecord record{};
    record.gold = 65530;
    ReceiveGold(record, 100);
    EXPECT_EQ(record.gold, 65535u);
    EXPECT_FALSE(PayGold(record, 65536));
    EXPECT_TRUE(PayGold(record, 65535));
    EXPECT_EQ(record.gold, 0u);
    EXPECT_FALSE(PayGold(record, -1));
}

TEST_F(WeaponShopTest, PurchasesAreRefusedInTheirOrder) {
    struct Case {
        const char* name;
        uint32_t race;
        uint32_t gold;
        std::vector<int> filled;  // slots already taken
        int32_t menuValue;        // the shop menu's row, or -1 the luxury entry below
        uint32_t luxury;
        std::string talk;
        int32_t slotFilled;  // the slot that receives the item, -1 none
    };
    const Case cases[] = {
        {"race before gold", kRaceWizard, 0, {}, -1, 2, "残念だが、|この品物を装備できない種族|のようだな…。|", -1},
        {"gold", kRaceFighter, 5, {}, 0, 0, "金が足りないようだぜ。|", -1},
        {"weapon slot", kRaceFighter, 10, {}, 0, 0, "大事に使ってくれよ。|", 0},
        {"carried 4", kRaceFighter, 10, {0}, 0, 0, "大事に使ってくれよ。|", 4},
        {"carried 5", kRaceFighter, 10, {0, 4}, 0, 0, "大事に使ってくれよ。|", 5},
        {"no room, fighter", kRaceFighter, 10, {0, 4, 5}, 0, 0, "これ以上、|武器を持てないようだな。|", -1},
        {"no room, wizard", kRaceWizard, 10, {0, 4, 5}, 0, 0, "これ以上、|杖を持てないようだな。|", -1},
        {"no room, elf robe", kRaceElf, 10, {1, 4, 5}, 1, 0, "これ以上、|衣を持てないようだな。|", -1},
        {"no room, dwarf shield", kRaceDwarf, 10, {2, 4, 5}, 2, 0, "これ以上、|盾を持てないようだな。|", -1},
        {"no room, wizard ring", kRaceWizard, 10, {2, 4, 5}, 2, 0, "これ以上、|装飾品を持てないようだな。|", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        CharacterRecord& buyer = Add("ア");
        buyer.raceSex = c.race;
        buyer.gold = c.gold;
        for (int slot : c.filled) buyer.items[slot] = Item("古い品", kSlotSpecial, 15);
        EnterShop();
        PlayedEffects();
        if (c.menuValue >= 0) {
            Choose(c.menuValue);
        } else {
            Choose(3);
            Until(kWindowLuxuryGoods);
            Choose(static_cast<int32_t>(c.luxury));
        }
        Until(kWindowRequest);
        Choose(kRequestYes);
        EXPECT_EQ(TalkText(), c.talk);
        const bool refused = c.slotFilled < 0;
        EXPECT_EQ(Played(kSeRefusal), refused);
        EXPECT_EQ(buyer.gold, refused ? c.gold : c.gold - 10);
        if (!refused) {
            EXPECT_EQ(ItemName(buyer.items[c.slotFilled]), "小型の剣");
        }
        ReadPages();
    }
}

TEST_F(WeaponShopTest, LuxuryGoodsAreSoldOnceAndTheBargainEmpties) {
    CharacterRecord& buyer = Add("ア");  // a FIGHTER
    buyer.gold = 60000;
    BargainItem() = Item("王家の剣", kSlotWeapon, 1, {1, 2});
    BargainInStock = 1;
    EnterShop();

    // The bargain: (1 + 2 + 1) x 10.
    Choose(4);
    EXPECT_EQ(TalkText(), "今回の掘り出し物は、|王家の剣|だ。|　　　４０|ＧＯＬＤになるが？|");
    Answer(kRequestYes, kWindowWeaponShop);
    EXPECT_EQ(ItemName(buyer.items[0]), "王家の剣");
    EXPECT_EQ(BargainInStock, 0u);
    EXPECT_TRUE(BargainItem().Empty());
    PlayedEffects();
    Choose(4);
    EXPECT_EQ(TalkText(), "悪いな、|今のところ品切れだ。|");
    EXPECT_TRUE(Played(kSeRefusal));

    // 猛き者の剣 (page 0, row 2): planets 9 + 9, so (18 + 1) x 10.
    Choose(3);
    Until(kWindowLuxuryGoods);
    Choose(2);
    EXPECT_EQ(QuotedPrice, 190);
    Answer(kRequestYes, kWindowLuxuryGoods);
    EXPECT_EQ(ItemName(buyer.items[4]), "猛き者の剣");
    EXPECT_EQ(Warehouse.stockFlags[2], 1u);
    EXPECT_EQ(TownMenuList(kWindowLuxuryGoods)[2].attr, kAttrGreyed);
    PlayedEffects();
    Choose(2);
    EXPECT_EQ(TalkText(), "悪いな、|そいつは品切れだ。|");
    EXPECT_TRUE(Played(kSeRefusal));
    // The next page holds entries 9..17; the sold flag stays with the warehouse block.
    Choose(10);
    EXPECT_EQ(ListPage, 1u);
    EXPECT_EQ(ItemName(LuxuryGoods()[9]), "霧隠れの鎧");
    Choose(kValueBack);
    Until(kWindowWeaponShop);
    EXPECT_EQ(Talk(), (std::vector<std::string>{"他にも何か", "役に立てることがあるかい。"}));
}

TEST_F(WeaponShopTest, SellingEmptiesTheSlotAndTheListCloses) {
    CharacterRecord& seller = Add("ア");
    seller.gold = 65530;
    seller.items[0] = Item("鉄の剣", kSlotWeapon, 1, {2, 0, 1});  // worth 40, half is 20
    seller.items[4] = Item("予備の剣", kSlotWeapon, 1);
    seller.items[5] = Item("予備の盾", kSlotShield, 1);
    EnterShop();
    Choose(5);
    Until(kWindowItemList);
    EXPECT_EQ(Windows[kWindowItemList].height, 4u);
    Choose(0);
    EXPECT_EQ(QuotedPrice, 20);
    EXPECT_EQ(TalkText(), "鉄の剣|は|　　　２０|ＧＯＬＤでよければ|買い取ってもいいぜ。|");
    Answer(kRequestYes, kWindowItemList);
    // Gold stops at 65,535; the spare sword moves up and the spare shield follows into slot 4.
    EXPECT_EQ(seller.gold, 65535u);
    EXPECT_EQ(ItemName(seller.items[0]), "予備の剣");
    EXPECT_EQ(ItemName(seller.items[4]), "予備の盾");
    EXPECT_TRUE(seller.items[5].Empty());
    EXPECT_EQ(Windows[kWindowItemList].height, 3u);

    // Declining keeps the item.
    Choose(0);
    Answer(kRequestNo, kWindowItemList);
    EXPECT_EQ(ItemName(seller.items[0]), "予備の剣");
    // The last two go; the emptied list closes by itself.
    Choose(0);
    Answer(kRequestYes, kWindowItemList);
    Choose(0);
    Choose(kRequestYes);
    ReadPages();
    Until(kWindowWeaponShop);
    for (const ItemRecord& item : seller.items) EXPECT_TRUE(item.Empty());
    // Nothing left to sell.
    Choose(5);
    EXPECT_EQ(TalkText(), "装備がないぜ。|");
}

}  // namespace
