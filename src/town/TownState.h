#pragma once
// The town's state, gathered by what forgets it. The town has no state machine of its own: what
// is open lives in the window stack, and this state says what the open windows serve (the
// main-menu command being carried out, the facility visited, the after-adventure steps), what the
// town screen shows, and the working values of the lists, the facilities and the creation window.
//
// The old names stay as references into the structs, so the code that works on them reads as it
// did; the structs say which edge of the game's life puts them back:
//   townScreen    the town screen's pictures and colours         program start
//   townEntry     the facility visited and its keeper            each town entry
//   townGame      the town's commands, the inn, the departure    program start, return to title
//   townLists     the lists the town fills before opening them   program start, return to title
//   townFacility  the facilities' working values                 program start, return to title
//   townCreation  the creation window                            program start, return to title
//   townProgram   tables built and folders read once             program start
#include <cstddef>
#include <cstdint>

#include "engine/Palette.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/ItemRecord.h"

// ---- the town screen
constexpr uint32_t kBackgroundMenu = 0;
constexpr uint32_t kBackgroundTown = 1;
constexpr uint32_t kNoBackground = 0xFFFFFFFFu;
constexpr int kBackgroundColours = 96;  // master entries 16..111

// PictureZoom: bits 0..7 the step (0..25) and these flags.
enum : uint16_t {
    kZoomStepMask = 0x00FF,
    kZoomFinished = 0x2000,
    kZoomOutRunning = 0x4000,
    kZoomInRunning = 0x8000,
    kZoomBusy = 0xE000,
};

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

// ScenarioPictureState values.
enum : uint32_t {
    kScenarioPictureNone = 0,
    kScenarioPictureShown = 1,
    kScenarioPictureLeaving = 2,  // taken away by the next frame
};

constexpr uint32_t kHelpTextCount = 39;

constexpr int kPortraitCells = 48;  // four portrait sets of 12 cells

// RemakeState values.
enum : uint32_t {
    kRemakeIdle = 0,
    kRemakeAsked = 1,
    kRemakeYes = 2,
    kRemakeRunning = 3,
    kRemakeNo = 4,
};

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

// The name entry's tables (NameEntry.h).
constexpr uint32_t kKanaGroups = 58;        // 0 the symbols, 1..57 kanji by reading
constexpr uint32_t kKanaRangesPerGroup = 16;
constexpr uint32_t kKanaVariantLists = 57;  // list g leads to group g + 1
constexpr uint32_t kKanaVariantSlots = 8;   // up to seven glyphs and -1

// The lists' sizes (TownLists.h).
constexpr uint32_t kListRows = 12;
constexpr uint32_t kHerbCombinations = 32;

// Filters of a character list.
enum CharacterFilter : uint32_t {
    kListNotInParty = 0,
    kListAll = 1,
    kListInParty = 2,
    kListJoinable = 3,  // not in the party and alive
    kListAlive = 4,
    kListAliveInParty = 5,
    kListDead = 6,
};

// The scenario list (ScenarioChoice.h).
constexpr uint32_t kMaxScenarios = 100;
constexpr size_t kScenarioFileNameBytes = 13;  // "SCEN007.BIN" and its end

// The wizard's menu values, kept while the request window is open.
enum WizardService : uint32_t { kEnchant = 0, kLiftCurse = 1, kRevive = 2, kReturnCommission = 3 };

// The music table entry the music player starts on (MusicWindows.h).
constexpr uint32_t kPlayerStartTrack = 29;

// What window 55 of the warehouse shows when it shows nothing.
constexpr uint32_t kNoMagicLine = 0xFFFFFFFFu;

struct TownFadeInState {
    uint32_t requested = 0;
    uint32_t step = 16;  // 6 after the title intro: a slow fade with a cross-fade
};

struct StillViewState {
    uint32_t view = 0;
    uint32_t previous = 0;
    uint8_t guard = 0;
};

// What the inn's loot windows are serving.
struct InnLootState {
    int32_t chosenIndex = -1;  // found item k (0..7) or member item 6 x member + slot
    bool fromMembers = false;  // the choice came from window 42 (else the found list)
    int32_t action = -1;       // the value chosen in the actions window (44)
    uint32_t goldPerStep = 0;  // the king's exchange rate
    uint32_t expPerStep = 0;
};

// The settings window's switches while it is open; they take effect when it closes.
struct SettingsEdit {
    uint32_t help = 0;
    uint32_t music = 0;
    uint32_t effects = 0;
    uint32_t discExchanged = 0;
};

// ---- the structs

