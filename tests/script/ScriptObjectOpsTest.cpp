// Opcodes of field objects and actors run by scripts: spawning once per mark, type rewrites,
// healing, distances, facings, queries into R29, and numbers outside their tables skipped.
#include <gtest/gtest.h>

#include <memory>

#include "datakit/ObjectWriter.h"
#include "field/Combat.h"
#include "field/FieldScene.h"
#include "field/MapLoadPending.h"
#include "field/ObjectBank.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptTestSupport.h"

namespace {

using scripttest::ScriptTest;

// Holds a field with one live monster, object 0, and a leader standing near it, so that a script
// in a test acts on known positions and HP. The bank belongs to the fixture, while the opcodes
// reach it through the global GameObjectBank, which must not outlive it.
class ObjectOpsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ResetFieldObjects();
        KindRewards = KindRewardState{};
        BossGauge = BossGaugeState{};
        BossPool = BossTotal = 0;
        CurrentScenario = ScenarioRecords{};
        bank_ = std::make_unique<ObjectBank>();
        // A failure here or at the pattern table leaves SetUp at once and the test body is
        // skipped, but TearDown still runs.
        ASSERT_TRUE(bank_->Create());
        GameObjectBank = bank_.get();
        const std::vector<uint8_t> patterns = datakit::FrameTableFile({{0, 8, 8, 1, 1}, {32, 0xCC, 0xCC, 2, 2}});
        ASSERT_TRUE(bank_->SetPatternTable(patterns.data(), patterns.size()));
        bank_->SetTypeTable(datakit::ObjectTypesTable({{150, 4, 2, 1, 1, 0, 3, 0, 0, 1}}).data());
        ObjectInit list[kObjectCount];
        // Slots are emptied first because InitObjects takes the whole list; slot 1 is then the
        // first free one, which the spawn counts below rely on.
        for (ObjectInit& r : list) r = ObjectInit{0, 0, 0, 0, kNoLink, kEmptySlotFlags, 0, 0, 0, 0, 0xFFFFFFFF};
        list[0] = ObjectInit{10, 19, 0, 0, kNoLink, kActorMonster, 0, 1, 0, 0, 0xFFFFFFFF};
        bank_->InitObjects(list);
        // Opcodes without an object operand, such as DistToPlayer, work on the selected object.
        SelectObject(0);
        ActorTable[0].col = 12;
        ActorTable[0].row = 19;
    }
    void TearDown() override {
        // The global is cleared before the bank is destroyed, so it never points at a freed bank.
        GameObjectBank = nullptr;
        bank_.reset();
        ScriptTest::TearDown();
    }
    std::unique_ptr<ObjectBank> bank_;
};

TEST_F(ObjectOpsTest, SpawnMonstersSpawnsOncePerMarkUntilTheMarksAreCleared) {
    // The second spawn repeats mark 2 and must do nothing: the first free slot is then 1 + 3 = 4,
    // not 7.
    Load(".main\nstart:\n    SpawnMonsters 0, 3, 16, 2\n    SpawnMonsters 0, 3, 16, 2\n    End\n");
    RunFrom();
    EXPECT_EQ(FindFreeFieldObject(), 4) << "three spawned after the map's one object";
    EXPECT_EQ(FieldObjects[1].killIndex, 2);
    EXPECT_EQ(KindRewards.tracked[2], 1u);
    EXPECT_EQ(KindRewards.trackingOn, 1u);
    EXPECT_NE(Saved.scriptFlags[14] & 0x0400, 0);
    // A map change clears the marks: the same spawn runs again.
    ResetSpawnAndKillCounters();
    RunFrom();
    EXPECT_EQ(FindFreeFieldObject(), 7);
    // A cleared scenario spawns nothing; a mark past 31 neither.
    Saved.scriptFlags[14] |= 0x8000;
    // The marks are cleared again so that only the 0x8000 flag can hold the spawn back; a mark
    // still set would give the same 7.
    ResetSpawnAndKillCounters();
    RunFrom();
    EXPECT_EQ(FindFreeFieldObject(), 7);
    // With the flag gone, mark 40 is the only reason left for the refusal.
    Saved.scriptFlags[14] = 0;
    Load(".main\nstart:\n    SpawnMonsters 0, 3, 16, 40\n    MovRI R9, 9\n    End\n");
    RunFrom();
    EXPECT_EQ(FindFreeFieldObject(), 7);
    EXPECT_EQ(E().R[9], 9u) << "the script goes on after the skipped spawn";
    EXPECT_TRUE(Faulted());
}

