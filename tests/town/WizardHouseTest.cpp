// The wizard's house: enchanting, curses, revival and commissions, through its windows.
#include <cstring>

#include "FacilityTestSupport.h"
#include "gamedata/ItemMagic.h"
#include "gamedata/PassYears.h"
#include "gamedata/SavedState.h"
#include "town/FacilityKit.h"
#include "town/WizardHouse.h"

namespace {

using namespace towntest;

// Drives the wizard's windows by menu choices and reads the results from the window globals and
// the saved records. Characters have to be added before Enter, which takes roster entry 0 into
// town.
class WizardTest : public FacilityTest {
protected:
    void SetUp() override {
        FacilityTest::SetUp();
        platform::headless::SetLocalTime({.year = 2026, .month = 12, .day = 18, .hour = 2});
    }
    // A visitor with gold and a plain sword in its weapon slot.
    CharacterRecord& AddVisitor(uint32_t gold = 1000) {
        CharacterRecord& v = Add("ア");
        v.gold = gold;
        v.lifespan = 200;
        SetItemName(v.items[0], Sjis("木の剣"));
        v.items[0].slotType = kSlotWeapon;
        v.items[0].raceMask = 15;
        return v;
    }
    // The first character goes into town and into the wizard's house.
    void Enter() {
        Visit(0, kFacilityWizard, kWindowWizard);
        // Reading the effect list also empties it, so the sounds of entering do not turn up in a
        // test's later checks.
        PlayedEffects();
    }
    // Enchant: the first listed item, then the planets by number; ends on the request window.
    void Quote(const std::vector<uint32_t>& planets) {
        Step(kEnchant, kWindowItemList);
        Step(0, kWindowPlanets);
        for (uint32_t p : planets) {
            // The ninth planet ends the choosing by itself, so the rest of the list must not be
            // pressed into another window. For the same reason entry 7, "決定", is pressed below for
            // shorter lists and left out after nine planets.
            if (TownWindowId != kWindowPlanets) break;
            Choose(static_cast<int32_t>(p));
        }
        if (planets.size() < 9) Choose(7);
        SettleOn(kWindowRequest);
    }
    // Real frames until the message pages have been read and the menu is back.
    void ReadPagesUntil(WindowId id) {
        // The loop gives up after 40 rounds, so a window that does not come back fails the check
        // below rather than hanging the run.
        for (int i = 0; i < 40 && !(TownWindowId == id && IsTopWindowActive()); ++i) {
            if ((SubState & kSubStateMessage) != 0 && (Windows[TownWindowId].flags & kWindowBusy) == 0) {
                PressKey(platform::Key::Enter);
            } else {
                Frames(2);
            }
        }
        ASSERT_EQ(TownWindowId, id);
    }
    static std::string Talk(uint32_t i) { return Shown(TalkItems[i]); }
    static std::string Page(uint32_t p, uint32_t i) { return Shown(MessagePages[p][i]); }
};

TEST_F(WizardTest, PlanetsMixPriceAndTimeTheEnchantment) {
    struct Case {
        std::vector<uint32_t> planets;
        int32_t krm;
        std::array<uint8_t, 7> values;
        int32_t price;
        uint32_t years;
    };
    // With krm 0, two planets cost 30, three 60, four 100 and seven 280, and the years are the
    // number chosen plus two. Both go by the planets chosen, not by what the mix leaves: 水 then 火
    // leaves just two of the last planet, yet costs 30 and takes 4 years, as 火 then 水 does. Krm 15
    // takes 15% off, 30 to 25.5, cut to 25; krm -15 adds twice that share, 30 to 39.
    const Case cases[] = {
        {{0, 1}, 0, {1, 1, 0, 0, 0, 0, 0}, 30, 4},
        {{0, 1}, 15, {1, 1, 0, 0, 0, 0, 0}, 25, 2},
        {{0, 1}, -15, {1, 1, 0, 0, 0, 0, 0}, 39, 6},
        {{2, 5, 4}, 0, {0, 0, 1, 0, 1, 1, 0}, 60, 5},
        {{4, 4, 4, 6, 1, 2, 1}, 0, {1, 1, 1, 1, 1, 1, 1}, 280, 9},
        {{0, 0, 0, 0}, 0, {3, 0, 0, 0, 0, 0, 0}, 100, 6},
        // Mixing tests each planet as the loop reaches it: 水 then 火 cancels 火 again.
        {{1, 0}, 0, {0, 0, 0, 0, 0, 0, 2}, 30, 4},
        // The ninth planet ends the choosing with the quote.
        {{0, 1, 2, 3, 4, 5, 6, 0, 1}, 0, {2, 0, 2, 0, 0, 1, 0}, 390, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.planets));
        Restart();
        AddVisitor().stats[kStatKrm] = c.krm;
        Enter();
        Quote(c.planets);
        EXPECT_EQ(std::vector<uint8_t>(PlanetDraft, PlanetDraft + 7), std::vector<uint8_t>(c.values.begin(), c.values.end()));
        EXPECT_EQ(QuotedPrice, c.price);
        EXPECT_EQ(YearsNeeded, c.years);
        EXPECT_EQ(PlanetsChosen, c.planets.size());
    }
}