// What the town screen shows: its background, the colours it keeps, the help line, the scenario
// picture, the fade-in asked for and the bare background that Backspace shows.
struct TownScreenState {
    uint32_t BackgroundKind = kNoBackground;  // 0 the menu picture, 1 the town picture
    // The background member's own 96 colours; the town's fade-in after the title ends on them.
    PaletteEntry BackgroundPalette[kBackgroundColours] = {};
    uint32_t PalettePending = 0;  // the master palette changed for a portrait: the next frame shows it
    uint32_t ScenarioPictureState = kScenarioPictureNone;
    uint32_t HelpIndex = 0;
    int32_t HelpIndexDrawn = -1;  // -1 before the first help line
    // Four portrait sets of 12 cells, 16 colours each: normal and alternative (cursed) colours.
    PaletteEntry PortraitPalettes[2][kPortraitCells][16] = {};
    TownFadeInState TownFadeIn;
    StillViewState StillView;
};

// What a town entry forgets: the facility visited, its keeper and the picture's zoom.
struct TownEntryState {
    uint32_t KeeperPictureShown = 0;
    int32_t CurrentFacility = kNoFacility;
    uint32_t KeeperFrame = 0;
    uint16_t PictureZoom = 0;  // bits 0..7 the step (0..25) and the kZoom flags
};

// The main menu's commands, the inn after an adventure and the departure.
// No scenario start waits for its second turn.
constexpr uint32_t kNoScenarioStart = 0xFFFFFFFF;

struct TownGameState {
    // the action handler
    uint32_t PendingCommand = 0;       // the main-menu command being served (0..15)
    uint32_t SelectedCharacter = 0;    // roster index chosen in a character list
    int32_t LastCancelledWindow = -1;  // -1 none
    uint32_t RemakeState = kRemakeIdle;
    CharacterRecord RemakeBackup = {};
    uint32_t GameLoaded = 0;
    uint32_t CharacterListRow = 6;
    uint32_t DeadListRow = 6;
    uint32_t ScenarioListShown = 0;
    uint32_t ScenarioHasGuest = 0;  // the chosen scenario brings a guest into the party
    uint32_t FacilityAction = 0;    // what the facility's item list serves
    // after an adventure
    InnStep InnState = kInnOff;
    uint32_t OfferingPending = 0;
    uint32_t RewardRunning = 0;
    uint32_t GoldSharingStarted = 0;
    uint32_t InnFinishAsked = 0;
    uint32_t YearPending = 0;
    uint32_t ScenarioFailed = 0;
    uint32_t AudienceDone = 0;  // the king has given the answer that ends the audience
    InnLootState InnLoot;
    // the main menu's windows
    uint32_t YearsToPass = 1;  // the year count of the pass-time window, 1..100
    int32_t jobShown = -1;   // the job whose details window 26 shows, -1 none yet
    uint32_t ListPosition = 0;  // the list position of the character the status window shows
    int32_t panelRow = -1;   // the list row the party panel shows, -1 none yet
    uint32_t SoundTrack = kPlayerStartTrack;  // the music table entry the music player shows
    SettingsEdit settingsEdit;
    uint32_t chosenSlot = 0;  // the save slot of the save and load windows
    // the departure
    uint32_t ScenarioPage = 0;  // the entry before the first one shown: 0, 5, 10 ...
    uint32_t ExtraScenarioOpen = 0;
    char ChosenScenarioFile[kScenarioFileNameBytes] = {};
    bool cannotStart = false;  // a scenario could not be started: said once the windows settle
    uint8_t scenarioMarks[6] = {};  // per list row: 0 nothing, 1 listed, 2 cleared by the whole party
    // the start mode of a scenario that starts in the next turn, behind the faded-out screen
    uint32_t waitingStart = kNoScenarioStart;
};

// The lists the town fills from the current data before it opens them.
struct TownListsState {
    // Roster indices of the rows of the last character list and of the last dead list, and the
    // number of characters each held. The counts are kept apart: a facility builds its dead list
    // while the town's character list stays open below it, and that list must still take its rows.
    uint32_t CharacterListIndex[kRosterSize] = {};
    uint32_t DeadListIndex[kRosterSize] = {};
    uint32_t CharacterListCount = 0;
    uint32_t DeadListCount = 0;
    uint32_t characterListFilter = kListAlive;  // the filter window 1 was last built with
    // The herb-mix, medicine and academy lists: the value behind each row, the rows of mixtures,
    // the page shown and the last page (shared with the luxury goods), and the item slot of each
    // row of the item list.
    uint32_t ListRowValue[kListRows] = {};
    uint32_t MixRowCount = 0;
    uint32_t ListPage = 0;
    uint32_t ListLastPage = 0;
    uint32_t ItemListSlots[kItemSlots] = {};
    // Herb combinations the character can mix, ascending, ended by -1.
    int32_t MixableCombinations[kHerbCombinations + 1] = {-1};
};

