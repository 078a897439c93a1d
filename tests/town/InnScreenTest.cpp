// The inn after an adventure: the party settled and written back, the king's exchange and the
// sharing of gold, found items given, sold and sent to the warehouse (a full one refuses), the
// offering, the finish and the year; and the town after a lost adventure.
#include <algorithm>
#include <array>

#include "TownFixture.h"
#include "field/FieldParty.h"
#include "field/FieldScreenHandler.h"
#include "field/PartyRecovery.h"
#include "gamedata/ItemRecord.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "town/InnLoot.h"
#include "town/InnScreen.h"
#include "town/WarehouseAgent.h"

namespace {

using namespace towntest;


class InnTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        WriteTownArchive({{"README.TXT", {'.'}}});
        GameInnScreen = &inn;
        GameWarehouseAgent = &agent;
        std::memset(&CurrentScenario, 0, sizeof CurrentScenario);
        std::memset(&Warehouse, 0, sizeof Warehouse);
        ScenarioEarned = {};
        InnLoot = InnLootState{};
    }
    void TearDown() override {
        GameInnScreen = nullptr;
        GameWarehouseAgent = nullptr;
        TownTest::TearDown();
    }

    // Party slot `slot` is roster character `roster`, with a weapon whose planets add 1 to STR.
    CharacterRecord& AddMember(uint32_t slot, uint32_t roster, uint32_t race, uint32_t status = 0) {
        CharacterRecord c{};
        c.rosterIndex = roster;
        c.raceSex = race;
        c.status = status;
        c.maxHp = 100;
        c.hp = 10;
        c.maxMp = 50;
        c.gold = 1000;
        c.exp = 2000;
        c.age = 20;
        c.lifespan = 90;
        c.name[0] = FirstGlyph("ア");
        c.name[1] = kGlyphEnd;
        c.items[0] = TestItem("剣", kSlotWeapon, 15, {1, 0, 0, 0, 0, 0, 0});
        Saved.roster[roster] = c;
        c.stats[0] = 1;  // the weapon's planet, added at the departure
        Saved.party[slot] = c;
        Saved.partyIndex[slot] = static_cast<int32_t>(roster);
        Saved.partyCount = std::max(Saved.partyCount, slot + 1);
        Saved.rosterCount = std::max(Saved.rosterCount, roster + 1);
        return Saved.party[slot];
    }

    // Runs the windows and the idle step, reading every message page, until a menu on top takes
    // input (or `frames` have passed, when given).
    void Run(int frames = 0) {
        for (int i = 0; i < (frames > 0 ? frames : 400); ++i) {
            DrawWindows();
            if (SubState & kSubStateMessage) {
                CurrentMessagePage = MessagePageCount;
                MessagePagesFrame();
                continue;
            }
            if (frames == 0 && WindowStackDepth > 0 && IsTopWindowActive() &&
                Windows[TownWindowId].kind == WindowKind::Menu && TownWindowId != kWindowInnItems) {
                return;
            }
            town.Update();
        }
        if (frames == 0) FAIL() << "the windows did not settle; top " << TownWindowId;
    }
    static bool TalkSays(uint32_t item, const char* utf8) { return Says(TalkItems[item], utf8); }

    InnScreen inn;
    WarehouseAgent agent;
};

// ---- the party as it comes back

TEST_F(InnTest, SettlingMarksTheLostDeadAndARestartMakesThemHealthy) {
    struct Case {
        uint32_t status;
        uint32_t settled;
        uint32_t restarted;
    };
    const Case cases[] = {
        {0, 0, 0},
        {kStatusPoisoned | kStatusInvisible, 0, 0},
        {kStatusStoned | kStatusPoisoned, kStatusDead, 0},
        {kStatusFrozen, kStatusDead, 0},
        {kStatusDead, kStatusDead, 0},
        {kStatusCursed, kStatusCursed, kStatusCursed},
    };
    for (bool restart : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "status " << c.status << (restart ? " restart" : " settle"));
            Saved = SavedState{};
            CharacterRecord& member = AddMember(0, 0, kRaceFighter, c.status);
            member.items[4] = TestItem("予備", kSlotWeapon, 15, {5, 0, 0, 0, 0, 0, 0});
            if (restart) inn.ResetPartyForRestart(); else inn.SettleParty();
            EXPECT_EQ(Saved.party[0].status, restart ? c.restarted : c.settled);
            EXPECT_EQ(Saved.party[0].hp, 100u);
            EXPECT_EQ(Saved.party[0].mp, 50u);
            // Only the equipment slots' planets come off the stats.
            EXPECT_EQ(Saved.party[0].stats[0], 0);
        }
    }
}

