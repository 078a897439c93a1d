#pragma once
// Field play that the scenario frame and the window events call but that is not built yet.
// Each function here is an empty PENDING placeholder: it does nothing and reports the neutral
// value (nothing running, nothing open, nothing allocated).
#include <cstdint>

// PENDING: pop-ups and field effects.
void AgePopups();
// PENDING: the pop-up numbers and field effects over the status panel; nothing drawn.
void DrawPopups();
void DrawFieldEffects();
void UpdateFieldEffects();
// PENDING: returns -1, no record free.
int AllocFieldEffect(int type, int target, int life);
// PENDING: the half-rate counter of the object and spell updates.
void FieldHalfRateStep();
// The pending map change (the load-requested bit of NextMapRequest) and its member name.
bool NextMapRequested();
const char* NextMapName();
// The restart mark of the scenario: the frame ends after the script step.
bool ScenarioRestarted();
void ClearScenarioRestart();

// What the party's control calls in the Parts of contact, spells, the status panel and the
// program messages, not built yet.
// PENDING: contact of party member `member` (its actor current) with monsters.
void CheckMonsterContact(int member);
// PENDING: the monster that sword actor `actor` touches; -1 none.
int FindTouchingMonster(int actor);
// PENDING: party-wide HP regeneration by `step`; true when everybody is full.
bool RegenerateHp(int step);
void RegenerateHpBySkill(int step);
// PENDING: a member dies, or shows its hurt reaction; its HP number redrawn.
void MemberDies(int member);
void MemberHitReaction(int member);
void DrawMemberHp(int member);
void DrawMemberMp(int member);
// PENDING: the party-wide recoveries of the status panel's Part: revive the fallen, rejuvenate
// the leader, double (once per member) or halve everybody's maximum HP, restore everybody.
void ReviveParty();
void RejuvenateLeader();
void DoublePartyMaxHp();
void HalvePartyHp();
void RestoreParty();
// PENDING: the move (dx, dy) from (col, row) would take the current actor off the map.
bool IsStepOffMap(int col, int row, int dx, int dy);
// PENDING: the objects' half-rate toggle of this frame (0 or 1).
uint32_t ObjectHalfRateToggle();
// PENDING: talking to the field object the leader faces; 0 nobody found.
uint32_t TalkToActor();