// The facilities' working values while their windows are open.
struct TownFacilityState {
    // The price quoted for the pending purchase, sale or service; paid when "お願いします" is chosen.
    int32_t QuotedPrice = 0;
    // What the pending request is about: a goods entry, an item slot, a mixture, a warehouse row.
    int32_t ChosenIndex = -1;
    uint32_t RevivalTarget = 0;  // the dead character a revival is quoted for (roster index)
    // the weapon shop
    uint8_t RaceBit = 0;      // 1 << the visitor's race
    uint32_t SellMode = 0;    // the visitor is selling
    uint32_t LuxuryMode = 0;  // the visitor chooses among the luxury goods
    // the wizard's house
    uint32_t WizardAction = kEnchant;  // kept while the request window is open
    // The item being enchanted: its planet values as the chosen planets change them, how many
    // planets were chosen (at most nine) and the years the wizard needs.
    uint8_t PlanetDraft[kPlanetCount] = {};
    uint32_t PlanetsChosen = 0;
    uint32_t YearsNeeded = 0;
    // The revival asked for (of RevivalTarget): its chance in percent and the side effect it
    // brings (0 none, 1..6).
    int32_t RevivalRate = 0;
    uint32_t RevivalEffect = 0;
    int32_t wizardModifier = 0;  // the visitor's, taken with each menu choice
    // the medicine shop
    uint32_t medicinePageRows = 0;  // mixtures on the list's page shown
    // the elder's house
    uint32_t PlanetSumPlusOne = 1;  // the chosen item's seven planet values summed, plus 1
    uint32_t RenameRow = 0;         // the item list row whose item is being renamed
    int32_t elderModifier = 0;
    // the king's audience
    // The visitor's level as the audience last noted it: from 99 on the king's farewell is silent.
    uint32_t AudienceLevel = 0;
    // the magic academy
    uint32_t AcademySpell = 0;  // the spell to cast
    int32_t AcademyPrice = 0;   // and its price before the modifier
    int32_t academyModifier = 0;
    uint32_t academyListRows = 0;  // spell rows of the kind's list: 12, 8 or 4
    // the warehouse
    uint32_t WarehousePage = 0;       // the warehouse page shown (0..7, 32 items a page)
    uint32_t ItemKnowledgeShown = 0;  // the visitor knows items: the magic line shows the one under the cursor
    uint32_t magicLineShown = kNoMagicLine;  // what window 55 shows: warehouse index, or 256 + slot
};

// The creation window and its name entry.
struct TownCreationState {
    uint32_t BonusPoints = 0;
    int32_t StatBase[kStatCount] = {};   // the stats at the start
    int32_t StatFloor[kStatCount] = {};  // how far each stat may be lowered
    int32_t StatCeiling = 10;
    uint32_t ItemRenameMode = 0;  // the grid renames an item instead of naming a character
    uint32_t KanaGroup = 0;       // the group shown in the selection row
    uint32_t KanaGroupPos = 0;    // its first position shown
    uint32_t chosenRace = 0;
    uint32_t portraitBase = 0;
};

// Built or read once for the program's life.
struct TownProgramState {
    // Range slot of a name-entry group: first and last glyph, inclusive; (-1, -1) ends the group.
    int32_t KanaRanges[kKanaGroups][kKanaRangesPerGroup][2] = {};
    int32_t KanaVariants[kKanaVariantLists][kKanaVariantSlots] = {};
    // The scenario archives of the SCEN folder. Entry 0 is the extra scenario with a row of its
    // own; entries 1.. are listed five to a page.
    char ScenarioList[kMaxScenarios][kScenarioFileNameBytes] = {};
    uint32_t ScenarioCount = 0;
};

extern TownScreenState townScreen;
extern TownEntryState townEntry;
extern TownGameState townGame;
extern TownListsState townLists;
extern TownFacilityState townFacility;
extern TownCreationState townCreation;
extern TownProgramState townProgram;

inline auto& BackgroundKind = townScreen.BackgroundKind;
inline auto& BackgroundPalette = townScreen.BackgroundPalette;
inline auto& PalettePending = townScreen.PalettePending;
inline auto& ScenarioPictureState = townScreen.ScenarioPictureState;
inline auto& HelpIndex = townScreen.HelpIndex;
inline auto& HelpIndexDrawn = townScreen.HelpIndexDrawn;
inline auto& PortraitPalettes = townScreen.PortraitPalettes;
inline auto& TownFadeIn = townScreen.TownFadeIn;
inline auto& StillView = townScreen.StillView;

inline auto& KeeperPictureShown = townEntry.KeeperPictureShown;
inline auto& CurrentFacility = townEntry.CurrentFacility;
inline auto& KeeperFrame = townEntry.KeeperFrame;
inline auto& PictureZoom = townEntry.PictureZoom;