TEST_F(InnTest, TheGuestLeavesWhereverItStandsAndTheCopiesFollowThePartyOrder) {
    // The party's order of roster indices is 0, 1, 2; a list naming the guest's index 10 (which a
    // saved game may hold) does not keep it either.
    const std::array<std::array<int32_t, 4>, 3> lists = {{{0, 1, 2, kNoMember}, {0, 1, 2, 10}, {10, 0, 1, 2}}};
    for (const auto& list : lists) {
        SCOPED_TRACE(testing::Message() << list[0] << "," << list[3]);
        Saved = SavedState{};
        AddMember(0, 2, kRaceFighter);
        AddMember(1, 0, kRaceWizard);
        AddMember(2, 1, kRaceElf);
        // The guest joined in the middle.
        Saved.party[3] = Saved.party[2];
        Saved.party[2] = Saved.party[1];
        Saved.party[1] = CharacterRecord{};
        Saved.party[1].rosterIndex = kGuestRosterIndex;
        Saved.partyCount = 4;
        std::copy(list.begin(), list.end(), Saved.partyIndex);
        // The doubled maximum HP of roster character 1 is halved again.
        Saved.party[3].maxHp = 200;
        Saved.scriptFlags[kFlagsWordMaxHpDoubled] = 1u << 1;
        inn.SettleParty();
        ASSERT_EQ(Saved.partyCount, 3u);
        for (uint32_t j = 0; j < 3; ++j) {
            EXPECT_EQ(Saved.party[j].rosterIndex, j);
            EXPECT_EQ(Saved.partyIndex[j], static_cast<int32_t>(j));
        }
        EXPECT_EQ(Saved.partyIndex[3], kNoMember);
        EXPECT_EQ(Saved.party[1].maxHp, 100u);
        EXPECT_EQ(Saved.party[1].hp, 100u);
        EXPECT_EQ(Saved.scriptFlags[kFlagsWordMaxHpDoubled], 0u);
    }
}

TEST_F(InnTest, StoringThePartyKeepsEachRosterSkillWordAndTheDeadLeaveTheParty) {
    AddMember(0, 0, kRaceFighter);
    AddMember(1, 1, kRaceFighter, kStatusDead);
    AddMember(2, 2, kRaceFighter);
    Saved.roster[0].flags = kFlagAppraisal;
    Saved.party[0].flags = 0;
    Saved.party[0].gold = 5000;
    Saved.party[1].gold = 7;
    Saved.party[2].rosterIndex = 9;  // not a roster character: not written anywhere
    Saved.party[2].gold = 1;
    inn.StorePartyToRoster();
    EXPECT_EQ(Saved.roster[0].gold, 5000u);
    EXPECT_EQ(Saved.roster[0].flags, kFlagAppraisal);
    EXPECT_EQ(Saved.roster[1].gold, 7u);
    EXPECT_TRUE(Saved.roster[1].Dead());
    EXPECT_EQ(Saved.roster[2].gold, 1000u);
    EXPECT_EQ(Saved.roster[9].gold, 0u);
    ASSERT_EQ(Saved.partyCount, 2u);
    EXPECT_EQ(Saved.partyIndex[0], 0);
    EXPECT_EQ(Saved.partyIndex[1], 2);
    EXPECT_EQ(Saved.partyIndex[2], kNoMember);
    EXPECT_EQ(Saved.partyIndex[3], kNoMember);
}

// ---- the king's exchange and the sharing of gold

TEST_F(InnTest, TheKingsExchangeRateAndItsLastStep) {
    struct Case {
        uint16_t exp;
        uint32_t steps;  // exchanges that give gold
        uint16_t gold;   // at the end, from 0
    };
    // 200: the fallback of 2 gold for 10; 1,000: 4 for 20; 1,005: the last 5 are lost.
    for (const Case& c : {Case{200, 20, 40}, Case{1000, 50, 200}, Case{1005, 50, 200}}) {
        SCOPED_TRACE(c.exp);
        Saved = SavedState{};
        AddMember(0, 0, kRaceFighter);
        AddMember(1, 1, kRaceFighter, kStatusStoned);
        ScenarioEarned = {0, c.exp};
        GiveScenarioExp();
        EXPECT_EQ(Saved.party[0].exp, 2000u + c.exp);
        EXPECT_EQ(Saved.party[1].exp, 2000u);
        uint32_t steps = 0;
        while (ExchangeExpForGold()) ++steps;
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(ScenarioEarned.gold, c.gold);
        EXPECT_EQ(ScenarioEarned.experience, 0);
    }
}

