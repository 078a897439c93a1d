#include "town/TownState.h"

#include <cstring>

#include "town/ScenarioChoice.h"

uint32_t BackgroundKind = kNoBackground;
PaletteEntry BackgroundPalette[kBackgroundColours] = {};
uint32_t PalettePending = 0;
uint16_t PictureZoom = 0;
uint32_t KeeperPictureShown = 0;
int32_t CurrentFacility = kNoFacility;
uint32_t KeeperFrame = 0;
uint32_t ScenarioPictureState = kScenarioPictureNone;
uint32_t HelpIndex = 0;
int32_t HelpIndexDrawn = -1;
PaletteEntry PortraitPalettes[2][kPortraitCells][16] = {};

uint32_t PendingCommand = 0;
uint32_t SelectedCharacter = 0;
int32_t LastCancelledWindow = -1;
uint32_t RemakeState = kRemakeIdle;
CharacterRecord RemakeBackup = {};
uint32_t GameLoaded = 0;
uint32_t CharacterListRow = 6;
uint32_t DeadListRow = 6;
uint32_t ScenarioListShown = 0;
uint32_t ScenarioHasGuest = 0;
uint32_t FacilityAction = 0;

InnStep InnState = kInnOff;
uint32_t OfferingPending = 0;
uint32_t RewardRunning = 0;
uint32_t GoldSharingStarted = 0;
uint32_t InnFinishAsked = 0;
uint32_t YearPending = 0;
uint32_t ScenarioFailed = 0;
uint32_t AudienceDone = 0;

void ResetTownState() {
    BackgroundKind = kNoBackground;
    for (PaletteEntry& e : BackgroundPalette) e = PaletteEntry{};
    PalettePending = 0;
    PictureZoom = 0;
    KeeperPictureShown = 0;
    CurrentFacility = kNoFacility;
    KeeperFrame = 0;
    ScenarioPictureState = kScenarioPictureNone;
    HelpIndex = 0;
    HelpIndexDrawn = -1;
    for (auto& kind : PortraitPalettes) {
        for (auto& cell : kind) {
            for (PaletteEntry& e : cell) e = PaletteEntry{};
        }
    }
    PendingCommand = 0;
    SelectedCharacter = 0;
    LastCancelledWindow = -1;
    RemakeState = kRemakeIdle;
    std::memset(&RemakeBackup, 0, sizeof(RemakeBackup));
    GameLoaded = 0;
    CharacterListRow = 6;
    DeadListRow = 6;
    ScenarioListShown = 0;
    ScenarioHasGuest = 0;
    FacilityAction = 0;
    InnState = kInnOff;
    OfferingPending = 0;
    RewardRunning = 0;
    GoldSharingStarted = 0;
    InnFinishAsked = 0;
    YearPending = 0;
    ScenarioFailed = 0;
    AudienceDone = 0;
    ForgetScenarioStart();
}
