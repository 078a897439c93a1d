// Contact, damage and rewards: tables of blows against monsters and of monsters' touches against
// members, the caps of the counters, a kill that pays once, the kind rewards with training and
// the experience bonus, and the fight through the keys on a hand-made map.
#include "ObjectFixture.h"

#include <algorithm>

namespace fieldtest {
namespace {

using platform::Key;

constexpr int kSeNoDamage = 45;
constexpr int kSeCritical = 78;

// A seed whose next random number modulo 4 is (or is not) 0.
uint32_t SeedFor(bool zero) {
    // Tries seeds from 1 upward until the first draw fits. The generator is left one draw further
    // on, so callers pass the result to SeedRandom again before the blow.
    for (uint32_t seed = 1;; ++seed) {
        SeedRandom(seed);
        if ((Random() % 4 == 0) == zero) return seed;
    }
}

// Quiet() calls PlayedEffects() only to take away what came before, so ask this once for each
// blow.
bool Played(int effect) {
    const std::vector<int> played = testsupport::PlayedEffects();
    return std::find(played.begin(), played.end(), effect) != played.end();
}

class CombatTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // The tests below rely on these numbers: 100 HP, 20 against swords and spell blows, 25
        // against magic, and 7 points for the kill.
        SetTypes({{100, 10, 20, 25, 0, 0, 7}});
        Monster(0, 30, kStandRow);
        // Comes after the types and the map because the monsters are built from them. Tests call
        // it again to get a fresh monster.
        InitObjects();
        CurrentCharacter = &Saved.party[0];
    }
    // A new window of the effects' throttle, nothing played in it yet.
    static void Quiet() {
        StepBlanks(60);
        // The result is dropped on purpose, and after the wait, so that effects from the wait are
        // taken away too.
        testsupport::PlayedEffects();
    }
    // No monster of kind 0 is left.
    static void FreeActorsOfKind() { ObjectActorOf(0).flags = kActorFree; }
    void SetCurrentMonsterCell(int col, int row) { Bank().SetObjectCell(col, row, 0); }
    void MakeBossPart(int maxHp, int defence) {
        // A link of 0 makes the monster count as part of a boss. Its HP, the pool and the total
        // start equal, and both defences are the same, so swords and spells meet the same
        // resistance.
        ObjectActorOf(0).link = 0;
        Object(0).hp = Object(0).maxHp = static_cast<uint16_t>(maxHp);
        Object(0).param2 = Object(0).param3 = defence;
        BossPool = BossTotal = maxHp;
    }
};

TEST_F(CombatTest, BlowsAgainstMonstersByKindDefenceAndBossGauge) {
    struct Case {
        const char* what;
        Blow blow;
        int attack;  // STR, spell power or the caster's INT
        bool boss;
        uint32_t gauge;
        int damage;
    };
    // Plain damage is attack less defence: 27 - 20 = 7 for the sword, 30 - 25 = 5 for the spell.
    // An attack equal to the defence does nothing and plays the no-damage effect. On a boss part
    // with its gauge shown, 20 against 40 still hurts, 9 by sword and 1 by spell; with the gauge
    // hidden it does not.
    const Case cases[] = {
        {"a sword equal to the defence", Blow::Sword, 20, false, kGaugeHidden, 0},
        {"a sword above it", Blow::Sword, 27, false, kGaugeHidden, 7},
        {"a spell blow against physical defence", Blow::SpellBlow, 30, false, kGaugeHidden, 10},
        {"a spell against magic defence", Blow::Spell, 30, false, kGaugeHidden, 5},
        {"the caster's INT against magic defence", Blow::CasterInt, 40, false, kGaugeHidden, 15},
        {"a sword on a boss part, gauge shown", Blow::Sword, 20, true, kGaugeShown, 9},
        {"a sword on a boss part, gauge hidden", Blow::Sword, 20, true, kGaugeHidden, 0},
        {"a spell on a boss part", Blow::Spell, 20, true, kGaugeShown, 1},
    };
    for (const Case& c : cases) {
        InitObjects();
        if (c.boss) MakeBossPart(200, 40);
        BossGauge.state = c.gauge;
        // The same number goes into the leader's STR, the second member's INT and the strike, so
        // each kind of blow finds it wherever it looks.
        Saved.party[0].stats[kStatStr] = c.attack;
        Saved.party[1].stats[kStatInt] = c.attack;
        Saved.party[1].rosterIndex = 1;
        Saved.partyCount = 2;
        CurrentSpellStrike = {c.attack, 0, 1};
        const int before = Object(0).hp;
        Quiet();
        MonsterTouched(0, c.blow);
        EXPECT_EQ(before - Object(0).hp, c.damage) << c.what;
        EXPECT_EQ(Played(kSeNoDamage), c.damage == 0) << c.what;
        if (c.boss && c.damage > 0) {
            EXPECT_EQ(BossPool, 200 - c.damage) << c.what;
            // 200 / 250 is 0 in whole numbers, so the divisor becomes 1 and the gauge equals the
            // pool: 191 after a blow of 9.
            EXPECT_EQ(BossGauge.value, 200 - c.damage) << c.what << ": pool / max(1, 200 / 250)";
        }
        if (c.damage > 0) {
            EXPECT_EQ(ObjectActorOf(0).state, 3) << c.what << ": the hurt reaction";
        }
    }
}

