// Prices, tiers, sharing and gathering gold, the gold window and the bargain items.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GamedataFixture.h"
#include "gamedata/Bargain.h"
#include "gamedata/Gold.h"
#include "gamedata/ItemMagic.h"
#include "gamedata/Prices.h"
#include "engine/Random.h"
#include "ui/TownWindows.h"

namespace {

// Every test on this fixture starts from zeroed saved blocks and an empty roster; the price tests
// use plain TEST because price and modifier come in as arguments.
class MoneyTest : public GamedataTest {};

TEST(PriceTest, KrmModifiesBuyingAndSelling) {
    // The percentage is worked out first, then applied and cut to a whole number: 999 at 33 buys
    // at 999 * 67 / 100 = 669. A negative modifier counts double when buying and half when
    // selling, the half cut toward zero: -11 gives 122% and 95%, so 1220 and 950. Nothing is
    // clamped, so 150 leaves -50% of 20, which is -10.
    struct Case {
        int32_t price, p, buy, sell;
    } cases[] = {
        {1000, 20, 800, 1200}, {1000, -10, 1200, 950}, {1000, -11, 1220, 950},
        {1000, 0, 1000, 1000}, {999, 33, 669, 1328},   {10, -50, 20, 7},
        {20, 150, -10, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PriceWithModifier(c.price, c.p), c.buy) << c.price << " " << c.p;
        EXPECT_EQ(SellPriceWithModifier(c.price, c.p), c.sell) << c.price << " " << c.p;
    }
}

TEST(PriceTest, TiersCutLargePrices) {
    // Cases sit on both sides of each limit. From 2000 the factor is 7 tenths, from 3500 it is 6,
    // from 7000 it is 5. The division by ten comes first, so 3499 gives 349 * 7 = 2443, not 2449.
    struct Case {
        int32_t price, tier;
    } cases[] = {{0, 0}, {1999, 1999}, {2000, 1400}, {3499, 2443}, {3500, 2100},
                 {6999, 4194}, {7000, 3500}, {30000, 15000}};
    for (const Case& c : cases) {
        EXPECT_EQ(PriceTier(c.price), c.tier) << c.price;
    }
}

TEST_F(MoneyTest, SplittingSharesEvenlyAndPassesOnWhatOverflows) {
    // The whole remainder goes to the first character: 55 gold among ten is 5 each with 5 left, so
    // the first ends with 10. The sum needs more than 16 bits: 65535 + 65535 + 1 = 131071.
    struct Case {
        std::vector<uint32_t> before, after;
    } cases[] = {
        {{100, 0, 0}, {34, 33, 33}},
        {{65535, 65535, 1}, {43691, 43690, 43690}},
        {{7}, {7}},
        {{65535, 65535}, {65535, 65535}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        // The roster must be emptied for each case, since AddCharacter appends and would leave the
        // previous case's characters in the split.
        ClearBlocks();
        for (uint32_t gold : c.before) {
            AddCharacter("カネ").gold = gold;
        }
        SplitGoldEvenly();
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(Saved.roster[i].gold, c.after[i]) << "character " << i;
        }
    }
}

TEST_F(MoneyTest, GatheringTakesOnePieceAPassUntilFull) {
    // Givers pay one piece in turn until the target holds 65535. In the last case there is room
    // for 5: the second character gives its only piece and is then passed over, the third gives 4.
    struct Case {
        uint32_t target;
        std::vector<uint32_t> before, after;
    } cases[] = {
        {0, {10, 20, 30}, {60, 0, 0}},
        {1, {65000, 65000, 65000}, {64732, 65535, 64733}},  // 535 pieces: the first gives one more
        {2, {3, 0, 65535}, {3, 0, 65535}},                  // already full: nothing moves
        {0, {65530, 1, 100}, {65535, 0, 96}},
    };
    for (const Case& c : cases) {
        ClearBlocks();
        for (uint32_t gold : c.before) {
            AddCharacter("カネ").gold = gold;
        }
        GatherGoldTo(c.target);
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(Saved.roster[i].gold, c.after[i]) << "character " << i;
        }
    }
}

