#include "script/ScriptHooks.h"


// PENDING: every function here stands in for field state that is not built yet.
void RedrawPanelCell(int, PanelCell) {}
void SetMapWidthColumns(int) {}
