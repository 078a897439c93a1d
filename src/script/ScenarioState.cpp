#include "script/ScenarioState.h"

NextMapRequestState NextMapRequest{};
ScenarioChangeState ScenarioChange{};
ScenarioEarnings ScenarioEarned{};
PartyBackupState PartyBackup{};
int32_t CurrentObjectIndex = 0;
Actor* CurrentActor = nullptr;
CharacterRecord* CurrentCharacter = nullptr;
