#pragma once
// Field play that the scenario frame and the window events call but that is not built yet.
// Each function here is an empty PENDING placeholder: it does nothing and reports the neutral
// value (nothing running, nothing open, nothing allocated).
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

// What the party's control calls of spells, not built yet.
// PENDING: the current member casts its spell; its special attack (kind 0 the sonic blade).
void CastSpell(int member);
void SpecialAttack(int member, int kind);
