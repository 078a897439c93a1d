// Value operands, selectors and the system variables with their side effects.
#include <gtest/gtest.h>

#include <cstring>

#include "field/Actor.h"
#include "field/AreaParams.h"
#include "field/ObjectBank.h"
#include "field/FieldView.h"
#include "script/ScriptHooks.h"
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
    CurrentAreaParams = AreaParams{};
    CurrentAreaParams.width = 40;  // the leader's cells lie on a map of 80 columns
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

// Writing the index moves only the index: the object fields keep naming the current object, and
// its actor's position writes mark the current object's change bits.
TEST_F(VariablesTest, TheObjectIndexMovesOnlyTheIndex) {
    SelectObject(3);
    std::memset(ObjectChangeBits, 0, sizeof ObjectChangeBits);
    FieldObjects[9] = FieldObject{};
    Load(".main\nstart:\n    MovRI V55, 9\n    MovRI V40, 77\n    MovRR R1, V40\n    MovRI V45, 5\n"
         "    MovRI V48, 32\n    MovRR R2, F1.1.40\n    End\n");
    RunFrom();
    EXPECT_EQ(CurrentObjectIndex, 9);
    EXPECT_EQ(CurrentObject, &FieldObjects[3]);
    EXPECT_EQ(ReadObjectVariable(3, 40), 77u) << "the current object's work word";
    EXPECT_EQ(ReadObjectVariable(9, 40), 0u);
    EXPECT_EQ(E().R[1], 77u);
    EXPECT_EQ(ActorTable[136 + 3].col, 5);
    EXPECT_EQ(ObjectChangeBits[3], 2 | 16) << "the current object's change bits";
    EXPECT_EQ(ObjectChangeBits[9], 0);
    EXPECT_EQ(E().R[2], 0u) << "an indexed field follows the index: object 10";
    CurrentObject = nullptr;
    CurrentActor = nullptr;
}

// The party stays on the map whatever a script writes into its cells: the leader's column
// within the map's width (the screen's while the view scrolls by itself), its row on the rows.
TEST_F(VariablesTest, ThePartyStaysOnTheMap) {
    CurrentAreaParams = AreaParams{};
    CurrentAreaParams.width = 30;  // 60 columns
    struct Case {
        const char* write;
        uint32_t autoScroll;
        int actor, column, row;
    } cases[] = {
        {"MovRI V82, -21277", 0, 0, 0, 20},  {"MovRI V82, 300", 0, 0, 58, 20}, {"MovRI V82, 40", 0, 0, 40, 20},
        {"MovRI V83, -5", 0, 0, 10, 2},      {"MovRI V83, 99", 0, 0, 10, 29},  {"MovRI F0.2.82, 500", 0, 1, 58, 20},
        {"MovRI F0.3.83, -1", 0, 2, 10, 2}, {"MovRI V82, 50", 1, 0, 38, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        for (int i = 0; i < 3; ++i) {
            ActorTable[i].col = 10;
            ActorTable[i].row = 20;
            ActorTable[i].x = 160;
            ActorTable[i].y = 288;
        }
        AutoScroll = c.autoScroll;
        Run1(c.write);
        EXPECT_EQ(ActorTable[c.actor].col, c.column);
        EXPECT_EQ(ActorTable[c.actor].row, c.row);
        EXPECT_EQ(ActorTable[c.actor].x, c.column * 16);
        EXPECT_EQ(ActorTable[c.actor].y, (c.row - 2) * 16);
    }
    AutoScroll = 0;
}

}  // namespace
