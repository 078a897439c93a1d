#pragma once

class Town {
public:
    // PENDING: not built yet; the class holds no data.
};

extern Town* GameTown;
