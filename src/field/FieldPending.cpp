#include "field/FieldPending.h"

#include "script/ScenarioState.h"

// PENDING: every function here stands in for field play that is not built yet.
void AgePopups() {}
void DrawPopups() {}
void DrawFieldEffects() {}
void UpdateFieldEffects() {}
int AllocFieldEffect(int, int, int) { return -1; }
void SetFieldEffectMotion(int, int, int, int, int, int, int, int, float) {}
void ShowDamagePopup(int, int, int, int) {}
bool RegenerateHp(int) { return true; }
void RegenerateHpBySkill(int) {}
void DrawMemberHp(int) {}
void DrawMemberMp(int) {}
void ReviveParty() {}
void RejuvenateLeader() {}
void DoublePartyMaxHp() {}
void HalvePartyHp() {}
void RestoreParty() {}

// The pending map change and the restart mark, as scripts and doors leave them.
bool NextMapRequested() { return (NextMapRequest.transition & kTransitionLoadRequested) != 0; }
const char* NextMapName() { return NextMapRequest.name; }
bool ScenarioRestarted() { return ScenarioChange.restarted != 0; }
void ClearScenarioRestart() { ScenarioChange.restarted = 0; }
