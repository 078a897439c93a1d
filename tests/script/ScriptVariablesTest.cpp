// Value operands, selectors and the system variables with their side effects.
#include <gtest/gtest.h>

#include "field/Actor.h"
#include "field/FieldView.h"
#include "script/ScriptTestSupport.h"

namespace {

using scripttest::ScriptTest;

class VariablesTest : public ScriptTest {
protected:
    // Runs "MovRI R1, 0; <instruction>; End" and gives R1.
    uint16_t Run1(const std::string& instruction) {
        Load(".main\nstart:\n    " + instruction + "\n    End\n");
        RunFrom();
        return E().R[1];
    }
};

TEST_F(VariablesTest, ValueOperandsResolveByTheirHighBit) {
    Saved.party[0].level = 12;
    E().R[5] = 555;
    struct Case {
        uint16_t word;
        uint16_t expected;
    } cases[] = {
        {0x8005, 555},     // register 5
        {0x8045, 12},      // system variable 69: the current character's level
        {0x80FF, 255},     // 110 and above: the number itself
        {0x806E, 110},
        {0x7FFF, 32767},   // below 0x8000: the number
        {0x8105, 555},     // only the low byte counts
    };
    CurrentCharacter = &Saved.party[0];
    for (const Case& c : cases) {
        EXPECT_EQ(E().ResolveValue(c.word), c.expected) << c.word;
    }
}

TEST_F(VariablesTest, SelectorsNameRegistersSystemVariablesNothingOrIndexedFields) {
    Saved.party[2].hp = 321;
    ActorTable[136 + 63].col = 17;
    ActorTable[136 + 4].row = 9;
    CurrentObjectIndex = 5;
    E().R[3] = 2;
    EXPECT_EQ(Run1("MovRR R1, $150"), 0u);       // 110..255: nothing
    EXPECT_EQ(Run1("MovRR R1, F0.3.84"), 321u);  // mode 0: slot k - 1
    EXPECT_EQ(Run1("MovRR R1, F3.3.84"), 321u);  // mode 3: slot R[k]
    EXPECT_EQ(Run1("MovRR R1, F1.0.45"), 17u);   // mode 1, k 0: object 63, not the current one
    EXPECT_EQ(Run1("MovRR R1, F2.1.46"), 9u);    // mode 2: current - k
    EXPECT_EQ(Run1("MovRR R1, F0.1.90"), 0u);    // indexed reads of 55, 79, 80, 90 give 0
    // Writes to 110..255 change nothing.
    Run1("MovRI $200, 5");
    EXPECT_FALSE(Faulted()) << Faults();
}

TEST_F(VariablesTest, CharacterFieldsAndTheirPanelSideEffects) {
    Saved.party[1].hp = 5;
    Load(".main\nstart:\n"
         "    MovRI V97, 120\n    MovRI V98, 40\n    MovRI V71, 0x0109\n    MovRI V92, -3\n"
         "    MovRI F0.2.97, 77\n    MovRI V69, 3\n    End\n");
    RunFrom();
    const CharacterRecord& leader = Saved.party[0];
    EXPECT_EQ(leader.maxHp, 120u);
    EXPECT_EQ(leader.hp, 120u);
    EXPECT_EQ(leader.maxMp, 40u);
    EXPECT_EQ(leader.mp, 40u);
    EXPECT_EQ(leader.herbs[0], 9u);  // an 8-bit field takes the low byte
    EXPECT_EQ(leader.stats[kStatKrm], -3);
    EXPECT_EQ(leader.level, 3u);
    EXPECT_EQ(Saved.party[1].maxHp, 77u);
    EXPECT_EQ(Saved.party[1].hp, 77u);
}

TEST_F(VariablesTest, ActorAndLeaderFields) {
    Actor current{};
    CurrentActor = &current;
    ActorTable[0].pose = 5;  // walking frame and sword pose
    Load(".main\nstart:\n"
         "    MovRI V45, 7\n    MovRI V48, -16\n    MovRI V51, 0x8001\n    MovRI V49, 4\n"
         "    MovRI V82, 10\n    MovRI V83, 12\n    MovRI V90, 0\n    MovRI V81, 0x2000\n"
         "    MovRI V79, 3\n    MovRI V55, 9\n    MovRR R1, V55\n    End\n");
    RunFrom();
    EXPECT_EQ(current.col, 7);
    EXPECT_EQ(current.y, -16);
    EXPECT_EQ(current.flags, 0x8001u);
    EXPECT_EQ(current.priority, 4);
    const Actor& leader = ActorTable[0];
    EXPECT_EQ(leader.col, 10);
    EXPECT_EQ(leader.x, 160);
    EXPECT_EQ(leader.row, 12);
    EXPECT_EQ(leader.y, 160);  // (row - 2) x 16
    EXPECT_EQ(leader.pose, 3);  // facing left, walking frame kept
    EXPECT_EQ(Saved.leader.facing, 0);
    EXPECT_EQ(leader.flags, 0x2000u);
    EXPECT_EQ(Saved.leader.jumpCounter, 3);
    EXPECT_EQ(CurrentObjectIndex, 9);
    EXPECT_EQ(E().R[1], 9u);
    EXPECT_EQ(CurrentActor, &current);  // only the index moved
    // An indexed write of the facing turns party actor i; the leader's facing only for i = 0.
    Saved.leader.facing = 4;
    Run1("MovRI F0.2.90, 0");
    EXPECT_EQ(ActorTable[1].pose, 2);
    EXPECT_EQ(Saved.leader.facing, 4);
    CurrentActor = nullptr;
}

TEST_F(VariablesTest, ViewAndSceneFields) {
    SceneKind = 4;
    SceneVariant = 2;
    Run1("MovRI V104, 5");
    EXPECT_EQ(ScrollColumn, 5);
    EXPECT_EQ(ScrollPos, 80);
    EXPECT_EQ(SceneFrame, 40);  // (16 / 2) x 5
    Run1("MovRI V102, 200");
    EXPECT_EQ(ScrollColumn, 12);
    EXPECT_EQ(ScrollPos, 200);
    SceneKind = 7;  // a scene that does not follow the scroll
    Run1("MovRI V104, 300");
    EXPECT_EQ(ScrollColumn, 44);  // the low byte
    EXPECT_EQ(SceneFrame, 40);
    // While the view scrolls by itself at a nonzero speed, the scene variant is halved.
    AutoScroll = 1;
    FieldFlags = 3 << 7;
    Run1("MovRI V108, -6");
    EXPECT_EQ(SceneVariant, static_cast<uint16_t>(-3));
    AutoScroll = 0;
    Run1("MovRI V108, 6");
    EXPECT_EQ(SceneVariant, 6);
    Run1("MovRI V105, 60");
    EXPECT_EQ(LastScrollColumn, 60);
}

}  // namespace
