#include "town/TownPending.h"

// PENDING: the warehouse screens are not built yet.
void OpenWarehouse() {}
void HandleWarehouseWindows() {}
