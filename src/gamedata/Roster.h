#pragma once
// Operations on the roster, the party and the wizard's commissions of the live saved state.
#include <cstdint>

#include "gamedata/CharacterRecord.h"

// Alignment from KRM with equipment: GOOD from 15 up, EVIL below -14.
enum class Alignment : uint8_t { Neutral, Good, Evil };
Alignment AlignmentOf(const CharacterRecord& record);

// True when some party member's roster record has any of the mask bits in its flags.
bool PartyHasFlag(uint32_t mask);
// Sets or clears the party mark of a roster character.
void SetPartyMark(uint32_t rosterIndex, bool on);

// True when the roster character may not join the present party: the last non-neutral member
// sets the party's alignment, and GOOD and EVIL do not mix.
bool PartyAlignmentConflict(uint32_t rosterIndex);

// Removes a roster character, closing the gap in the roster, the histories and the party's
// index list. False (nothing changes) for an index at or past the roster count.
bool DeleteCharacter(uint32_t rosterIndex);

// Empties the character's commissioned item; its own commission slot keeps its value.
void ClearCommission(uint32_t rosterIndex);

// Hands commissioned item `commissionSlot` (1-based) to its owner: into the equipment slot of its
// type, else carried slot 4, else 5. True when all three are taken: the owner is told so and
// nothing changes.
bool ReturnCommission(CharacterRecord& record, uint32_t commissionSlot, bool recompute);

// Derives the spell of one item from its planet values; an item with no planet or a single one
// keeps the spell it had.
void RecomputeItemMagic(CharacterRecord& record, uint32_t itemSlot);
void RecomputeItemMagic(ItemRecord& item);
