#pragma once
// The king's audience room: the king raises the visitor's level while its experience suffices,
// with larger maxima and, from adulthood, its race's skill.
#include <cstdint>
#include "town/TownState.h"

// The experience the next level needs: (LEVEL + 1) x the race's factor.
uint32_t ExperienceForNextLevel(uint32_t level, uint32_t race);

// Each time the talk window is idle on top in the audience room: the king's answer, one level
// at a time, until the answer that ends the audience; then the farewell.
void StartAudience();
