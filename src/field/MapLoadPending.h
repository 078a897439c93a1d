#pragma once
// Field parts that starting a scenario and loading a map call but that are not built yet. Each
// is an empty PENDING placeholder: it does nothing and reports nothing.
#include <cstdint>

#include "field/Popups.h"
#include "field/StatusPanel.h"

// PENDING: the 128 spell instances cleared and each caster's budget back to 32; the party's spell
// states reset.
void ResetSpellInstances();
void ResetPartySpellStates();
// PENDING: the spell effects' frame tables, loaded at departure.
void LoadSpellFrameTables();
