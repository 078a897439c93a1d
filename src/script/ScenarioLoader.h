#pragma once
// Starting a scenario and loading its maps. A scenario archive holds one start member,
// SCENINIT.SIN (title, description, monster knowledge, the scenario's items and object types,
// the start record, an optional guest), and one data member per map (its area parameters, field
// objects, triggers, doors, walk path, behaviour tables and scripts). Both come from outside, so
// every offset, count and name is checked before anything of the running game changes; a member
// that fails is refused with a log line and the game stays where it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "field/AreaParams.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/ItemRecord.h"

// ---- SCENINIT.SIN
constexpr size_t kScenInitSections = 7;
constexpr size_t kScenInitHeaderBytes = kScenInitSections * 4;
constexpr size_t kScenarioTextBytes = 8192;
constexpr size_t kFoundItems = 8;
constexpr size_t kObjectTypeCount = 64;
constexpr size_t kObjectTypeBytes = 16;
constexpr size_t kMemberNameBytes = 16;
enum : size_t {
    kSectionTitle = 0,
    kSectionDescription = 1,
    kSectionKnowledge = 2,
    kSectionItems = 3,
    kSectionObjectTypes = 4,
    kSectionStart = 5,
    kSectionGuest = 6,
};
constexpr uint8_t kStartSequel = 0x80;       // start flags: the scenario needs the one before it
constexpr uint8_t kStartDoorStrength = 0x07;

// A checked SCENINIT.SIN: its offsets lie inside it, the text block fits its block, the start
// record's map name ends within the member.
struct ScenInitView {
    uint32_t offsets[kScenInitSections] = {};
    uint8_t startColumn = 0;
    uint8_t startRow = 0;
    uint8_t startFlags = 0;
    char firstMap[kMemberNameBytes] = {};
};
bool ParseScenInit(const uint8_t* data, size_t size, ScenInitView& view, std::string& reason);

// ---- map members
constexpr size_t kMapHeaderEntries = 11;
constexpr size_t kMapHeaderBytes = kMapHeaderEntries * 4;
constexpr size_t kMapMemberBytes = 65536;
constexpr size_t kObjectInitBytes = 16;
constexpr size_t kMapObjectCount = 64;
constexpr size_t kMaxTriggers = 32;
constexpr size_t kMaxDoors = 16;
constexpr size_t kMaxPathPoints = 256;
constexpr size_t kMaxBehaviours = 255;
constexpr uint16_t kMessageScriptKind = 113;
constexpr uint32_t kNoScriptOffset = 0xFFFFFFFF;
enum : size_t {
    kMapArea = 0,
    kMapObjects = 1,
    kMapTriggers = 2,
    kMapDoors = 3,
    kMapPath = 4,
    kMapBehavioursA = 5,
    kMapBehavioursB = 6,
    kMapScriptBase = 7,
    kMapIdleEntry = 8,
    kMapMessageBase = 10,
};

struct AreaTrigger {
    uint8_t column, row, width, height;
    uint16_t flags;   // bits 0-3 directions that fire it; bits 4-7 test the cell ahead
    uint16_t kind;    // 113 a message script
    uint32_t script;  // from the script base or the message base; kNoScriptOffset none
};
static_assert(sizeof(AreaTrigger) == 12);

struct DoorRecord {
    uint8_t column, row, width, height;
    uint8_t flags;         // bits 0-3 directions; 4-6 the door picture; 7 the heavy-door sound
    uint8_t targetColumn;  // 255 keeps the leader's column
    uint8_t targetRow;     // 255 keeps the leader's row
    char target[13];       // a member name or "TOWN", zero-ended
};
static_assert(sizeof(DoorRecord) == 20);

struct PathPoint {
    uint8_t column;  // 255 ends the path
    uint8_t reserved1;
    uint8_t value;
    uint8_t reserved3;
};
static_assert(sizeof(PathPoint) == 4);

struct BehaviourScriptTable {
    uint32_t count;
    uint32_t entries[kMaxBehaviours];  // offsets from the script base; entry e is kind 16 + e
};

// A checked map member: its records lie inside it within the game's room, its script offsets
// and the names of its doors are sound.
struct MapMemberView {
    uint32_t offsets[kMapHeaderEntries] = {};
    AreaParams area = {};
    uint32_t triggerCount = 0;
    uint32_t doorCount = 0;
    uint32_t pathCount = 0;
    uint32_t behaviourCount[2] = {};
};
bool ParseMapMember(const uint8_t* data, size_t size, MapMemberView& view, std::string& reason);

// ---- what a loaded scenario and map keep
struct MapRecords {
    AreaTrigger triggers[kMaxTriggers];
    uint32_t triggerCount;
    DoorRecord doors[kMaxDoors];
    uint32_t doorCount;
    PathPoint path[kMaxPathPoints];
    uint32_t pathCount;
    BehaviourScriptTable behavioursA;
    BehaviourScriptTable behavioursB;  // while the object's actor is an active monster
    uint8_t objectInits[kMapObjectCount * kObjectInitBytes];
};
extern MapRecords CurrentMap;

struct ScenarioRecords {
    ItemRecord foundItems[kFoundItems];   // `FoundItemList`; an empty record starts with 0
    CharacterRecord guest;                // `GuestCharacter`
    uint32_t hasGuest;
    uint8_t objectTypes[kObjectTypeCount * kObjectTypeBytes];
    uint32_t doorStrength;                // 0..7
    uint32_t textBytes;                   // of the text block
};
extern ScenarioRecords CurrentScenario;

// ---- starting and loading
enum : uint32_t {
    kStartNew = 0,            // departure: from the start record
    kStartResume = 1,         // a game saved in the scenario
    kStartAfterChange = 2,    // a script changed the scenario
};

// The town enters itself when a map names "TOWN": it lies above the scenario.
using EnterTownHook = void (*)();
void SetEnterTownHook(EnterTownHook hook);

// The scenario of Saved.scenarioArchive; 1 when its first map was loaded, 0 (logged, the town
// archive current again) when SCENINIT.SIN or the first map member is missing or damaged, in
// which case nothing of the running game has changed but the party's sprites.
uint32_t StartScenario(uint32_t mode);
// Whether the scenario of archive `archive` (SCENnnn.BIN) can start on map `map`: its start member
// and that map member are read and checked as a start would, and the archive current before is
// current again afterwards, so that nothing of the running game changes. False (logged) when the
// archive, the start member or the map cannot be read or are damaged, or the map is the town.
bool ScenarioCanStart(const char* archive, const char* map);
// The named map member of the current scenario archive, or the town for "TOWN" (any case).
// 1 when loaded; 0 (logged) when the member is missing or damaged, and nothing changed.
uint32_t LoadScenario(const char* name);
// The scenario frame's end: the requested map. A map that cannot be loaded is not tried again:
// the request ends and the party stays on the old map, shown again.
void LoadRequestedMap();

// For tests and the replay tool: the member name of the map loaded last.
const char* CurrentMapName();
