#include "field/SpellMonsters.h"

// PENDING: the field objects are not built yet: no monster has flags, and effects change nothing.
uint32_t MonsterTypeFlags(int) { return 0; }
uint32_t MonsterContactFlags(int) { return 0; }
void ApplyMonsterEffect(int, int) {}
void MagicalBeingsFlee() {}