TEST_F(WizardTest, AnEnchantmentIsPaidLeftForYearsAndCollectedWithItsSpell) {
    CharacterRecord& v = AddVisitor(100);
    SetItemName(v.items[4], Sjis("鉄の剣"));
    v.items[4].slotType = kSlotWeapon;
    Enter();
    // The player's way: the menu, the sword, 火 and 水, "決定", "お願いします".
    Click(kEnchant);
    FramesUntil(kWindowItemList);
    EXPECT_EQ(Talk(0), "どの持ち物に魔法をかけるのか");
    Click(0);
    FramesUntil(kWindowPlanets);
    EXPECT_EQ(Talk(0), "何の魔法をかけましょうか？");
    Click(0);
    Click(1);
    EXPECT_EQ(Shown(TownMenuList(kWindowEnchantSheet)[0]), "火水　　　　　　　");
    EXPECT_EQ(Shown(TownMenuList(kWindowEnchantSheet)[1]), "　　　３０");
    EXPECT_EQ(Shown(TownMenuList(kWindowEnchantSheet)[4]), "　４");
    Click(7);
    FramesUntil(kWindowRequest);
    EXPECT_EQ(Talk(1), "　　　３０");
    Click(0);
    EXPECT_EQ(v.gold, 70u);
    // commissionSlot counts from 1, with 0 for none, so slot 1 is entry 0 of the saved arrays.
    EXPECT_EQ(v.commissionSlot, 1u);
    EXPECT_EQ(Saved.commissionYears[0], 4);
    EXPECT_EQ(Saved.commissionItems[0].planets[0], 1);
    EXPECT_EQ(Saved.commissionItems[0].planets[1], 1);
    // The spare sword moved up into the emptied weapon slot.
    EXPECT_EQ(std::string(v.items[0].name, 6), std::string(Sjis("鉄の剣"), 6));
    EXPECT_TRUE(v.items[4].Empty());
    EXPECT_EQ(Talk(1) + Talk(2) + Talk(3), "それでは　４年後に");
    ReadPagesUntil(kWindowWizard);
    EXPECT_EQ(WindowStack[WindowStackDepth - 2], kWindowTalk);  // the list and the sheet are gone

    // A second enchantment is refused while the first waits; so is an early collection's price.
    Choose(kEnchant);
    EXPECT_EQ(Talk(0), "残念ですが、ウチではすでに");
    ReadPagesUntil(kWindowWizard);
    Choose(kReturnCommission);
    EXPECT_EQ(Talk(1) + Talk(2), "あと　４");

    // Four years later it is ready: the item comes back with the spell of 火水.
    Choose(kValueBack);  // "やっぱりやめます"
    SettleOn(kWindowWizard);
    // With the weapon slot and slot 4 both taken, the returned sword is expected in slot 5.
    SetItemName(v.items[4], Sjis("予備"));
    PassYears(4);
    PlayedEffects();
    Choose(kReturnCommission);
    EXPECT_EQ(PlayedEffects(), std::vector<int>({kSeChime}));
    EXPECT_EQ(v.commissionSlot, 0u);
    EXPECT_EQ(v.items[5].planets[0], 1);
    EXPECT_EQ(v.items[5].magic & 0x7F, 3);
    EXPECT_TRUE(Saved.commissionItems[0].Empty());
}

