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
// PENDING: the rest of field effect `index` (from AllocFieldEffect): its position or offset, its
// speeds or icon (a, b), its model's angles and scale; nothing for an index not in use.
void SetFieldEffectMotion(int index, int x, int y, int a, int b, int angleX, int angleY, int angleZ, float scale);
// PENDING: a damage number of life 64 at map pixel x, screen pixel y (style 1: critical); dropped
// when every pop-up is in use.
void ShowDamagePopup(int value, int x, int y, int style);
// The pending map change (the load-requested bit of NextMapRequest) and its member name.
bool NextMapRequested();
const char* NextMapName();
// The restart mark of the scenario: the frame ends after the script step.
bool ScenarioRestarted();
void ClearScenarioRestart();

// What the party's control calls in the Parts of contact, spells, the status panel and the
// program messages, not built yet.
// PENDING: party-wide HP regeneration by `step`; true when everybody is full.
bool RegenerateHp(int step);
void RegenerateHpBySkill(int step);
// PENDING: the HP number of a member redrawn.
void DrawMemberHp(int member);
void DrawMemberMp(int member);
// PENDING: the party-wide recoveries of the status panel's Part: revive the fallen, rejuvenate
// the leader, double (once per member) or halve everybody's maximum HP, restore everybody.
void ReviveParty();
void RejuvenateLeader();
void DoublePartyMaxHp();
void HalvePartyHp();
void RestoreParty();
