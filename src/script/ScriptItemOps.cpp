// Opcodes that hand items to the party: an entry of the scenario's found-item list, and an item
// slot of a party member.
#include <cstring>

#include "gamedata/CharacterRecord.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioLoader.h"
#include "script/ScriptEngine.h"
#include "script/ScriptLog.h"

namespace {

constexpr int kItemRecordWords = 21;  // the 41 bytes of a record and one spare

// The record operand: 21 words, of which the first 41 bytes are the item.
ItemRecord FetchedItem(uint8_t (&words)[2 * kItemRecordWords]) {
    ItemRecord item;
    std::memcpy(&item, words, sizeof item);
    return item;
}

void AddPlanets(CharacterRecord& member, const ItemRecord& item, int sign) {
    if (item.Empty()) return;
    for (uint32_t k = 0; k < kStatCount; ++k) member.stats[k] += sign * static_cast<int32_t>(item.planets[k]);
}

}  // namespace

void ScriptEngine::OpSetFoundItem() {
    const uint16_t i = FetchWord();
    uint8_t words[2 * kItemRecordWords];
    FetchWords(words, kItemRecordWords);
    if (i >= kFoundItems) {
        ScriptFault("found item %u is past the list of %zu; nothing is set", i, kFoundItems);
        return;
    }
    CurrentScenario.foundItems[i] = FetchedItem(words);
}

void ScriptEngine::OpSetMemberItem() {
    const uint16_t m = FetchWord();
    const uint16_t s = FetchWord();
    uint8_t words[2 * kItemRecordWords];
    FetchWords(words, kItemRecordWords);
    const uint32_t count = Saved.partyCount < kPartySize ? Saved.partyCount : kPartySize;
    if (m >= count || s >= kItemSlots) {
        ScriptFault("item slot %u of member %u is outside the party; nothing is set", s, m);
        return;
    }
    CharacterRecord& member = Saved.party[m];
    ItemRecord& slot = member.items[s];
    // Only the equipment slots add their planet values to the stats in a scenario (the start adds
    // them and the inn takes them off for those three slots alone), so only they change them here.
    const bool equipment = s < kEquipmentSlots;
    if (equipment) AddPlanets(member, slot, -1);
    slot = FetchedItem(words);
    if (equipment) AddPlanets(member, slot, +1);
    member.magicSlot = s;
}
