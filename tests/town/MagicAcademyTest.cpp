// The magic academy: the spell lists, what a spell does, how it is made and casting it onto an
// item; and the spell texts and values the academy teaches from.
#include <set>
#include <vector>

#include "FacilityTestSupport.h"
#include "gamedata/ItemMagic.h"
#include "gamedata/Prices.h"
#include "town/MagicAcademy.h"
#include "town/SpellTexts.h"
#include "town/WizardHouse.h"

namespace {

using namespace towntest;

// The tests share one visitor and one way to the lists. RowOf and PageText read what the town
// holds at the moment, so RowOf needs the academy's list built and PageText the pages of the
// latest answer.
class AcademyTest : public FacilityTest {
protected:
    // The reference goes to the roster record itself, so a test sees gold and items change through
    // it. The sword in slot 0 gives the casting test something to cast on, and its count of 3 at
    // index 2 lets that test see the planets stay.
    CharacterRecord& AddVisitor(uint32_t gold) {
        CharacterRecord& v = Add("ア");
        v.gold = gold;
        v.lifespan = 200;
        v.items[0] = Item("木の剣", kSlotWeapon, 15, {0, 0, 3, 0, 0, 0, 0});
        return v;
    }
    // Into the academy, a service and a kind of spells: the list on top.
    void OpenList(uint32_t service, uint32_t kind) {
        // Visitor 0 is the character added first, so AddVisitor has to come before this.
        Visit(0, kFacilityAcademy, kWindowAcademy);
        Step(static_cast<int32_t>(service), kWindowMagicKinds);
        Step(static_cast<int32_t>(kind), kWindowAcademyList);
    }
    // The list row showing a spell, -1 when it is not on the page.
    static int32_t RowOf(uint32_t spell) {
        // A row that holds a spell has its own number as its value; a blank row has kValueNone and
        // the way back kValueBack. Checking that first keeps such a row from matching through its
        // entry in ListRowValue.
        for (int32_t row = 0; row < 12; ++row) {
            if (TownMenuList(kWindowAcademyList)[row].value == row && ListRowValue[row] == spell) return row;
        }
        return -1;
    }
    static std::string PageText(uint32_t page) {
        std::string all;
        // Each item is followed by "|", so an item that shows nothing appears as "||". The bound
        // on kTalkItems ends the walk when a full page leaves no room for an end mark.
        for (uint32_t i = 0; i < kTalkItems && MessagePages[page][i].glyph[0] != kGlyphEnd; ++i) {
            all += Shown(MessagePages[page][i]) + "|";
        }
        return all;
    }
};

TEST_F(AcademyTest, TheAttackListPagesThroughSixPagesAndTheHealingListHasNoArrows) {
    AddVisitor(100);
    OpenList(kTellEffect, 0);
    const MenuItem* list = TownMenuList(kWindowAcademyList);
    EXPECT_EQ(Shown(list[0]), "ＡＢＳＯＲＢ");
    EXPECT_EQ(Shown(list[15]) + Shown(list[16]) + Shown(list[17]), "１／６");
    EXPECT_EQ(Windows[kWindowAcademyList].height, 14u);
    Choose(20);  // nothing before the first page
    EXPECT_EQ(ListPage, 0u);
    // Five presses lead from page 0 to page 5; the sixth has to change nothing.
    for (int i = 0; i < 6; ++i) Choose(21);
    EXPECT_EQ(ListPage, 5u);
    EXPECT_EQ(Shown(list[15]), "６");
    EXPECT_EQ(Shown(list[10]), "Ｘ－ＲＡＹ");
    EXPECT_EQ(list[11].value, kValueNone);  // the blank row cannot be chosen
    Choose(kValueBack);
    SettleOn(kWindowMagicKinds);
    // The pointer taken for the attack list is still good here: the healing list is built in the
    // same items. Eight spells and the way back make the height of 9, with the end mark straight
    // after them.
    Step(2, kWindowAcademyList);
    EXPECT_EQ(Shown(list[7]), "ＳＴＯＮＥ　ＦＬＥＳＨ");
    EXPECT_EQ(list[8].value, kValueBack);
    EXPECT_EQ(list[9].glyph[0], kGlyphEnd);
    EXPECT_EQ(Windows[kWindowAcademyList].height, 9u);
}

TEST_F(AcademyTest, AnEffectIsToldForNothing) {
    CharacterRecord& v = AddVisitor(0);
    std::memset(v.items, 0, sizeof v.items);  // no items are needed either
    OpenList(kTellEffect, 0);
    // The spell is looked for page by page, and the loop stops as soon as RowOf finds it. The
    // check after the loop keeps a -1 from being chosen as a row.
    for (int page = 0; page < 6 && RowOf(3) < 0; ++page) Choose(21);
    ASSERT_GE(RowOf(3), 0);
    Choose(RowOf(3));
    // The talk window holds the first part of the answer and the pages hold what follows, so all
    // of it can be compared before ReadPages turns them.
    EXPECT_EQ(TalkText(), "ＳＴＯＲＭ|の魔法は…|");
    EXPECT_EQ(PageText(0), "小さな嵐を発生させる|攻撃魔法です。|");
    EXPECT_EQ(PageText(1), "地火|の元素に対して有効で|消費ＭＰは|　　５|です。|");
    EXPECT_EQ(PageText(2), "どの魔法について|お教えしましょうか？|");
    EXPECT_EQ(v.gold, 0u);
    // ＥＸＩＴ has no elements: its MP cost is on the first row.
    ReadPages();
    Until(kWindowAcademyList);
    Choose(kValueBack);
    SettleOn(kWindowMagicKinds);
    Step(3, kWindowAcademyList);
    Choose(2);
    EXPECT_EQ(PageText(1), "消費ＭＰは|　５０|です。|");
}

TEST_F(AcademyTest, AnExampleCostsFiveAPlanetAndShowsTheOrder) {
    CharacterRecord& v = AddVisitor(100);
    OpenList(kTellExample, 2);
    Choose(3);  // ＨＥＡＬ: two planets
    // ＨＥＡＬ is spell 20, binary 10100. Bits 2 and 4 stand for the third and fifth letters of
    // 火水木月太金土, which are 木 and 太, so the price is 2 × 5 = 10 and the circles below stand in those
    // two places.
    EXPECT_EQ(QuotedPrice, 10);
    SettleOn(kWindowRequest);
    Choose(kRequestYes);
    EXPECT_EQ(v.gold, 90u);
    EXPECT_EQ(TalkText(), "ＨＥＡＬ|の魔法は…|");
    EXPECT_EQ(PageText(0), "火水木月太金土|　|　|○|　|○|　|　|で構成されています。|");
    EXPECT_EQ(PageText(1), "作成の一例は|木太|です。|");
    ReadPages();
    Until(kWindowAcademyList);
    // Seven planets cost 35.
    Choose(kValueBack);
    SettleOn(kWindowMagicKinds);
    Step(0, kWindowAcademyList);
    for (int page = 0; page < 6 && RowOf(127) < 0; ++page) Choose(21);
    Choose(RowOf(127));
    // Spell 127 has all seven bits set, and its order is seven planets long as well: 7 × 5 = 35.
    // The quote stands as soon as the row is chosen, so the request need not be answered.
    EXPECT_EQ(QuotedPrice, 35);
}

TEST_F(AcademyTest, CastingPutsTheSpellOnTheItemAndLeavesItsPlanets) {
    CharacterRecord& v = AddVisitor(6000);
    OpenList(kCastOnItem, 2);
    Choose(3);  // ＨＥＡＬ: PriceTier(10000) = 5000
    // Casting keeps its price in AcademyPrice from the choice of the spell on, before an item is
    // picked; the examples are checked through QuotedPrice.
    EXPECT_EQ(AcademyPrice, 5000);
    SettleOn(kWindowItemList);
    ClickOn(0);
    Until(kWindowRequest);
    EXPECT_EQ(TalkText(), "費用として|　５０００|ＧＯＬＤ|かかります。|よろしいですか？|");
    // This takes away the effects played so far, so the chime found below can only come from the
    // answer.
    PlayedEffects();
    ClickOn(kRequestYes);
    EXPECT_TRUE(Played(kSeChime));
    EXPECT_EQ(v.gold, 1000u);
    // The item keeps the spell's number, 20, in magic. Its spellKind of 35 is the same as that of
    // a ＨＥＡＬ medicine, which has 0 in magic and a different MP cost.
    EXPECT_EQ(v.items[0].magic, 20);
    EXPECT_EQ(v.items[0].spellKind, 35);
    EXPECT_EQ(v.items[0].spellMpCost, 50);
    // Index 2 is 木, one of the planets that make ＨＥＡＬ. It keeps the 3 from AddVisitor, so casting
    // does not count the spell's own planets onto the item.
    EXPECT_EQ(v.items[0].planets[2], 3);
    EXPECT_EQ(TalkText(), "はい。|これで魔法がかかりました。|");
    // The lists close behind the request window: the academy's menu is on top again.
    ReadPages();
    Until(kWindowAcademy);
}

TEST_F(AcademyTest, CastingIsRefusedWithoutItemsAndWithoutTheGold) {
    CharacterRecord& v = AddVisitor(99);
    Visit(0, kFacilityAcademy, kWindowAcademy);
    Step(kCastOnItem, kWindowMagicKinds);
    Step(3, kWindowAcademyList);
    Choose(2);  // ＥＸＩＴ
    SettleOn(kWindowItemList);
    Choose(0);
    SettleOn(kWindowRequest);
    // The gold is looked at only here, after the spell, the item and the yes. With 99 gold the
    // visitor gets this far, then keeps the gold and an unchanged item, and is asked for an item
    // again.
    Choose(kRequestYes);
    EXPECT_EQ(v.gold, 99u);
    EXPECT_EQ(v.items[0].magic, 0);
    EXPECT_EQ(TalkText(), "所持金が足りないようですね。|");
    EXPECT_EQ(PageText(0), "魔法をかける持ち物を|お決めください。|");

    Restart();
    CharacterRecord& empty = Add("ア");
    empty.lifespan = 200;
    Visit(0, kFacilityAcademy, kWindowAcademy);
    // Having no items is refused at once, at the choice of the service: no kinds window opens and
    // the academy's menu stays on top.
    Choose(kCastOnItem);
    EXPECT_EQ(TalkText(), "装備をお持ちでない様ですね。|");
    EXPECT_EQ(TownWindowId, kWindowAcademy);
}

// Every spell of the four lists, page by page, with the pointer: what the academy says of its
// effect, and the example it sells. No page is empty or a placeholder; ＳＬＥＥＰ, which no order
// of planets makes, is told for nothing.
TEST_F(AcademyTest, EverySpellIsToldItsEffectAndItsExample) {
    // This gold lasts for the whole round: at five a planet and nine planets at most, 120 examples
    // cost no more than 120 × 45 = 5400.
    CharacterRecord& v = AddVisitor(60000);
    Visit(0, kFacilityAcademy, kWindowAcademy);
    // The sets hold spell numbers, so a spell met twice counts once. Sizes of 120 at the end
    // therefore mean 120 different spells, not 120 answers.
    std::set<uint32_t> effects, examples;
    for (const AcademyService service : {kTellEffect, kTellExample}) {
        SCOPED_TRACE(service == kTellEffect ? "effect" : "example");
        ClickOn(static_cast<int32_t>(service));
        Until(kWindowMagicKinds);
        for (int32_t kind = 0; kind < 4; ++kind) {
            ClickOn(kind);
            Until(kWindowAcademyList);
            for (uint32_t page = 0; page <= ListLastPage; ++page) {
                // The list comes back on the page it was left on after each answer, so one press
                // per round is enough. A list of a single page never gets here and needs no arrow.
                if (page > 0) ClickOn(21);
                const MenuItem* list = TownMenuList(kWindowAcademyList);
                for (int32_t row = 0; row < 12 && list[row].glyph[0] != kGlyphEnd; ++row) {
                    if (list[row].value != row) continue;  // the cancel row, or a blank one
                    const uint32_t spell = ListRowValue[row];
                    const std::string name = Shown(list[row]);
                    SCOPED_TRACE(name);
                    // The gold is noted before the click, because it is compared after the pages
                    // have been read, when any price has been paid.
                    const uint32_t gold = v.gold;
                    ClickOn(row);
                    if (service == kTellEffect) {
                        EXPECT_EQ(TalkText(), name + "|の魔法は…|");
                        EXPECT_EQ(PageText(0), std::string(SpellEffectText(spell)) + "|" + SpellKindText(spell) + "|");
                        // The list a spell stands in has to agree with the kind the spell table
                        // gives it.
                        EXPECT_EQ(static_cast<int32_t>(SpellKindOf(spell)), kind);
                        effects.insert(spell);
                    } else if (SpellMakingOrder(spell).empty()) {
                        EXPECT_EQ(TownWindowId, kWindowAcademyList);  // no price is asked
                        EXPECT_EQ(TalkText(), name + "|の魔法は…|");
                        EXPECT_EQ(PageText(1), "残念ながら、この魔法を作る|方法は知られていません。|");
                        examples.insert(spell);
                    } else {
                        Until(kWindowRequest);
                        ClickOn(kRequestYes);
                        EXPECT_EQ(PageText(1), "作成の一例は|" + SpellMakingOrder(spell) + "|です。|");
                        examples.insert(spell);
                    }
                    const std::string shown = PageText(0) + PageText(1);
                    EXPECT_EQ(shown.find("未記入"), std::string::npos);
                    EXPECT_EQ(shown.find("||"), std::string::npos) << shown;  // no empty line
                    EXPECT_EQ(PageText(2), "どの魔法について|お教えしましょうか？|");
                    ReadPages();
                    Until(kWindowAcademyList);
                    // QuotedPrice counts only where a price was asked. For an effect, or a spell
                    // without an order, the gold has to be what it was before the click.
                    EXPECT_EQ(v.gold, service == kTellEffect || SpellMakingOrder(spell).empty()
                                          ? gold
                                          : gold - static_cast<uint32_t>(QuotedPrice));
                }
            }
            ClickOn(kValueBack);
            Until(kWindowMagicKinds);
        }
        ClickOn(kValueBack);
        Until(kWindowAcademy);
    }
    EXPECT_EQ(effects.size(), 120u);
    EXPECT_EQ(examples.size(), 120u);
}

TEST_F(AcademyTest, TheExampleOfSleepCostsNothing) {
    CharacterRecord& v = AddVisitor(100);
    OpenList(kTellExample, 1);
    // Two presses can be enough or three needed; a failed search leaves -1, which the check below
    // stops.
    for (int page = 0; page < 3 && RowOf(38) < 0; ++page) ClickOn(21);
    const int32_t row = RowOf(38);
    ASSERT_GE(row, 0);
    ClickOn(row);
    EXPECT_EQ(v.gold, 100u);
    EXPECT_EQ(TownWindowId, kWindowAcademyList);  // no price, no request window
    EXPECT_EQ(TalkText(), "ＳＬＥＥＰ|の魔法は…|");
    // Spell 38 is binary 100110: bits 1, 2 and 5, so the circles stand under 水, 木 and 金. The
    // planets of the pattern are shown even though no order leads to it.
    EXPECT_EQ(PageText(0), "火水木月太金土|　|○|○|　|　|○|　|で構成されています。|");
    EXPECT_EQ(PageText(1), "残念ながら、この魔法を作る|方法は知られていません。|");
    ReadPages();
    Until(kWindowAcademyList);
    EXPECT_EQ(v.gold, 100u);
}

// The academy's table: a row for each of the 120 spells, each line fitting the talk window, and
// each order making its spell from a blank item at the wizard's house within nine planets.
TEST(SpellTexts, EveryRowHasItsLineAndAnOrderThatMakesItsSpell) {
    // Each letter takes three bytes in UTF-8, so a byte offset divided by three is the planet's
    // number and also its bit in a spell number: 木 is at byte 6, which gives planet 2.
    const std::string letters = "火水木月太金土";
    // Every draft nine planets or fewer can make from a blank item, by the patterns reached.
    std::set<uint32_t> reachable;
    {
        // A breadth-first walk over drafts, not over patterns, because adding a planet can do more
        // than raise its own count; otherwise 水木金 would make spell 38. Each wave holds the drafts
        // first reached with that many planets.
        std::set<std::vector<uint8_t>> seen{std::vector<uint8_t>(kPlanetCount, 0)};
        std::vector<std::vector<uint8_t>> wave{std::vector<uint8_t>(kPlanetCount, 0)};
        for (int step = 0; step < 9; ++step) {
            std::vector<std::vector<uint8_t>> next;
            for (const std::vector<uint8_t>& draft : wave) {
                for (uint32_t p = 0; p < kPlanetCount; ++p) {
                    std::vector<uint8_t> d = draft;
                    AddPlanet(d.data(), p);
                    // A draft seen before was reached with as few planets or fewer, so whatever
                    // follows from it is already covered. Skipping it keeps the waves small
                    // without losing a pattern.
                    if (!seen.insert(d).second) continue;
                    uint32_t pattern = 0;
                    // A planet counts as present whatever its amount: 木 and 太 give 4 + 16 = 20,
                    // the number of ＨＥＡＬ.
                    for (uint32_t k = 0; k < kPlanetCount; ++k) pattern |= d[k] != 0 ? 1u << k : 0;
                    reachable.insert(pattern);
                    next.push_back(d);
                }
            }
            wave = std::move(next);
        }
    }
    uint32_t spells = 0;
    std::set<std::string> lines;
    for (uint32_t s = 0; s < kSpellNumbers; ++s) {
        SCOPED_TRACE(s);
        // The item magic table decides which numbers are spells. Kind, value and effect must exist
        // for exactly those, so a spell added to one table alone fails here.
        const bool named = ItemMagicTable()[s].name[0] != 0;
        EXPECT_EQ(SpellKindOf(s) != kNoSpell, named);
        EXPECT_EQ(SpellValue(s) != 0, named);
        EXPECT_EQ(SpellEffectText(s) != nullptr, named);
        if (!named) {
            EXPECT_EQ(SpellMakingOrder(s), "");
            // Leaving here also keeps the null effect text of a nameless number out of the
            // std::string below.
            continue;
        }
        ++spells;
        const std::string effect = SpellEffectText(s);
        // The width is measured in Shift-JIS, where a full-width character takes two bytes: the
        // ten characters of 小さな嵐を発生させる make 20, within the 28 allowed.
        std::string sjis;
        ASSERT_TRUE(Utf8ToSjis(effect, sjis)) << effect;
        EXPECT_GE(sjis.size(), 2u);
        EXPECT_LE(sjis.size(), 28u) << effect;  // fourteen cells, the talk window's width
        EXPECT_EQ(effect.find("未記入"), std::string::npos);
        EXPECT_EQ(effect.find("（"), std::string::npos);
        EXPECT_TRUE(lines.insert(effect).second) << "told twice: " << effect;
        const std::string order = SpellMakingOrder(s);
        if (order.empty()) {
            // A missing order is accepted only if the walk above did not reach the spell's pattern
            // either.
            EXPECT_EQ(reachable.count(s), 0u) << "an order exists";
            continue;
        }
        EXPECT_LE(order.size() / 3, 9u);
        uint8_t draft[kPlanetCount] = {};
        for (size_t i = 0; i < order.size(); i += 3) {
            const size_t at = letters.find(order.substr(i, 3));
            // An unknown letter has to stop the test here, since the offset is turned into a
            // planet index next.
            ASSERT_NE(at, std::string::npos) << order;
            AddPlanet(draft, static_cast<uint32_t>(at / 3));
        }
        uint32_t pattern = 0;
        for (uint32_t k = 0; k < kPlanetCount; ++k) pattern |= draft[k] != 0 ? 1u << k : 0;
        // The order is replayed from an empty draft and must end on the spell's own number, as 木金太
        // does with 4 + 32 + 16 = 52.
        EXPECT_EQ(pattern, s) << order;
    }
    EXPECT_EQ(spells, 120u);
    EXPECT_EQ(SpellTextCount(), 120u);
    // The rows the game's own texts give.
    struct Given {
        uint32_t spell;
        const char* effect;
        const char* order;
    };
    const Given given[] = {{3, "小さな嵐を発生させる", "火水"},     {5, "霊のモンスターを追い払う", "木火"},
                           {20, "ＨＰの回復を行う", "木太"},         {21, "年齢を１歳若返らせる", "木太火"},
                           {52, "死者を復活させる", "木金太"},       {127, "最大の破壊力を持つ", "太太太土水木水"}};
    // These orders are compared letter by letter, so another order that makes the same spell still
    // fails.
    for (const Given& g : given) {
        EXPECT_STREQ(SpellEffectText(g.spell), g.effect);
        EXPECT_EQ(SpellMakingOrder(g.spell), g.order);
    }
    EXPECT_EQ(SpellMakingOrder(38), "");
    EXPECT_STREQ(SpellKindText(52), "治癒魔法です。");
    EXPECT_EQ(SpellValue(127), 10000u);
    // PriceTier turns a spell's value into the price of casting it, as in the casting test, where
    // 10000 becomes 5000.
    EXPECT_EQ(PriceTier(static_cast<int32_t>(SpellValue(3))), 100);
    EXPECT_EQ(PriceTier(static_cast<int32_t>(SpellValue(52))), 3600);
    EXPECT_EQ(PriceTier(static_cast<int32_t>(SpellValue(50))), 3960);
}

}  // namespace
