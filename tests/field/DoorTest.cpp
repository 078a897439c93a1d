// Area triggers and doors as the walking leader meets them on a hand-made map.
#include <memory>
#include <string>

#include "WalkFixture.h"
#include "datakit/ScriptAsm.h"
#include "field/FieldScreenHandler.h"
#include "field/FieldWindowStack.h"
#include "field/FieldWindows.h"
#include "field/MessageWindow.h"
#include "script/ScenarioLoader.h"

namespace fieldtest {
namespace {

constexpr uint32_t kScriptBase = 64;

class DoorTest : public WalkTest {
protected:
    void SetUp() override {
        WalkTest::SetUp();
        std::memset(&CurrentMap, 0, sizeof CurrentMap);
        CurrentScenario.doorStrength = 0;
        ScenarioChange = ScenarioChangeState{};
        engine_ = std::make_unique<ScriptEngine>();
        GameScriptEngine = engine_.get();
    }
    void TearDown() override {
        GameScriptEngine = nullptr;
        engine_.reset();
        WalkTest::TearDown();
    }

    void LoadScript(const std::string& source) {
        std::string errors;
        ASSERT_TRUE(datakit::AssembleScript(source, script_, errors)) << errors;
        std::vector<uint8_t> member(kScriptBase, 0);
        member.insert(member.end(), script_.main.begin(), script_.main.end());
        ScriptBases bases;
        bases.scriptBase = kScriptBase;
        bases.messageBase = static_cast<uint32_t>(member.size());
        bases.idleEntry = kScriptBase;
        ASSERT_TRUE(engine_->InstallScenarioData(member.data(), member.size(), bases));
    }
    uint32_t Label(const std::string& name) { return script_.mainLabels.at(name); }

    void AddTrigger(uint8_t col, uint8_t row, uint8_t width, uint8_t height, uint16_t flags, uint32_t script) {
        CurrentMap.triggers[CurrentMap.triggerCount++] = AreaTrigger{col, row, width, height, flags, 0, script};
    }
    void AddDoor(uint8_t col, uint8_t row, uint8_t flags, uint8_t targetCol, uint8_t targetRow, const char* name) {
        DoorRecord door{col, row, 2, 1, flags, targetCol, targetRow, {}};
        std::strncpy(door.target, name, sizeof door.target - 1);
        CurrentMap.doors[CurrentMap.doorCount++] = door;
    }

