#include "field/FieldPending.h"

#include "script/ScenarioState.h"

// PENDING: every function here stands in for field play that is not built yet.
void AgePopups() {}
void DrawPopups() {}
void DrawFieldEffects() {}
void UpdateFieldEffects() {}
int AllocFieldEffect(int, int, int) { return -1; }
void FieldHalfRateStep() {}
void CheckMonsterContact(int) {}
int FindTouchingMonster(int) { return -1; }
bool RegenerateHp(int) { return true; }
void RegenerateHpBySkill(int) {}
void MemberDies(int) {}
void MemberHitReaction(int) {}
void DrawMemberHp(int) {}
void DrawMemberMp(int) {}
void ReviveParty() {}
void RejuvenateLeader() {}
void DoublePartyMaxHp() {}
void HalvePartyHp() {}
void RestoreParty() {}
bool IsStepOffMap(int, int, int, int) { return false; }
uint32_t ObjectHalfRateToggle() { return 0; }
uint32_t TalkToActor() { return 0; }

// The pending map change and the restart mark, as scripts and doors leave them.
bool NextMapRequested() { return (NextMapRequest.transition & kTransitionLoadRequested) != 0; }
const char* NextMapName() { return NextMapRequest.name; }
bool ScenarioRestarted() { return ScenarioChange.restarted != 0; }
void ClearScenarioRestart() { ScenarioChange.restarted = 0; }
