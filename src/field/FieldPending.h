#pragma once
// Field play that the scenario frame and the window events call: the status panel, its recoveries
// and the pop-ups (by their headers), the pending map change and the restart mark.
#include <cstdint>

#include "field/PartyRecovery.h"
#include "field/Popups.h"
#include "field/StatusPanel.h"

// The pending map change (the load-requested bit of NextMapRequest) and its member name.
bool NextMapRequested();
const char* NextMapName();
// The restart mark of the scenario: the frame ends after the script step.
bool ScenarioRestarted();
void ClearScenarioRestart();
