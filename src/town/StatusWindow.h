#pragma once
// The character status window (12) and its detail page (56): their layouts, filled anew for the
// character shown.
#include <cstdint>

#include "ui/MenuItem.h"

// Lays out both windows' fixed items (the town does it with its other lists).
void BuildStatusWindowTemplates();
// Fills the status window for a roster character; the equipment bonus must be the character's
// (ComputeEquipmentBonus) before the call. Draws the portrait into slot 0.
void FillStatusWindow(uint32_t rosterIndex);
// Fills the detail page: techniques and skills, the line about training, clearing or death, the
// forebear, deaths and enemies defeated.
void CharacterInfoMessage(uint32_t rosterIndex);

// A number into an item as full-width digits: with a sign cell, a sign and `width` digits and
// the end mark; without, `width` digits right-aligned over blanks. The value is held within what
// the cells can show.
void SetNumberItem(MenuItem& item, int32_t value, int32_t width, bool signCell);