TEST_F(InnTest, GoldIsSharedByTheAbleAndTheRestGoesToTheFirstMember) {
    struct Case {
        uint32_t secondStatus;
        uint16_t gold;
        uint32_t firstBefore;
        uint32_t first, second, third;
    };
    const Case cases[] = {
        {0, 1000, 1000, 1000 + 330 + 10, 1330, 1330},
        {kStatusDead, 1000, 1000, 1000 + 500, 1000, 1500},
        {0, 65535, 60000, 65535, 1000 + 21626, 1000 + 21626},  // GOLD stops at 65,535
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        Saved = SavedState{};
        AddMember(0, 0, kRaceFighter).gold = c.firstBefore;
        AddMember(1, 1, kRaceFighter, c.secondStatus);
        AddMember(2, 2, kRaceFighter);
        ScenarioEarned = {c.gold, 0};
        ShareGold();
        EXPECT_EQ(Saved.party[0].gold, c.first);
        EXPECT_EQ(Saved.party[1].gold, c.second);
        EXPECT_EQ(Saved.party[2].gold, c.third);
        EXPECT_EQ(ScenarioEarned.gold, 0);
    }
    // Nobody able to take a share: the first member keeps all.
    Saved = SavedState{};
    AddMember(0, 0, kRaceFighter, kStatusDead);
    ScenarioEarned = {90, 0};
    ShareGold();
    EXPECT_EQ(Saved.party[0].gold, 1090u);
}

// ---- found items

