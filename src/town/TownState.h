#pragma once
// The town's shared state. The town has no state machine of its own: what is open lives in the
// window stack, and these globals say what the open windows serve (the main-menu command being
// carried out, the facility visited, the after-adventure steps) and what the town screen shows.
#include <cstdint>

#include "engine/Palette.h"
#include "gamedata/CharacterRecord.h"

// ---- the town screen
constexpr uint32_t kBackgroundMenu = 0;
constexpr uint32_t kBackgroundTown = 1;
constexpr uint32_t kNoBackground = 0xFFFFFFFFu;
constexpr int kBackgroundColours = 96;  // master entries 16..111

// The kind of background shown: 0 the menu picture, 1 the town picture.
extern uint32_t BackgroundKind;
// The background member's own 96 colours; the town's fade-in after the title ends on them.
extern PaletteEntry BackgroundPalette[kBackgroundColours];
// The master palette changed for a portrait: the next town frame shows it.
extern uint32_t PalettePending;

// PictureZoom: bits 0..7 the step (0..25) and these flags.
enum : uint16_t {
    kZoomStepMask = 0x00FF,
    kZoomFinished = 0x2000,
    kZoomOutRunning = 0x4000,
    kZoomInRunning = 0x8000,
    kZoomBusy = 0xE000,
};
extern uint16_t PictureZoom;

// CurrentFacility: none, one of the eight facilities (in the order of the facility choice, whose
// values they are), or the two states that end a facility talk.
enum Facility : int32_t {
    kNoFacility = -1,
    kFacilityWeaponShop = 0,
    kFacilityWizard = 1,
    kFacilityMedicineShop = 2,
    kFacilityTemple = 3,
    kFacilityElder = 4,
    kFacilityCastle = 5,  // the king's audience
    kFacilityDojo = 6,
    kFacilityAcademy = 7,
    kFacilityEnded = 999,    // the keeper's farewell has been read
    kFacilityEnding = 1000,  // the keeper says farewell
};
constexpr int32_t kFacilityCount = 8;
extern uint32_t KeeperPictureShown;
extern int32_t CurrentFacility;
extern uint32_t KeeperFrame;

// ScenarioPictureState values.
enum : uint32_t {
    kScenarioPictureNone = 0,
    kScenarioPictureShown = 1,
    kScenarioPictureLeaving = 2,  // taken away by the next frame
};
extern uint32_t ScenarioPictureState;

constexpr uint32_t kHelpTextCount = 39;
extern uint32_t HelpIndex;
extern int32_t HelpIndexDrawn;  // -1 before the first help line

// Four portrait sets of 12 cells, 16 colours each: normal and alternative (cursed) colours.
constexpr int kPortraitCells = 48;
extern PaletteEntry PortraitPalettes[2][kPortraitCells][16];

// ---- the action handler
extern uint32_t PendingCommand;       // the main-menu command being served (0..15)
extern uint32_t SelectedCharacter;    // roster index chosen in a character list
extern int32_t LastCancelledWindow;   // -1 none
extern uint32_t RemakeState;          // 0 idle, 1 asked, 2 yes, 3 re-making, 4 no
extern CharacterRecord RemakeBackup;
extern uint32_t GameLoaded;
extern uint32_t CharacterListRow;
extern uint32_t DeadListRow;
extern uint32_t ScenarioListShown;
extern uint32_t ScenarioHasGuest;     // the chosen scenario brings a guest into the party
extern uint32_t FacilityAction;       // what the facility's item list serves

// RemakeState values.
enum : uint32_t {
    kRemakeIdle = 0,
    kRemakeAsked = 1,
    kRemakeYes = 2,
    kRemakeRunning = 3,
    kRemakeNo = 4,
};

// ---- after an adventure
// InnState: the town menus, or the steps of the inn screen after an adventure, in their order.
enum InnStep : uint32_t {
    kInnOff = 0,          // the town menus
    kInnPending = 1,      // the inn screen opens
    kInnItemsOpen = 2,    // the members' items window is open
    kInnLootOpen = 3,     // the found list is open: the offering and the items
    kInnReward = 4,       // the king's reward is exchanged
    kInnSharingGold = 5,  // the gold is shared
    kInnLeaving = 6,      // waiting to leave for the town menus
};
extern InnStep InnState;
extern uint32_t OfferingPending;
extern uint32_t RewardRunning;
extern uint32_t GoldSharingStarted;
extern uint32_t InnFinishAsked;
extern uint32_t YearPending;
extern uint32_t ScenarioFailed;
extern uint32_t AudienceDone;  // the king has given the answer that ends the audience

// Main-menu commands (the values of the main menu's items).
enum : uint32_t {
    kCommandDepart = 0,
    kCommandTown = 1,
    kCommandWarehouse = 2,
    kCommandViewParty = 3,
    kCommandFormParty = 4,
    kCommandDissolveParty = 5,
    kCommandSave = 6,
    kCommandLoad = 7,
    kCommandChangeJob = 8,
    kCommandPassTime = 9,
    kCommandShareGold = 10,
    kCommandViewCharacter = 11,
    kCommandCreate = 12,
    kCommandDelete = 13,
    kCommandSettings = 14,
    kCommandQuit = 15,
};

// Puts every global above back to its value at program start.
void ResetTownState();
