/*
 * Passes a script's request to redraw one party member's HP or MP cell on to the status panel.
 */
#include "script/ScriptHooks.h"

#include "field/StatusPanel.h"

void RedrawPanelCell(int member, PanelCell cell) {
    if (cell == PanelCell::Hp) {
        DrawMemberHp(member);
    } else {
        DrawMemberMp(member);
    }
}
