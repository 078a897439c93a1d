#pragma once
// The inn screen after an adventure: found items, experience and gold are settled and the
// party goes back into the roster.

class InnScreen {
public:
    // PENDING: the inn screen is not built yet; the party is not settled or stored, its windows
    // are not laid out.
    void SettleParty() {}
    void StorePartyToRoster() {}
    void Setup() {}
    void BuildMemberItemMenus() {}
};

extern InnScreen* GameInnScreen;
