// Scripts are outside input: each fault is refused as it should be, the run ends cleanly where
// it cannot go on, and a line goes to the script log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "field/Actor.h"
#include "field/FieldView.h"
#include "script/ScriptTestSupport.h"

namespace {

using scripttest::ScriptTest;

class FaultTest : public ScriptTest {};

// Scripts that cannot go on: the run ends as End does (no script suspended, no event) and says
// why. Each is run from `start` with R1 = 0.
struct EndingCase {
    const char* name;
    const char* source;
};
const EndingCase kEndingCases[] = {
    {"opcode 247", ".main\nstart:\n    .word 247\n    MovRI R9, 9\n"},
    {"opcode 0xFFFF", ".main\nstart:\n    .word 0xFFFF\n"},
    {"jump past the block", ".main\nstart:\n    Jmp 65534\n"},
    {"jump table entry past the block", ".main\nstart:\n    MovRI R1, 30000\n    JmpTable R1, table\ntable: .addr start\n"},
    {"call table entry past the block", ".main\nstart:\n    MovRI R1, 0x7FFF\n    CallTable R1, table\ntable: .addr start\n"},
    {"tile block past the block", ".main\nstart:\n    MovRI R1, 300\n    .word 125, 0, 0, 0x8001, 0x8001\n"},
};

TEST_F(FaultTest, RunsThatCannotGoOnEndWithALogLine) {
    for (const EndingCase& c : kEndingCases) {
        SCOPED_TRACE(c.name);
        Logged().clear();
        Load(c.source);
        ScriptRun.eventInProgress = 1;
        ScriptRun.mainPc = Label("start");
        E().Step();
        EXPECT_EQ(ScriptRun.mainPc, -1);
        EXPECT_EQ(ScriptRun.eventInProgress, 0u);
        EXPECT_EQ(E().R[9], 0u);
        EXPECT_TRUE(Faulted());
    }
}

TEST_F(FaultTest, AnInstructionCutByTheEndOfTheBlockIsNotRun) {
    // The member fills the whole block and ends in the middle of a MovRI's operands.
    std::vector<uint8_t> member(ScriptEngine::kScenarioDataBytes, 0);
    const size_t at = member.size() - 4;
    member[at] = 4;      // MovRI
    member[at + 2] = 9;  // R9, and no room for the immediate
    ScriptBases bases;
    bases.scriptBase = static_cast<uint32_t>(at);
    ASSERT_TRUE(E().InstallScenarioData(member.data(), member.size(), bases));
    E().Run(0);
    EXPECT_EQ(E().R[9], 0u);
    EXPECT_EQ(ScriptRun.mainPc, -1);
    EXPECT_TRUE(Faulted());
}

TEST_F(FaultTest, MemoryOperandsOutsideTheBlockReadZeroAndWriteNothing) {
    // Script base 64 + address 65534 lies past the block's end; so does R2 words on from `data`.
    Load(".main\nstart:\n    LoadRM R3, 65534\n    StoreIM 7, 65534\n"
         "    LoadRX R2, R4, data\n    StoreIX R2, 5, data\n    MovRI R9, 9\n    End\n"
         "data: .word 11, 22\n");
    E().R[3] = 99;
    E().R[4] = 99;
    E().R[2] = 0x7FFF;
    RunFrom();
    EXPECT_EQ(E().R[3], 0u);
    EXPECT_EQ(E().R[4], 0u);
    EXPECT_EQ(Memory("data"), 11u);
    EXPECT_EQ(E().R[9], 9u);  // the run goes on
    EXPECT_EQ(Logged().size(), 4u) << Faults();
    // A negative index reaches back into the member, which is script memory too.
    Logged().clear();
    Load(".main\nstart:\n    LoadRX R2, R4, data\n    End\nbefore: .word 1234\ndata: .word 5\n");
    E().R[2] = 0xFFFF;
    RunFrom();
    EXPECT_EQ(E().R[4], 1234u);
    EXPECT_FALSE(Faulted()) << Faults();
}

TEST_F(FaultTest, RegisterIndicesBeyondTheRegistersNameNothing) {
    // Index forms with register 30, and a mode-3 selector whose k names register 40.
    Load(".main\nstart:\n    LoadRX $30, R3, data\n    StoreIX $30, 5, data\n"
         "    MovRI F3.40.84, 77\n    MovRR R4, F3.40.84\n    MovRI R9, 9\n    End\n"
         "data: .word 11\n");
    Saved.party[0].hp = 10;
    E().R[3] = 99;
    E().R[4] = 99;
    RunFrom();
    EXPECT_EQ(E().R[3], 0u);
    EXPECT_EQ(Memory("data"), 11u);
    EXPECT_EQ(Saved.party[0].hp, 10u);
    EXPECT_EQ(E().R[4], 0u);
    EXPECT_EQ(E().R[9], 9u);
    EXPECT_GE(Logged().size(), 4u) << Faults();
}

TEST_F(FaultTest, FlagWordsBeyondTheFlagsNeverReachTheSavedNames) {
    std::strcpy(Saved.scenarioArchive, "SCEN001.BIN");
    std::strcpy(Saved.mapMember, "MAP01");
    Saved.scenarioNumber = 1;
    const SavedState before = Saved;
    Load(".main\nstart:\n"
         "    SetFlag 32, 0xFFFF\n    SetFlag 40, 0xFFFF\n    ClearFlag 48, 0xFFFF\n"
         "    PutFlag 49, R1\n    PutFlagByte 33, 256, R1\n    PutFlagByte 65535, 0, R1\n"
         "    GetFlag 32, R2\n    GetFlagByte 41, 0, R3\n"
         "    JFlag 45, 0xFFFF, 1, jmp, bad\n    MovRI R9, 9\n    End\nbad:\n    End\n");
    E().R[1] = 0xABCD;
    E().R[2] = 5;
    E().R[3] = 5;
    RunFrom();
    EXPECT_EQ(std::memcmp(&before, &Saved, sizeof Saved), 0);
    EXPECT_EQ(E().R[2], 0u);
    EXPECT_EQ(E().R[3], 0u);
    EXPECT_EQ(E().R[9], 9u);
    EXPECT_TRUE(Faulted());
}

TEST_F(FaultTest, TimersBeyondTheHundredReadZero) {
    Load(".main\nstart:\n    TimerStart 100\n    TimerRead K200\n    End\n");
    E().R[29] = 7;
    RunFrom();
    EXPECT_EQ(E().R[29], 0u);
    EXPECT_EQ(Logged().size(), 2u);
}

TEST_F(FaultTest, IndexedFieldsOfSlotsThatDoNotExistAreRefused) {
    // Party fields stop at member 3; from object 63, mode 1 leaves the 64 objects.
    Load(".main\nstart:\n"
         "    MovRI F0.5.84, 5\n    MovRI F1.1.45, 5\n    MovRI F2.0.84, 5\n"
         "    MovRR R1, F1.1.45\n    MovRR R2, F0.5.84\n    End\n");
    CurrentObjectIndex = 63;
    E().R[1] = 9;
    E().R[2] = 9;
    const SavedState before = Saved;
    RunFrom();
    CurrentObjectIndex = 0;
    EXPECT_EQ(std::memcmp(&before, &Saved, sizeof Saved), 0);
    for (const Actor& a : ActorTable) EXPECT_EQ(a.col, 0);
    EXPECT_EQ(E().R[1], 0u);
    EXPECT_EQ(E().R[2], 0u);
    EXPECT_EQ(Logged().size(), 5u) << Faults();
}

TEST_F(FaultTest, VariablesThatHoldIndicesKeepTheirValueAgainstOutOfRangeWrites) {
    Actor actor{};
    actor.priority = 5;
    actor.link = 0xFFFF;
    actor.object = 3;
    CurrentActor = &actor;
    Load(".main\nstart:\n"
         "    MovRI V49, 11\n    MovRI V50, 256\n    MovRI V62, 64\n    MovRI V55, 64\n"
         "    MovRI V49, 10\n    MovRI V50, 0xFFFF\n    End\n");
    CurrentObjectIndex = 7;
    RunFrom();
    EXPECT_EQ(actor.priority, 10);
    EXPECT_EQ(actor.link, 0xFFFFu);  // the mark of an ordinary actor, not 0xFFFFFFFF
    EXPECT_EQ(actor.object, 3);
    EXPECT_EQ(CurrentObjectIndex, 7);
    EXPECT_EQ(Logged().size(), 4u) << Faults();
    CurrentActor = nullptr;
}

TEST_F(FaultTest, UnsignedCountsAreNotSignExtended) {
    Load(".main\nstart:\n"
         "    MovRI V93, 40000\n    MovRI V94, 65535\n    MovRI V97, 50000\n    MovRI V99, 0x8000\n"
         "    MovRI V85, -5\n    MovRI V76, 0x8001\n    End\n");
    RunFrom();
    const CharacterRecord& c = Saved.party[0];
    EXPECT_EQ(c.gold, 40000u);
    EXPECT_EQ(c.exp, 65535u);
    EXPECT_EQ(c.maxHp, 50000u);
    EXPECT_EQ(c.hp, 50000u);
    EXPECT_EQ(c.age, 0x8000u);
    EXPECT_EQ(c.stats[kStatStr], -5);           // stats are signed
    EXPECT_EQ(c.status, 0xFFFF8001u);          // a signed 32-bit field takes the sign
}

TEST_F(FaultTest, ASceneVariantOfZeroLeavesTheSceneFrame) {
    Load(".main\nstart:\n    MovRI V104, 3\n    End\n");
    SceneKind = 0;
    SceneVariant = 0;
    SceneFrame = 77;
    RunFrom();
    EXPECT_EQ(ScrollColumn, 3);
    EXPECT_EQ(ScrollPos, 48);
    EXPECT_EQ(SceneFrame, 77);
}

}  // namespace