TEST_F(CombatTest, AHardHitIsCriticalOneTimeInFourAndDoublesTheDamage) {
    Saved.party[0].stats[kStatStr] = 25;
    Saved.party[0].flags |= kSkillHardHit;
    // Seeded before Quiet(), so waiting out the blanks must not draw a random number, or the blow
    // would get another one.
    SeedRandom(SeedFor(true));
    Quiet();
    MonsterTouched(0, Blow::Sword);
    // 25 - 20 = 5, doubled to 10. The second blow hits the same monster, so its plain 5 takes 90
    // to 85.
    EXPECT_EQ(Object(0).hp, 90);
    EXPECT_TRUE(Played(kSeCritical));
    SeedRandom(SeedFor(false));
    Quiet();
    MonsterTouched(0, Blow::Sword);
    EXPECT_EQ(Object(0).hp, 85);
    EXPECT_FALSE(Played(kSeCritical));
}

TEST_F(CombatTest, AKillPaysItsPointsOnceAndCountsForTheStriker) {
    Object(0).hp = 5;
    Saved.party[0].stats[kStatStr] = 30;
    Saved.party[0].rosterIndex = 3;
    Object(0).killIndex = 2;
    Quiet();
    MonsterTouched(0, Blow::Sword);
    // The blow does 30 - 20 = 10 against 5 HP, and the HP stops at 0.
    EXPECT_EQ(Object(0).hp, 0);
    EXPECT_NE(ObjectActorOf(0).flags & kActorDying, 0);
    EXPECT_EQ(ObjectActorOf(0).state, 6);
    EXPECT_EQ(ObjectActorOf(0).stateTimer, 64);
    EXPECT_EQ(KindRewards.killPoints[2], 7);
    EXPECT_EQ(Warehouse.histories[3].kills, 1u);
    EXPECT_TRUE(Played(7));
    // A spell on the dying monster adds nothing and does not kill it again.
    CurrentSpellStrike = {50, 0, 3};
    Quiet();
    SpellHitsMonster(0);
    // KillMonster takes an actor index, counted from kObjectActorBase, while MonsterTouched and
    // SpellHitsMonster take the object's number. Both calls must notice kActorDying, or points and
    // kills would be paid twice.
    KillMonster(kObjectActorBase);
    EXPECT_EQ(KindRewards.killPoints[2], 7);
    EXPECT_EQ(Warehouse.histories[3].kills, 1u);
    EXPECT_FALSE(Played(7));
    // The guest counts no kills; a kind outside the counters is ignored.
    InitObjects();
    Object(0).hp = 5;
    Object(0).killIndex = 40;
    Saved.party[0].rosterIndex = 10;
    MonsterTouched(0, Blow::Sword);
    EXPECT_NE(ObjectActorOf(0).flags & kActorDying, 0);
}

TEST_F(CombatTest, CountersStopAtTheirCaps) {
    Warehouse.histories[0].kills = 123456;
    Object(0).hp = 1;
    Saved.party[0].stats[kStatStr] = 30;
    MonsterTouched(0, Blow::Sword);
    EXPECT_EQ(Warehouse.histories[0].kills, 99999u) << "a count above the cap comes back to it";
    Warehouse.histories[0].deaths = 99;
    // 99 is the cap for deaths, so one more changes nothing.
    MemberDies(0);
    EXPECT_EQ(Warehouse.histories[0].deaths, 99u);
    // A boss's reward counts a hundredfold and saturates.
    InitObjects();
    ObjectActorOf(0).link = 0;
    Object(0).reward = 250;
    // 250 * 100 = 25000 on top of 65000 would be 90000; a 16-bit counter would wrap, so the sum is
    // held at 65535.
    KindRewards.killPoints[0] = 65000;
    Quiet();
    KillMonster(kObjectActorBase);
    EXPECT_EQ(KindRewards.killPoints[0], 65535);
    EXPECT_TRUE(Played(8));
}

