/*
 * Forwards two questions to the town through function pointers, answering false or doing nothing
 * while a link is unset, and keeps the scenario titles the town has read.
 */
#include "gamedata/Neighbours.h"

RosterTownLinks GameRosterLinks;

bool LastAdventureFailed() {
    return GameRosterLinks.lastAdventureFailed != nullptr && GameRosterLinks.lastAdventureFailed();
}

void RenumberSelectedCharacter(uint32_t deleted) {
    if (GameRosterLinks.renumberSelected != nullptr) GameRosterLinks.renumberSelected(deleted);
}

namespace {

auto& ScenarioTitles = gamedataProgram.ScenarioTitles;
auto& ScenarioTitleKnown = gamedataProgram.ScenarioTitleKnown;

}  // namespace

void ForgetScenarioTitles() {
    for (bool& known : ScenarioTitleKnown) known = false;
}

const uint16_t* ScenarioTitleGlyphs(uint32_t scenario) {
    return scenario < kScenarioTitles && ScenarioTitleKnown[scenario] ? ScenarioTitles[scenario] : nullptr;
}

void SetScenarioTitle(uint32_t scenario, const uint16_t* glyphs, size_t count) {
    if (scenario >= kScenarioTitles) return;
    // Cells past count get the end mark, which also clears a longer earlier title. A title of 20
    // or more glyphs fills the row and has no end mark, so readers must stop at
    // kScenarioTitleGlyphs too.
    for (uint32_t k = 0; k < kScenarioTitleGlyphs; ++k) ScenarioTitles[scenario][k] = k < count ? glyphs[k] : 0xFFFF;
    ScenarioTitleKnown[scenario] = true;
}
