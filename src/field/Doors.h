#pragma once
// Where the leader's movement meets the scenario: area triggers that start their scripts when
// the leader walks into them, and doors that lead to another map member or to the town.
#include <cstdint>

#include "field/FieldState.h"

// Set when a door is entered; cleared when the leader moves and when a scenario starts. While
// it is set the doors ignore the up-going directions, so that arriving on a door does not lead
// straight back through it.
inline auto& ArrivalGuard = fieldScenario.ArrivalGuard;

// Direction bits of triggers and doors: 1 down, 2 left, 4 right, 8 up; none matches all.
bool DirectionMatches(int code, uint32_t bits);
// The first trigger the leader's move fires runs its script: 0 when none fired (or its script
// returned false), otherwise 1 or the script's result.
uint32_t CheckAreaTrigger(int code, int col, int row);
// 1 when the leader entered a door: the next map is requested.
uint32_t EnterDoor(int code, int col, int row);
