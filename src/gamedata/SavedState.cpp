#include "gamedata/SavedState.h"

SavedState Saved{};
WarehouseBlock Warehouse{};

bool InParty(const SavedState& state, uint32_t rosterIndex) {
    const uint32_t count = state.partyCount < kPartySize ? state.partyCount : kPartySize;
    for (uint32_t p = 0; p < count; ++p) {
        if (state.partyIndex[p] >= 0 && static_cast<uint32_t>(state.partyIndex[p]) == rosterIndex) {
            return true;
        }
    }
    return false;
}
