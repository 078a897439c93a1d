/*
 * Holds the two live save blocks, tests party membership in whichever state it is given, and
 * records the scenario archive's name in Saved.
 */
#include "gamedata/SavedState.h"

#include <cstring>

SavedState Saved{};
WarehouseBlock Warehouse{};

bool InParty(const SavedState& state, uint32_t rosterIndex) {
    // Cutting the stored count keeps a damaged state from running past partyIndex.
    const uint32_t count = state.partyCount < kPartySize ? state.partyCount : kPartySize;
    for (uint32_t p = 0; p < count; ++p) {
        if (state.partyIndex[p] >= 0 && static_cast<uint32_t>(state.partyIndex[p]) == rosterIndex) {
            return true;
        }
    }
    return false;
}

static_assert(sizeof(SavedState::scenarioArchive) == kArchiveNameSize);

ScenarioArchiveOpen OpenSavedScenarioArchive(const char* name) {
    const ScenarioArchiveOpen opened = OpenScenarioArchive(name);
    if (opened != ScenarioArchiveOpen::BadName) {
        // Clearing first removes the tail of a longer earlier name.
        std::memset(Saved.scenarioArchive, 0, sizeof Saved.scenarioArchive);
        std::memcpy(Saved.scenarioArchive, name, std::strlen(name));
    }
    return opened;
}
