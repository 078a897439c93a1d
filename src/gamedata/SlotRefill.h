#pragma once
// Closing the gap an item leaves behind in a character's six slots.
#include <cstdint>

#include "gamedata/CharacterRecord.h"

// After equipment slot 0..2 was emptied a carried item of that slot's type moves into it (from
// slot 4, with slot 5 moving up into 4, else from slot 5); after carried slot 4 was emptied slot 5
// moves up. Slots 3 and 5 are not refilled. The spell slot is cleared when it named the emptied
// slot.
void RefillVacatedSlot(CharacterRecord& record, uint32_t slot);
