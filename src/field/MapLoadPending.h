#pragma once
// Field parts that starting a scenario and loading a map call but that are not built yet. Each
// is an empty PENDING placeholder: it does nothing and reports nothing.
#include <cstdint>

// PENDING: the status panel's layout and the field message window set up with its items (second
// layout: the window beside the panel at column 7).
void LayOutStatusPanel();
void SetupFieldMessageWindow(bool secondLayout);
// PENDING: the status panel redrawn whole.
void RedrawStatusPanel();
// The 128 spell instances and their projectile actors freed, each caster's budget back to 32 and
// transparency over (map loading, the scripts' spell reset); the party's spell states reset.
void ResetSpellInstances();
void ResetPartySpellStates();
// PENDING: pop-ups and field effects cleared.
void ResetPopupsAndEffects();
// The spell effects' frame tables, loaded at departure.
void LoadSpellFrameTables();
