#include "field/FieldState.h"

#include "field/Combat.h"
#include "field/FieldParty.h"
#include "field/Wipes.h"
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
}
