#include "gamedata/Neighbours.h"

RosterTownLinks GameRosterLinks;

bool LastAdventureFailed() {
    return GameRosterLinks.lastAdventureFailed != nullptr && GameRosterLinks.lastAdventureFailed();
}

void RenumberSelectedCharacter(uint32_t deleted) {
    if (GameRosterLinks.renumberSelected != nullptr) GameRosterLinks.renumberSelected(deleted);
}

const uint16_t* ScenarioTitleGlyphs(uint32_t) {
    return nullptr;  // PENDING: ScenarioTitles of the scenario list.
}