// Marks 8..31 spawn monsters that no kill counter follows: they neither hold back kind 0's
// reward while they live nor add to it when they die, and neither do the objects they spawn.
TEST_F(ObjectOpsTest, MonstersOfAMarkWithoutACounterCountForNoKind) {
    ActorTable[kObjectActorBase].flags = kActorFree;  // the map's own monster is gone
    Saved.scenarioNumber = 1;
    ScenarioEarned = {};
    // The monsters land in slots 1 and 2, since object 0 keeps its slot although its actor was
    // freed.
    Load(".main\nstart:\n    SpawnMonsters 0, 1, 16, 0\n    SpawnMonsters 0, 1, 16, 9\n    End\n"
         "young:\n    SpawnObj 0, 0, 0, 16\n    End\n");
    RunFrom();
    const int kept = 1;
    const int stray = 2;
    ASSERT_EQ(FieldObjects[kept].killIndex, 0);
    EXPECT_EQ(FieldObjects[stray].killIndex, -1);
    // SpawnObj spawns from the selected object, so the stray must be selected for its -1 to pass
    // to the young one.
    SelectObject(stray);
    RunFrom("young");
    const int young = static_cast<int>(E().R[29]);
    ASSERT_EQ(young, 3);
    EXPECT_EQ(FieldObjects[young].killIndex, -1);
    ActorTable[kObjectActorBase + young].flags = kActorFree;
    // Kind 0's one monster dies and fades out: its reward is paid while the stray still lives.
    KillMonster(kObjectActorBase + kept);
    EXPECT_EQ(KindRewards.killPoints[0], 3);
    // Freeing the actor by hand stands for the end of the fade; the reward waits until no tracked
    // monster of the kind is left.
    ActorTable[kObjectActorBase + kept].flags = kActorFree;
    AwardKindRewards();
    EXPECT_EQ(KindRewards.tracked[0], 0u);
    EXPECT_EQ(ScenarioEarned.experience, 1) << "a tenth of 3 points, at least 1";
    KillMonster(kObjectActorBase + stray);
    // The award leaves the points standing, so an unchanged 3 shows that the stray's death added
    // nothing.
    EXPECT_EQ(KindRewards.killPoints[0], 3);
}

TEST_F(ObjectOpsTest, TypesHealingAndTheBossGauge) {
    Load(".main\nstart:\n    DefineObjType 5, 300, 1, 2, 3, 4, 5, 6\n    HealObj 0, 50\n    End\n"
         "full:\n    HealObj 0, 100\n    End\n"
         "gauge:\n    BossGauge 1\n    End\n");
    FieldObjects[0].hp = 10;
    RunFrom();
    const ObjectType t = bank_->Type(5);
    EXPECT_EQ(t.hp, 44) << "300's low byte";
    EXPECT_EQ(t.param3, 3);
    EXPECT_EQ(t.animPeriod, 6);
    // The division comes first and drops its remainder: 150 / 100 is 1, times 50 is 50, and 10 +
    // 50 = 60. Multiplying first would add 75.
    EXPECT_EQ(FieldObjects[0].hp, 60) << "150 / 100 x 50 added";
    EXPECT_EQ(BossGauge.state, kGaugeSlidingIn);
    EXPECT_EQ(BossGauge.fillTarget, 0) << "no boss pool: nothing to fill";
    RunFrom("full");
    // Adding 1 x 100 to 60 would give 160; the object ends at its type's 150.
    EXPECT_EQ(FieldObjects[0].hp, 150);
    EXPECT_EQ(BossGauge.fillTarget, 250);
    // The gauge sums the HP of the active multi-part monsters.
    ActorTable[kObjectActorBase].link = 0;
    RunFrom("gauge");
    EXPECT_EQ(BossTotal, 150);
    EXPECT_EQ(BossPool, 150);
    EXPECT_EQ(KindRewards.tracked[0], 1u);
}