// The commission is set up by hand two years short of ready, with planets 火 and 水 but spell 17.
// Finished work with these planets gives spell 3 in the test above, so the 17 that comes back
// shows that an early return works out no new spell.
TEST_F(WizardTest, ACommissionHandedBackEarlyIsFreeAndKeepsItsOldSpell) {
    CharacterRecord& v = AddVisitor(500);
    v.commissionSlot = 3;
    Saved.commissionItems[2] = v.items[0];
    Saved.commissionItems[2].planets[0] = 1;
    Saved.commissionItems[2].planets[1] = 1;
    Saved.commissionItems[2].magic = 17;
    Saved.commissionYears[2] = 2;
    std::memset(&v.items[0], 0, sizeof(ItemRecord));
    Enter();
    Choose(kReturnCommission);
    SettleOn(kWindowRequest);
    Choose(0);
    EXPECT_EQ(v.gold, 500u);
    EXPECT_EQ(v.commissionSlot, 0u);
    EXPECT_EQ(v.items[0].magic, 17);
    EXPECT_EQ(v.items[0].planets[1], 1);
    EXPECT_EQ(Talk(1), "お返しいたします。");
}

// A refusal talks first and goes back to the menu once its pages are read, so they are read
// through before the next entry is chosen. The visitor's record is changed on the way to bring on
// the later refusals.
TEST_F(WizardTest, RefusalsOfTheMenu) {
    CharacterRecord& v = AddVisitor();
    Enter();
    Choose(kReturnCommission);
    EXPECT_EQ(Talk(2), "何も預かっていませんよ。");
    EXPECT_EQ(Page(0, 0), "他にも何か");
    ReadPagesUntil(kWindowWizard);
    Choose(kLiftCurse);
    EXPECT_EQ(Talk(0), "あなたは呪われていませんよ。");
    ReadPagesUntil(kWindowWizard);
    Choose(kRevive);
    EXPECT_EQ(Talk(0), "お亡くなりになっている方は");
    ReadPagesUntil(kWindowWizard);
    std::memset(v.items, 0, sizeof v.items);
    Choose(kEnchant);
    EXPECT_EQ(Talk(0), "装備をお持ちでない様ですね。");
    ReadPagesUntil(kWindowWizard);
    // A full pack: the ready commission stays with the wizard.
    for (uint32_t s = 0; s < 6; ++s) {
        SetItemName(v.items[s], Sjis("石"));
        v.items[s].slotType = static_cast<uint8_t>(s < 3 ? s : 3);
    }
    v.commissionSlot = 1;
    Saved.commissionItems[0] = v.items[0];
    // The count has run below zero, so this is the collection of finished work and not an early
    // return with a quote.
    Saved.commissionYears[0] = -1;
    Choose(kReturnCommission);
    EXPECT_EQ(Talk(0) + Talk(1), "これ以上、持てないようですね。");
    EXPECT_EQ(v.commissionSlot, 1u);
    EXPECT_FALSE(Saved.commissionItems[0].Empty());
}

// With no free entry for it, the sword is not taken in: commissionSlot stays 0 and the new planets
// are found on the sword in the pack. The price of one planet is still paid, 1000 to 990.
TEST_F(WizardTest, WithEveryCommissionSlotTakenTheItemStaysWithItsNewPlanets) {
    CharacterRecord& v = AddVisitor();
    for (ItemRecord& item : Saved.commissionItems) SetItemName(item, Sjis("他人の物"));
    Enter();
    Quote({4});
    Choose(0);
    EXPECT_EQ(v.commissionSlot, 0u);
    EXPECT_EQ(v.items[0].planets[4], 1);
    EXPECT_EQ(v.gold, 990u);
}

