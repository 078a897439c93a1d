#include "town/TownState.h"

TownScreenState townScreen;
TownEntryState townEntry;
TownGameState townGame;
TownListsState townLists;
TownFacilityState townFacility;
TownCreationState townCreation;
TownProgramState townProgram;

void ResetTownForProgramStart() {
    townScreen = TownScreenState{};
    townEntry = TownEntryState{};
    townProgram = TownProgramState{};
    ResetTownForReturnToTitle();
}

void ResetTownForTownEntry() { townEntry = TownEntryState{}; }

void ResetTownForReturnToTitle() {
    townEntry = TownEntryState{};
    townGame = TownGameState{};
    townLists = TownListsState{};
    townFacility = TownFacilityState{};
    townCreation = TownCreationState{};
}
