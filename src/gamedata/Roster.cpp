/*
 * Keeps the roster, the party's index list, the character histories and the commissioned items in
 * step with each other inside the shared saved state. Party places hold roster indices, so
 * removing a character means closing the gap in both lists and renumbering what points past it.
 * Alignment is worked out on demand from KRM with equipment and decides who may join whom.
 * Commissioned items sit in 1-based slots outside the character record until they are handed over
 * or cleared, and a separate step derives an item's spell from its planets.
 */
#include "gamedata/Roster.h"

#include <cstring>

#include "gamedata/ItemMagic.h"
#include "gamedata/Neighbours.h"
#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"
#include "ui/MenuItem.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"

// A character with KRM 12 wearing items that add 4 counts as 16 and is Good; -14 is still Neutral
// and -15 is Evil.
Alignment AlignmentOf(const CharacterRecord& record) {
    const int32_t krm = KrmWithEquipment(record);
    if (krm >= 15) {
        return Alignment::Good;
    }
    return krm < -14 ? Alignment::Evil : Alignment::Neutral;
}

namespace {

// Both counts are capped at the array sizes, so loops over the party list and the roster stay
// inside them even if a stored count is too large.
uint32_t PartyCount() { return Saved.partyCount < kPartySize ? Saved.partyCount : kPartySize; }
uint32_t RosterCount() { return Saved.rosterCount < kRosterSize ? Saved.rosterCount : kRosterSize; }

// The roster record a party index names, or null for no member or the guest.
const CharacterRecord* PartyMemberRecord(uint32_t position) {
    const int32_t index = Saved.partyIndex[position];
    if (index < 0 || static_cast<uint32_t>(index) >= RosterCount()) {
        return nullptr;
    }
    return &Saved.roster[index];
}

}  // namespace

// Walks the roster rather than the party list, so a guest, who has no roster record, is not
// considered.
bool PartyHasFlag(uint32_t mask) {
    for (uint32_t i = 0; i < RosterCount(); ++i) {
        if (InParty(Saved, i) && (Saved.roster[i].flags & mask) != 0) {
            return true;
        }
    }
    return false;
}

void SetPartyMark(uint32_t rosterIndex, bool on) {
    if (rosterIndex >= kRosterSize) {
        return;
    }
    uint32_t& flags = Saved.roster[rosterIndex].flags;
    flags = on ? flags | kFlagPartyMark : flags & ~kFlagPartyMark;
}

bool PartyAlignmentConflict(uint32_t rosterIndex) {
    if (rosterIndex >= kRosterSize) {
        return false;
    }
    Alignment party = Alignment::Neutral;
    for (uint32_t p = 0; p < PartyCount(); ++p) {
        const CharacterRecord* member = PartyMemberRecord(p);
        // A place without a roster record counts as Neutral and so leaves the party's alignment as
        // it was.
        const Alignment own = member == nullptr ? Alignment::Neutral : AlignmentOf(*member);
        if (own != Alignment::Neutral) {
            party = own;
        }
    }
    const Alignment candidate = AlignmentOf(Saved.roster[rosterIndex]);
    return (party == Alignment::Good && candidate == Alignment::Evil) ||
           (party == Alignment::Evil && candidate == Alignment::Good);
}

namespace {

void RemoveFromParty(uint32_t rosterIndex) {
    const uint32_t count = PartyCount();
    for (uint32_t p = 0; p < count; ++p) {
        if (Saved.partyIndex[p] != static_cast<int32_t>(rosterIndex)) {
            continue;
        }
        // Later members move up one place, which keeps the list free of gaps and in its order; the
        // freed last place is marked as having no member.
        for (uint32_t q = p; q + 1 < kPartySize; ++q) {
            Saved.partyIndex[q] = Saved.partyIndex[q + 1];
        }
        Saved.partyIndex[kPartySize - 1] = kNoMember;
        Saved.partyCount = count - 1;
        return;
    }
}

}  // namespace