// Both ways out lead back to the item list, not to the menu. The chosen planets reach the sword
// after the price is accepted, so neither way marks it or costs gold.
TEST_F(WizardTest, CancellingThePlanetsOrThePriceTakesNothing) {
    CharacterRecord& v = AddVisitor();
    Enter();
    Step(kEnchant, kWindowItemList);
    Step(0, kWindowPlanets);
    Choose(7);  // "決定" without a planet
    EXPECT_EQ(Talk(0), "そうですか。");
    ReadPagesUntil(kWindowItemList);
    Step(0, kWindowPlanets);
    Choose(3);
    Choose(7);
    SettleOn(kWindowRequest);
    Choose(kValueBack);
    EXPECT_EQ(PlayedEffects().back(), kSeNo);
    SettleOn(kWindowItemList);
    EXPECT_EQ(v.gold, 1000u);
    EXPECT_EQ(v.items[0].planets[3], 0);
    EXPECT_EQ(v.commissionSlot, 0u);
}

// The gold is checked when the quote is accepted, not when it is shown: with 19 gold the request
// window for a price of 20 still opens, and accepting brings the refusal. With 25 gold the same
// path leaves 5.
TEST_F(WizardTest, ACurseIsLiftedForItsPriceAndNotWithoutTheGold) {
    CharacterRecord& v = AddVisitor(19);
    v.status = kStatusCursed;
    Enter();
    Choose(kLiftCurse);
    EXPECT_EQ(Talk(1), "２０");
    SettleOn(kWindowRequest);
    Choose(0);
    EXPECT_EQ(Talk(0), "残念ですが、所持金が");
    EXPECT_EQ(v.status, kStatusCursed);
    EXPECT_EQ(v.gold, 19u);
    ReadPagesUntil(kWindowWizard);
    v.gold = 25;
    Choose(kLiftCurse);
    SettleOn(kWindowRequest);
    Choose(0);
    EXPECT_EQ(v.status, 0u);
    EXPECT_EQ(v.gold, 5u);
    EXPECT_EQ(Talk(2), "すべて解かれました。");
}

TEST_F(WizardTest, TheRevivalTableAndItsCost) {
    struct Case {
        uint32_t stage, years;
        int32_t rate;
        uint32_t effect;
    };
    // The years step at 4, 10 and 20, and the rows for stage 0 sit on both sides of these edges: 3
    // years give 100, 4 and 9 give 90, 10 and 19 give 80, 20 gives 70. Effect 0 is no side effect;
    // the higher numbers pick those whose pages the revival tests below read.
    const Case table[] = {
        {0, 3, 100, 0}, {0, 4, 90, 0}, {0, 9, 90, 0}, {0, 10, 80, 1}, {0, 19, 80, 1}, {0, 20, 70, 2},
        {1, 3, 100, 0}, {1, 4, 80, 1}, {1, 10, 60, 3}, {1, 20, 30, 4}, {2, 4, 50, 3}, {2, 10, 20, 5},
        {2, 30, 10, 6},
    };
    for (const Case& c : table) {
        const RevivalChance chance = RevivalChanceOf(c.stage, c.years);
        EXPECT_EQ(chance.rate, c.rate) << c.stage << " " << c.years;
        EXPECT_EQ(chance.effect, c.effect) << c.stage << " " << c.years;
    }
    // The cost is (level + 1) x (years + 1) x 10, so level 9 after 3 years is 10 x 4 x 10 = 400.
    // The largest arguments stay at 30000, where adding 1 would otherwise wrap to 0.
    EXPECT_EQ(RevivalCost(0, 0), 10);
    EXPECT_EQ(RevivalCost(9, 3), 400);
    EXPECT_EQ(RevivalCost(99, 29), 30000);
    EXPECT_EQ(RevivalCost(0xFFFFFFFFu, 0xFFFFFFFFu), 30000);
    // The second argument is a percentage off, doubled when negative: 400 less 20% is 320, and -10
    // makes it 400 plus 20%, 480. Level 5 after 10 years costs 660, less 15% is 561. A discount
    // above 100% gives 0, not a negative price.
    EXPECT_EQ(BuyingPrice(400, 20), 320);
    EXPECT_EQ(BuyingPrice(400, -10), 480);
    EXPECT_EQ(BuyingPrice(RevivalCost(5, 10), 15), 561);
    EXPECT_EQ(BuyingPrice(10, 110), 0);
}

