#pragma once
// What a running scenario keeps beside the saved state: the pending map change, the flags that
// carry a map or scenario change to the end of the frame, the scenario's gold and experience,
// the backup of the party that a script can take, and the records that field routines and
// script variables work on; and the resets of the script layer's state at the edges of the
// game's life (docs/state.md lists every edge of every layer). The rest of that state lies in
// structs of its own: the script's run (ScriptRun) and marks (ScriptMarks), the map's and the
// scenario's records (CurrentMap, CurrentScenario); the script engine is made once by start-up.
#include <cstdint>

#include "gamedata/SavedState.h"

struct Actor;
struct CharacterRecord;

constexpr int kMapNameBytes = 16;  // a member name of at most 15 characters and its zero

// The pending map change. The scenario frame loads `name` at its end once the load-requested
// bit of `transition` is set.
struct NextMapRequestState {
    char name[kMapNameBytes];  // member to load, or "TOWN"
    uint8_t facing;            // 255 keep the leader's; 0 face left; other values face right
    uint8_t column;            // the leader's cell on arrival
    uint8_t row;
    uint16_t transition;       // kTransition* bits; the low bits count the wipe's steps
};
enum : uint16_t {
    kTransitionWipeIn = 0x8000,
    kTransitionWipeOut = 0x4000,
    kTransitionLoadRequested = 0x2000,
    kTransitionCounter = 0x00FF,
};
constexpr uint8_t kKeepFacing = 255;
constexpr uint8_t kKeepPosition = 255;  // a target column or row that keeps the leader's
extern NextMapRequestState NextMapRequest;

// Flags of a map or scenario change in progress.
struct ScenarioChangeState {
    uint32_t mapTransition;  // a map change is under way
    uint32_t quickLoad;      // the next load fades instead of wiping
    uint32_t restarted;      // the scenario started again: the frame ends after the script step
};
extern ScenarioChangeState ScenarioChange;

// The adventure's own gold and experience, settled by the inn; at most 65,535 each.
struct ScenarioEarnings {
    uint16_t gold;
    uint16_t experience;
};
extern ScenarioEarnings ScenarioEarned;

// The whole saved state as a script kept it, to be put back when the scenario fails.
struct PartyBackupState {
    SavedState state;
    uint32_t kept;  // a backup is there
};
extern PartyBackupState PartyBackup;

// The records that field routines and script variables work on; callers set them before each
// call. Every main run starts with the first party member as the current character.
constexpr int kFieldObjects = 64;
constexpr int kFirstObjectActor = 136;
extern int32_t CurrentObjectIndex;  // 0..63
extern Actor* CurrentActor;
extern CharacterRecord* CurrentCharacter;

// ScriptFlags words with a meaning of their own.
constexpr int kFlagsWordSpawns = 14;
constexpr uint16_t kFlagNoMoreSpawns = 0x8000;  // word 14: the scenario is cleared
constexpr int kFlagsWordClearedMusic = 17;      // the music entry of the cleared scenario
// Word 18, bits 0..7: found item k is the party's, still to be settled at the inn (scripts set
// the bit when the party finds it).
constexpr int kFlagsWordFoundItems = 18;

// As the program holds it before it starts: no map requested, no change under way, nothing
// earned, no backup, no map or scenario records, no script running, waiting or marked.
void ResetScriptForProgramStart();
// A scenario starts (mode as StartScenario's): a backup is kept only over a change of scenario,
// and no restore of the party's HP is pending.
void ResetScriptForScenarioStart(uint32_t mode);
// A map is loaded, before it is built: the old map's script run (waits, event, message, choice)
// and call depth are forgotten.
void ResetScriptForMapLoad();
