// Leaving a scenario: the return spell leads to the inn, a wipe-out to the town menus with the
// party as a script saved it or as it came back; a backup never outlives its adventure.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/GameGlobals.h"
#include "field/FieldParty.h"
#include "field/FieldScreenHandler.h"
#include "field/FieldTestSupport.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "script/ScriptMarks.h"

namespace fieldtest {
namespace {

int ends = 0;
ScenarioEnd lastEnd = ScenarioEnd::Success;
uint32_t modeSeen = 0;

class LeaveScenarioTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        Saved = SavedState{};
        PartyBackup = PartyBackupState{};
        ends = 0;
        SetFieldTownLinks({nullptr, nullptr, [](ScenarioEnd end) {
                               ++ends;
                               lastEnd = end;
                               modeSeen = GameMode;
                           }});
        GameMode = kModeScenario;
        LeaveRequest = 1;
        MapExitFlag = 1;
        Saved.partyCount = 1;
        Saved.party[0].gold = 50;
    }
    void TearDown() override {
        SetFieldTownLinks({});
        PartyLost = 0;
        FieldTest::TearDown();
    }
    void Leave() {
        FieldParty party;
        party.LeaveScenario();
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(modeSeen, static_cast<uint32_t>(kModeTransition));
        EXPECT_EQ(GameMode, kModeTown);
        EXPECT_EQ(LeaveRequest, 0u);
        EXPECT_EQ(MapExitFlag, 0u);
        EXPECT_EQ(PartyLost, 0u);
    }
};

TEST_F(LeaveScenarioTest, TheReturnSpellLeadsToTheInnAndForgetsTheScriptsBackup) {
    PartyBackup.state = Saved;
    PartyBackup.kept = 1;
    Saved.party[0].gold = 900;
    Leave();
    EXPECT_EQ(lastEnd, ScenarioEnd::Success);
    EXPECT_EQ(Saved.party[0].gold, 900u);
    // Lost in a later adventure, the party would otherwise come back as it was in this one.
    EXPECT_EQ(PartyBackup.kept, 0u);
}

TEST_F(LeaveScenarioTest, AWipeOutAfterAScriptSavedThePartyPutsTheSavedStateBack) {
    Saved.scriptFlags[3] = 7;
    PartyBackup.state = Saved;
    PartyBackup.kept = 1;
    Saved.party[0].gold = 900;
    Saved.party[0].items[0].name[0] = 'X';
    Saved.scriptFlags[3] = 8;
    ScriptMarks.optionsSaved = 1;
    PartyLost = 1;
    Leave();
    EXPECT_EQ(lastEnd, ScenarioEnd::FailedRestored);
    EXPECT_EQ(ScriptMarks.optionsSaved, 0u);
    EXPECT_EQ(std::memcmp(&Saved, &PartyBackup.state, sizeof Saved), 0);
    EXPECT_EQ(Saved.party[0].gold, 50u);
    EXPECT_EQ(PartyBackup.kept, 0u);
}

TEST_F(LeaveScenarioTest, AWipeOutWithoutABackupSettlesThePartyAsItCameBack) {
    Saved.party[0].gold = 900;
    PartyLost = 1;
    Leave();
    EXPECT_EQ(lastEnd, ScenarioEnd::FailedSettled);
    EXPECT_EQ(Saved.party[0].gold, 900u);
}

}  // namespace
}  // namespace fieldtest
