// A script's backup of the party belongs to the adventure that took it: a new start, a resumed
// game and the way home forget it, so that a later wipe-out never brings back an older party; a
// change of scenario within the adventure keeps it.
#include <gtest/gtest.h>

#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptTestSupport.h"

namespace {

class PartyBackupTest : public scripttest::ScriptTest {};

TEST_F(PartyBackupTest, AScriptsPartyBackupDoesNotOutliveItsAdventure) {
    struct Case {
        const char* name;
        uint32_t mode;
        uint32_t kept;
    };
    for (const Case& c : {Case{"a new start", kStartNew, 0}, Case{"a resumed game", kStartResume, 0},
                          Case{"a change of scenario", kStartAfterChange, 1}}) {
        SCOPED_TRACE(c.name);
        PartyBackup.kept = 1;
        StartScenario(c.mode);  // no archive is there: the start itself fails
        EXPECT_EQ(PartyBackup.kept, c.kept);
    }
    PartyBackup.kept = 1;
    EXPECT_EQ(LoadScenario("TOWN"), 1u);  // the party is home
    EXPECT_EQ(PartyBackup.kept, 0u);
}

}  // namespace
