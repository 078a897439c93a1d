#pragma once

class WarehouseAgent {
public:
    // PENDING: not built yet; the class holds no data.
};

extern WarehouseAgent* GameWarehouseAgent;
