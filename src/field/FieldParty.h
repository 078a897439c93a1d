#pragma once
// The party on the field: the leader's control, the followers and the way out of a scenario.
#include <cstdint>

class FieldParty {
public:
    // PENDING: the party's field play is not built yet; these do nothing.
    void UpdateLeader() {}
    void UpdateParty() {}
    int RotateParty() { return 0; }
    void LeaveScenario() {}
};

extern FieldParty* GameFieldParty;