// The order of steps matters. With five characters and a party of 0, 2, 4, deleting 2 first leaves
// 0, 4 in the party, then the records move down, and the party becomes 0, 3.
bool DeleteCharacter(uint32_t rosterIndex) {
    const uint32_t count = RosterCount();
    if (rosterIndex >= count) {
        return false;
    }
    // Must come before the records move, because it reads the commission slot from the record that
    // is about to be overwritten.
    ClearCommission(rosterIndex);
    const uint32_t last = count - 1;
    Saved.rosterCount = last;
    RemoveFromParty(rosterIndex);
    for (uint32_t j = rosterIndex + 1; j < count; ++j) {
        Saved.roster[j - 1] = Saved.roster[j];
        // The copied record still holds its old index, and a record's index has to match its place
        // in the roster.
        Saved.roster[j - 1].rosterIndex = j - 1;
        Warehouse.histories[j - 1] = Warehouse.histories[j];
    }
    // Deleting the last character moves nobody, so no index needs to change.
    if (rosterIndex != last) {
        for (uint32_t p = 0; p < PartyCount(); ++p) {
            if (Saved.partyIndex[p] > static_cast<int32_t>(rosterIndex)) {
                --Saved.partyIndex[p];
            }
        }
        RenumberSelectedCharacter(rosterIndex);
    }
    // After the move the last place still holds a copy of the record now one place lower, so it is
    // wiped along with its history.
    std::memset(&Saved.roster[last], 0, sizeof(CharacterRecord));
    std::memset(&Warehouse.histories[last], 0, sizeof(CharacterHistory));
    return true;
}

void ClearCommission(uint32_t rosterIndex) {
    if (rosterIndex >= kRosterSize) {
        return;
    }
    // Slot 0 means no commission; slots from 1 up map to array entry slot - 1.
    const uint32_t slot = Saved.roster[rosterIndex].commissionSlot;
    if (slot == 0 || slot > kCommissionSlots) {
        return;
    }
    std::memset(&Saved.commissionItems[slot - 1], 0, sizeof(ItemRecord));
    Saved.commissionYears[slot - 1] = 0;
}

bool ReturnCommission(CharacterRecord& record, uint32_t commissionSlot, bool recompute) {
    if (commissionSlot == 0 || commissionSlot > kCommissionSlots) {
        return false;
    }
    ItemRecord& item = Saved.commissionItems[commissionSlot - 1];
    // An item of an unknown type has no equipment slot and can only be carried.
    uint32_t target = item.slotType <= kSlotSpecial ? item.slotType : 4;
    // The fallbacks run in sequence: a taken equipment slot leads to 4, a taken 4 leads to 5, and
    // a taken 5 ends the call before anything is written.
    if (!record.items[target].Empty()) {
        target = 4;
    }
    if (!record.items[target].Empty()) {
        target = 5;
    }
    if (!record.items[target].Empty()) {
        ShowTalk(Sjis("これ以上、"), kAttrNormal, Sjis("持てないようですね。"), kAttrNormal,
                 MenuText(nullptr), kAttrNormal);
        return true;
    }
    // The item is copied out before its commission entry is wiped, so it exists in one place
    // afterwards.
    record.items[target] = item;
    std::memset(&item, 0, sizeof(item));
    Saved.commissionYears[commissionSlot - 1] = 0;
    record.commissionSlot = 0;
    if (recompute) {
        RecomputeItemMagic(record, target);
    }
    return false;
}

// Bit k of the pattern is set when planet k is not zero, and the pattern picks the table row.
// Planets 3, 0, 5 followed by zeros give binary 101, row 5. A planet value of exactly 1 drops the
// computed flag but still sets its bit.
void RecomputeItemMagic(ItemRecord& item) {
    uint32_t pattern = 0;
    uint8_t flag = kMagicComputedFlag;
    for (uint32_t k = 0; k < kPlanetCount; ++k) {
        if (item.planets[k] != 0) {
            pattern |= 1u << k;
        }
        if (item.planets[k] == 1) {
            flag = 0;
        }
    }
    const ItemMagicRecord& spell = ItemMagicTable()[pattern];
    // A row without a name defines no spell, so the item's magic byte and spell bytes stay as they
    // were.
    if (spell.name[0] == 0) {
        return;
    }
    item.magic = static_cast<uint8_t>(pattern | flag);
    std::memcpy(SpellBytes(item), spell.bytes, kSpellBytes);
}

void RecomputeItemMagic(CharacterRecord& record, uint32_t itemSlot) {
    if (itemSlot < kItemSlots) {
        RecomputeItemMagic(record.items[itemSlot]);
    }
}
