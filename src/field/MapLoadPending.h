#pragma once
// Field parts that starting a scenario and loading a map call: the status panel and pop-ups (by
// their headers), the spells' reset and their frame tables.
#include <cstdint>

#include "field/Popups.h"
#include "field/StatusPanel.h"

// The 128 spell instances and their projectile actors freed, each caster's budget back to 32 and
// transparency over (map loading, the scripts' spell reset); the party's spell states reset.
void ResetSpellInstances();
void ResetPartySpellStates();
// The spell effects' frame tables, loaded at departure.
void LoadSpellFrameTables();
