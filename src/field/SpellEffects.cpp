#include "field/SpellEffects.h"

SpellEffects* GameSpellEffects = nullptr;