// Puts a paying visitor at roster entry 0 and a dead character behind it, and steers the outcome
// of the revival through the clock.
class RevivalTest : public WizardTest {
protected:
    // A dead character of the age stage and years given, a visitor to pay.
    CharacterRecord& AddDead(uint32_t stage, uint32_t years) {
        AddVisitor(60000);
        CharacterRecord& dead = Add("イ", kStatusDead);
        dead.portrait = stage;
        dead.age = stage == 0 ? 20 : stage == 1 ? 50 : 70;
        dead.yearsSinceDeath = years;
        dead.hp = 0;
        dead.statMax = 10;
        dead.lifespan = 90;
        return dead;
    }
    // Sets a clock time whose revival roll passes (or fails) the rate.
    void TimeForRoll(int32_t rate, bool pass) {
        for (uint32_t minute = 0; minute < 24 * 60; ++minute) {
            platform::headless::SetLocalTime({.year = 2026, .month = 12, .day = 18, .hour = static_cast<uint16_t>(minute / 60), .minute = static_cast<uint16_t>(minute % 60)});
            // A roll passes when it is at most the rate. The search stops at the first minute with
            // the wanted result and leaves the clock there for the revival that follows.
            if ((RevivalRoll() <= rate) == pass) return;
        }
        FAIL() << "no time gives such a roll";
    }
    void Revive() {
        Step(kRevive, kWindowDeadList);
        Choose(0);
        SettleOn(kWindowRequest);
        Choose(0);
    }
};

