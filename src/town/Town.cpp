#include "town/Town.h"

Town* GameTown = nullptr;