TEST_F(CombatTest, MonstersHurtMembersByTheirTouch) {
    struct Case {
        const char* what;
        int attack;
        uint32_t typeFlags;
        uint32_t contact;
        uint32_t gauge;
        uint32_t hpAfter;
        bool monsterFreed;
    };
    // Members start with 200 HP. A touch takes attack less PRT, or less MGR when the monster
    // floats, and at least 1: 3 against 10 still costs 1, 15 against 12 costs 3. With the boss
    // gauge shown, an attack of 5 takes 8 instead of that minimum. The HP is unsigned, so a blow
    // of 5000 must stop at 0 rather than wrap.
    const Case cases[] = {
        {"attack 3 against PRT 10", 3, 0, 0, kGaugeHidden, 199, false},
        {"attack 15 against PRT 10", 15, 0, 0, kGaugeHidden, 195, false},
        {"a magic touch against MGR 12", 15, kTypeFloats, 0, kGaugeHidden, 197, true},
        {"a magic touch that stays", 15, kTypeFloats, kContactStaysAfterMagic, kGaugeHidden, 197, false},
        {"a boss's share of the maximum HP", 5, 0, 0, kGaugeShown, 192, false},
        {"a blow far above the HP kills", 5000, 0, 0, kGaugeHidden, 0, false},
    };
    for (const Case& c : cases) {
        FormParty(1);
        // The previous case left the leader in its hurt reaction, which must not carry over into
        // this one.
        ActorTable[0].state = ActorTable[0].stateTimer = 0;
        InitObjects();
        Saved.party[0].stats[kStatPrt] = 10;
        Saved.party[0].stats[kStatMgr] = 12;
        Object(0).param1 = c.attack;
        Object(0).typeFlags = static_cast<int32_t>(c.typeFlags);
        Object(0).flags |= c.contact;
        BossGauge.state = c.gauge;
        MonsterHitsMember(0, 0);
        EXPECT_EQ(Saved.party[0].hp, c.hpAfter) << c.what;
        EXPECT_EQ((ObjectActorOf(0).flags & kActorFree) != 0, c.monsterFreed) << c.what;
        if (c.hpAfter == 0) {
            EXPECT_EQ(Saved.party[0].status, kStatusDead) << c.what;
            EXPECT_NE(ActorTable[0].flags & kActorDying, 0) << c.what;
        } else {
            EXPECT_EQ(ActorTable[0].state, 3) << c.what;
            EXPECT_EQ(ActorTable[0].hitStun, 5) << c.what;
        }
    }
}

TEST_F(CombatTest, ContactFlagsBringTheirStatusEvenAfterADodge) {
    struct Case {
        uint32_t contact;
        uint32_t status;
        bool movedBack;
    };
    // The last case has two flags: the member ends up frozen, and the poison does not replace
    // that.
    const Case cases[] = {
        {kContactFreezes, kStatusFrozen, true},
        {kContactPoisons, kStatusPoisoned, false},
        {kContactPetrifies, kStatusStoned, true},
        {kContactCurses, kStatusCursed, false},
        {kContactKills, kStatusDead, true},
        {kContactFreezes | kContactPoisons, kStatusFrozen, true},
    };
    for (const Case& c : cases) {
        FormParty(2);
        ActorTable[0].state = ActorTable[1].state = 0;
        // With the guard skill a draw divisible by 4 dodges the blow. The seed forces that, so the
        // HP stays at 200 and any status can only come from the contact flags.
        Saved.party[0].flags |= kSkillGuard;
        InitObjects();
        Object(0).flags |= c.contact;
        SeedRandom(SeedFor(true));
        MonsterHitsMember(0, 0);
        // The struck member is at the back now when the status moves it.
        const CharacterRecord& struck = Saved.party[c.movedBack ? 1 : 0];
        // The status may have moved the member to the back; roster index 0 proves that the right
        // record is being looked at.
        EXPECT_EQ(struck.rosterIndex, 0u) << c.contact;
        EXPECT_EQ(struck.status, c.status) << c.contact;
        if (c.contact != kContactKills) {
            EXPECT_EQ(struck.hp, 200u) << c.contact << ": dodged";
        }
    }
    // A dodge without a status is the dodge reaction.
    FormParty(1);
    ActorTable[0].state = ActorTable[0].stateTimer = 0;
    Saved.party[0].flags |= kSkillGuard;
    InitObjects();
    SeedRandom(SeedFor(true));
    MonsterHitsMember(0, 0);
    // State 7 is held for 8 frames, where a blow that lands gives state 3.
    EXPECT_EQ(ActorTable[0].state, 7);
    EXPECT_EQ(ActorTable[0].stateTimer, 8);
    EXPECT_EQ(Saved.party[0].hp, 200u);
}

