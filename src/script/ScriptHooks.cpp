#include "script/ScriptHooks.h"

#include "field/StatusPanel.h"


// PENDING: every function here stands in for field state that is not built yet.
void SetMapWidthColumns(int) {}

void RedrawPanelCell(int member, PanelCell cell) {
    if (cell == PanelCell::Hp) {
        DrawMemberHp(member);
    } else {
        DrawMemberMp(member);
    }
}
