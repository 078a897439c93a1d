// Spells on a hand-made field: what a cast costs and when it is refused, what each kind spawns,
// how the behaviours move their instances over a few frames, what a projectile does to the
// monsters it meets, and the frame tables and traces they draw on.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SpellFixture.h"
#include "datakit/FrameTableWriter.h"
#include "field/SpellBehaviours.h"
#include "field/SpellPaths.h"
#include "support/GameSupport.h"

namespace fieldtest {
namespace {

TEST_F(SpellTest, ACastPaysItsCostOnceOrNotAtAll) {
    struct Case {
        const char* what;
        uint32_t mp;
        uint32_t flags;
        uint32_t status;
        uint32_t mpAfter;
        int spawned;
    };
    const Case cases[] = {
        {"4 MP against a cost of 5", 4, 0, 0, 4, 0},
        {"the half-cost skill makes it 2", 4, kSkillMpHalf, 0, 2, 3},
        {"exactly enough", 5, 0, 0, 0, 3},
        {"a cursed member never casts", 10, 0, kStatusCursed, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        effects_->Reset();
        GiveSpell(1, 3, 3, 0xFF, 5);
        Saved.party[0].mp = c.mp;
        Saved.party[0].flags = c.flags;
        Saved.party[0].status = c.status;
        Cast();
        EXPECT_EQ(Saved.party[0].mp, c.mpAfter);
        EXPECT_EQ(LiveInstances(), c.spawned);
        EXPECT_EQ(CasterQuota[0], kCasterBudget - c.spawned);
    }
}

TEST_F(SpellTest, ASpecialItemCastsWithoutPointsAndIsUsedUpUnlessHerbsPayForIt) {
    GiveSpell(1, 3, 3, 0xFF, 0x05, kSlotSpecial);  // needs herbs 0 and 2
    Saved.party[0].mp = 0;
    Saved.party[0].status = kStatusCursed;
    Cast();
    EXPECT_EQ(LiveInstances(), 3);
    EXPECT_TRUE(Saved.party[0].items[0].Empty());
    EXPECT_EQ(Saved.party[0].magicSlot, -1);

    // With the herb technique and one of each herb it names, the herbs go and the item stays.
    effects_->Reset();
    GiveSpell(1, 3, 3, 0xFF, 0x05, kSlotSpecial);
    Saved.party[0].flags = kFlagHerbs;
    Saved.party[0].herbs[0] = 1;
    Saved.party[0].herbs[2] = 3;
    Cast();
    EXPECT_FALSE(Saved.party[0].items[0].Empty());
    EXPECT_EQ(Saved.party[0].herbs[0], 0);
    EXPECT_EQ(Saved.party[0].herbs[2], 2);
}

TEST_F(SpellTest, ASpellWithoutBudgetOrFreeRecordsIsRefusedAfterItsCost) {
    // Kind 1 takes three units: two left spawn nothing, the cost is paid all the same.
    GiveSpell(1, 3, 3, 0xFF, 2);
    Saved.party[0].mp = 10;
    CasterQuota[0] = 2;
    Cast();
    EXPECT_EQ(LiveInstances(), 0);
    EXPECT_EQ(Saved.party[0].mp, 8u);

    // Kind 10 needs ten units.
    effects_->Reset();
    GiveSpell(10, 3, 3, 0xFF, 2);
    CasterQuota[0] = 9;
    Cast();
    EXPECT_EQ(LiveInstances(), 0);
    EXPECT_EQ(Saved.party[0].mp, 6u);

    // Every record in use: nothing, and no unit is taken.
    effects_->Reset();
    for (SpellInstance& s : SpellInstances) s.actor = kFirstSpellActor;
    GiveSpell(5, 3, 3, 0xFF, 0);
    Cast();
    EXPECT_EQ(CasterQuota[0], kCasterBudget);

    // Ending an instance gives its unit back.
    effects_->Reset();
    Cast();
    ASSERT_EQ(LiveInstances(), 1);
    CurrentSpell = &SpellInstances[0];
    EndCurrentSpell();
    CurrentSpell = nullptr;
    EXPECT_EQ(CasterQuota[0], kCasterBudget);
    EXPECT_EQ(SpellActor(0).flags, kActorFree);
}

TEST_F(SpellTest, KindsSpawnTheirPatterns) {
    // Kind 4: eight orbiters from one start point, directions 0, 33 .. 231.
    GiveSpell(4, 3, 3, 0xFF, 0);
    Cast();
    ASSERT_EQ(LiveInstances(), 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(SpellInstances[k].direction, 33 * k);
        EXPECT_EQ(SpellActor(k).x, kStartColumn * 16 + 8);
        EXPECT_EQ(SpellInstances[k].life, (kSpeed + 1) * 50);
        EXPECT_EQ(SpellInstances[k].behaviour, kBehaviourOrbit);
    }

    // Kind 2 aims at the visible monsters: two targets, six shots without one.
    effects_->Reset();
    PlaceMonster(30, kStandRow, 50);
    VisibleActors[VisibleActorCount++] = kFirstObjectActor + 1;
    ActorTable[kFirstObjectActor + 1] = ActorTable[kMonsterActor];
    GiveSpell(2, 3, 3, 0xFF, 0);
    Cast();
    ASSERT_EQ(LiveInstances(), 8);
    EXPECT_EQ(SpellInstances[0].target, kMonsterActor);
    EXPECT_EQ(SpellInstances[1].target, kFirstObjectActor + 1);
    for (int k = 2; k < 8; ++k) EXPECT_EQ(SpellInstances[k].target, -1);

    // Kind 1 facing left: a mirrored row of three ending one orb-width left of the caster.
    effects_->Reset();
    ActorTable[0].pose |= kPoseFacingLeft;
    GiveSpell(1, 9, 3, 0xFF, 0);  // visual 9 may be drawn mirrored
    Cast();
    ASSERT_EQ(LiveInstances(), 3);
    EXPECT_EQ(SpellActor(2).col, kStartColumn - 1);
    EXPECT_EQ(SpellActor(0).col, kStartColumn - 3);
    EXPECT_NE(SpellActor(0).flags & kActorMirrored, 0);
}

TEST_F(SpellTest, BehavioursMoveTheirInstances) {
    // A straight shot (row 2) moves 12 pixels a frame at speed 3, 3 at speed 9, and ends once it
    // has left the view.
    for (int speed : {3, 9}) {
        SCOPED_TRACE(speed);
        effects_->Reset();
        FieldFlags = static_cast<uint16_t>(speed << 7);
        GiveSpell(31, 3, 3, 0xFF, 0);
        Cast();
        ASSERT_EQ(LiveInstances(), 1);
        Update(2);  // the start delay, then the first step
        const int x = SpellActor(0).x;
        Update(1);
        EXPECT_EQ(SpellActor(0).x - x, speed == 3 ? 12 : 3);
        Update(300);
        EXPECT_EQ(LiveInstances(), 0);
    }
    FieldFlags = kSpeed << 7;

    // The 48-pixel orbit wraps its index by subtraction.
    effects_->Reset();
    GiveSpell(4, 3, 3, 0xFF, 0);
    Cast();
    SpellInstances[0].direction = 266;
    CurrentSpell = &SpellInstances[0];
    CurrentActor = &SpellActor(0);
    RunSpellBehaviour();
    EXPECT_EQ(SpellInstances[0].direction, 266 + 4 - 268);

    // A homing shot turns one step a frame toward a monster above it and keeps its target.
    effects_->Reset();
    PlaceMonster(kStartColumn + 2, kStandRow - 8, 50);
    GiveSpell(3, 3, 0, 0, 0);  // not mirrorable: behaviour 1
    Cast();
    ASSERT_EQ(SpellInstances[0].target, kMonsterActor);  // aimed by the volley
    ASSERT_EQ(SpellInstances[0].direction, 0);
    Update(1);
    EXPECT_EQ(SpellInstances[0].direction, 1);
    Update(1);
    EXPECT_EQ(SpellInstances[0].direction, 2);
    EXPECT_EQ(SpellInstances[0].target, kMonsterActor);
}

TEST_F(SpellTest, APlainProjectileEndsOnItsFirstMonsterAndAPiercingOnePassesOn) {
    PlaceMonster(kStartColumn + 6, kStandRow - 1, 30);
    GiveSpell(31, 3, 3, 0xFF, 0);
    Cast();
    Update(10);
    EXPECT_EQ(LiveInstances(), 0);
    EXPECT_EQ(FieldObjects[kMonsterObject].hp, 30 - 12);  // INT 12 against no magic defence

    ResetFieldObjects();
    VisibleActorCount = 0;
    effects_->Reset();
    PlaceMonster(kStartColumn + 6, kStandRow - 1, 30);
    ItemRecord& item = GiveSpell(31, 3, 3, 0xFF, 0);
    item.magic |= 0x80;  // piercing
    Cast();
    Update(8);
    EXPECT_EQ(LiveInstances(), 1);
    EXPECT_LT(FieldObjects[kMonsterObject].hp, 30);
}

TEST_F(SpellTest, ABouncedProjectileFadesOutAndEnds) {
    PlaceMonster(kStartColumn + 6, kStandRow - 1, 30, kTypeRepelsSpells | 1);
    GiveSpell(31, 3, 3, 0xFF, 0);
    Cast();
    Update(10);
    EXPECT_EQ(FieldObjects[kMonsterObject].hp, 30);
    ASSERT_EQ(LiveInstances(), 1);
    EXPECT_NE(SpellActor(0).flags & kActorDying, 0);
    Update(64);
    EXPECT_EQ(LiveInstances(), 0);
}

TEST_F(SpellTest, TheScrollOfReturnAsksToLeaveAtOnce) {
    GiveSpell(0, 0, 0xA3, 0, 0, kSlotSpecial);
    LeaveRequest = 0;
    Cast();
    EXPECT_EQ(LeaveRequest, 1u);
    EXPECT_EQ(LiveInstances(), 0);
}

TEST(SpellFrameTables, TheReaderTakesOnlyWholeTablesOnTheSheet) {
    SpriteFrame frames[kFramesPerTable];
    std::vector<datakit::FrameRecord> records(3);
    records[0] = {5, 0xE000, 0x8000, 3, 2};
    records[2] = {1023, 0x0008, 0x0008, 1, 1};
    std::vector<uint8_t> file = datakit::FrameTableFile(records);
    ASSERT_TRUE(ParseFrameTable(file.data(), file.size(), 14, frames, nullptr));
    EXPECT_EQ(frames[0].image, 5 + 1024);
    EXPECT_EQ(frames[0].hitMaskMirrored, 0xE000);  // width 3 keeps bits 3, 2, 1 among themselves
    EXPECT_EQ(frames[0].targetMaskMirrored, 0x2000);
    EXPECT_EQ(frames[1].image, kNoImage);
    EXPECT_TRUE(ParseFrameTable(file.data(), file.size(), 0, frames, nullptr));
    EXPECT_EQ(frames[2].image, 1023);

    records[1] = {2048, 0, 0, 1, 1};  // past the magic sheet
    file = datakit::FrameTableFile(records);
    EXPECT_FALSE(ParseFrameTable(file.data(), file.size(), 0, frames, nullptr));
    EXPECT_EQ(frames[0].image, kNoImage);
    file.pop_back();
    EXPECT_FALSE(ParseFrameTable(file.data(), file.size(), 0, frames, nullptr));
    EXPECT_EQ(datakit::SpellFrameTableName(14), "C_MAGICE.MON");
}

TEST(SpellTraces, TheOrbitsAndTheWaveKeepTheirLandmarksAndOnePixelSteps) {
    struct Trace {
        const PathPoint16* points;
        int count;
        double radius;
        std::vector<std::pair<int, PathPoint16>> marks;
        bool closed;
    };
    const Trace traces[] = {
        {Orbit48(), kOrbit48Points, 48, {{0, {-48, 0}}, {67, {0, -47}}, {134, {48, 0}}, {201, {0, 47}}}, true},
        {Orbit96(), kOrbit96Points, 96, {{0, {-96, 0}}, {135, {0, -95}}, {270, {96, 0}}, {405, {0, 95}}}, true},
        {WavePathA(), kWavePathPoints, 0, {{0, {0, 0}}, {80, {64, -47}}, {160, {128, 0}}, {240, {192, 47}}, {319, {255, 0}}}, false},
        {WavePathB(), kWavePathPoints, 0, {{80, {64, 47}}, {240, {192, -47}}}, false},
    };
    for (const Trace& t : traces) {
        for (const auto& [i, p] : t.marks) {
            EXPECT_EQ(t.points[i].x, p.x) << i;
            EXPECT_EQ(t.points[i].y, p.y) << i;
        }
        for (int i = 0; i < t.count; ++i) {
            const PathPoint16 a = t.points[i];
            const PathPoint16 b = t.points[(i + 1) % t.count];
            if (i + 1 < t.count || t.closed) {
                EXPECT_LE(std::abs(b.x - a.x), 1) << i;
                EXPECT_LE(std::abs(b.y - a.y), 1) << i;
            }
            if (t.radius > 0) {
                EXPECT_NEAR(std::hypot(a.x, a.y), t.radius, 1.5) << i;
            }
        }
    }
    EXPECT_EQ(OrbitPulse(23), 24);
    EXPECT_EQ(OrbitPulse(47), 0);
    EXPECT_EQ(OrbitPulse(55), -8);
    EXPECT_EQ(OrbitPulse(63), 0);
}

}  // namespace
}  // namespace fieldtest
