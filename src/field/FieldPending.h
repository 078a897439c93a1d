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
// PENDING: the party's positions into their records, the camera, scroll steps, the boss gauge,
// the scene animation, the dash toggle and the rotation cooldown.
void CopyPartyPositions();
void FieldBossGaugeStep();
void FieldCameraStep();
void FieldPartyScrollStep();
void FieldSceneAnimationStep();
void FieldEndScrollStep();
void FieldHalfRateStep();
void FieldDashToggleStep();
void FieldRotationCooldownStep();
// The pending map change (the load-requested bit of NextMapRequest) and its member name.
bool NextMapRequested();
const char* NextMapName();
// PENDING: the leave request; none pending.
bool PartyAskedToLeave();
// PENDING: the party's movement step: no step left, no scroll direction.
void ResetFieldScrollStep();
// The restart mark of the scenario: the frame ends after the script step.
bool ScenarioRestarted();
void ClearScenarioRestart();
