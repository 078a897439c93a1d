#include "town/WarehouseAgent.h"

WarehouseAgent* GameWarehouseAgent = nullptr;
