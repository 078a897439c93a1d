#include "script/ScriptHooks.h"

#include "field/StatusPanel.h"


// PENDING: every function here stands in for field state that is not built yet.
uint16_t ReadObjectVariable(int, int) { return 0; }
void WriteObjectVariable(int, int, uint16_t) {}
void MarkObjectChange(int, uint32_t) {}
void ClearObjectTalking(int) {}
void SetMapWidthColumns(int) {}

void RedrawPanelCell(int member, PanelCell cell) {
    if (cell == PanelCell::Hp) {
        DrawMemberHp(member);
    } else {
        DrawMemberMp(member);
    }
}
