#pragma once
// What spells read and change of the monsters they strike: the type and contact flags of a field
// object, and the monster effects.
#include <cstdint>

#include "field/ObjectBank.h"

// A monster whose type flags carry this is a magical being (it floats).
constexpr uint32_t kTypeMagicalBeing = kTypeFloats;

uint32_t MonsterTypeFlags(int object);
uint32_t MonsterContactFlags(int object);
// One monster effect on object `object` (effect AND 0x1F; 0x20 also a party effect).
void ApplyMonsterEffect(int object, int effect);
// Every visible magical being flees.
void MagicalBeingsFlee();
