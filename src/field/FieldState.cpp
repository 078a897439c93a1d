#include "field/FieldState.h"

#include "field/Combat.h"
#include "field/FieldParty.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/Wipes.h"
#include "field/FieldWindowStack.h"
#include "field/MessageWindow.h"
#include "script/ScenarioLoader.h"
#include "script/ScriptEngine.h"
#include "script/ScenarioState.h"

void ResetFieldForProgramStart() {
    for (uint8_t& actor : VisibleActors) actor = 0;
    VisibleActorCount = 0;
    ResetSpawnAndKillCounters();
    ResetBossGauge();
    MapExitFlag = 0;
    ScenarioEarned = ScenarioEarnings{};
    NextMapRequest = NextMapRequestState{};
    ScenarioChange = ScenarioChangeState{};
    PartyBackup = PartyBackupState{};
    AutoScroll = 0;
    AutoScrollSpeed = 0;
    PartyLost = 0;
    MoveStep = MoveStepState{};
    CurrentMap = MapRecords{};
    CurrentScenario = ScenarioRecords{};
    ScriptRun = ScriptRunState{};
    ResetFieldWindowStack();
    ResetMessageWindow();
}

void ResetFieldForTownEntry() {
    // A window still open when the party leaves (a loss over a message) belongs to the field.
    ResetFieldWindowStack();
    ResetMessageWindow();
}