TEST_F(ObjectOpsTest, QueriesAnswerInR29) {
    // Each answer overwrites R29, so it is copied out before the next query. StartObjPath stands
    // between the two path queries to turn the answer from 1 to 0.
    Load(".main\nstart:\n    DistToPlayer\n    MovRR R1, R29\n    GetFacingTowardLeader\n    MovRR R2, R29\n"
         "    IsObjPathDone 0\n    MovRR R3, R29\n    StartObjPath 0, 2\n    IsObjPathDone 0\n    MovRR R4, R29\n"
         "    SpawnObj 0, 16, 0, 18\n    MovRR R5, R29\n    End\n");
    RunFrom();
    EXPECT_EQ(E().R[1], 2u) << "leader's middle 13 against 10 + 2 / 2";
    EXPECT_EQ(E().R[2], 4u) << "the leader stands to the right";
    EXPECT_EQ(E().R[3], 1u);
    EXPECT_EQ(E().R[4], 0u);
    EXPECT_EQ(FieldObjects[0].work[0], 2);
    EXPECT_EQ(E().R[5], 1u);
    EXPECT_EQ(FieldObjects[1].kind, 18);
    EXPECT_EQ(ActorTable[kObjectActorBase + 1].x, ActorTable[kObjectActorBase].x + 16);
}

TEST_F(ObjectOpsTest, ActorFacingsStatesAndFlags) {
    // Two numberings meet here: SetActorFacing and SetActorHitStun index ActorTable directly,
    // while ActorState5 and ActorDie take an object number, to which kObjectActorBase is added.
    Load(".main\nstart:\n    SetActorFacing 137, 0\n    ActorState5 0\n    OrActorFlags 0, 2\n"
         "    SetObjFacing 0, 4\n    ApplyObjFacing 0\n    OrObjFlags 0, 0x100\n    AndObjFlags 0, 0xFEFF\n"
         "    SetActorHitStun 3, 12\n    ActorDie 1\n    End\n");
    ActorTable[137].pose = 5;
    FieldObjects[0].pattern = 7;
    RunFrom();
    EXPECT_EQ(ActorTable[137].pose, 3);
    const Actor& a = ActorTable[kObjectActorBase];
    EXPECT_EQ(a.state, 5);
    EXPECT_EQ(a.stateTimer, 64);
    EXPECT_EQ(FieldObjects[0].basePattern, 7) << "an animation cycle takes the pattern as its base";
    EXPECT_NE(a.flags & kActorMirrored, 0);
    EXPECT_EQ(ObjectChangeBits[0] & kChangePattern, kChangePattern);
    EXPECT_EQ(FieldObjects[0].flags & 0x100, 0u);
    EXPECT_EQ(ActorTable[3].hitStun, 12);
    // SetUp left slot 1 empty, and ActorDie marks its actor all the same.
    EXPECT_NE(ActorTable[kObjectActorBase + 1].flags & kActorDying, 0);
}

TEST_F(ObjectOpsTest, NumbersOutsideTheirTablesAreSkipped) {
    Load(".main\nstart:\n    SetObjPos 64, 1, 1\n    SetObjKind 200, 3\n    ActorDie 64\n    SetActorHitStun 300, 1\n"
         "    SetActorFacing 256, 1\n    DefineObjType 64, 1, 1, 1, 1, 1, 1, 1\n    SetObjPattern 0, 300\n"
         "    StartScriptedWalk 3, 0\n    HealObj 99, 100\n    MovRI R9, 9\n    End\n");
    // Object 0 exists, so for SetObjPattern the pattern number 300 is what gets refused; the copy
    // shows that the old pattern stays.
    const FieldObject before = FieldObjects[0];
    RunFrom();
    EXPECT_EQ(E().R[9], 9u);
    EXPECT_EQ(FieldObjects[0].pattern, before.pattern);
    // One line for each of the nine refused instructions; the closing MovRI logs nothing.
    EXPECT_EQ(Logged().size(), 9u) << Faults();
}

}  // namespace
