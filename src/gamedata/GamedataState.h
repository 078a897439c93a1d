#pragma once
// What the game data layer keeps between frames, and who puts it back. docs/state.md lists every
// edge of every layer.

// As the program holds it before it starts: the saved state (roster, party, scenario marks) and
// the warehouse all zero, the shop's goods restocked with no bargain, no years to announce and no
// year report, no equipment bonus, no gold window, and no scenario title known.
void ResetGamedataForProgramStart();
