#pragma once
// The magic academy: what a spell does (free), one planet order that makes it (for a small fee),
// and a spell cast straight onto one of the visitor's items (for the spell's price). Spells are
// picked from four paged lists by kind.
#include <cstdint>
#include "town/TownState.h"

// The academy's menu values (WizardAction).
enum AcademyService : uint32_t { kTellEffect = 0, kTellExample = 1, kCastOnItem = 2 };

// The spell numbers of list `kind` (0 attack, 1 defence, 2 healing, 3 transformation) in the
// academy's order, and how many there are.
const uint8_t* AcademySpellList(uint32_t kind, uint32_t& count);

// The choices of the academy menu, the kinds (29), the spell list (37), the item list and the
// request window.
void HandleAcademyWindows();
