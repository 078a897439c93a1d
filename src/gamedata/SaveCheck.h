#pragma once
// The checks a saved game passes before it may replace the live game. Saves hold no version and
// no checksum, so a damaged or foreign file would otherwise put counts and indices into the game
// that lead it outside its tables. Every save the game itself writes passes; nothing is
// rewritten, so the bytes of a loaded save go back out unchanged.
#include <cstdint>
#include <string>

#include "gamedata/SavedState.h"

enum class SaveFault : uint8_t {
    None,
    StateMissing,     // no state file in the slot
    StateSize,        // the state file is not 6,736 bytes
    ItemSize,         // the item file is not 11,008 bytes
    ReadFailed,       // a file could not be read in full
    RosterCount,      // more than ten characters
    PartyCount,       // more than four members
    PartyIndex,       // a member's roster index names no character
    RosterIndex,      // a character's record does not hold its own roster index
    CommissionSlot,   // a character's commission slot is past the ten of the wizard's house
    Job,              // a job number past the job table
    MagicSlot,        // a magic slot other than -1..5
    MapName,          // the map member name is not zero-ended
    ArchiveName,      // the scenario archive name is not SCEN, three digits and .BIN
    ArchiveMissing,   // a game saved in a scenario whose archive is not in the SCEN folder
    ScenarioKind,     // the header's kind names a scenario past SCEN999
    ScenarioNumber,   // the current scenario number is past 999
    CharacterName,    // a character's name has no 0xFFFF end mark
    Stat,             // a stat or the stat maximum past what any game reaches
};

// Scenario numbers are the three digits of an archive's name: 0..999. A header kind k >= 1 is
// scenario k - 1.
constexpr uint32_t kScenarioNumbers = 1000;
// Stats and the stat maximum lie far inside this in every game (a script writes at most 16
// bits, equipment adds a few hundred); beyond it a sum or a negation could leave 32 bits.
constexpr int32_t kStatLimit = 65535;

struct SaveProblem {
    SaveFault fault = SaveFault::None;
    std::string detail;  // what is wrong, in words for a player or a tester
};

// True when the name, up to its zero end within 16 bytes, is SCEN + three digits + .BIN
// (letters in either case).
bool IsScenarioArchiveName(const char* name, size_t bytes);

// Checks a state read from a file. False with the first problem found.
bool CheckSavedState(const SavedState& state, SaveProblem& problem);
