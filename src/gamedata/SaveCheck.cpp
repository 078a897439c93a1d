/*
 * Checks a loaded state piece by piece and stops at the first fault, leaving its kind and a
 * readable detail in the caller's SaveProblem. CheckSavedState runs the scenario numbers, the
 * roster, the party and then the names. Later checks lean on earlier ones: party indices are
 * measured against a roster count that has already passed. Whether the game was saved in the town
 * or in a scenario decides how strict the party and name checks are. The state itself is only
 * read.
 */
#include "gamedata/SaveCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

#include "gamedata/Jobs.h"
#include "platform/Files.h"

namespace {

constexpr uint16_t kNameEnd = 0xFFFF;

// Returns false in every case, so a check can record its fault and leave in one statement.
bool Fail(SaveProblem& problem, SaveFault fault, std::string detail) {
    problem.fault = fault;
    problem.detail = std::move(detail);
    return false;
}

std::string Who(bool party, uint32_t i) {
    return (party ? "party member " : "roster character ") + std::to_string(i);
}

bool CheckCharacter(const CharacterRecord& record, bool party, uint32_t i, SaveProblem& problem) {
    // The search is limited to the name field, so a missing end mark is found without reading past
    // it.
    if (std::find(std::begin(record.name), std::end(record.name), kNameEnd) == std::end(record.name)) {
        return Fail(problem, SaveFault::CharacterName, Who(party, i) + " has a name without its end mark");
    }
    // Compared as unsigned, so a damaged value with the top bit set is also caught by this single
    // test.
    if (record.statMax > static_cast<uint32_t>(kStatLimit)) {
        return Fail(problem, SaveFault::Stat,
                    Who(party, i) + " has stat maximum " + std::to_string(record.statMax));
    }
    // Both ends are tested because stats are signed and may be negative.
    for (uint32_t k = 0; k < kStatCount; ++k) {
        if (record.stats[k] < -kStatLimit || record.stats[k] > kStatLimit) {
            return Fail(problem, SaveFault::Stat,
                        Who(party, i) + " has stat " + std::to_string(k) + " of " +
                            std::to_string(record.stats[k]));
        }
    }
    // 0 is accepted and means no commission; 1 to 10 name an entry of the commission table.
    if (record.commissionSlot > kCommissionSlots) {
        return Fail(problem, SaveFault::CommissionSlot,
                    Who(party, i) + " has commission slot " + std::to_string(record.commissionSlot) +
                        " (at most 10)");
    }
    // The job limit is waived for the guest only, and only among the party copies; a roster
    // character must have a job inside the table.
    const bool guest = party && record.rosterIndex == kGuestRosterIndex;
    if (!guest && record.job >= kJobCount) {
        return Fail(problem, SaveFault::Job,
                    Who(party, i) + " has job " + std::to_string(record.job) + " (below 60)");
    }
    // -1 is the one value accepted that is not an item slot, so the comparison has to be signed.
    if (record.magicSlot < -1 || record.magicSlot >= static_cast<int32_t>(kItemSlots)) {
        return Fail(problem, SaveFault::MagicSlot,
                    Who(party, i) + " has magic slot " + std::to_string(record.magicSlot) +
                        " (-1 to 5)");
    }
    return true;
}

bool CheckRoster(const SavedState& state, SaveProblem& problem) {
    // Has to come before the loop, which trusts the count to stay within the roster array.
    if (state.rosterCount > kRosterSize) {
        return Fail(problem, SaveFault::RosterCount,
                    "roster count " + std::to_string(state.rosterCount) + " (at most 10)");
    }
    for (uint32_t i = 0; i < state.rosterCount; ++i) {
        const CharacterRecord& record = state.roster[i];
        // Each record must name its own place, the rule DeleteCharacter keeps by renumbering the
        // records it moves. Places past the count are not looked at.
        if (record.rosterIndex != i) {
            return Fail(problem, SaveFault::RosterIndex,
                        Who(false, i) + " holds roster index " + std::to_string(record.rosterIndex));
        }
        if (!CheckCharacter(record, false, i, problem)) {
            return false;
        }
    }
    return true;
}

// In the town every listed member is a roster character. In a scenario the party copies are the
// live records: the guest (roster index 10) may have joined, and its place in the index list
// may still say -1.
bool CheckParty(const SavedState& state, bool inScenario, SaveProblem& problem) {
    if (state.partyCount > kPartySize) {
        return Fail(problem, SaveFault::PartyCount,
                    "party count " + std::to_string(state.partyCount) + " (at most 4)");
    }
    for (uint32_t p = 0; p < state.partyCount; ++p) {
        const int32_t index = state.partyIndex[p];
        // Relies on CheckRoster having accepted the roster count. With three characters, indices 0
        // to 2 pass; -1 and 10 pass only in a scenario, and 3 fails in both cases.
        const bool inRoster = index >= 0 && static_cast<uint32_t>(index) < state.rosterCount;
        const bool guestPlace = index == kNoMember || index == static_cast<int32_t>(kGuestRosterIndex);
        if (!inRoster && !(inScenario && guestPlace)) {
            return Fail(problem, SaveFault::PartyIndex,
                        "party place " + std::to_string(p) + " names roster index " +
                            std::to_string(index) + " of a roster of " +
                            std::to_string(state.rosterCount));
        }
        // For a town save the party copies are skipped, since there the index list refers to the
        // roster records checked before.
        if (!inScenario) {
            continue;
        }
        const CharacterRecord& member = state.party[p];
        // The copy carries a roster index of its own, separate from the one in the index list, so
        // it needs its own range check.
        if (member.rosterIndex >= state.rosterCount && member.rosterIndex != kGuestRosterIndex) {
            return Fail(problem, SaveFault::RosterIndex,
                        Who(true, p) + " holds roster index " + std::to_string(member.rosterIndex));
        }
        if (!CheckCharacter(member, true, p, problem)) {
            return false;
        }
    }
    return true;
}

bool CheckScenario(const SavedState& state, SaveProblem& problem) {
    // The kind is the scenario number plus one, so 1000 is still valid here and stands for
    // scenario 999, while the plain scenario number below must stay under 1000.
    if (state.header.kind > kScenarioNumbers) {
        return Fail(problem, SaveFault::ScenarioKind,
                    "kind " + std::to_string(state.header.kind) + " names no scenario (at most " +
                        std::to_string(kScenarioNumbers) + ")");
    }
    if (state.scenarioNumber >= kScenarioNumbers) {
        return Fail(problem, SaveFault::ScenarioNumber,
                    "scenario number " + std::to_string(state.scenarioNumber) + " (at most 999)");
    }
    return true;
}

bool CheckNames(const SavedState& state, bool inScenario, SaveProblem& problem) {
    // Must pass before the comparison with the town's name, which reads up to the zero end.
    if (memchr(state.mapMember, 0, kArchiveNameBytes) == nullptr) {
        return Fail(problem, SaveFault::MapName, "the map member name has no zero end");
    }
    // A scenario is played on its own maps; the town is where it ends.
    if (inScenario && strcasecmp(state.mapMember, "TOWN") == 0) {
        return Fail(problem, SaveFault::MapName, "a game saved in a scenario names the town as its map");
    }
    const char* archive = state.scenarioArchive;
    const bool empty = archive[0] == 0;
    if (empty && !inScenario) {
        return true;  // saved in the town before any departure
    }
    // Passing this test also proves the name has a zero end within the field, which the file
    // lookup further down needs when it joins the name to a path.
    if (!IsScenarioArchiveName(archive, kArchiveNameBytes)) {
        const void* end = memchr(archive, 0, kArchiveNameBytes);
        // A rejected name may have no zero end, so the length falls back to the field size.
        const size_t length = end == nullptr ? kArchiveNameBytes : static_cast<const char*>(end) - archive;
        std::string shown;
        for (size_t i = 0; i < length; ++i) {
            // isprint needs a non-negative value, hence the unsigned char. Unprintable bytes are
            // shown as question marks to keep the message readable.
            const unsigned char c = static_cast<unsigned char>(archive[i]);
            shown += std::isprint(c) != 0 ? static_cast<char>(c) : '?';
        }
        return Fail(problem, SaveFault::ArchiveName,
                    "scenario archive name \"" + shown + "\" is not SCENnnn.BIN");
    }
    // Only a game saved in a scenario needs its archive at hand; a town save with a well-formed
    // name passes even if the file is absent.
    if (inScenario && !platform::FileExists(std::string("\\SCEN\\") + archive)) {
        return Fail(problem, SaveFault::ArchiveMissing,
                    std::string("scenario archive SCEN\\") + archive + " is missing");
    }
    return true;
}

}  // namespace

