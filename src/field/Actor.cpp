#include "field/Actor.h"

Actor ActorTable[kActorCount] = {};