TEST_F(MoneyTest, TheGoldWindowListsNameMarkAndGold) {
    AddCharacter("アラン").gold = 1234;
    CharacterRecord& second = AddCharacter("ボブ");
    second.gold = 65535;
    second.training = 3 + 16;
    CharacterRecord& third = AddCharacter("シド");
    // This character is also put in the party below, so that two marks compete for one cell.
    third.yearsSinceDeath = 2;
    SetParty({0, 2});
    // With true the items are filled but no window is pushed, as the stack depth of 0 shows
    // further down; with false the window opens too.
    OpenGoldDistribution(true);

    // Each character takes three items in a row: name, mark, gold. Character i starts at item 3 *
    // i, so the three here fill 0 to 8 and the closing row is item 9.
    EXPECT_EQ(Text(GoldWindowItems[0]), NameRow("アラン"));
    EXPECT_EQ(GoldWindowItems[0].value, 0);
    EXPECT_EQ(GoldWindowItems[1].glyph[0], kGlyphInParty);
    EXPECT_EQ(GoldWindowItems[1].x, 12u * 16);
    // Gold is right-aligned in five cells: 1234 gets one leading blank, 65535 fills them.
    EXPECT_EQ(Text(GoldWindowItems[2]), (std::u16string{kGlyphSpace} + Glyphs("１２３４")));
    EXPECT_EQ(GoldWindowItems[2].attr, kAttrHeading);
    EXPECT_EQ(GoldWindowItems[4].glyph[0], kGlyphInTraining);
    EXPECT_EQ(Text(GoldWindowItems[5]), Glyphs("６５５３５"));
    EXPECT_EQ(GoldWindowItems[7].glyph[0], kGlyphDead);  // the death count wins over the party
    EXPECT_EQ(Text(GoldWindowItems[9]), Glyphs("分配する　　　　　　　"));
    // The row's value is 3, one past the last character's index.
    EXPECT_EQ(GoldWindowItems[9].value, 3);
    EXPECT_EQ(GoldWindowItems[9].attr, kAttrHighlight);
    EXPECT_EQ(GoldWindowItems[10].glyph[0], kGlyphEnd);
    EXPECT_EQ(WindowStackDepth, 0u);

    OpenGoldDistribution(false);
    ASSERT_EQ(WindowStackDepth, 1u);
    EXPECT_EQ(TownWindowId, kWindowGoldShare);
    EXPECT_EQ(Windows[kWindowGoldShare].height, 4u);
}

