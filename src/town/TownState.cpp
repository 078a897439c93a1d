#include "town/TownState.h"

TownScreenState townScreen;
TownEntryState townEntry;
TownGameState townGame;
TownListsState townLists;
TownFacilityState townFacility;
TownCreationState townCreation;
TownProgramState townProgram;

void ResetTownForProgramStart() {
    townProgram = TownProgramState{};
    ResetTownForReturnToTitle();
}

void ResetTownForTownEntry() { townEntry = TownEntryState{}; }

void ResetTownForReturnToTitle() {
    // The screen's state too (its help line, still view, fade-in): the pointer it leaves differs
    // otherwise. The tables built once for the program stay.
    townScreen = TownScreenState{};
    townEntry = TownEntryState{};
    townGame = TownGameState{};
    townLists = TownListsState{};
    townFacility = TownFacilityState{};
    townCreation = TownCreationState{};
}
