// The elder's house: appraisals, the awakening of a hidden spell and renaming, through its windows.
#include "FacilityTestSupport.h"
#include "gamedata/ItemMagic.h"
#include "town/Creation.h"
#include "town/ElderHouse.h"

namespace {

using namespace towntest;

// Drives the elder's services with a single roster character, checking gold, item data and the
// texts shown. A service and an item are chosen first. An appraisal then asks for its fee, and on
// yes the answer is split between the talk window and the message pages behind it. Those pages
// have to be read before the next window takes input, which is either the spell offer or the item
// list again. Renaming skips the fee and goes to the name grid.
class ElderTest : public FacilityTest {
protected:
    // Returns a reference into the saved roster, so later checks see what the house did to gold
    // and items. Add leaves the lifespan at 0, below the age of 20 it sets, hence the 200 here.
    CharacterRecord& AddVisitor(uint32_t gold, const ItemRecord& item) {
        CharacterRecord& v = Add("ア");
        v.gold = gold;
        v.lifespan = 200;
        v.items[0] = item;
        return v;
    }
    // Into the elder's house, the service chosen and the first item quoted.
    void Quote(uint32_t service) {
        Visit(0, kFacilityElder, kWindowElder);
        Step(static_cast<int32_t>(service), kWindowItemList);
        // Does not wait for a window, because the next one depends on the service: the request for
        // an appraisal, the name grid for a rename.
        Choose(0);
    }
    void Pay() {
        SettleOn(kWindowRequest);
        Choose(kRequestYes);
    }
    static std::string PageText(uint32_t page) {
        std::string all;
        // Stops at the first empty item and does not look at MessagePageCount, so the number of
        // pages needs its own check.
        for (uint32_t i = 0; i < kTalkItems && MessagePages[page][i].glyph[0] != kGlyphEnd; ++i) {
            all += Shown(MessagePages[page][i]) + "|";
        }
        return all;
    }
};

TEST_F(ElderTest, AnAppraisalTellsThePlanetsAndTheHiddenSpellIsAwakenedForItsPrice) {
    CharacterRecord& v = AddVisitor(1000, Item("赤い剣", kSlotWeapon, 15, {2, 0, 0, 0, 0, 1, 0}));
    Quote(kAppraise);
    // The planets add up to 2 + 1 = 3, and the fee is (3 + 1) x 10 = 40.
    EXPECT_EQ(TalkText(), "赤い剣|は|費用として|　　　４０|ＧＯＬＤ|かかるがよろしいか？|");
    Pay();
    EXPECT_EQ(v.gold, 960u);
    EXPECT_EQ(TalkText(), "かけられている魔法の数は…|");
    EXPECT_EQ(PageText(0), "火水木月太金土|２|０|０|０|０|１|０|となっておる。|");
    EXPECT_EQ(PageText(1), "これを装備した者は、|ＳＴＲが|２|アップする。|ＤＥＸが|１|アップする。|");
    // Mars and Venus make ＳＰＡＲＫＳ (pattern 33): the offer, for (3 + 1) x 100.
    EXPECT_EQ(PageText(2), "むっ、これは…！！|力を感じる。|");
    EXPECT_EQ(PageText(3), "赤い剣|には、大いなる力が|秘められておる。|");
    EXPECT_EQ(PageText(4), "その魔力を引き出せば、|ＳＰＡＲＫＳ|の魔法を使うことができるぞ。|");
    EXPECT_EQ(PageText(5), "　　４００|ＧＯＬＤ払えば|それを引き出してやっても|よいが、どうじゃな？|");
    EXPECT_EQ(MessagePageCount, 6u);
    // Once the pages are read the offer's window opens.
    ReadPages();
    Until(kWindowAwakenSpell);
    ClickOn(kRequestYes);
    EXPECT_EQ(v.gold, 560u);
    // The low seven bits hold the pattern, one bit per planet: entries 0 and 5 are set, giving 1 +
    // 32 = 33.
    EXPECT_EQ(v.items[0].magic & 0x7F, 33);
    EXPECT_EQ(Talk()[0], "では、お望み通りの物を");
    ReadPages();
    Until(kWindowItemList);
    // Appraised again, the item makes no offer: its spell is its planets' own.
    Choose(0);
    Pay();
    EXPECT_EQ(PageText(2), "また、|ＳＰＡＲＫＳ|の魔法を使うことができる。|");
    EXPECT_EQ(PageText(3), "どの持ち物を調べるかね？|");
    EXPECT_FALSE(ReopenWindowPending());
}

TEST_F(ElderTest, SevenPlanetsTakeThreePagesOfStatLinesAndOnePlanetMakesNoOffer) {
    AddVisitor(1000, Item("七色の杖", kSlotWeapon, 15, {1, 1, 1, 1, 1, 1, 1}));
    SetItemName(Saved.roster[0].items[1], Sjis("火の鎧"));
    Saved.roster[0].items[1].planets[0] = 4;
    Quote(kAppraise);
    Pay();
    // The first stat page has room for two stats after its heading and later ones take three, so
    // seven stats split 2 + 3 + 2. That moves the offer's price from page 5 to page 7.
    EXPECT_EQ(PageText(1), "これを装備した者は、|ＳＴＲが|１|アップする。|ＩＮＴが|１|アップする。|");
    EXPECT_EQ(PageText(2), "ＰＲＴが|１|アップする。|ＭＧＲが|１|アップする。|ＶＩＴが|１|アップする。|");
    EXPECT_EQ(PageText(3), "ＤＥＸが|１|アップする。|ＫＲＭが|１|アップする。|");
    // Pattern 127 is ＮＯＩＬＡ－ＴＥＭ; the offer costs 8 x 100, less 1 % for the KRM the sword adds.
    EXPECT_EQ(PageText(7), "　　７９２|ＧＯＬＤ払えば|それを引き出してやっても|よいが、どうじゃな？|");
    ReadPages();
    Until(kWindowAwakenSpell);
    ClickOn(kRequestNo);
    EXPECT_EQ(Saved.roster[0].items[0].magic, 0);
    // The fee of 80 less 1 % is 79.2, taken as 79; declining the offer costs nothing more.
    EXPECT_EQ(Saved.roster[0].gold, 921u);
    ReadPages();
    Until(kWindowItemList);
    Choose(1);
    Pay();
    EXPECT_EQ(PageText(1), "これを装備した者は、|ＳＴＲが|４|アップする。|");
    EXPECT_EQ(PageText(2), "…ふむ、|一見して特に変わった所は|無いようじゃのう。|");
    EXPECT_FALSE(ReopenWindowPending());
}

TEST_F(ElderTest, MedicinesAreToldByTheirMixtureAndOtherSpecialItemsAreNot) {
    ItemRecord medicine = Item("ＨＥＡＬ", 3, 15);
    medicine.spellMpCost = 4;  // the mixture number
    CharacterRecord& v = AddVisitor(1000, medicine);
    v.items[1] = Item("謎の石", 3, 15);
    // Apart from the name, this number is all that differs from the medicine: 4 has a note, 200
    // has none.
    v.items[1].spellMpCost = 200;
    Quote(kAppraise);
    EXPECT_EQ(QuotedPrice, 10);
    Pay();
    EXPECT_EQ(TalkText(), "…ふむ、|ＨＰの回復を行うことが|できる薬じゃの。|");
    ReadPages();
    Until(kWindowItemList);
    Choose(1);
    Pay();
    EXPECT_EQ(TalkText(), "…ふむ、|一見して特に変わった所は|無いようじゃのう。|");
    EXPECT_EQ(std::string(ElderMedicineNote(23, 0)), std::string(Sjis("地のモンスターを全滅させる")));
    EXPECT_EQ(std::string(ElderMedicineNote(12, 1)), std::string(Sjis("できる薬じゃの。")));
    // A number without a note gives a null pointer, not an empty text.
    EXPECT_EQ(ElderMedicineNote(32, 0), nullptr);
}

TEST_F(ElderTest, WithoutTheFeeNothingIsToldAndWithoutItemsNothingIsListed) {
    // One short of the fee of 40. The request can still be accepted; the refusal comes at payment
    // and leaves the gold alone.
    CharacterRecord& v = AddVisitor(39, Item("赤い剣", kSlotWeapon, 15, {2, 0, 0, 0, 0, 1, 0}));
    Quote(kAppraise);
    Pay();
    EXPECT_EQ(v.gold, 39u);
    EXPECT_EQ(TalkText(), "所持金がないようじゃのう。|");
    EXPECT_EQ(PageText(0), "どの持ち物を調べるかね？|");
    ReadPages();
    Until(kWindowItemList);
    ClickOn(kValueBack);
    Until(kWindowElder);
    // The visitor is still in the house, and the next choice already finds the items gone.
    std::memset(v.items, 0, sizeof v.items);
    PlayedEffects();
    Choose(kAppraise);
    EXPECT_TRUE(Played(kSeRefusal));
    EXPECT_EQ(TalkText(), "装備がないようじゃが？|");
}

TEST_F(ElderTest, RenamingOnTheGridIsFreeAndNeedsACharacter) {
    // Twelve characters are given; the name line checked below holds a blank and the first eleven,
    // without the last ん.
    CharacterRecord& v = AddVisitor(100, Item("ながいながいなまえのけん", kSlotWeapon, 15));
    v.items[1] = Item("杖", kSlotWeapon, 15);
    Quote(kRename);
    Animate(30);
    // An eleven-character name is shown whole, without the cursor.
    EXPECT_EQ(Shown(TownMenuList(kWindowNameLine)[0]), "　ながいながいなまえのけ");
    EXPECT_EQ(TownMenuList(kWindowNameLine)[1].glyph[0], kGlyphEnd);
    Until(kWindowNameGrid);
    Choose(kValueBack);
    Until(kWindowItemList);
    // Character creation uses the same grid window, so leaving it must also end the rename mode.
    EXPECT_EQ(ItemRenameMode, 0u);
    // The staff: its name erased, "決定" does nothing on an empty name; then "ボウ".
    Choose(1);
    Until(kWindowNameGrid);
    EXPECT_EQ(Shown(TownMenuList(kWindowNameLine)[0]), "　杖");
    Choose(219);  // erase
    Choose(239);  // decide: nothing to decide
    EXPECT_EQ(TownWindowId, kWindowNameGrid);
    // The search goes on after a match, so a second cell showing ボ would be typed too and fail the
    // name check below.
    for (int32_t cell = 0; cell < 250; ++cell) {
        if (Shown(TownMenuList(kWindowNameGrid)[cell]) == "ボ") Choose(cell);
    }
    Choose(239);
    Until(kWindowItemList);
    EXPECT_EQ(ItemName(v.items[1]), "ボ");
    EXPECT_EQ(v.gold, 100u);
    EXPECT_EQ(Talk()[0], "どの持ち物を変えるかね？");
}

}  // namespace