TEST_F(RevivalTest, ARevivalThatSucceedsBringsItsSideEffect) {
    struct Case {
        uint32_t stage, years;
        const char* page1;
    };
    const Case cases[] = {
        {0, 10, "ＳＴＲが"}, {0, 20, "ＭＡＸ　ＨＰが１０％下がって"}, {1, 10, "ＭＡＸ　ＨＰが２０％下がって"},
        {1, 20, "１０才若返りました。"}, {2, 10, "短所が全てなくなりました。"}, {2, 20, "寿命が２５０才になりました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page1);
        Restart();
        CharacterRecord& dead = AddDead(c.stage, c.years);
        // STR and DEX tie for the highest, and the case that costs a point names STR, the first of
        // them. INT is negative so that the stage 2 case has a shortcoming to remove.
        dead.stats[kStatStr] = 4;
        dead.stats[kStatDex] = 4;
        dead.stats[kStatInt] = -3;
        dead.maxHp = 1000;
        Enter();
        TimeForRoll(RevivalChanceOf(c.stage, c.years).rate, true);
        Revive();
        EXPECT_EQ(dead.status, 0u);
        // The hit points must match the maximum as it stands after the side effect, also in the
        // cases whose page says that it fell.
        EXPECT_EQ(dead.hp, dead.maxHp);
        EXPECT_EQ(dead.yearsSinceDeath, 0u);
        EXPECT_EQ(Talk(1), "は復活しました。");
        EXPECT_EQ(Page(0, 0), "復活の魔法の副作用で");
        EXPECT_EQ(Page(1, 0), c.page1);
        // Nobody dead is left, so the last page asks the general question rather than the one for
        // the next revival.
        EXPECT_EQ(Page(2, 0), "他にも何か");
    }
}

TEST_F(RevivalTest, TheSideEffectsChangeTheRecordAsTheySay) {
    CharacterRecord& dead = AddDead(0, 10);
    dead.stats[kStatInt] = 5;
    dead.stats[kStatDex] = 5;
    Enter();
    TimeForRoll(80, true);
    Revive();
    EXPECT_EQ(dead.stats[kStatInt], 4);  // the first of the highest
    EXPECT_EQ(dead.stats[kStatDex], 5);
    EXPECT_EQ(Page(1, 0), "ＩＮＴが");

    Restart();
    CharacterRecord& adult = AddDead(1, 20);  // an adult FIGHTER of 50 becomes 40, still adult
    adult.portrait = 1;
    adult.age = 49;
    Enter();
    TimeForRoll(30, true);
    Revive();
    EXPECT_EQ(adult.age, 39u);
    EXPECT_EQ(adult.portrait, 0u);

    // An age a script left below ten stops at 0 instead of wrapping.
    Restart();
    CharacterRecord& scripted = AddDead(1, 20);
    scripted.age = 6;
    Enter();
    TimeForRoll(30, true);
    Revive();
    EXPECT_EQ(scripted.age, 0u);

    Restart();
    CharacterRecord& old = AddDead(2, 25);
    // With a lifespan of 250 already, the effect that grants 250 in the test above stops ageing
    // instead.
    old.lifespan = 250;
    Enter();
    TimeForRoll(10, true);
    Revive();
    EXPECT_EQ(old.ageingStop, 1u);
    EXPECT_EQ(Page(1, 0), "不老不死になりました。");
}

TEST_F(RevivalTest, AFailedRevivalTurnsTheBodyToAshAndAFreshDeathAlwaysSucceeds) {
    AddDead(2, 25);
    Add("ウ", kStatusDead).yearsSinceDeath = 1;
    Enter();
    TimeForRoll(10, false);
    PlayedEffects();
    Revive();
    EXPECT_EQ(PlayedEffects().back(), kSeBlessing);
    EXPECT_EQ(Talk(0), "復活に失敗しました。");
    EXPECT_EQ(Page(0, 0), "イ");
    EXPECT_EQ(Page(0, 1), "の体は灰になりました。");
    // The failed body leaves the roster: three characters become two and ウ moves up to entry 1.
    // That is why choosing 0 in the list below now picks ウ.
    ASSERT_EQ(Saved.rosterCount, 2u);
    EXPECT_EQ(Page(1, 0), "どなたを死の国から");
    EXPECT_EQ(Saved.roster[0].gold, 60000u - 1040u);  // level 3, 25 years: 4 x 26 x 10
    ReadPagesUntil(kWindowDeadList);
    Choose(0);
    SettleOn(kWindowRequest);
    Choose(0);
    // The clock was set to a time whose roll fails a rate of 10, yet ウ revives, since one year
    // after death the rate is 100.
    EXPECT_EQ(Saved.roster[1].status, 0u);
    EXPECT_EQ(Page(0, 0), "他にも何か");
}

// The evil visitor's curt "呼び戻しますか？" answers a declined quote only; after a revival, won
// or lost, the wizard asks for the next one as he asks everybody.
TEST_F(RevivalTest, TheCurtQuestionFollowsADeclineOnly) {
    struct Case {
        const char* name;
        int32_t krm;
        bool accept;
        bool pass;
        const char* question;
    };
    const Case cases[] = {
        {"evil, declined", -20, false, true, "呼び戻しますか？"},
        {"evil, revived", -20, true, true, "呼び戻しましょうか？"},
        {"evil, turned to ash", -20, true, false, "呼び戻しましょうか？"},
        {"neutral, declined", 0, false, true, "呼び戻しましょうか？"},
        {"good, revived", 20, true, true, "呼び戻しましょうか？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The dead character's krm is 0 in each case, so the wording can follow the visitor's krm,
        // which is set on entry 0.
        AddDead(2, 25).stats[kStatKrm] = 0;
        Saved.roster[0].stats[kStatKrm] = c.krm;
        Add("ウ", kStatusDead).yearsSinceDeath = 1;  // somebody is left to ask about
        Enter();
        TimeForRoll(10, c.pass);
        ClickOn(kRevive);
        Until(kWindowDeadList);
        ClickOn(0);
        Until(kWindowRequest);
        ClickOn(c.accept ? kRequestYes : kValueBack);
        ASSERT_EQ(SubState & kSubStateMessage, kSubStateMessage);
        // The question is looked up on the last page because the number of pages before it depends
        // on the outcome: a side effect or the lines about the ash come first.
        const uint32_t last = MessagePageCount - 1;
        EXPECT_EQ(Page(last, 0), "どなたを死の国から");
        EXPECT_EQ(Page(last, 1), c.question);
        ReadPages();
        Until(kWindowDeadList);
    }
}

}  // namespace