    ScriptEngine& E() { return *engine_; }

private:
    std::unique_ptr<ScriptEngine> engine_;
    datakit::AssembledScript script_;
};

TEST_F(DoorTest, DirectionBitsMatchTheCodesThatShareADirection) {
    struct Case {
        uint32_t bits;
        std::vector<int> codes;  // the codes 0..8 that match
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {2, {0, 1, 7}}, {8, {1, 2, 3}},
        {4, {3, 4, 5}},                    {1, {5, 6, 7}}, {2 | 4, {0, 1, 3, 4, 5, 7}},
    };
    for (const Case& c : cases) {
        std::vector<int> matched;
        for (int code = 0; code <= 8; ++code) {
            if (DirectionMatches(code, c.bits)) matched.push_back(code);
        }
        EXPECT_EQ(matched, c.codes) << c.bits;
    }
}

TEST_F(DoorTest, ATriggerRunsItsScriptAndTheScriptsFlagMakesItFireOnce) {
    LoadScript(".main\nidle:\n    End\n"
               "trigger:\n    JFlag 3, 0x80, 1, jmp, done\n    SetFlag 3, 0x80\n    IncR R1\n"
               "done:\n    RetFalse\n");
    AddTrigger(kStartColumn + 2, kStandRow, 3, 1, 4, Label("trigger"));  // walking right
    Hold({Key::Right});
    const Cells walked = Steps(6);
    EXPECT_EQ(E().R[1], 1u);
    // A return-false lets the leader walk on in the same frame: no step was lost to it.
    EXPECT_EQ(walked.back().first, kStartColumn + 6);
    // Walking back left through it: the direction does not match.
    Saved.scriptFlags[3] = 0;
    Hold({Key::Left});
    Steps(8);
    EXPECT_EQ(E().R[1], 1u);
}

TEST_F(DoorTest, ATriggerThatLooksAheadFiresFromTheCellBeforeIt) {
    LoadScript(".main\nidle:\n    End\ntrigger:\n    IncR R2\n    End\n");
    AddTrigger(kStartColumn + 1, kStandRow, 1, 1, 0x10 | 2, Label("trigger"));  // its left bit is ignored
    Hold({Key::Right});
    Frame();
    EXPECT_EQ(E().R[2], 1u);
    EXPECT_EQ(Leader().col, kStartColumn);  // the script held the leader this frame
    EXPECT_EQ(ScriptRun.eventInProgress, 0u);
}

TEST_F(DoorTest, ADoorReachedRequestsItsMapAndThePartyWalksOut) {
    FormParty(2);
    AddDoor(kStartColumn + 3, kStandRow, 0, 255, 7, "CAVE");
    Hold({Key::Right});
    Steps(3);
    Frame();  // at the door: the leader goes through it
    EXPECT_EQ(std::string(NextMapRequest.name), "CAVE");
    EXPECT_EQ(NextMapRequest.column, kStartColumn + 3);
    EXPECT_EQ(NextMapRequest.row, 7);
    EXPECT_EQ(NextMapRequest.facing, kKeepFacing);
    EXPECT_EQ(MapExitFlag, 1u);
    EXPECT_EQ(ArrivalGuard, 1u);
    EXPECT_NE(Leader().flags & kActorHidden, 0);
    EXPECT_EQ(Leader().row, 40);
    Release();
    for (int f = 0; f < 40 && NextMapRequest.transition == 0; ++f) Frame();
    EXPECT_NE(ActorTable[1].flags & kActorHidden, 0);  // the follower walked after the leader
    EXPECT_EQ(NextMapRequest.transition, kTransitionWipeOut);
}

TEST_F(DoorTest, AnUpDoorWaitsUntilTheLeaderHasMovedAfterArrivingThroughAnother) {
    AddDoor(kStartColumn, kStandRow, 8, 255, 255, "BACK");
    ArrivalGuard = 1;
    Hold({Key::Up});
    Frame();
    EXPECT_EQ(MapExitFlag, 0u);
    EXPECT_EQ(ArrivalGuard, 0u);  // the jump moved the leader
    Release();
    Steps(8);
    Hold({Key::Up});
    Frame();
    EXPECT_EQ(MapExitFlag, 1u);
    EXPECT_EQ(std::string(NextMapRequest.name), "BACK");
    EXPECT_EQ(NextMapRequest.row, kStandRow);
}

TEST_F(DoorTest, AHeavyDoorOpensForEnoughVitality) {
    CurrentScenario.doorStrength = 3;
    // The door pictures' metatiles: picture 1 of the top and bottom halves, told by their tiles.
    MetatileDef* defs = BlockAs<MetatileDef>(FieldBlock::FrontMetatileDefs);
    defs[208].topLeft = 77;
    defs[216].topLeft = 78;
    AddDoor(kStartColumn, kStandRow, 0x10 | 8, 1, 1, "VAULT");  // picture 1
    Saved.party[0].stats[kStatVit] = 14;
    Hold({Key::Up});
    Frame();
    EXPECT_EQ(DoorRefused, 1u);
    EXPECT_EQ(MapExitFlag, 0u);
    EXPECT_EQ(Leader().row, kStandRow);  // the refusal holds the leader this frame
    // The refusal is read and put away before the next try.
    ResetFieldWindowStack();
    ScriptRun.keyWait = 0;
    ScriptRun.eventInProgress = 0;
    Saved.party[0].stats[kStatVit] = 15;
    Frame();
    EXPECT_EQ(MapExitFlag, 1u);
    const MapCell* cells = BlockAs<MapCell>(FieldBlock::FrontCells);
    EXPECT_EQ(cells[CellIndex(kStartColumn, kStandRow - 3)].tile, 77u);
    EXPECT_EQ(cells[CellIndex(kStartColumn, kStandRow - 1)].tile, 78u);
}

// The party is lost while the refusal of a heavy door is still on screen: the loss opens its own
// balloon over the refusal, the key that reads it closes the top one and the party goes home.
// The town finds no field window left open.
TEST_F(DoorTest, APartyLostUnderAMessageLeavesNoFieldWindowForTheTown) {
    LoadScript(".main\nidle:\n    End\n");
    CurrentScenario.doorStrength = 7;
    AddDoor(kStartColumn, kStandRow, 0x10 | 8, 1, 1, "VAULT");
    static int returned;
    returned = 0;
    SetFieldTownLinks({nullptr, nullptr, [](ScenarioEnd) { ++returned; }});
    // One scenario frame in the main loop's order: input, the script step, the party, the leave.
    auto scenarioFrame = [&] {
        GameInput->UpdateInput();
        E().Step();
        Party().UpdateLeader();
        Party().UpdateParty();
        if (PartyAskedToLeave() && ScriptRun.keyWait == 0) Party().LeaveScenario();
        PreviousButtons = InputButtons;
    };
    Hold({Key::Up});
    scenarioFrame();
    Release();
    ASSERT_EQ(DoorRefused, 1u);
    ASSERT_EQ(FieldWindowDepth, 1u);
    // A monster's breath freezes the leader while the refusal waits for its key.
    Saved.party[0].status = kStatusFrozen;
    scenarioFrame();
    ASSERT_EQ(PartyLost, 1u);
    EXPECT_EQ(FieldWindowDepth, 2u);
    Hold({Key::Enter});
    scenarioFrame();
    Release();
    for (int i = 0; i < 3 && GameMode != kModeTown; ++i) scenarioFrame();
    SetFieldTownLinks({});
    ASSERT_EQ(returned, 1);
    EXPECT_EQ(GameMode, kModeTown);
    EXPECT_EQ(FieldWindowDepth, 0u);
    EXPECT_EQ(TopFieldWindow(), nullptr);
    EXPECT_FALSE(FieldMessageWindowOpen());
}

}  // namespace
}  // namespace fieldtest
