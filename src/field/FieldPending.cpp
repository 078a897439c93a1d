#include "field/FieldPending.h"

#include "script/ScenarioState.h"

// PENDING: every function here stands in for field play that is not built yet.
void FieldHalfRateStep() {}
void CheckMonsterContact(int) {}
int FindTouchingMonster(int) { return -1; }
void CastSpell(int) {}
void SpecialAttack(int, int) {}
void MemberDies(int) {}
void MemberHitReaction(int) {}
uint32_t TalkToActor() { return 0; }

// The pending map change and the restart mark, as scripts and doors leave them.
bool NextMapRequested() { return (NextMapRequest.transition & kTransitionLoadRequested) != 0; }
const char* NextMapName() { return NextMapRequest.name; }
bool ScenarioRestarted() { return ScenarioChange.restarted != 0; }
void ClearScenarioRestart() { ScenarioChange.restarted = 0; }
