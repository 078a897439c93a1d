#pragma once
// Field play that the scenario frame and the window events call but that is not built yet.
// Each function here is an empty PENDING placeholder: it does nothing and reports the neutral
// value (nothing running, nothing open, nothing allocated).
#include <cstdint>

// PENDING: screen wipes; no wipe runs.
bool FieldWipeRunning();
bool FieldWipeInRequested();
bool FieldWipeOutRequested();
void FieldWipeInStep();
void FieldWipeOutStep();
// PENDING: the field message window; never open.
bool FieldMessageWindowOpen();
void FieldUpdateMessageWindow();
// PENDING: the field command bar's per-frame input.
void FieldHandleCommandInput();
// PENDING: tile animation, pop-ups and field effects.
void FieldUpdateTileAnimations();
void AgePopups();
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
// PENDING: the dissolve masks of the field map; nothing to build until the renderer exists.
class FieldMap;
bool BuildDissolveMasks(FieldMap& map);
// PENDING: the field window stack; empty.
void ResetFieldWindowStack();
// PENDING: the party's movement step: no step left, no scroll direction.
void ResetFieldScrollStep();
// The restart mark of the scenario: the frame ends after the script step.
bool ScenarioRestarted();
void ClearScenarioRestart();
