// Opcodes that move the party to another map or scenario, mark a scenario cleared, and keep and
// restore the party.
#include <cstdio>
#include <cstring>

#include "engine/Palette.h"
#include "field/Actor.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/SavedState.h"
#include "platform/Files.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptLog.h"
#include "sound/BgmTable.h"

namespace {

constexpr int kQuickFadeStep = 4;
constexpr uint32_t kResumeAfterScenarioChange = 2;  // StartScenario's mode for opcode 237
constexpr int kNameWords = 8;

uint8_t KeepOr(uint16_t value, int32_t leaders) {
    return static_cast<uint8_t>(value == kKeepPosition ? leaders : value);
}

uint32_t PartyCount() { return Saved.partyCount < kPartySize ? Saved.partyCount : kPartySize; }

}  // namespace

// A map name operand: eight words of text, cut to 15 characters so that it always ends.
bool ScriptEngine::FetchMapName(char (&name)[16]) {
    FetchWords(name, kNameWords);
    const bool ended = std::memchr(name, 0, sizeof name) != nullptr;
    name[sizeof name - 1] = '\0';
    if (!ended) {
        ScriptFault("the map name \"%s\" has no end; it is cut to 15 characters", name);
    }
    return ended;
}

// The request of opcodes 205 and 237: the next map and where the leader arrives there.
void ScriptEngine::RequestMapChange(uint16_t column, uint16_t row, const char* name, bool quickFade) {
    std::memset(NextMapRequest.name, 0, sizeof NextMapRequest.name);
    std::strncpy(NextMapRequest.name, name, sizeof NextMapRequest.name - 1);
    NextMapRequest.column = KeepOr(column, ActorTable[0].col);
    NextMapRequest.row = KeepOr(row, ActorTable[0].row);
    NextMapRequest.facing = kKeepFacing;
    if (quickFade) FadeOut(kQuickFadeStep, 0);
}

void ScriptEngine::OpGotoMap() {
    const uint16_t column = FetchWord();
    const uint16_t row = FetchWord();
    char name[16];
    FetchMapName(name);
    RequestMapChange(column, row, name);
    NextMapRequest.transition = kTransitionLoadRequested;
    ScenarioChange.mapTransition = 1;
    ScenarioChange.quickLoad = 1;
    OpEnd();
}

void ScriptEngine::OpGotoScenario() {
    const uint16_t column = FetchWord();
    const uint16_t row = FetchWord();
    const uint16_t number = FetchWord();
    char name[16];
    FetchMapName(name);
    char archive[kArchiveNameBytes];
    std::snprintf(archive, sizeof archive, "SCEN%.3d.BIN", number);
    // A missing archive would leave the party nowhere: the script ends and nothing changes.
    if (!platform::FileExists(std::string("SCEN\\") + archive)) {
        ScriptFault("scenario archive %s does not exist; the change of scenario is refused", archive);
        OpEnd();
        return;
    }
    // A target that cannot start would leave the party stranded on this map and the saved state
    // naming a scenario it is not in: it is checked before anything changes.
    if (!ScenarioCanStart(archive, name)) {
        ScriptFault("scenario archive %s cannot start on map %s; the change of scenario is refused", archive, name);
        OpEnd();
        return;
    }
    // The new scenario loads at once, inside this run: no map transition and no load request.
    RequestMapChange(column, row, name);
    ScenarioChange.quickLoad = 1;
    NextMapRequest.facing = static_cast<uint8_t>(Saved.leader.facing);
    Saved.party[0].FieldColumn() = NextMapRequest.column;
    Saved.party[0].FieldRow() = NextMapRequest.row;
    std::memset(Saved.mapMember, 0, sizeof Saved.mapMember);
    std::memcpy(Saved.mapMember, NextMapRequest.name, sizeof Saved.mapMember);
    Saved.party[1].ScenarioGold() = ScenarioEarned.gold;
    Saved.party[1].ScenarioExp() = ScenarioEarned.experience;
    std::memset(Saved.scenarioArchive, 0, sizeof Saved.scenarioArchive);
    std::memcpy(Saved.scenarioArchive, archive, std::strlen(archive));
    Saved.scenarioNumber = number;
    StartScenario(kResumeAfterScenarioChange);
    ScenarioChange.restarted = 1;
    // The new map's member now fills the block: this run must not fetch another word.
    OpEnd();
}

void ScriptEngine::OpScenarioCleared() {
    const uint16_t music = FetchWord();
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        MarkScenarioCleared(Saved.party[i], Saved.scenarioNumber);
    }
    Saved.scriptFlags[kFlagsWordClearedMusic] = music;
    Saved.scriptFlags[kFlagsWordSpawns] |= kFlagNoMoreSpawns;
    RequestBgm(music);  // an entry beyond the music table is not requested
}

void ScriptEngine::OpIsScenarioCleared() {
    // The current scenario's own cleared bit, whatever its place in the town's list.
    uint16_t cleared = 1;
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        if (!ScenarioCleared(Saved.party[i], Saved.scenarioNumber)) {
            cleared = 0;
        }
    }
    R[kResultRegister] = cleared;
}

void ScriptEngine::OpSaveParty() {
    PartyBackup.state = Saved;
    PartyBackup.kept = 1;
}

void ScriptEngine::OpRestoreParty() {
    // Without a backup there is nothing to put back: a stale copy would undo the roster.
    if (PartyBackup.kept == 0) {
        ScriptFault("the party is restored without a backup; nothing changes");
        return;
    }
    Saved = PartyBackup.state;
    PartyBackup.kept = 0;
}
