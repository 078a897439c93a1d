#include "field/ObjectBank.h"

ObjectBank* GameObjectBank = nullptr;
