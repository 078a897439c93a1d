#include "gamedata/Neighbours.h"

bool LastAdventureFailed() {
    return false;  // PENDING: the town's ScenarioFailed.
}

void RenumberSelectedCharacter(uint32_t) {
    // PENDING: the town's SelectedCharacter.
}

const uint16_t* ScenarioTitleGlyphs(uint32_t) {
    return nullptr;  // PENDING: ScenarioTitles of the scenario list.
}
