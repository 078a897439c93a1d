#pragma once
// Field play that the scenario frame and the window events call but that is not built yet.
// Each function here is an empty PENDING placeholder: it does nothing and reports the neutral
// value (nothing running, nothing open, nothing allocated).
#include <cstdint>

#include "field/PartyRecovery.h"
#include "field/Popups.h"
#include "field/StatusPanel.h"

// PENDING: the half-rate counter of the object and spell updates.
void FieldHalfRateStep();
// The pending map change (the load-requested bit of NextMapRequest) and its member name.
bool NextMapRequested();
const char* NextMapName();
// The restart mark of the scenario: the frame ends after the script step.
bool ScenarioRestarted();
void ClearScenarioRestart();

// What the party's control calls of contact, spells and the program messages, not built yet.
// PENDING: contact of party member `member` (its actor current) with monsters.
void CheckMonsterContact(int member);
// PENDING: the monster that sword actor `actor` touches; -1 none.
int FindTouchingMonster(int actor);
// PENDING: the current member casts its spell; its special attack (kind 0 the sonic blade).
void CastSpell(int member);
void SpecialAttack(int member, int kind);
// PENDING: a member dies, or shows its hurt reaction.
void MemberDies(int member);
void MemberHitReaction(int member);
// PENDING: talking to the field object the leader faces; 0 nobody found.
uint32_t TalkToActor();
