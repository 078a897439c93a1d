// Opcodes that move the party to another map or scenario, mark a scenario cleared, and keep and
// restore the party.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "field/Actor.h"
#include "field/FieldPending.h"
#include "script/ScriptTestSupport.h"
#include "support/TempDir.h"

namespace {

using scripttest::ScriptTest;

// Runs the opcodes that leave a map or scenario and checks the requests they post, together with
// what they must leave untouched. A map jump only fills NextMapRequest and ScenarioChange and
// stops the script; the scenario frame acts on them later. Refused scenario jumps are checked by
// comparing the whole of Saved with a copy taken just before the run. The leader's cell and a
// party of two are set up here, so kept coordinates and records outside the party can be told
// apart.
class ScenarioOpsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ActorTable[0].col = 33;
        ActorTable[0].row = 21;
        Saved.partyCount = 2;
    }
};

TEST_F(ScenarioOpsTest, GotoMapRequestsAQuickLoadAndEndsTheScript) {
    // The MovRI after the jump is a tripwire: R9 stays 0 only if the opcode ends the script at
    // once.
    Load(".main\nstart:\n    GotoMap 12, 255, \"MAP02\"\n    MovRI R9, 9\n");
    // Set by hand so that the check below sees the jump clear it.
    ScriptRun.eventInProgress = 1;
    RunFrom();
    EXPECT_STREQ(NextMapRequest.name, "MAP02");
    EXPECT_EQ(NextMapRequest.column, 12);
    EXPECT_EQ(NextMapRequest.row, 21);  // 255 keeps the leader's row
    EXPECT_EQ(NextMapRequest.facing, kKeepFacing);
    EXPECT_EQ(NextMapRequest.transition, kTransitionLoadRequested);
    EXPECT_EQ(ScenarioChange.mapTransition, 1u);
    EXPECT_EQ(ScenarioChange.quickLoad, 1u);
    EXPECT_EQ(ScriptRun.mainPc, -1);
    EXPECT_EQ(ScriptRun.eventInProgress, 0u);
    EXPECT_EQ(E().R[9], 0u);
    // The scenario frame sees the request at its end.
    EXPECT_TRUE(NextMapRequested());
    EXPECT_STREQ(NextMapName(), "MAP02");
}

TEST_F(ScenarioOpsTest, AMapNameWithoutItsEndIsCutTo15Characters) {
    // 16 letters and no zero: the request still ends within its 16 bytes.
    Load(".main\nstart:\n    .word 205, 1, 2, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141\n");
    RunFrom();
    // A length of 15 is possible only if the sixteenth byte was made the closing zero.
    EXPECT_EQ(std::strlen(NextMapRequest.name), 15u);
    EXPECT_TRUE(Faulted());
}

TEST_F(ScenarioOpsTest, GotoScenarioToAMissingArchiveChangesNothing) {
    Load(".main\nstart:\n    GotoScenario 3, 4, 7, \"MAP01\"\n    MovRI R9, 9\n");
    // Copied after Load and right before the run, so any difference comes from the opcode itself.
    const SavedState before = Saved;
    RunFrom();
    EXPECT_EQ(std::memcmp(&before, &Saved, sizeof Saved), 0);
    EXPECT_EQ(NextMapRequest.name[0], '\0');
    EXPECT_EQ(ScenarioChange.restarted, 0u);
    // The script ends even though the jump is refused; it does not go on in the old map.
    EXPECT_EQ(ScriptRun.mainPc, -1);
    EXPECT_EQ(E().R[9], 0u);
    EXPECT_TRUE(Faulted());
}

TEST_F(ScenarioOpsTest, GotoScenarioToAnArchiveThatCannotStartChangesNothing) {
    // The archive is there but holds no scenario: the jump is refused before anything changes.
    ASSERT_TRUE(Program().Write("SCEN/SCEN007.BIN", std::string(2, '\0')));
    Saved.leader.facing = 4;
    // Nonzero earnings and a turned leader give the comparison something to catch: paying or
    // resetting them in Saved before the refusal would change its bytes.
    ScenarioEarned = {1200, 3400};
    Load(".main\nstart:\n    GotoScenario 3, 255, 7, \"MAP01\"\n    MovRI R9, 9\n");
    const SavedState before = Saved;
    RunFrom();
    EXPECT_EQ(std::memcmp(&before, &Saved, sizeof Saved), 0);
    EXPECT_EQ(NextMapRequest.name[0], '\0');
    EXPECT_EQ(ScenarioChange.restarted, 0u);
    EXPECT_EQ(ScriptRun.mainPc, -1);
    EXPECT_EQ(E().R[9], 0u);
    EXPECT_TRUE(Faulted());
}

TEST_F(ScenarioOpsTest, ScenarioClearedMarksEveryMemberAndTheFlags) {
    struct Case {
        uint32_t scenario;
        int word;
        uint32_t bit;
    } cases[] = {{33, 1, 1u << 0}, {5, 0, 1u << 4}, {1, 0, 1u << 0}, {100, 2, 1u << 3}};
    // Scenario n uses bit (n - 1) % 32 of a word: 33 gives bit 0 of word 1, and 5 gives bit 4 of
    // word 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        Saved.scenarioNumber = c.scenario;
        // Bits from the previous case must go, or the other words would still hold them.
        for (CharacterRecord& m : Saved.party) std::memset(m.cleared, 0, sizeof m.cleared);
        // The question is asked before and after the marking; R1 keeps the first answer because
        // the second one overwrites R29.
        Load(".main\nstart:\n    IsScenarioCleared\n    MovRR R1, R29\n    ScenarioCleared 40\n"
             "    IsScenarioCleared\n    End\n");
        RunFrom();
        EXPECT_EQ(E().R[1], 0u);
        EXPECT_EQ(E().R[29], 1u);
        EXPECT_EQ(Saved.party[0].cleared[c.word], c.bit);
        EXPECT_EQ(Saved.party[1].cleared[c.word], c.bit);
        EXPECT_EQ(Saved.party[2].cleared[c.word], 0u);  // not in the party
    }
    // The operand of ScenarioCleared is stored here as it stands.
    EXPECT_EQ(Saved.scriptFlags[17], 40u);
    EXPECT_EQ(Saved.scriptFlags[14] & kFlagNoMoreSpawns, kFlagNoMoreSpawns);
    // An empty party counts as cleared.
    Saved.partyCount = 0;
    Saved.scenarioNumber = 9;
    Load(".main\nstart:\n    IsScenarioCleared\n    End\n");
    RunFrom();
    EXPECT_EQ(E().R[29], 1u);
}

TEST_F(ScenarioOpsTest, SaveAndRestoreThePartyRoundTripOnce) {
    Saved.party[0].gold = 500;
    // V93 is the leader's gold: it goes from 500 to 9 and back to 500 through the backup. The
    // entry at "again" repeats the change without a SaveParty.
    Load(".main\nstart:\n    SaveParty\n    MovRI V93, 9\n    RestoreParty\n    End\n"
         "again:\n    MovRI V93, 7\n    RestoreParty\n    End\n");
    RunFrom();
    EXPECT_EQ(Saved.party[0].gold, 500u);
    // Restoring uses up the backup, so one SaveParty serves one RestoreParty.
    EXPECT_EQ(PartyBackup.kept, 0u);
    // Without a backup, a restore changes nothing.
    RunFrom("again");
    EXPECT_EQ(Saved.party[0].gold, 7u);
    EXPECT_TRUE(Faulted());
}

}  // namespace