TEST_F(CombatTest, TheGuestLostMarksTheScriptFlags) {
    FormParty(2);
    // Roster index 10 is the guest. Losing it to a freezing touch sets bit 0x0100 in script flag
    // word 14.
    Saved.party[1].rosterIndex = 10;
    InitObjects();
    Object(0).flags |= kContactFreezes;
    MonsterHitsMember(1, 0);
    EXPECT_NE(Saved.scriptFlags[14] & 0x0100, 0);
    Warehouse.histories[0].deaths = 3;
    MemberDies(0);
    EXPECT_EQ(Warehouse.histories[0].deaths, 4u);
}

class RewardTest : public CombatTest {
protected:
    // Sets by hand what a fight would leave behind. The switch, the kind's mark and the script
    // flag bit 0x0400 belong together: once the last tracked kind is paid, the switch and the bit
    // are cleared too.
    void Track(int kind, uint16_t points) {
        KindRewards.trackingOn = 1;
        KindRewards.tracked[kind] = 1;
        KindRewards.killPoints[kind] = points;
        Saved.scriptFlags[14] |= 0x0400;
    }
};

TEST_F(RewardTest, AWipedOutKindPaysATenthOfItsPointsWithTheBonuses) {
    struct Case {
        uint16_t points;
        int expGainMembers;
        uint16_t reward;
    };
    // A tenth rounded down, but at least 1: 5 points pay 1 and 65535 pay 6553. Each member with
    // the experience skill adds half of the base, so 100 points with three of them give 10 + 3 * 5
    // = 25.
    const Case cases[] = {{5, 0, 1}, {100, 3, 25}, {200, 0, 20}, {65535, 0, 6553}};
    for (const Case& c : cases) {
        FormParty(3);
        for (int i = 0; i < c.expGainMembers; ++i) Saved.party[i].flags |= kSkillExpGain;
        ScenarioEarned.experience = 0;
        // The kind counts as wiped out only when no monster of it is left, so the one from SetUp
        // has to go first.
        FreeActorsOfKind();
        Track(0, c.points);
        Quiet();
        AwardKindRewards();
        EXPECT_TRUE(Played(76));
        EXPECT_EQ(ScenarioEarned.experience, c.reward) << c.points;
        EXPECT_EQ(RewardNumber.amount, c.reward) << c.points;
        EXPECT_EQ(ScriptRun.rewardPause, 1u);
        EXPECT_EQ(ScriptRun.rewardFrames, 48u);
        EXPECT_EQ(KindRewards.trackingOn, 0u);
        EXPECT_EQ(Saved.scriptFlags[14] & 0x0400, 0);
    }
    // 1000 points pay 100, and 65500 + 100 would pass the 16-bit limit.
    ScenarioEarned.experience = 65500;
    Track(0, 1000);
    AwardKindRewards();
    EXPECT_EQ(ScenarioEarned.experience, 65535) << "the scenario's experience stops at its cap";
}

