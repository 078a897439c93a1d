// What spells do to the monsters they strike and to the party, the behaviours that read the map,
// and the frame tables read from the main archive.
#include <algorithm>
#include <string>
#include <vector>

#include "SpellFixture.h"
#include "datakit/ArchiveWriter.h"
#include "engine/DataArchive.h"
#include "field/FieldScene.h"
#include "field/RunLists.h"
#include "field/SpellBehaviours.h"
#include "support/GameSupport.h"
#include "support/LogCapture.h"

namespace fieldtest {
namespace {

class SpellEffectsTest : public SpellTest {
protected:
    // The current instance: a projectile of `power` cast by member 0.
    void StrikeWith(int power) {
        strike_ = SpellInstance{};
        strike_.actor = kFirstSpellActor;
        strike_.power = power;
        strike_.caster = 0;
        CurrentSpell = &strike_;
    }
    void TearDown() override {
        CurrentSpell = nullptr;
        SpellTest::TearDown();
    }
    static FieldObject& Monster() { return FieldObjects[kMonsterObject]; }
    static Actor& MonsterActor() { return ActorTable[kMonsterActor]; }

    SpellInstance strike_{};
};

TEST_F(SpellEffectsTest, MonsterEffectsChangeTheMonsterAsTheirTableSays) {
    struct Case {
        int effect;
        bool boss;
        int hp, attack;          // afterwards
        bool dying, paused;
        int countdown;
        int kind;
    };
    const Case cases[] = {
        {1, false, 80, 8, false, false, 0, 2},    // HP doubles
        {2, false, 40, 8, false, true, 5, 2},     // stunned
        {3, false, 25, 8, false, false, 0, 2},    // damage by the power (15)
        {4, false, 0, 8, true, false, 0, 2},      // killed
        {5, false, 40, 0, false, false, 0, 2},    // disarmed
        {6, false, 40, 1, false, false, 0, 2},    // attack / 8
        {7, false, 40, 4, false, false, 0, 2},    // attack / 2
        {9, false, 40, 8, false, true, 240, 2},   // long pause
        {10, false, 40, 0, false, false, 0, 0},   // pacified
        {12, false, 40, 8, false, false, 0, 4},   // flees
        {15, false, 10, 8, false, false, 0, 2},   // twice the damage, no number
        {4, true, 39, 8, false, false, 0, 2},     // a boss part takes damage instead of death
        {5, true, 40, 8, false, false, 0, 2},     // and nothing else
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect * 10 + (c.boss ? 1 : 0));
        ResetFieldObjects();
        VisibleActorCount = 0;
        PlaceMonster(30, kStandRow, 40);
        Monster().param1 = 8;
        Monster().kind = 2;
        if (c.boss) {
            MonsterActor().link = 250;
            BossGauge.state = kGaugeShown;
            BossPool = BossTotal = 40;
        }
        StrikeWith(15);
        effects_->ApplyToMonster(kMonsterObject, c.effect);
        EXPECT_EQ(Monster().hp, c.hp);
        EXPECT_EQ(Monster().param1, c.attack);
        EXPECT_EQ((MonsterActor().flags & kActorDying) != 0, c.dying);
        EXPECT_EQ((Monster().state & kObjectPaused) != 0, c.paused);
        if (c.paused) {
            EXPECT_EQ(Monster().behaviourCountdown, c.countdown);
        }
        EXPECT_EQ(Monster().kind, c.kind);
        BossGauge.state = kGaugeHidden;
    }
}

TEST_F(SpellEffectsTest, TheHitTestSparesOrSpendsByClassAndRepelling) {
    const testsupport::LogCapture quiet;
    ASSERT_TRUE(testsupport::StartTestEffects(Program()));
    struct Case {
        const char* what;
        uint32_t type;
        uint32_t contact;
        int effect;
        int result;
        int hp;                // the monster's HP afterwards
        bool monsterDying;
        bool projectileDying;
    };
    const Case cases[] = {
        {"its class: the effect applies", 1, 0, 3, kMonsterObject, 25, false, false},
        {"another class: used up without effect", 2, 0, 3, kMonsterObject, 40, false, false},
        {"no class: spent like a bounce", 0, 0, 3, -2, 40, false, true},
        {"no class, effect 14: damage", 0, 0, 14, kMonsterObject, 25, false, false},
        {"repels: bounced", kTypeRepelsSpells | 1, 0, 3, -2, 40, false, true},
        {"a repelling magical being is destroyed", kTypeRepelsSpells | kTypeFloats | 1, 0, 3, -2, 40, true, true},
        {"unless it stays after magic", kTypeRepelsSpells | kTypeFloats | 1, kContactStaysAfterMagic, 3, -2, 40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFieldObjects();
        effects_->Reset();
        VisibleActorCount = 0;
        PlaceMonster(20, kStandRow, 40, c.type);
        Monster().flags = c.contact;
        StrikeWith(15);
        strike_.classMask = 1;
        strike_.monsterEffect = c.effect;
        Actor& projectile = ActorTable[kFirstSpellActor];
        projectile = Actor{};
        projectile.col = 20;
        projectile.row = kStandRow;
        projectile.hitMask = 0x0008;
        OpenSoundWindow();
        EXPECT_EQ(effects_->HitTestMonsters(kFirstSpellActor), c.result);
        EXPECT_EQ(Monster().hp, c.hp);
        EXPECT_EQ((MonsterActor().flags & kActorDying) != 0, c.monsterDying);
        EXPECT_EQ((projectile.flags & kActorDying) != 0, c.projectileDying);
        const std::vector<int> played = testsupport::PlayedEffects();
        EXPECT_EQ(std::count(played.begin(), played.end(), 45) > 0, c.projectileDying);
    }
}

TEST_F(SpellEffectsTest, CuresCloseTheGapsThatFallenMembersLeave) {
    FormParty(4);
    Saved.party[0].status = kStatusPoisoned;
    ActorTable[1].flags = kActorDying;
    Saved.party[1].status = kStatusDead;
    Saved.party[2].status = kStatusPoisoned;
    Saved.party[2].rosterIndex = 7;
    ClearPartyStatusBits(kStatusPoisoned);
    EXPECT_EQ(Saved.party[0].status, 0u);
    // The cured member of slot 2 moves up past the fallen one, then the able one behind it.
    EXPECT_EQ(Saved.party[1].rosterIndex, 7u);
    EXPECT_EQ(Saved.party[1].status, 0u);
    EXPECT_EQ(Saved.party[3].status, kStatusDead);
    EXPECT_NE(ActorTable[3].flags & kActorDying, 0);
}

TEST_F(SpellEffectsTest, PartyEffectsFromAProjectileActOnItsCaster) {
    FormParty(2);
    Saved.party[1].rosterIndex = 4;
    Saved.party[1].stats[kStatInt] = 9;
    Saved.party[0].stats[kStatInt] = 2;
    StrikeWith(1);
    strike_.caster = 4;
    ApplyPartySpell(kEffectPartyBit | 14);
    EXPECT_EQ(TransparencyTimer, 45);  // the caster's INT x 5, not the leader's
    EXPECT_NE(Saved.party[0].status & kStatusInvisible, 0u);
    ApplyPartySpell(kEffectPartyBit | 15);
    EXPECT_NE(Saved.party[1].status & kStatusStoned, 0u);
    EXPECT_EQ(Saved.party[0].status & kStatusStoned, 0u);

    // A caster no longer in the party: neither happens.
    Saved.party[1].status = 0;
    TransparencyTimer = 0;
    strike_.caster = 9;
    ApplyPartySpell(kEffectPartyBit | 14);
    ApplyPartySpell(kEffectPartyBit | 15);
    EXPECT_EQ(TransparencyTimer, 0);
    EXPECT_EQ(Saved.party[1].status & kStatusStoned, 0u);

    ApplyPartySpell(kEffectPartyBit | 16);
    EXPECT_EQ(TimedRegen, 70);
    EXPECT_EQ(ActorTable[0].hitStun, (kSpeed + 1) * 6);
}

TEST_F(SpellEffectsTest, ALobbedShotRisesFallsAndLandsOnTheGround) {
    GiveSpell(19, 3, 3, 0xFF, 0);
    Cast();
    ASSERT_EQ(LiveInstances(), 1);
    int frames = 0;
    while (SpellInstances[0].behaviour == kBehaviourLob && SpellInstances[0].actor != 0 && frames < 200) {
        Update(1);
        ++frames;
    }
    ASSERT_EQ(SpellInstances[0].behaviour, kBehaviourLanded);
    EXPECT_GT(frames, 10);
    EXPECT_GE(SpellInstances[0].b, 3);
    EXPECT_EQ(SpellInstances[0].piercing, 1);
    // Its bottom row lies on the floor's row above.
    EXPECT_EQ(SpellActor(0).row, kStandRow);
    EXPECT_EQ(SpellActor(0).y, (SpellActor(0).row - SpellActor(0).height + 1) * 16);
}

TEST_F(SpellEffectsTest, ABoomerangTurnsWhenItsCountRunsOut) {
    GiveSpell(32, 3, 3, 0xFF, 0);
    Cast();
    ASSERT_EQ(LiveInstances(), 1);
    const int out = 8 * (kSpeed + 1) - 1;
    EXPECT_EQ(SpellInstances[0].c, out);
    Update(1);  // the start delay
    std::vector<int> xs;
    for (int i = 0; i < out + 4; ++i) {
        Update(1);
        xs.push_back(SpellActor(0).x);
    }
    // It flies right until the count reaches 0, then comes back.
    EXPECT_GT(xs[out - 1], xs[out - 2]);
    EXPECT_LT(xs[out + 1], xs[out]);
    EXPECT_EQ(SpellInstances[0].direction, 0);
}

TEST_F(SpellEffectsTest, ATrailSpawnsAllItsFollowersAtOnceSpacedByTheirDelays) {
    GiveSpell(7, 3, 3, 0xFF, 0);
    Cast();
    ASSERT_EQ(LiveInstances(), 2);
    Update(2);  // the start delay, then the first frame spawns the followers
    ASSERT_EQ(LiveInstances(), 10);
    std::vector<int> delays;
    for (int i = kSpellInstances - 8; i < kSpellInstances; ++i) {
        EXPECT_EQ(SpellInstances[i].behaviour == kBehaviourFollowA || SpellInstances[i].behaviour == kBehaviourFollowB, true);
        delays.push_back(SpellInstances[i].startDelay);
    }
    std::sort(delays.begin(), delays.end());
    const int c = 2 * kSpeed + 2;
    // Each parent's followers wait c, 2c, 3c and 4c frames; they lie after their parents in the
    // table, so they have counted their first frame already.
    EXPECT_EQ(delays, (std::vector<int>{c - 1, c - 1, 2 * c - 1, 2 * c - 1, 3 * c - 1, 3 * c - 1, 4 * c - 1, 4 * c - 1}));
}

TEST_F(SpellEffectsTest, FrameTablesComeFromTheMainArchive) {
    std::vector<datakit::ArchiveMember> members;
    const std::vector<uint8_t> table = OrbTable();
    for (int t = 0; t < kSpellFrameTables; ++t) {
        std::vector<uint8_t> file = table;
        if (t == 5) file.resize(100);  // damaged
        members.push_back({datakit::SpellFrameTableName(t), file});
    }
    const std::vector<uint8_t> archive = datakit::MakeArchive(members);
    ASSERT_TRUE(Program().Write("TOWNDAT.BIN", std::string(archive.begin(), archive.end())));
    TownArchiveCurrent = 0;
    const testsupport::LogCapture log;
    RunListCursor = 500;
    effects_->LoadFrameTables();
    EXPECT_TRUE(log.Mentions("C_MAGIC5.MON"));
    EXPECT_EQ(effects_->Frame(5, 0).image, kNoImage);
    EXPECT_EQ(effects_->Frame(4, 6).image, 2);
    EXPECT_EQ(effects_->Frame(14, 6).image, 1026);
    EXPECT_NE(effects_->Frame(4, 6).runList, kNoRunList);
    // A picture shown on many frames, in one table or in others, has one list; table 14 shows
    // the sheet's other half, other pictures.
    EXPECT_EQ(effects_->Frame(4, 6).runList, effects_->Frame(4, 10).runList);
    EXPECT_EQ(effects_->Frame(4, 6).runList, effects_->Frame(0, 2).runList);
    EXPECT_NE(effects_->Frame(4, 6).runList, effects_->Frame(4, 5).runList);
    EXPECT_NE(effects_->Frame(14, 6).runList, effects_->Frame(4, 6).runList);
    // The lists restart with the spells, and the maps' own lists follow them.
    EXPECT_LT(effects_->Frame(0, 0).runList, 500u);
    EXPECT_EQ(RunListMark, RunListCursor);
}

}  // namespace
}  // namespace fieldtest
