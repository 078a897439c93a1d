// Leaving a scenario: the end of an adventure, by the return spell or by the party's loss.
#include "engine/GameGlobals.h"
#include "engine/Palette.h"
#include "field/FieldParty.h"
#include "field/FieldScreenHandler.h"
#include "field/FieldState.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "script/ScriptMarks.h"
#include "sound/BgmTable.h"

namespace {

constexpr int32_t kLeaveFadeStep = 16;

}  // namespace

void FieldParty::LeaveScenario() {
    const bool failed = PartyLost != 0;
    if (failed) {
        RequestTownBgm();
    } else {
        RequestInnBgm();
    }
    FadeOut(kLeaveFadeStep, 0);
    GameMode = kModeTransition;
    LeaveRequest = 0;
    MapExitFlag = 0;
    PartyLost = 0;
    ScenarioEnd end = ScenarioEnd::Success;
    if (failed && PartyBackup.kept != 0) {
        PartyBackup.kept = 0;
        // The panel and command-bar options kept by the script belong to the adventure just lost;
        // the next scenario's first map must not put them back.
        ScriptMarks.optionsSaved = 0;
        Saved = PartyBackup.state;
        end = ScenarioEnd::FailedRestored;
    } else if (failed) {
        end = ScenarioEnd::FailedSettled;
    } else {
        // A backup of this adventure must not put back an older party after a later one.
        PartyBackup.kept = 0;
    }
    ResetFieldForTownEntry();
    ReturnFromScenario(end);
    GameMode = kModeTown;
}
