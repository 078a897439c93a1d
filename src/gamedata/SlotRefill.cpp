/*
 * Closes the gap after an item leaves a slot, trying carried slot 4 before 5, then drops a spell
 * slot that named the gap.
 */
#include "gamedata/SlotRefill.h"

#include <cstring>

namespace {

constexpr uint32_t kFirstCarried = 4;
constexpr uint32_t kSecondCarried = 5;

void Move(CharacterRecord& record, uint32_t from, uint32_t to) {
    record.items[to] = record.items[from];
    // Clearing the source keeps the item from existing twice.
    std::memset(&record.items[from], 0, sizeof(ItemRecord));
}

}  // namespace

void RefillVacatedSlot(CharacterRecord& record, uint32_t slot) {
    if (slot < kSlotSpecial) {
        ItemRecord& first = record.items[kFirstCarried];
        ItemRecord& second = record.items[kSecondCarried];
        if (!first.Empty() && first.slotType == slot) {
            Move(record, kFirstCarried, slot);
            // The first move emptied slot 4, so slot 5 closes up behind it.
            if (!second.Empty()) Move(record, kSecondCarried, kFirstCarried);
        } else if (!second.Empty() && second.slotType == slot) {
            Move(record, kSecondCarried, slot);
        }
    } else if (slot == kFirstCarried && !record.items[kSecondCarried].Empty()) {
        Move(record, kSecondCarried, kFirstCarried);
    }
    // Applies even when another item has just moved into the slot.
    if (record.magicSlot == static_cast<int32_t>(slot)) record.magicSlot = -1;
}
