#include "script/ScenarioState.h"

#include "script/ScenarioLoader.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMarks.h"

NextMapRequestState NextMapRequest{};
ScenarioChangeState ScenarioChange{};
ScenarioEarnings ScenarioEarned{};
PartyBackupState PartyBackup{};
int32_t CurrentObjectIndex = 0;
Actor* CurrentActor = nullptr;
CharacterRecord* CurrentCharacter = nullptr;

void ResetScriptForProgramStart() {
    NextMapRequest = NextMapRequestState{};
    ScenarioChange = ScenarioChangeState{};
    ScenarioEarned = ScenarioEarnings{};
    PartyBackup = PartyBackupState{};
    CurrentMap = MapRecords{};
    CurrentScenario = ScenarioRecords{};
    ScriptRun = ScriptRunState{};
    ScriptMarks = ScriptMarkState{};
    CurrentObjectIndex = 0;
    CurrentActor = nullptr;
    CurrentCharacter = nullptr;
}

void ResetScriptForScenarioStart(uint32_t mode) {
    // A backup belongs to the adventure that took it; only a change of scenario within it keeps it.
    if (mode != kStartAfterChange) PartyBackup.kept = 0;
    ScriptMarks.restoreHp = 0;
}

void ResetScriptForMapLoad() {
    // A choice or a wait of the old map must not outlive it: the choice's window is gone, and the
    // new map's messages would wait for an answer no key can give.
    ScriptRun = ScriptRunState{};
    if (GameScriptEngine != nullptr) {
        GameScriptEngine->choiceMode = 0;
        GameScriptEngine->depth = 0;
    }
}
