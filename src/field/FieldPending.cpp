#include "field/FieldPending.h"

// PENDING: every function here stands in for field play that is not built yet.
bool FieldWipeRunning() { return false; }
bool FieldWipeInRequested() { return false; }
bool FieldWipeOutRequested() { return false; }
void FieldWipeInStep() {}
void FieldWipeOutStep() {}
bool FieldMessageWindowOpen() { return false; }
void FieldUpdateMessageWindow() {}
void FieldHandleCommandInput() {}
void AgePopups() {}
void UpdateFieldEffects() {}
int AllocFieldEffect(int, int, int) { return -1; }
void CopyPartyPositions() {}
void FieldBossGaugeStep() {}
void FieldCameraStep() {}
void FieldPartyScrollStep() {}
void FieldSceneAnimationStep() {}
void FieldEndScrollStep() {}
void FieldHalfRateStep() {}
void FieldDashToggleStep() {}
void FieldRotationCooldownStep() {}
bool NextMapRequested() { return false; }
const char* NextMapName() { return ""; }
bool PartyAskedToLeave() { return false; }
bool ScenarioRestarted() { return false; }
void ClearScenarioRestart() {}
bool BuildDissolveMasks(FieldMap&) { return true; }
void ResetFieldWindowStack() {}
void ResetFieldScrollStep() {}