TEST_F(InnTest, AFoundItemGoesToTheSlotOfItsTypeOrACarriedOneAndAFullMemberRefuses) {
    struct Case {
        const char* name;
        uint8_t type;
        uint32_t race;
        std::array<bool, 6> filled;
        int slot;  // -1: refused
        const char* refusal;
    };
    const Case cases[] = {
        {"weapon to its slot", kSlotWeapon, kRaceFighter, {false, true, true, true, true, true}, 0, nullptr},
        {"weapon to slot 4", kSlotWeapon, kRaceFighter, {true, true, true, true, false, false}, 4, nullptr},
        {"armour to slot 5", kSlotArmour, kRaceDwarf, {true, true, true, true, true, false}, 5, nullptr},
        {"medicine to slot 3", kSlotSpecial, kRaceElf, {true, true, true, false, true, true}, 3, nullptr},
        {"no room for a weapon", kSlotWeapon, kRaceDwarf, {true, true, true, false, true, true}, -1, "これ以上、武器は持てません。"},
        {"no room for a staff", kSlotWeapon, kRaceWizard, {true, true, true, false, true, true}, -1, "これ以上、杖は持てません。"},
        {"no room for clothes", kSlotArmour, kRaceElf, {true, true, true, true, true, true}, -1, "これ以上、衣は持てません。"},
        {"no room for a ring", kSlotShield, kRaceWizard, {true, true, true, true, true, true}, -1, "これ以上、装飾品は持てません。"},
        {"no room for medicine", kSlotSpecial, kRaceFighter, {true, true, true, true, true, true}, -1, "これ以上、薬は持てません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved = SavedState{};
        CharacterRecord& member = AddMember(0, 0, c.race);
        for (uint32_t s = 0; s < kItemSlots; ++s) {
            member.items[s] = c.filled[s] ? TestItem("持ち物", kSlotSpecial, 15) : ItemRecord{};
        }
        CurrentScenario.foundItems[2] = TestItem("拾い物", c.type, 15, {2, 0, 0, 0, 0, 0, 0});
        SetFoundItemMask(0x04);
        const bool given = GiveFoundItem(0, 2);
        EXPECT_EQ(given, c.slot >= 0);
        if (c.slot >= 0) {
            EXPECT_EQ(member.items[c.slot].planets[0], 2);
            EXPECT_EQ(FoundItemMask(), 0u);
            EXPECT_TRUE(TalkSays(0, "アイテムを選んで下さい。"));
        } else {
            EXPECT_EQ(FoundItemMask(), 0x04u);
            EXPECT_TRUE(TalkSays(0, c.refusal));
        }
    }
}

// The warehouse takes nothing when it is full: the found item stays to be settled, the member's
// item stays in its slot, and the inn says why.
TEST_F(InnTest, AFullWarehouseRefusesAndLosesNothing) {
    AddMember(0, 0, kRaceFighter);
    for (ItemRecord& slot : Warehouse.items) slot = TestItem("在庫", kSlotWeapon, 15);
    CurrentScenario.foundItems[1] = TestItem("魔法の衣", kSlotArmour, 10);
    SetFoundItemMask(0x02);
    agent.AskSendFoundItemToWarehouse(1);
    EXPECT_TRUE(TalkSays(0, "倉庫がいっぱいで送ることが出来ません。"));
    EXPECT_NE(TownWindowId, kWindowYesNo);
    agent.SendFoundItemToWarehouse(1);  // even when asked to, nothing moves
    EXPECT_EQ(FoundItemMask(), 0x02u);
    EXPECT_FALSE(CurrentScenario.foundItems[1].Empty());
    agent.AskSendMemberItemToWarehouse(0);
    EXPECT_TRUE(TalkSays(0, "倉庫がいっぱいで送ることが出来ません。"));
    agent.SendMemberItemToWarehouse(0);
    EXPECT_FALSE(Saved.party[0].items[0].Empty());
    EXPECT_FALSE(StoreItemInWarehouse(Saved.party[0].items[0]));
    EXPECT_FALSE(Saved.party[0].items[0].Empty());

    Warehouse.items[200] = ItemRecord{};
    agent.SendFoundItemToWarehouse(1);
    EXPECT_EQ(FoundItemMask(), 0u);
    EXPECT_TRUE(Says(TownMenuList(kWindowInnLoot)[4 + 1], "　"));
    std::string name(Warehouse.items[200].name, 8);
    EXPECT_EQ(name, std::string(Sjis("魔法の衣"), 8));
}

TEST_F(InnTest, SellingAMembersWeaponBringsUpTheSpareOne) {
    CharacterRecord& member = AddMember(0, 0, kRaceFighter);
    member.items[0].planets[1] = 3;  // value (1 + 3 + 1) x 5
    member.items[4] = TestItem("予備の剣", kSlotWeapon, 15);
    member.items[5] = TestItem("薬", kSlotSpecial, 15);
    member.magicSlot = 0;
    AskSellMemberItem(0);
    EXPECT_EQ(TownWindowId, kWindowYesNo);
    SellMemberItem(0);
    EXPECT_EQ(member.gold, 1025u);
    EXPECT_TRUE(Says(TalkItems[0], "剣"));
    EXPECT_EQ(std::string(member.items[0].name, 8), std::string(Sjis("予備の剣"), 8));
    EXPECT_EQ(member.items[4].slotType, kSlotSpecial);
    EXPECT_TRUE(member.items[5].Empty());
}

// The whole visit: the offering, the reward, a sale, a gift, a refusal, a sending into a full
// and then a freed warehouse, the finish with an item left, the sharing, and the way out with a
// year passing. A dead member takes no part and leaves the party.
TEST_F(InnTest, TheInnsStepsFromTheOfferingToTheTownMenus) {
    AddMember(0, 0, kRaceFighter);
    AddMember(1, 1, kRaceWizard);
    AddMember(2, 2, kRaceFighter, kStatusDead);
    CurrentScenario.foundItems[0] = TestItem("銀の剣", kSlotWeapon, 1, {3, 0, 0, 0, 0, 0, 0});
    CurrentScenario.foundItems[1] = TestItem("魔法の衣", kSlotArmour, 10);
    CurrentScenario.foundItems[2] = TestItem("がらくた", kSlotSpecial, 15);
    CurrentScenario.foundItems[2].spare32[1] = 1;  // junk: "小石"
    CurrentScenario.foundItems[3] = TestItem("謎の石", kSlotSpecial, 0);
    CurrentScenario.foundItems[7] = TestItem("竜の宝珠", kSlotSpecial, 15);
    CurrentScenario.foundItems[7].spare32[0] = 5;
    SetFoundItemMask(0x8F);
    ScenarioEarned = {100, 1000};
    InnState = kInnPending;
    inn.Setup();
    Run(80);  // the title, the king's words, both item windows and the offering's question
    EXPECT_EQ(std::string(CurrentScenario.foundItems[2].name, 4), std::string(Sjis("小石"), 4));
    EXPECT_EQ(Saved.party[0].stats[0], 0);
    EXPECT_EQ(Saved.party[0].hp, 100u);
    EXPECT_TRUE(TalkSays(0, "勇者よ、よく"));
    ASSERT_EQ(TownWindowId, kWindowYesNo);
    EXPECT_EQ(OfferingPending, 1u);

    Choose(kAnswerYes);  // the orb goes to the king: 500 experience
    EXPECT_EQ(ScenarioEarned.experience, 1500);
    EXPECT_EQ(FoundItemMask(), 0x0Fu);
    EXPECT_EQ(Saved.party[0].exp, 3500u);
    EXPECT_EQ(Saved.party[2].exp, 2000u);
    Run();
    Run(60);  // the reward is announced and exchanged: 6 gold for every 30 experience
    EXPECT_EQ(InnState, kInnReward);
    EXPECT_EQ(ScenarioEarned.gold, 400);
    EXPECT_EQ(ScenarioEarned.experience, 0);
    ASSERT_EQ(TownWindowId, kWindowInnLoot);

    Choose(2);  // the junk is sold for 5
    Run();
    ASSERT_EQ(TownWindowId, kWindowInnActions);
    Choose(1);
    Run();
    ASSERT_EQ(TownWindowId, kWindowYesNo);
    EXPECT_TRUE(TalkSays(1, "は"));
    Choose(kAnswerYes);
    Run();
    EXPECT_EQ(ScenarioEarned.gold, 405);
    EXPECT_EQ(TownWindowId, kWindowInnLoot);

    Choose(0);  // the sword to the only member who may take it
    Run();
    Choose(0);
    Run();
    ASSERT_EQ(TownWindowId, kWindowReceivers);
    EXPECT_TRUE(Says(TownMenuList(kWindowReceivers)[1], "キャンセル　　　　　　"));
    Choose(0);
    Run();
    EXPECT_EQ(TownWindowId, kWindowInnLoot);
    EXPECT_EQ(Saved.party[0].items[4].planets[0], 3);

    Choose(3);  // nobody may use the stone: it cannot be given
    Run();
    Choose(0);
    EXPECT_TRUE(TalkSays(0, "このアイテムは装備できません。"));
    Run();
    EXPECT_EQ(TownWindowId, kWindowInnActions);
    Choose(kValueBack);
    Run();

    for (ItemRecord& slot : Warehouse.items) slot = TestItem("在庫", kSlotWeapon, 15);
    Choose(1);  // the robe to the full warehouse, then to a freed slot
    Run();
    Choose(3);
    EXPECT_TRUE(TalkSays(0, "倉庫がいっぱいで送ることが出来ません。"));
    Run();
    ASSERT_EQ(TownWindowId, kWindowInnActions);
    Warehouse.items[17] = ItemRecord{};
    Choose(3);
    Run();
    ASSERT_EQ(TownWindowId, kWindowYesNo);
    Choose(kAnswerYes);
    Run();
    EXPECT_EQ(Warehouse.items[17].slotType, kSlotArmour);
    EXPECT_EQ(FoundItemMask(), 0x08u);

    Choose(kLootFinish);  // the stone is left behind
    Run();
    ASSERT_EQ(TownWindowId, kWindowYesNo);
    Choose(kAnswerYes);
    Run(200);
    EXPECT_EQ(InnState, kInnOff);
    EXPECT_EQ(FoundItemMask(), 0u);
    // 405 gold between two able members: 202 each and 1 more for the first.
    EXPECT_EQ(Saved.roster[0].gold, 1203u);
    EXPECT_EQ(Saved.roster[1].gold, 1202u);
    EXPECT_EQ(Saved.roster[2].gold, 1000u);
    EXPECT_EQ(Saved.roster[0].exp, 3500u);
    EXPECT_EQ(Saved.roster[0].items[4].planets[0], 3);
    EXPECT_EQ(Saved.roster[0].stats[0], 0);
    EXPECT_TRUE(Saved.roster[2].Dead());
    EXPECT_EQ(Saved.partyCount, 2u);
    EXPECT_EQ(YearPending, 0u);
    EXPECT_EQ(Saved.roster[0].age, 21u);
}

TEST_F(InnTest, DecliningTheOfferingKeepsTheQuestItemAmongTheFinds) {
    AddMember(0, 0, kRaceFighter);
    CurrentScenario.foundItems[7] = TestItem("竜の宝珠", kSlotSpecial, 15);
    CurrentScenario.foundItems[7].spare32[0] = 5;
    SetFoundItemMask(0x80);
    ScenarioEarned = {0, 100};
    InnState = kInnPending;
    inn.Setup();
    Run(80);  // the title, the king's words, both item windows and the offering's question
    ASSERT_EQ(TownWindowId, kWindowYesNo);
    Choose(kAnswerNo);
    EXPECT_EQ(OfferingPending, 0u);
    EXPECT_EQ(RewardRunning, 1u);
    EXPECT_EQ(FoundItemMask(), 0x80u);
    EXPECT_EQ(ScenarioEarned.experience, 100);
    EXPECT_EQ(Saved.party[0].exp, 2100u);
    Run();
    EXPECT_EQ(TownMenuList(kWindowInnLoot)[4 + 7].value, 7);
}

// A lost adventure: no inn; the members go back to the roster as they came, the petrified dead,
// and a year passes without its notice.
TEST_F(InnTest, ALostAdventureGoesToTheTownMenusAndAYearPasses) {
    AddMember(0, 0, kRaceFighter, kStatusStoned);
    AddMember(1, 1, kRaceFighter);
    Saved.party[1].gold = 1500;
    EnterTownAfterScenario(ScenarioEnd::FailedSettled);
    EXPECT_EQ(InnState, kInnOff);
    EXPECT_EQ(ScenarioFailed, 1u);
    EXPECT_TRUE(Saved.roster[0].Dead());
    EXPECT_EQ(Saved.roster[1].gold, 1500u);
    EXPECT_EQ(Saved.partyCount, 1u);
    EXPECT_EQ(Saved.partyIndex[0], 1);
    Run(20);
    EXPECT_EQ(ScenarioFailed, 0u);
    EXPECT_EQ(Saved.roster[1].age, 21u);
    EXPECT_NE(TownWindowId, kWindowYearReport);
    EXPECT_EQ(TownWindowId, kWindowMainMenu);
}

// A wipe-out after a script saved the party while the guest walked with it: the party comes
// back as saved, but without the guest, so that the next departure does not take it along.
TEST_F(InnTest, AWipeOutRestoringABackupWithTheGuestLeavesTheGuestBehind) {
    AddMember(0, 0, kRaceFighter);
    AddMember(1, 1, kRaceWizard);
    AddMember(2, 2, kRaceElf);
    Saved.party[3] = Saved.party[2];
    Saved.party[2] = CharacterRecord{};
    Saved.party[2].rosterIndex = kGuestRosterIndex;  // joined by the script, not in the list
    Saved.partyCount = 4;
    Saved.partyIndex[3] = kNoMember;
    PartyBackup.state = Saved;
    PartyBackup.kept = 1;
    Saved.party[0].gold = 1;  // what happened after the save is lost with the adventure
    SetFieldTownLinks({nullptr, nullptr, &EnterTownAfterScenario});
    GameMode = kModeScenario;
    PartyLost = 1;
    LeaveRequest = 1;
    FieldParty party;
    party.LeaveScenario();
    SetFieldTownLinks({});
    EXPECT_EQ(GameMode, kModeTown);
    EXPECT_EQ(InnState, kInnOff);
    ASSERT_EQ(Saved.partyCount, 3u);
    for (uint32_t j = 0; j < 3; ++j) {
        EXPECT_EQ(Saved.party[j].rosterIndex, j);
        EXPECT_EQ(Saved.partyIndex[j], static_cast<int32_t>(j));
    }
    EXPECT_EQ(Saved.party[0].gold, 1000u);
    EXPECT_EQ(Saved.partyIndex[3], kNoMember);
}

TEST_F(InnTest, AWonAdventureOpensTheInnWithoutTouchingTheParty) {
    AddMember(0, 0, kRaceFighter, kStatusStoned);
    EnterTownAfterScenario(ScenarioEnd::Success);
    EXPECT_EQ(InnState, kInnPending);
    EXPECT_EQ(ScenarioFailed, 0u);
    EXPECT_FALSE(Saved.roster[0].Dead());
    EXPECT_EQ(TownWindowId, kWindowInnTitle);
}

}  // namespace
