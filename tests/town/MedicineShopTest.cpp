// The medicine shop: the mixtures a character's herbs allow, their pages and the herb stock,
// mixing and buying, and the refusals.
#include "FacilityTestSupport.h"

namespace {

using namespace towntest;

class MedicineShopTest : public FacilityTest {
protected:
    // The amounts fill the herbs from index 0 on; herbs not listed stay as Add left them. The
    // reference goes to the roster record, so the tests read gold, herbs and items from it after a
    // purchase.
    CharacterRecord& Herbalist(std::initializer_list<uint8_t> herbs, uint32_t gold) {
        CharacterRecord& record = Add("ア");
        uint32_t k = 0;
        for (uint8_t n : herbs) record.herbs[k++] = n;
        record.gold = gold;
        return record;
    }
    void EnterShop() { Visit(0, kFacilityMedicineShop, kWindowMedicineShop); }
    std::vector<std::string> Rows(uint32_t count) const {
        std::vector<std::string> rows;
        for (uint32_t r = 0; r < count; ++r) rows.push_back(Shown(TownMenuList(kWindowHerbMix)[r]));
        return rows;
    }
};

TEST_F(MedicineShopTest, TwoHerbsMixThreeMedicines) {
    // セージ and セボリー.
    CharacterRecord& mixer = Herbalist({0, 0, 2, 0, 1}, 100);
    EnterShop();
    ClickOn(0);
    Until(kWindowHerbMix);
    // ＨＥＡＬ takes セージ, ＲＥＳＵＲＲＥＣＴ takes セボリー and ＩＮＶＩＮＣＩＢＬＥ one of each. With the way back below
    // them the list is four rows high.
    EXPECT_EQ(Rows(3), (std::vector<std::string>{"ＨＥＡＬ　　　　　　　", "ＲＥＳＵＲＲＥＣＴ　　", "ＩＮＶＩＮＣＩＢＬＥ　"}));
    EXPECT_EQ(Windows[kWindowHerbMix].height, 4u);
    EXPECT_EQ(Talk()[0], "どの薬を調合するかね？");
    // The herb stock follows the cursor: ＩＮＶＩＮＣＩＢＬＥ needs セージ and セボリー.
    for (int i = 0; i < 2; ++i) {
        // The key is held for two frames and let go for two, so each round is a press of its own
        // and moves the cursor one row.
        platform::headless::SetKeyDown(platform::Key::Down, true);
        TownFrames(2);
        platform::headless::SetKeyDown(platform::Key::Down, false);
        TownFrames(2);
    }
    EXPECT_EQ(Windows[kWindowHerbMix].currentValue, 2u);
    const MenuItem* stock = TownMenuList(kWindowHerbStock);
    // The amounts a mixture needs stand at every second item from 1 on: herb 2 at item 5, herb 4
    // at item 9. The 1 here is what ＩＮＶＩＮＣＩＢＬＥ takes, not the two セージ in hand.
    EXPECT_EQ(Shown(stock[5]), "１");
    EXPECT_EQ(Shown(stock[9]), "１");
    EXPECT_EQ(Shown(stock[1]), "０");
    EXPECT_EQ(Shown(stock[18]), "２");

    // ＨＥＡＬ: the quote, then the price page, then the request window.
    ClickOn(0);
    EXPECT_EQ(Talk(), (std::vector<std::string>{"ＨＥＡＬ", "の薬は", "ＨＰの回復を行うことが", "できるものじゃ。"}));
    ReadPages();
    Until(kWindowRequest);
    EXPECT_EQ(TalkText(), "費用は|　１０|ＧＯＬＤ|になるけどそれでいいかい？|");
    ClickOn(kRequestYes);
    EXPECT_EQ(mixer.gold, 90u);
    EXPECT_EQ(mixer.herbs[2], 1);
    EXPECT_EQ(mixer.herbs[4], 1);
    // Medicines fill the item slots from 3 on, so the next two land in 4 and 5.
    const ItemRecord& medicine = mixer.items[3];
    EXPECT_EQ(ItemName(medicine), "ＨＥＡＬ");
    EXPECT_EQ(medicine.slotType, kSlotSpecial);
    EXPECT_EQ(medicine.raceMask, 15);
    EXPECT_EQ(medicine.magic, 0);
    EXPECT_EQ((std::vector<int>{medicine.spellKind, medicine.spellVisual, medicine.spellParam1, medicine.spellParam2,
                                medicine.spellMpCost}),
              (std::vector<int>{35, 138, 176, 0, 4}));
    ReadPages();
    Until(kWindowHerbMix);

    // ＲＥＳＵＲＲＥＣＴ uses the last セボリー: only ＨＥＡＬ is left, on a shorter list.
    Choose(1);
    ReadPages();
    Until(kWindowRequest);
    Choose(kRequestYes);
    EXPECT_EQ(mixer.herbs[4], 0);
    EXPECT_EQ(ItemName(mixer.items[4]), "ＲＥＳＵＲＲＥＣＴ");
    EXPECT_EQ(Windows[kWindowHerbMix].height, 2u);
    ReadPages();
    Until(kWindowHerbMix);
    // The last セージ: nothing left to mix, the list closes behind the request.
    Choose(0);
    ReadPages();
    Until(kWindowRequest);
    Choose(kRequestYes);
    EXPECT_EQ(Talk(), (std::vector<std::string>{"他にも何か用があるかい？"}));
    ReadPages();
    Until(kWindowMedicineShop);
    EXPECT_EQ(ItemName(mixer.items[5]), "ＨＥＡＬ");
    // Three mixtures at 10 each: mixing ＲＥＳＵＲＲＥＣＴ costs no more than ＨＥＡＬ, though buying it costs
    // 50.
    EXPECT_EQ(mixer.gold, 70u);
}

TEST_F(MedicineShopTest, AllFiveHerbsFillFourPages) {
    CharacterRecord& mixer = Herbalist({1, 1, 1, 1, 1}, 100);
    EnterShop();
    Choose(0);
    Until(kWindowHerbMix);
    // Five herbs give 2^5 - 1 = 31 mixtures. At eight a page that is three full pages and seven
    // rows on the fourth, which leaves its last row blank.
    EXPECT_EQ(ListLastPage, 3u);
    EXPECT_EQ(Windows[kWindowHerbMix].height, 10u);
    Choose(10);
    Choose(10);
    Choose(10);
    EXPECT_EQ(ListPage, 3u);
    EXPECT_EQ(Shown(TownMenuList(kWindowHerbMix)[6]), "ＥＬＩＸＩＲ　　　　　");
    EXPECT_EQ(Shown(TownMenuList(kWindowHerbMix)[7]), "　");
    EXPECT_EQ(TownMenuList(kWindowHerbMix)[7].value, kValueNone);
    // A fourth press on the last page changes nothing, so the row chosen next is still ＥＬＩＸＩＲ.
    Choose(10);
    EXPECT_EQ(ListPage, 3u);
    Choose(6);
    ReadPages();
    Until(kWindowRequest);
    Choose(kRequestYes);
    // ＥＬＩＸＩＲ takes one of each herb.
    for (uint8_t n : mixer.herbs) EXPECT_EQ(n, 0);
    // For the medicines checked here this number has a bit for each herb used: ＨＥＡＬ with herb 2
    // has 4, and all five herbs give 1 + 2 + 4 + 8 + 16 = 31.
    EXPECT_EQ(mixer.items[3].spellMpCost, 31);
}

TEST_F(MedicineShopTest, BuyingAndItsRefusals) {
    struct Case {
        const char* name;
        // At 20 the price falls by a fifth, from 100 to 80; at 0 it is the full price.
        int32_t krm;
        uint32_t gold;
        std::vector<int> filled;
        int32_t row;  // 1 ＲＥＳＵＲＲＥＣＴ 50, 7 ＮＥＧＡＴＥ 100
        int32_t price;
        std::string talk;
        bool bought;
    };
    // The last case fixes the order of the refusals: a buyer who lacks both gold and room hears
    // about the gold.
    const Case cases[] = {
        {"bought", 0, 100, {}, 1, 50, "では、|お望みの薬を渡してやろう。|大事に使いなされ。|", true},
        {"good price", 20, 100, {}, 7, 80, "では、|お望みの薬を渡してやろう。|大事に使いなされ。|", true},
        {"too poor", 0, 49, {}, 1, 50, "金が足りないようじゃの。|", false},
        {"no room", 0, 100, {3, 4, 5}, 1, 50, "これ以上、|薬を持てないようだね。|", false},
        {"no room and poor", 0, 10, {3, 4, 5}, 1, 50, "金が足りないようじゃの。|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        CharacterRecord& buyer = Herbalist({}, c.gold);
        buyer.stats[kStatKrm] = c.krm;
        for (int slot : c.filled) buyer.items[slot] = Item("古い薬", kSlotSpecial, 15);
        EnterShop();
        Choose(1);
        Until(kWindowHerbMix);
        // Buying uses the same window as mixing but does not depend on herbs: this buyer has none,
        // and ＲＥＳＵＲＲＥＣＴ still stands on row 1.
        EXPECT_EQ(Shown(TownMenuList(kWindowHerbMix)[1]), "ＲＥＳＵＲＲＥＣＴ　　");
        Choose(c.row);
        EXPECT_EQ(QuotedPrice, c.price);
        ReadPages();
        Until(kWindowRequest);
        // Clears the effects of the choices so far, so a refusal sound found below belongs to the
        // answer.
        PlayedEffects();
        Choose(kRequestYes);
        EXPECT_EQ(TalkText(), c.talk);
        EXPECT_EQ(buyer.gold, c.bought ? c.gold - c.price : c.gold);
        EXPECT_EQ(Played(kSeRefusal), !c.bought);
        if (c.bought) {
            // The herb bits again: 16 is herb 4 alone, 24 is herbs 3 and 4.
            EXPECT_EQ(buyer.items[3].spellMpCost, c.row == 1 ? 16 : 24);
        }
        ReadPages();
        // Without room the list closes and the shop's menu returns; after a purchase or for want
        // of gold the list stays open for another choice.
        Until(c.talk.find("これ以上") == 0 ? kWindowMedicineShop : kWindowHerbMix);
    }
}

TEST_F(MedicineShopTest, NoHerbsNothingToMix) {
    Herbalist({}, 100);
    EnterShop();
    PlayedEffects();
    Choose(0);
    // The refusal comes at the menu, before a list is built.
    EXPECT_EQ(TalkText(), "ハーブを持ってないようだね。|");
    EXPECT_TRUE(Played(kSeRefusal));
    ReadPages();
    Until(kWindowMedicineShop);
    EXPECT_EQ(TalkText(), "他にも何か用があるかい？|");
}

}  // namespace
