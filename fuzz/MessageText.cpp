// Running arbitrary bytes as a map's message text and knowledge texts for a few frames, with
// keys pressed now and then: whatever the words, the windows stay within the stack and on the
// screen, every run ends within its budget, and nothing reads or writes outside its data.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzFolder.h"
#include "engine/BlockLock.h"
#include "engine/GameGlobals.h"
#include "engine/Log.h"
#include "engine/MemoryBlocks.h"
#include "field/Actor.h"
#include "field/FieldMap.h"
#include "field/FieldWindowStack.h"
#include "field/MessageWindow.h"
#include "gamedata/SavedState.h"
#include "platform/Files.h"
#include "platform/headless/Headless.h"
#include "script/MessageEngine.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"

namespace {

// Feeds one input to the script engine as scenario data and as knowledge texts, then runs it for
// eight frames and traps when a window or the engine's stack breaks its limits. The engine, map
// and memory blocks are built once and kept for the whole process, so the globals a run changes
// are reset before the frames start. Bytes at the front of the input also choose the message base,
// a party flag, the first actor's cell and which of two paths runs.
constexpr int kFrames = 8;
constexpr uint32_t kBudget = 20000;

using fuzzing::Folder;

uint32_t Word(const uint8_t* data, size_t size, size_t at) {
    // Low byte first: 0x34 then 0x12 gives 0x1234. A word that is not wholly inside the input
    // reads as 0.
    return at + 1 < size ? static_cast<uint32_t>(data[at] | data[at + 1] << 8) : 0;
}

void CheckWindows() {
    if (FieldWindowDepth > kFieldWindowStackSize) __builtin_trap();
    for (uint32_t k = 0; k < FieldWindowDepth; ++k) {
        const FieldWindow& w = FieldWindowStack[k];
        // Limits are in cells: a 40 by 30 screen, and at most 256 cells a window, so 32 by 8
        // passes and 32 by 9 traps.
        if (w.column + w.width > 40 || w.row + w.height > 30 || w.width * w.height > 256) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScriptEngine* engine = [] {
        SetLogSink([](LogChannel, const std::string&) {});
        platform::headless::Reset();
        CreateMemoryBlocks();
        GameFieldMap = new FieldMap;
        GameFieldMap->Create();
        return new ScriptEngine;
    }();
    platform::SetProgramFolder(Folder());
    platform::SetCurrentFolder(Folder());

    if (size > ScriptEngine::kScenarioDataBytes) size = ScriptEngine::kScenarioDataBytes;
    // At least 1, because the message base is taken modulo this and an empty input would divide by
    // zero.
    const uint32_t span = size > 0 ? static_cast<uint32_t>(size) : 1;
    ScriptBases bases;
    bases.messageBase = Word(data, size, 0) % span;
    if (!engine->InstallScenarioData(data, size, bases)) return 0;
    {
        // The same bytes stand for the knowledge texts.
        BlockLock texts(&engine->texts, ScriptEngine::kTextBytes);
        if (texts) {
            // Cleared first, so that a short input is not followed by the tail of an earlier,
            // longer one.
            std::memset(texts.Data(), 0, ScriptEngine::kTextBytes);
            std::memcpy(texts.Data(), data, std::min<size_t>(size, ScriptEngine::kTextBytes));
        }
    }
    Saved = SavedState{};
    Saved.partyCount = 1;
    Saved.party[0].flags = size > 2 ? data[2] : 0;
    ScriptRun = ScriptRunState{};
    ResetFieldWindowStack();
    ResetMessageWindow();
    engine->depth = 0;
    engine->choiceMode = 0;
    engine->instructionBudget = kBudget;
    for (Actor& a : ActorTable) a = Actor{};
    ActorTable[0].col = size > 3 ? data[3] % 60 : 0;
    ActorTable[0].row = size > 4 ? data[4] % 45 : 0;

    const bool knowledge = size > 5 && (data[5] & 1) != 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        PreviousButtons = InputButtons;
        // Confirm is down on odd frames and up on even ones, so each odd frame sees it as newly
        // pressed; frame 4 presses down instead of nothing.
        InputButtons = (frame & 1) != 0 ? kButtonConfirm : (frame == 4 ? kButtonDown : 0);
        if (knowledge) {
            // Requests go 1, 2, 3, 1 and so on over the frames.
            ScriptRun.knowledgeRequested = 1 + static_cast<uint32_t>(frame % 3);
            KnowledgeTypes[0] = 0;
            engine->RunMonsterKnowledge();
        } else {
            ScriptRun.mainPc = -1;
            // A message counter left at -1 goes back to 0, and the waits below are cleared, so
            // that later frames still have text to run.
            if (ScriptRun.messagePc == -1) ScriptRun.messagePc = 0;
            ScriptRun.waitCounter = 0;
            ScriptRun.keyWait = 0;
            engine->Step();
        }
        CheckWindows();
        if (engine->depth > ScriptEngine::kStackFrames) __builtin_trap();
    }
    return 0;
}
