#include "field/FieldPending.h"

#include "script/ScenarioState.h"

// The pending map change and the restart mark, as scripts and doors leave them.
bool NextMapRequested() { return (NextMapRequest.transition & kTransitionLoadRequested) != 0; }
const char* NextMapName() { return NextMapRequest.name; }
bool ScenarioRestarted() { return ScenarioChange.restarted != 0; }
void ClearScenarioRestart() { ScenarioChange.restarted = 0; }