// Bargain items made from many clock seeds keep every rule of their making.
TEST_F(MoneyTest, BargainItemsOverManySeeds) {
    std::set<std::string> prefixesSeen;
    const ItemMagicRecord* magic = ItemMagicTable();
    for (uint32_t second = 0; second < 2000; ++second) {
        // The mixed divisors give 2000 different clock times, and a day of at most 28 exists in
        // every month.
        platform::LocalTime time{};
        time.year = 1999;
        time.month = 1 + second % 12;
        time.day = 1 + second % 28;
        time.hour = second % 24;
        time.minute = second / 24 % 60;
        time.second = second % 60;
        platform::headless::SetLocalTime(time);
        // Cleared each round so that the stock check below proves this call set it.
        BargainInStock = 0;
        MakeBargainItem();
        const ItemRecord& item = BargainItem();
        ASSERT_EQ(BargainInStock, 1u);

        const BargainPrefix* prefix = nullptr;
        // The loop runs on after a match, so the last matching prefix counts; the full name
        // comparison below confirms the choice.
        for (const BargainPrefix& p : BargainPrefixes) {
            const std::string sjis = Sjis(p.text);
            if (std::memcmp(item.name, sjis.data(), sjis.size()) == 0) {
                prefix = &p;
            }
        }
        ASSERT_NE(prefix, nullptr);
        prefixesSeen.insert(prefix->text);

        // The mask's position k is also the column of the base name table, so k and the slot type
        // are asserted in range before they index it.
        int k = 0;
        while (k < 4 && BargainRaceMasks[k] != item.raceMask) {
            ++k;
        }
        ASSERT_LT(k, 4) << "race mask " << int(item.raceMask);
        ASSERT_LE(item.slotType, 2);
        if (k < 2) {
            EXPECT_EQ(item.slotType, kSlotWeapon);
        }
        if (k == 2) {
            EXPECT_NE(item.slotType, kSlotWeapon);  // FIGHTER and DWARF get no weapon
        }
        // Starting from a zeroed record lets the comparison cover the whole name field, including
        // the bytes after the text.
        ItemRecord expected{};
        SetItemName(expected, Sjis(std::string(prefix->text) + BargainBaseNames[item.slotType][k]));
        EXPECT_EQ(std::memcmp(item.name, expected.name, kItemNameBytes), 0);

        uint32_t points = 0;
        for (uint8_t planet : item.planets) {
            ASSERT_LE(planet, 9);
            points += planet;
        }
        // The planets may add up to 7 points more than the prefix promises, and the price follows
        // the actual sum: 12 points cost 130.
        EXPECT_GE(points, prefix->points);
        EXPECT_LE(points, prefix->points + 7u);
        EXPECT_EQ(BargainPrice(), (points + 1) * 10);
        EXPECT_EQ(item.spare32[0] | item.spare32[1], 0);

        if (prefix->spellClass == 0) {
            EXPECT_EQ(item.magic, 0);
            EXPECT_EQ(item.spellKind | item.spellVisual | item.spellMpCost, 0);
        } else {
            // The prefix's class picks the list the spell must come from; the spell bytes,
            // starting at spellKind, must equal that spell's row in the magic table.
            const SpellList& list = BargainSpellLists[prefix->spellClass];
            EXPECT_NE(std::find(list.spells, list.spells + list.count, item.magic),
                      list.spells + list.count);
            EXPECT_EQ(std::memcmp(&item.spellKind, magic[item.magic].bytes, kSpellBytes), 0);
        }
    }
    // Equality holds only if every prefix turned up at least once and no two share a text.
    EXPECT_EQ(prefixesSeen.size(), kBargainPrefixCount);
}

TEST_F(MoneyTest, TheSameSecondMakesTheSameBargain) {
    platform::LocalTime time{};
    time.year = 2000;
    time.month = 6;
    time.day = 15;
    time.hour = 12;
    platform::headless::SetLocalTime(time);
    MakeBargainItem();
    // This has to be a copy: BargainItem refers to shared storage that the next call fills again.
    // The second item matches only if its random draws start over from the clock.
    const ItemRecord first = BargainItem();
    MakeBargainItem();
    EXPECT_EQ(std::memcmp(&first, &BargainItem(), sizeof(ItemRecord)), 0);
}

// The goods as a fresh game lists them, before any bargain was made.
class WantedGoodsTest : public GamedataTest {};

TEST_F(WantedGoodsTest, TheStandardGoodsAndTheEmptyBargainSlot) {
    const ItemRecord* goods = WantedGoods();
    ItemRecord expected{};
    SetItemName(expected, Sjis("掘り出し物"));
    EXPECT_EQ(std::memcmp(goods[kBargainEntry].name, expected.name, kItemNameBytes), 0);
    // Entries 2 and 6 sample the spell fields and the equipment fields, so a shifted table row or
    // record field would show here.
    EXPECT_EQ(goods[2].magic, 17);
    EXPECT_EQ(goods[2].spellKind, 21);
    EXPECT_EQ(goods[2].spellParam2, 13);
    EXPECT_EQ(goods[6].raceMask, 10);
    EXPECT_EQ(goods[6].slotType, kSlotShield);
}

}  // namespace
