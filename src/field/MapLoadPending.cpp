#include "field/MapLoadPending.h"

// PENDING: every function here stands in for field play that is not built yet.
void LayOutStatusPanel() {}
void SetupFieldMessageWindow(bool) {}
void RedrawStatusPanel() {}
void ResetPopupsAndEffects() {}
void ResetBossGauge() {}
int LoadPatternTable() { return 1; }
int LoadObjectData() { return 1; }
void InitFieldObjects(const uint8_t*) {}
void ApplyObjectChanges() {}
void ResetSpawnAndKillCounters() {}
void StartObjectHalfRate(uint16_t) {}