TEST_F(RewardTest, AKindWithAMonsterLeftWaitsAndOneKindIsPaidAFrame) {
    Object(0).killIndex = 1;
    Track(1, 100);
    Track(2, 100);
    Track(3, 300);
    // Each call pays the lowest kind that is ready and passes over waiting ones: kind 2 pays 10,
    // then kind 3 pays 30, which makes 40.
    AwardKindRewards();
    EXPECT_EQ(ScenarioEarned.experience, 10) << "kind 2 first: kind 1 still has its monster";
    EXPECT_EQ(KindRewards.tracked[1], 1u);
    AwardKindRewards();
    EXPECT_EQ(ScenarioEarned.experience, 40);
    // A dying monster still counts until its actor is free.
    ObjectActorOf(0).flags |= kActorDying;
    AwardKindRewards();
    EXPECT_EQ(ScenarioEarned.experience, 40);
    // Only a free actor releases kind 1, which pays its 10. It is the last tracked kind, so
    // tracking ends, and the boss gauge that was showing starts to slide out.
    ObjectActorOf(0).flags = kActorFree;
    BossGauge.state = kGaugeShown;
    AwardKindRewards();
    EXPECT_EQ(ScenarioEarned.experience, 50);
    EXPECT_EQ(KindRewards.trackingOn, 0u);
    EXPECT_EQ(BossGauge.state, kGaugeSlidingOut);
    // Outside a numbered scenario nothing is paid, but the kind is done with.
    Saved.scenarioNumber = 0;
    Track(4, 100);
    AwardKindRewards();
    EXPECT_EQ(ScenarioEarned.experience, 50);
    EXPECT_EQ(KindRewards.tracked[4], 0u);
}

TEST_F(RewardTest, TheFightingStyleTrainsStrengthOrIntelligence) {
    FormParty(3);
    FreeActorsOfKind();
    for (int i = 0; i < 3; ++i) {
        Saved.party[i].statMax = 30;
        Saved.party[i].stats[kStatStr] = 10;
        Saved.party[i].stats[kStatInt] = 10;
    }
    Saved.party[0].fightMarks = 1;  // the sword only
    Saved.party[1].fightMarks = 2;  // spells only
    Saved.party[2].fightMarks = 1;
    Saved.party[2].stats[kStatStr] = 33;  // 30 without its weapon's +3: at the limit
    std::strcpy(Saved.party[2].items[0].name, "剣");
    Saved.party[2].items[0].planets[kStatStr] = 3;
    Track(0, 10);
    AwardKindRewards();
    // Training moves a point instead of only adding one: the sword turns 10 and 10 into STR 11 and
    // INT 9, spells the other way round. The marks are cleared once they have been used.
    EXPECT_EQ(Saved.party[0].stats[kStatStr], 11);
    EXPECT_EQ(Saved.party[0].stats[kStatInt], 9);
    EXPECT_EQ(Saved.party[0].fightMarks, 0u);
    EXPECT_EQ(Saved.party[1].stats[kStatStr], 9);
    EXPECT_EQ(Saved.party[1].stats[kStatInt], 11);
    EXPECT_EQ(Saved.party[2].stats[kStatStr], 33);
    EXPECT_EQ(Saved.party[2].fightMarks, 1u) << "a member at the limit keeps its marks";
}

// The fight as a player has it: the monster's body touches the leader; a sword press strikes it.
TEST_F(CombatTest, TheLeaderIsHurtByTouchAndStrikesWithTheSword) {
    // 15 less a PRT of 5 takes 10 of the 200 HP.
    Object(0).param1 = 15;
    Object(0).param2 = 0;
    Saved.party[0].stats[kStatPrt] = 5;
    // An empty strike, so no spell from an earlier test takes part in this fight.
    CurrentSpellStrike = SpellStrike{};
    SetCurrentMonsterCell(11, kStandRow);
    IdleTimer = 600;  // no idle regeneration in the way
    Frame();
    EXPECT_EQ(Saved.party[0].hp, 190u);
    EXPECT_EQ(Leader().hitStun, 4) << "speed 0 + 5, less the party's own frame";
    // Out of reach of its body, in reach of the sword.
    for (int i = 0; i < 4; ++i) ActorTable[4 + i].hitMask = 8;
    SetCurrentMonsterCell(12, kStandRow - 1);
    // Ten frames let the hit stun of 4 run out, so the press below is not swallowed by the hurt
    // reaction. The HP is read only after them.
    Frames(10);
    const uint16_t before = Object(0).hp;
    // The key is down for a single frame, and one blow is what the HP check expects.
    Hold({Key::Space});
    Frame();
    Release();
    EXPECT_EQ(before - Object(0).hp, 10) << "STR 10 against defence 0";
    EXPECT_EQ(Saved.party[0].fightMarks & 1, 1u) << "the sword marks the member's fighting style";
}

}  // namespace
}  // namespace fieldtest
