/*
 * Connects the window and menu machinery to the town through function pointers. Once
 * InstallTownHooks has stored them, a call either goes on to GameTown or GameTownScreen, and does
 * nothing while that pointer is null, or is answered from shared town state. Ending a talk,
 * returning to the main menu and deleting a character also change that state.
 */
#include "town/TownMenuLinks.h"

#include "town/Town.h"
#include "gamedata/Neighbours.h"
#include "town/TownScreen.h"
#include "ui/TownHooks.h"

namespace {

void HandleChoice() {
    if (GameTown != nullptr) {
        GameTown->HandleMenuChoice();
    }
}

void Idle() {
    if (GameTown != nullptr) {
        GameTown->Update();
    }
}

void RefreshPicture() {
    if (GameTownScreen != nullptr) {
        GameTownScreen->RefreshPicture();
    }
}

// kFacilityEnding is not excluded, so a facility whose farewell is still on show counts as open.
bool CancelGoesBack() {
    const bool facility = KeeperPictureShown != 0 && CurrentFacility != kNoFacility &&
                          CurrentFacility != kFacilityEnded;
    return facility || InnState != kInnOff;
}

bool InnScreenShown() { return InnState != kInnOff; }
bool Offering() { return OfferingPending != 0; }

// The farewell of a facility's keeper has been read: the facility's talk is over.
TalkEnd TalkEnded() {
    // The first call moves the state on to ended, so FacilityClosed is reported once and later
    // calls give FacilityEnded.
    if (CurrentFacility == kFacilityEnding) {
        CurrentFacility = kFacilityEnded;
        return TalkEnd::FacilityClosed;
    }
    return CurrentFacility == kFacilityEnded ? TalkEnd::FacilityEnded : TalkEnd::Plain;
}

bool KingSpeaks() { return CurrentFacility == kFacilityCastle && AudienceDone == 0; }
// Either bit is enough: a finished zoom still counts until its bit is cleared.
bool ZoomRunning() { return (PictureZoom & (kZoomOutRunning | kZoomFinished)) != 0; }

void BackToMainMenu() {
    KeeperPictureShown = 0;
    UpdateMainMenuAvailability();
}

bool AdventureFailed() { return ScenarioFailed != 0; }

void RenumberSelected(uint32_t deleted) {
    // With 2 deleted, a selection of 5 becomes 4 and 1 stays 1.
    if (SelectedCharacter > deleted) --SelectedCharacter;
}

}  // namespace

void InstallTownHooks() {
    GameTownHooks.handleChoice = &HandleChoice;
    GameTownHooks.idle = &Idle;
    GameTownHooks.cancelGoesBack = &CancelGoesBack;
    GameTownHooks.innScreenShown = &InnScreenShown;
    GameTownHooks.offeringPending = &Offering;
    GameTownHooks.talkEnded = &TalkEnded;
    GameTownHooks.kingSpeaks = &KingSpeaks;
    GameTownHooks.pictureZoomRunning = &ZoomRunning;
    GameTownHooks.refreshPicture = &RefreshPicture;
    GameTownHooks.backToMainMenu = &BackToMainMenu;
    GameRosterLinks.lastAdventureFailed = &AdventureFailed;
    GameRosterLinks.renumberSelected = &RenumberSelected;
}
