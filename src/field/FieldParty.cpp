#include "field/FieldParty.h"

FieldParty* GameFieldParty = nullptr;
