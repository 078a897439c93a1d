#pragma once
// The two blocks that make up a saved game, each the raw image of a file: SavedState (the party,
// the roster, commissions, counts, scenario flags, where the game stands and the field state)
// and WarehouseBlock (the warehouse, the character histories and the shop's stock flags). The
// game keeps one live instance of each, `Saved` and `Warehouse`; the field, the scripts and the
// town read and change their fields there, so that saving is a plain copy.
#include <cstddef>
#include <cstdint>

#include "engine/DataArchive.h"
#include "gamedata/CharacterHistory.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/ItemRecord.h"

constexpr uint32_t kCommissionSlots = 10;
constexpr uint32_t kScriptFlagWords = 32;
constexpr uint32_t kFollowTrailLength = 10;
constexpr uint32_t kWarehouseSlots = 256;
constexpr uint32_t kStockFlags = 18;
constexpr size_t kArchiveNameBytes = 16;
constexpr int32_t kNoMember = -1;

// Save kinds: 0 saved in the town; k >= 1 saved in scenario number k - 1.
constexpr uint16_t kSavedInTown = 0;
// A sample save shipped with the game has 0xFFFF as its hour and minute.
constexpr uint16_t kSampleSaveTime = 0xFFFF;

struct SaveHeader {
    uint16_t year;    // four digits
    uint16_t month;   // 1..12
    uint16_t day;     // 1..31
    uint16_t hour;    // 0..23, 0xFFFF in a sample save
    uint16_t minute;  // 0..59, 0xFFFF in a sample save
    uint16_t kind;
};
static_assert(sizeof(SaveHeader) == 12);

// The party leader's movement state while a scenario runs.
struct LeaderState {
    int32_t jumpCounter;       // [79]
    int32_t falling;           // [80]
    int32_t jumpExtended;
    int32_t swordsOut;
    int32_t fireHeld;
    int32_t rotationCooldown;
    int32_t facing;            // [90] `LeaderFacing`
};
static_assert(sizeof(LeaderState) == 28);

struct FollowPoint {
    int32_t column;
    int32_t row;
    int32_t pose;
};
static_assert(sizeof(FollowPoint) == 12);

struct SavedState {
    SaveHeader header;                        // 0
    uint16_t scrollPos;                       // 12  [102] `ScrollPos`
    uint16_t sceneFrame;                      // 14  [103] `SceneFrame`
    uint8_t scrollColumn;                     // 16  [104] `ScrollColumn`
    uint8_t lastScrollColumn;                 // 17  [105] `LastScrollColumn`
    uint16_t sceneFrameLimit;                 // 18  [106] `SceneFrameLimit`
    uint16_t sceneKind;                       // 20  [107] `SceneKind`
    uint16_t sceneVariant;                    // 22  [108] `SceneVariant`
    uint16_t diagnosticOff;                   // 24  1: the diagnostic readout is off
    uint16_t fieldFlags;                      // 26  `FieldFlags`
    LeaderState leader;                       // 28
    uint8_t unused56[48];                     // 56  no meaning; zero in the game's own saves
    FollowPoint followTrail[kFollowTrailLength];  // 104 `FollowTrail`
    CharacterRecord party[kPartySize];        // 224
    CharacterRecord roster[kRosterSize];      // 1920
    ItemRecord commissionItems[kCommissionSlots];  // 6160 `CommissionTable` items
    uint8_t pad6570[2];                       // 6570 zero
    int32_t commissionYears[kCommissionSlots];  // 6572 years left; counts below zero
    uint32_t rosterCount;                     // 6612 0..10
    uint32_t partyCount;                      // 6616 0..4
    int32_t partyIndex[kPartySize];           // 6620 roster indices, -1 for no member
    uint16_t scriptFlags[kScriptFlagWords];   // 6636 `ScriptFlags`
    char scenarioArchive[kArchiveNameBytes];  // 6700 zero-ended, as "SCEN001.BIN"
    char mapMember[kArchiveNameBytes];        // 6716 zero-ended
    uint32_t scenarioNumber;                  // 6732 the running or last scenario
};
static_assert(sizeof(SavedState) == 6736);
static_assert(offsetof(SavedState, scrollPos) == 12);
static_assert(offsetof(SavedState, scrollColumn) == 16);
static_assert(offsetof(SavedState, sceneFrameLimit) == 18);
static_assert(offsetof(SavedState, diagnosticOff) == 24);
static_assert(offsetof(SavedState, fieldFlags) == 26);
static_assert(offsetof(SavedState, leader) == 28);
static_assert(offsetof(SavedState, unused56) == 56);
static_assert(offsetof(SavedState, followTrail) == 104);
static_assert(offsetof(SavedState, party) == 224);
static_assert(offsetof(SavedState, roster) == 1920);
static_assert(offsetof(SavedState, commissionItems) == 6160);
static_assert(offsetof(SavedState, pad6570) == 6570);
static_assert(offsetof(SavedState, commissionYears) == 6572);
static_assert(offsetof(SavedState, rosterCount) == 6612);
static_assert(offsetof(SavedState, partyCount) == 6616);
static_assert(offsetof(SavedState, partyIndex) == 6620);
static_assert(offsetof(SavedState, scriptFlags) == 6636);
static_assert(offsetof(SavedState, scenarioArchive) == 6700);
static_assert(offsetof(SavedState, mapMember) == 6716);
static_assert(offsetof(SavedState, scenarioNumber) == 6732);

struct WarehouseBlock {
    ItemRecord items[kWarehouseSlots];          // 0
    CharacterHistory histories[kRosterSize];    // 10496 by roster index
    uint32_t stockFlags[kStockFlags];           // 10936 one per shop line: item + 9 x page
};
static_assert(sizeof(WarehouseBlock) == 11008);
static_assert(offsetof(WarehouseBlock, histories) == 10496);
static_assert(offsetof(WarehouseBlock, stockFlags) == 10936);

extern SavedState Saved;
extern WarehouseBlock Warehouse;

// True when roster index r is among the party's first partyCount roster indices.
bool InParty(const SavedState& state, uint32_t rosterIndex);

// Makes SCEN\<name> current and keeps its name in the saved state, NUL-padded, so that a loaded
// game reopens it; a name the archive refuses is not kept.
ScenarioArchiveOpen OpenSavedScenarioArchive(const char* name);
