#pragma once
// The elder's house: items appraised for a fee (their planet values, what they raise, their spell
// and a hidden spell the planets would make, which the elder awakens for a price), and items
// renamed free of charge on the name grid.
#include <cstdint>
#include "town/TownState.h"

// The elder's menu values (FacilityAction).
enum ElderService : uint32_t { kAppraise = 0, kRename = 1 };

// The elder's words on a medicine of mixture 1..31: two lines, Shift-JIS; null for a number past
// the table or 0.
const char* ElderMedicineNote(uint32_t mixture, uint32_t line);

// The choices of the elder's menu, the item list, the request window and the offer to awaken a
// hidden spell (window 17).
void HandleElderWindows();
// The name entered on the grid (glyphs after the leading blank, ended by 0xFFFF) becomes the
// chosen item's name.
void ApplyItemRename(const uint16_t* glyphs);
