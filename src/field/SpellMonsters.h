#pragma once
// What spells read and change of the monsters they strike: the type and contact flags of a field
// object, and the monster effects.
#include <cstdint>

// Type flags of a monster (the low bits are its classes).
enum : uint32_t {
    kTypeMagicalBeing = 0x20,
    kTypeRepelsSpells = 0x40,
};
// Contact flag: a magical being that stays after it struck with magic or was struck by it.
constexpr uint32_t kContactStaysAfterMagic = 0x8000;

uint32_t MonsterTypeFlags(int object);
uint32_t MonsterContactFlags(int object);
// One monster effect on object `object` (effect AND 0x1F; 0x20 also a party effect).
void ApplyMonsterEffect(int object, int effect);
// Every visible magical being flees.
void MagicalBeingsFlee();
