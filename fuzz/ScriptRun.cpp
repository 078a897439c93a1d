// Running arbitrary bytes as a map's scripts for a few frames: whatever the words, the engine
// stays inside its registers, flags, call stack and scenario data, every run ends within its
// budget, and the saved names after the script flags are never touched.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "engine/Log.h"
#include "field/Actor.h"
#include "gamedata/SavedState.h"
#include "platform/Files.h"
#include "platform/headless/Headless.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"

namespace {

constexpr int kFrames = 6;
constexpr uint32_t kBudget = 20000;  // per run: enough to reach every kind of word, yet quick

using fuzzing::Folder;

uint32_t Word(const uint8_t* data, size_t size, size_t at) {
    return at + 1 < size ? static_cast<uint32_t>(data[at] | data[at + 1] << 8) : 0;
}

// Scenario 2's archive is there but damaged: a jump into it must leave the saved names alone.
void WriteDamagedScenario() {
    const std::string folder = Folder() + "/SCEN";
    std::filesystem::create_directories(folder);
    std::ofstream archive(folder + "/SCEN002.BIN", std::ios::binary);
    const char directory[] = {3, 0, 'M', 'A', 'P'};  // three entries, the file ends in the first
    archive.write(directory, sizeof directory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScriptEngine* engine = [] {
        SetLogSink([](LogChannel, const std::string&) {});
        WriteDamagedScenario();
        return new ScriptEngine;
    }();
    platform::headless::Reset();
    platform::SetProgramFolder(Folder());
    platform::SetCurrentFolder(Folder());

    // The first six bytes place the script base, the idle entry and the message base inside
    // the member; the member is all of the input.
    if (size > ScriptEngine::kScenarioDataBytes) size = ScriptEngine::kScenarioDataBytes;
    const uint32_t span = size > 0 ? static_cast<uint32_t>(size) : 1;
    ScriptBases bases;
    bases.scriptBase = Word(data, size, 0) % span;
    bases.idleEntry = Word(data, size, 2) % span;
    bases.messageBase = Word(data, size, 4) % span;
    if (!engine->InstallScenarioData(data, size, bases)) return 0;

    Saved = SavedState{};
    std::strcpy(Saved.scenarioArchive, "SCEN001.BIN");
    std::strcpy(Saved.mapMember, "MAP01");
    Saved.scenarioNumber = 1;
    Saved.partyCount = size > 6 ? data[6] % 5 : 0;
    ScriptRun = ScriptRunState{};
    ScriptRun.mainPc = 0;
    engine->depth = 0;
    engine->instructionBudget = kBudget;
    CurrentObjectIndex = 0;
    CurrentActor = &ActorTable[136];
    PartyBackup.kept = 0;

    for (int frame = 0; frame < kFrames; ++frame) {
        // A script may leave a message waiting, which only the message engine takes up.
        ScriptRun.messagePc = -1;
        engine->Step();
        if (std::strcmp(Saved.scenarioArchive, "SCEN001.BIN") != 0 ||
            std::strcmp(Saved.mapMember, "MAP01") != 0 || Saved.scenarioNumber != 1 ||
            engine->depth > ScriptEngine::kStackFrames) {
            __builtin_trap();
        }
    }
    return 0;
}