bool IsScenarioArchiveName(const char* name, size_t bytes) {
    const void* end = memchr(name, 0, bytes);
    // The exact length of 11 is 4 letters, 3 digits, the dot and 3 letters. Checking it first
    // means the fixed positions read below lie inside the name: SCEN001.BIN and scen001.bin pass,
    // SCEN01.BIN is too short.
    if (end == nullptr || static_cast<const char*>(end) - name != 11) {
        return false;
    }
    auto is = [&](size_t i, char upper) {
        // The cast keeps bytes above 127 from reaching toupper as negative values, for which its
        // result is undefined.
        return std::toupper(static_cast<unsigned char>(name[i])) == upper;
    };
    for (size_t i = 4; i < 7; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return is(0, 'S') && is(1, 'C') && is(2, 'E') && is(3, 'N') && name[7] == '.' && is(8, 'B') &&
           is(9, 'I') && is(10, 'N');
}

bool CheckSavedState(const SavedState& state, SaveProblem& problem) {
    // Clears whatever an earlier check left, so a state that passes ends with fault None and an
    // empty detail.
    problem = SaveProblem{};
    const bool inScenario = state.header.kind != kSavedInTown;
    // The && chain stops at the first failure, so the recorded problem is not overwritten by a
    // later check. CheckRoster must stay ahead of CheckParty, which uses the roster count as a
    // limit.
    return CheckScenario(state, problem) && CheckRoster(state, problem) &&
           CheckParty(state, inScenario, problem) && CheckNames(state, inScenario, problem);
}
