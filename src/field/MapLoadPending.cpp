#include "field/MapLoadPending.h"

// PENDING: every function here stands in for field play that is not built yet.
void LayOutStatusPanel() {}
void SetupFieldMessageWindow(bool) {}
void RedrawStatusPanel() {}
void ResetPopupsAndEffects() {}
