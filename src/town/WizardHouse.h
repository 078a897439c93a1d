#pragma once
// The wizard's house: planet magic put into an item, which the wizard keeps for some years as a
// commission; curses lifted; the dead called back, with a chance of failure and side effects; and
// commissions handed back.
#include <cstdint>

#include "gamedata/ItemRecord.h"
#include "town/TownState.h"

struct RevivalChance {
    int32_t rate;
    uint32_t effect;
};
// By age stage (young, adult, old) and the years since death (below 4, 10, 20, or more).
RevivalChance RevivalChanceOf(uint32_t ageStage, uint32_t yearsSinceDeath);
// (LEVEL + 1) x (years since death + 1) x 10, at most 30000, before the modifier.
int32_t RevivalCost(uint32_t level, uint32_t yearsSinceDeath);

// Planet p added to a draft: raised by one up to 3, then the mixing table's changes for every
// planet already present (tested as each is reached), raising up to 5 and lowering down to 0.
void AddPlanet(uint8_t draft[kPlanetCount], uint32_t planet);

// The revival roll, 0..100: drawn from the generator seeded from the clock.
int32_t RevivalRoll();

// A value of the wizard's windows: the menu, the item list, the planet menu, the enchant sheet
// and the planet values once they have opened, the dead list and the request window.
void HandleWizardWindows();