inline auto& PendingCommand = townGame.PendingCommand;
inline auto& SelectedCharacter = townGame.SelectedCharacter;
inline auto& LastCancelledWindow = townGame.LastCancelledWindow;
inline auto& RemakeState = townGame.RemakeState;
inline auto& RemakeBackup = townGame.RemakeBackup;
inline auto& GameLoaded = townGame.GameLoaded;
inline auto& CharacterListRow = townGame.CharacterListRow;
inline auto& DeadListRow = townGame.DeadListRow;
inline auto& ScenarioListShown = townGame.ScenarioListShown;
inline auto& ScenarioHasGuest = townGame.ScenarioHasGuest;
inline auto& FacilityAction = townGame.FacilityAction;
inline auto& InnState = townGame.InnState;
inline auto& OfferingPending = townGame.OfferingPending;
inline auto& RewardRunning = townGame.RewardRunning;
inline auto& GoldSharingStarted = townGame.GoldSharingStarted;
inline auto& InnFinishAsked = townGame.InnFinishAsked;
inline auto& YearPending = townGame.YearPending;
inline auto& ScenarioFailed = townGame.ScenarioFailed;
inline auto& AudienceDone = townGame.AudienceDone;
inline auto& InnLoot = townGame.InnLoot;
inline auto& YearsToPass = townGame.YearsToPass;
inline auto& ListPosition = townGame.ListPosition;
inline auto& SoundTrack = townGame.SoundTrack;
inline auto& ScenarioPage = townGame.ScenarioPage;
inline auto& ExtraScenarioOpen = townGame.ExtraScenarioOpen;
inline auto& ChosenScenarioFile = townGame.ChosenScenarioFile;

inline auto& CharacterListIndex = townLists.CharacterListIndex;
inline auto& DeadListIndex = townLists.DeadListIndex;
inline auto& CharacterListCount = townLists.CharacterListCount;
inline auto& DeadListCount = townLists.DeadListCount;
inline auto& ListRowValue = townLists.ListRowValue;
inline auto& MixRowCount = townLists.MixRowCount;
inline auto& ListPage = townLists.ListPage;
inline auto& ListLastPage = townLists.ListLastPage;
inline auto& ItemListSlots = townLists.ItemListSlots;
inline auto& MixableCombinations = townLists.MixableCombinations;

inline auto& QuotedPrice = townFacility.QuotedPrice;
inline auto& ChosenIndex = townFacility.ChosenIndex;
inline auto& RevivalTarget = townFacility.RevivalTarget;
inline auto& WizardAction = townFacility.WizardAction;
inline auto& PlanetDraft = townFacility.PlanetDraft;
inline auto& PlanetsChosen = townFacility.PlanetsChosen;
inline auto& YearsNeeded = townFacility.YearsNeeded;
inline auto& RevivalRate = townFacility.RevivalRate;
inline auto& RevivalEffect = townFacility.RevivalEffect;
inline auto& PlanetSumPlusOne = townFacility.PlanetSumPlusOne;
inline auto& RenameRow = townFacility.RenameRow;
inline auto& AudienceLevel = townFacility.AudienceLevel;
inline auto& AcademySpell = townFacility.AcademySpell;
inline auto& AcademyPrice = townFacility.AcademyPrice;
inline auto& WarehousePage = townFacility.WarehousePage;
inline auto& ItemKnowledgeShown = townFacility.ItemKnowledgeShown;

inline auto& BonusPoints = townCreation.BonusPoints;
inline auto& StatBase = townCreation.StatBase;
inline auto& StatFloor = townCreation.StatFloor;
inline auto& StatCeiling = townCreation.StatCeiling;
inline auto& ItemRenameMode = townCreation.ItemRenameMode;
inline auto& KanaGroup = townCreation.KanaGroup;
inline auto& KanaGroupPos = townCreation.KanaGroupPos;

inline auto& KanaRanges = townProgram.KanaRanges;
inline auto& KanaVariants = townProgram.KanaVariants;
inline auto& ScenarioList = townProgram.ScenarioList;
inline auto& ScenarioCount = townProgram.ScenarioCount;

// ---- the edges

// Program start: all of the town's state as the program holds it before it starts.
void ResetTownForProgramStart();
// Each entry into the town (from the title, after a scenario, from the field's load): no facility
// visited, no keeper shown, the picture unzoomed. The caller has rebuilt the town's windows.
void ResetTownForTownEntry();
// A new game, or the return to the title after the ending: the town's screen, commands, inn,
// lists, facilities and creation as at program start; the tables built once stay.
void ResetTownForReturnToTitle();
