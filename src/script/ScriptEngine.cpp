/*
 * Interprets the scenario's scripts, which lie as 16-bit words in one block together with the
 * map's data. InstallScenarioData fills that block and sets the bases that offsets count from;
 * after that, Step picks one job at a time: a pending wait, a message or the main script. Run
 * locks the block, checks the instruction at mainPc and calls its handler from a table until
 * something sets mainStop. Handlers fetch their own operands, which moves mainPc, and reach the
 * block through memory_, which Run sets for its own duration. ScriptRun outlives a run, so a
 * stopped script goes on where it was, whereas FaultEnd ends it for good.
 */
#include "script/ScriptEngine.h"

#include <array>
#include <cstring>
#include <utility>

#include "engine/BlockLock.h"
#include "engine/Quit.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "script/ScriptLog.h"
#include "script/ScriptOpcodes.h"

// Offsets in mainPc are bytes from the script base, and -1 stands for no script. The opcode
// handlers and the resets of the script state change this one object.
ScriptRunState ScriptRun;
ScriptEngine* GameScriptEngine = nullptr;

namespace {

// Far below zero, so that it cannot be taken for a word of the block. ReadMemory also knows by it
// that IndexedWord has already reported the operand.
constexpr int32_t kNowhere = INT32_MIN;  // a memory operand that names no word

// Opcodes whose handlers wait vertical blanks or read files: reloads, staging and dissolving the
// object sheet, fades, flashes, palette cross-fades and the party's sprites.
bool WaitingOpcode(uint16_t op) {
    // Keep this list in step with the handlers: one that comes to wait but is missing here is not
    // counted by MayWait and could hold the frame without limit.
    switch (op) {
        case 189: case 190: case 191: case 192: case 194: case 195:
        case 218: case 219: case 226: case 227: case 235:
            return true;
        default:
            return false;
    }
}

}  // namespace

ScriptEngine::ScriptEngine() {
    // A block that cannot be had leaves Run refusing to run, as a failed lock does.
    scenarioData.Allocate(kScenarioDataBytes);
    startMember.Allocate(kStartMemberBytes);
    texts.Allocate(kTextBytes);
    // The first free step therefore starts at offset 0, not at the idle entry, which is taken when
    // mainPc is -1.
    ScriptRun.mainPc = 0;
    ScriptRun.messagePc = -1;
}

const ScriptEngine::Handler* ScriptEngine::Handlers() {
    // Built on the first call and shared from then on. Run calls an entry without testing it for
    // null, so a new opcode needs its line here or in InstallObjectHandlers as well as its row in
    // the opcode table.
    static const std::array<Handler, script::kOpcodeCount> table = [] {
        // Every opcode 0..246 has its handler below (the data ops' test runs each of them).
        std::array<Handler, script::kOpcodeCount> t;
        t.fill(nullptr);
        t[0] = &ScriptEngine::OpEnd;
        for (int op = script::kFirstMove; op < script::kFirstAlu; ++op) t[op] = &ScriptEngine::OpMove;
        for (int op = script::kFirstAlu; op < script::kFirstExchange; ++op) t[op] = &ScriptEngine::OpAlu;
        for (int op = script::kFirstExchange; op < script::kFirstCompare; ++op) t[op] = &ScriptEngine::OpXchg;
        // The comparisons end where the increments begin, at 105. OpIncDec counts from the same
        // number.
        for (int op = script::kFirstCompare; op < 105; ++op) t[op] = &ScriptEngine::OpCmp;
        for (int op = 105; op <= 110; ++op) t[op] = &ScriptEngine::OpIncDec;
        t[111] = &ScriptEngine::OpJmp;
        t[112] = &ScriptEngine::OpCall;
        t[113] = &ScriptEngine::OpCallMsg;
        t[114] = &ScriptEngine::OpRet;
        t[115] = &ScriptEngine::OpRetFalse;
        t[116] = &ScriptEngine::OpRetTrue;
        t[117] = &ScriptEngine::OpSetFlag;
        t[118] = &ScriptEngine::OpClearFlag;
        t[119] = &ScriptEngine::OpJcc;
        t[120] = &ScriptEngine::OpJFlag;
        t[121] = t[130] = t[131] = t[245] = &ScriptEngine::OpNop;
        t[148] = &ScriptEngine::OpRandom;
        t[151] = &ScriptEngine::OpWait;
        t[156] = &ScriptEngine::OpCallTable;
        t[157] = &ScriptEngine::OpJmpTable;
        t[158] = &ScriptEngine::OpScaleBySpeed;
        t[162] = &ScriptEngine::OpGetSpeed;
        t[200] = &ScriptEngine::OpGetFlag;
        t[201] = &ScriptEngine::OpPutFlag;
        t[202] = &ScriptEngine::OpGetFlagByte;
        t[203] = &ScriptEngine::OpPutFlagByte;
        t[205] = &ScriptEngine::OpGotoMap;
        t[207] = &ScriptEngine::OpScenarioCleared;
        t[228] = &ScriptEngine::OpGetTimeScale;
        t[229] = &ScriptEngine::OpDivTimeScale;
        t[230] = &ScriptEngine::OpSetFoundItem;
        t[231] = &ScriptEngine::OpIsScenarioCleared;
        t[236] = &ScriptEngine::OpSetMemberItem;
        t[237] = &ScriptEngine::OpGotoScenario;
        t[241] = &ScriptEngine::OpTimerStart;
        // Map, scene, palette and map changes.
        t[122] = &ScriptEngine::OpExit;
        t[124] = &ScriptEngine::OpPutTile;
        t[125] = &ScriptEngine::OpPutTiles;
        t[246] = &ScriptEngine::OpPutBackTiles;
        t[204] = &ScriptEngine::OpCopyTiles;
        t[138] = &ScriptEngine::OpGetCellFlags;
        t[149] = &ScriptEngine::OpGetMetatileAttr;
        t[139] = &ScriptEngine::OpTestGround;
        t[140] = &ScriptEngine::OpTestSolid;
        t[141] = &ScriptEngine::OpTestFlag2;
        t[152] = &ScriptEngine::OpTestBounds;
        t[179] = &ScriptEngine::OpSetTileSheets;
        t[180] = &ScriptEngine::OpSetObjectSheets;
        t[181] = &ScriptEngine::OpSetMapPaletteName;
        t[182] = &ScriptEngine::OpSetObjectPaletteName;
        t[183] = &ScriptEngine::OpSetMetatileDefs;
        t[184] = &ScriptEngine::OpSetMetatileMaps;
        t[185] = &ScriptEngine::OpSetAnimDefs;
        t[187] = &ScriptEngine::OpSetPatternTableName;
        t[188] = &ScriptEngine::OpSetObjectDataName;
        t[189] = &ScriptEngine::OpReloadResources;
        t[226] = &ScriptEngine::OpStageObjectSheet;
        t[227] = &ScriptEngine::OpDissolveObjectSheet;
        t[186] = &ScriptEngine::OpPlayBgm;
        t[129] = &ScriptEngine::OpSetCameraTarget;
        t[197] = &ScriptEngine::OpScrollBy;
        t[240] = &ScriptEngine::OpAutoScroll;
        t[163] = &ScriptEngine::OpGetDrawTime;
        t[215] = &ScriptEngine::OpSetWallsIgnored;
        t[222] = &ScriptEngine::OpSetPanelShown;
        t[223] = &ScriptEngine::OpSetCommandBar;
        t[190] = &ScriptEngine::OpFadeIn;
        t[191] = &ScriptEngine::OpFadeOut;
        t[194] = &ScriptEngine::OpFlashWhite;
        t[192] = &ScriptEngine::OpFlashRestore;
        t[195] = &ScriptEngine::OpFlashResetSpells;
        t[206] = &ScriptEngine::OpSetPaletteMode;
        t[218] = &ScriptEngine::OpFadeToObjectPalette;
        t[219] = &ScriptEngine::OpFadeToMapPalette;
        t[220] = &ScriptEngine::OpStartEnding;
        // Party, guest, traps, herbs, sound and music, the leader.
        t[216] = &ScriptEngine::OpPartyCount;
        t[232] = &ScriptEngine::OpGetAgeStage;
        t[233] = &ScriptEngine::OpSetAgeStage;
        t[235] = &ScriptEngine::OpReloadPlayerGfx;
        t[210] = &ScriptEngine::OpAddGuest;
        t[211] = &ScriptEngine::OpRemoveGuest;
        t[213] = &ScriptEngine::OpGuestIndex;
        t[155] = &ScriptEngine::OpTrap;
        t[177] = &ScriptEngine::OpFindHerb;
        t[132] = &ScriptEngine::OpPlaySE;
        t[212] = &ScriptEngine::OpWaitSE;
        t[239] = &ScriptEngine::OpSetLeaderFacingMode;
        t[196] = &ScriptEngine::OpSetScreenBound;
        t[198] = &ScriptEngine::OpInputDir;
        t[164] = &ScriptEngine::OpDrawNumber;
        t[242] = &ScriptEngine::OpTimerRead;
        t[243] = &ScriptEngine::OpSaveParty;
        t[244] = &ScriptEngine::OpRestoreParty;
        // Runs last, so an entry it sets replaces one made above.
        InstallObjectHandlers(t.data());
        return t;
    }();
    return table.data();
}

uint32_t ScriptEngine::Run(int32_t offset) {
    // Without the block nothing runs and the answer is 0; ScriptRun keeps its offsets, so a later
    // step can try again.
    BlockLock lock(&scenarioData, kScenarioDataBytes);
    if (!lock) {
        return 0;
    }
    // A scenario change runs the new map's initial script inside this run; the outer run
    // stops right after it and keeps the block it had.
    uint16_t* const outer = memory_;
    const uint32_t outerWaits = waitsLeft_;
    const bool outerInitial = initialRun_;
    // Takes the request and clears it in one go, so that it holds for this run and a run nested
    // within it does not count as an initial one.
    initialRun_ = std::exchange(initialRequested_, false);
    waitsLeft_ = initialRun_ ? kInitialScriptWaits : kWaitsPerRun;
    memory_ = lock.As<uint16_t>();
    CurrentCharacter = &Saved.party[0];
    // A script that ends without an answer of its own counts as true.
    result = 1;
    mainStop = 0;
    ScriptRun.mainPc = offset;
    const Handler* handlers = Handlers();
    // Counts instructions, so a script that loops without stopping gives the frame back. Each run
    // gets a fresh budget.
    uint32_t budget = instructionBudget;
    while (mainStop == 0) {
        if (budget == 0) {
            // Suspended at the next instruction: the script goes on there next frame.
            if (!budgetReported_) {
                ScriptFault("the main script at %d ran %u instructions without stopping",
                            ScriptRun.mainPc, instructionBudget);
                // The script may use up its budget frame after frame; the flag keeps that to one
                // line in the log.
                budgetReported_ = true;
            }
            mainStop = 1;
            break;
        }
        --budget;
        // The checks below peek and leave mainPc at the opcode. Their order matters: the offset
        // must lie in the block before its word is read, and the word must be a known opcode
        // before it indexes the opcode and handler tables.
        const int32_t pc = ScriptRun.mainPc;
        if (!WordInBlock(MainWord(pc))) {
            FaultEnd("the main script runs outside the scenario data");
            break;
        }
        const uint16_t word = PeekWord(pc);
        if (!InstructionFits(pc, word)) {
            break;
        }
        // Asked before the opcode is fetched, so a run stopped here meets the same instruction
        // again next time.
        if (WaitingOpcode(word) && !MayWait(word)) {
            break;
        }
        // Moves mainPc to the first operand, where the handler's own fetches begin.
        opcode = FetchWord();
        (this->*handlers[opcode])();
        // The script stopped by itself within its budget, so a later overrun is worth reporting
        // again.
        if (mainStop != 0 && budget > 0) {
            budgetReported_ = false;
        }
    }
    // Gives an outer run its block and allowance back. mainStop and mainPc are deliberately left
    // as the inner run set them: the outer loop sees mainStop and ends too.
    memory_ = outer;
    waitsLeft_ = outerWaits;
    initialRun_ = outerInitial;
    return result;
}

uint32_t ScriptEngine::RunInitialScript() {
    // Marks the next Run as the initial one, which changes its allowance of waits and what MayWait
    // does when that is used up.
    initialRequested_ = true;
    return Run(0);
}

// A script that loops over waiting opcodes would otherwise hold the frame for hours, with the
// window's events unanswered: past its run's allowance, or once the game is closing, a run stops
// at the opcode, which runs on the next script step. The initial script cannot come back; it ends.
bool ScriptEngine::MayWait(uint16_t word) {
    const bool closing = PeekQuit();
    if (waitsLeft_ > 0 && !closing) {
        // The allowance counts waiting opcodes, not the time they take; a long fade costs as much
        // as a short one.
        --waitsLeft_;
        return true;
    }
    if (!initialRun_) {
        // mainPc still points at the opcode, and the next run starts with a full allowance, so the
        // script is delayed but loses nothing.
        mainStop = 1;
    } else if (closing) {
        // Closing the game is no error of the script, so it ends here without a report.
        OpEnd();
    } else {
        FaultEnd(script::kOpcodes[word].name, " waits once too often in the map's initial script");
    }
    return false;
}

void ScriptEngine::Step() {
    // The order of these tests is the priority, and one step does one of them. A wait holds up
    // messages and the main script alike, and a message script goes before the main script that
    // called it.
    if (ScriptRun.waitCounter > 0) {
        --ScriptRun.waitCounter;
    } else if (ScriptRun.rewardPause != 0) {
        TickRewardPause();
    } else if (ScriptRun.keyWait != 0) {
        WaitMessageKey();
    } else if (ScriptRun.knowledgeRequested != 0) {
        RunMonsterKnowledge();
    } else if (ScriptRun.messagePc != -1) {
        RunMessageScript(ScriptRun.messagePc);
    } else if (ScriptRun.mainPc != -1) {
        Run(ScriptRun.mainPc);
    } else {
        // No script is left, so the map's idle script starts afresh.
        ScriptRun.mainPc = IdleEntryOffset();
        Run(ScriptRun.mainPc);
    }
}

int32_t ScriptEngine::IdleEntryOffset() const {
    // Both are byte offsets in the block, while mainPc counts from the script base. The entry may
    // lie before the base, hence the signed subtraction: entry 0x180 with base 0x200 gives -0x80,
    // which MainWord turns back into 0x180.
    return static_cast<int32_t>(bases_.idleEntry) - static_cast<int32_t>(bases_.scriptBase);
}

bool ScriptEngine::InstallScenarioData(const void* member, size_t size, const ScriptBases& bases) {
    // Everything is checked before anything is changed: on false, the old data and the old bases
    // still stand together.
    if (size > kScenarioDataBytes || bases.scriptBase >= kScenarioDataBytes ||
        bases.idleEntry >= kScenarioDataBytes || bases.messageBase >= kScenarioDataBytes) {
        ScriptFault("a map member of %zu bytes or its script bases do not fit the scenario data", size);
        return false;
    }
    BlockLock lock(&scenarioData, kScenarioDataBytes);
    if (!lock) {
        return false;
    }
    // An empty member may come with a null pointer, which memcpy must not be given even for 0
    // bytes.
    if (size > 0) {
        std::memcpy(lock.Data(), member, size);
    }
    // Clears the rest of the block, so that nothing of a longer member before it can be read or
    // run.
    std::memset(lock.Data() + size, 0, kScenarioDataBytes - size);
    bases_ = bases;
    return true;
}

// --- Fetches -----------------------------------------------------------------------------

int32_t ScriptEngine::MainWord(int32_t pc) const {
    // Turns a byte offset into an index of words: base 0x100 and offset 6 give byte 0x106, word
    // 0x83. The sum is made in 64 bits so that no offset can overflow it.
    const int64_t byte = static_cast<int64_t>(bases_.scriptBase) + pc;
    return byte < 0 || byte >= static_cast<int64_t>(kScenarioDataBytes) ? kNowhere
                                                                         : static_cast<int32_t>(byte >> 1);
}

uint16_t ScriptEngine::PeekWord(int32_t pc) const {
    const int32_t word = MainWord(pc);
    // Gives 0 outside the block or outside a run and reports nothing, since FaultEnd itself uses
    // it to describe the fault.
    return memory_ != nullptr && WordInBlock(word) ? memory_[word] : 0;
}

uint16_t ScriptEngine::ResolveValue(uint16_t word) {
    // Words below 0x8000 are plain numbers. Above that the low byte decides: 0x8005 is the value
    // of variable 5, while 0x80C8 is the number 200, as variables end at 109 here.
    if (word < 0x8000) {
        return word;
    }
    const uint16_t low = word & 0xFF;
    return low < 110 ? GetVar(low) : low;
}

int ScriptEngine::InstructionWords(int32_t pc, uint16_t word) {
    // The length can depend on the operands' values, so the count gets one function to peek at
    // operand i and one to resolve it. Neither moves mainPc. The caller must have checked that
    // word is an opcode, as it indexes the table.
    return script::InstructionWords(
        script::kOpcodes[word].operands, [&](int i) { return PeekWord(pc + 2 + 2 * i); },
        [&](uint16_t value) { return ResolveValue(value); }, kBlockWords);
}

bool ScriptEngine::InstructionFits(int32_t pc, uint16_t word) {
    if (word >= script::kOpcodeCount) {
        FaultEnd("a word that is no opcode");
        return false;
    }
    const int words = InstructionWords(pc, word);
    // The count includes the opcode's own word, so three words starting at word 100 need word 102
    // in the block. On false the run has already ended.
    if (words < 0 || !WordInBlock(static_cast<int64_t>(MainWord(pc)) + words - 1)) {
        FaultEnd(script::kOpcodes[word].name, " runs past the end of the scenario data");
        return false;
    }
    return true;
}

uint16_t ScriptEngine::FetchWord() {
    const uint16_t word = PeekWord(ScriptRun.mainPc);
    ScriptRun.mainPc += 2;
    return word;
}

uint16_t ScriptEngine::FetchLong() {
    const uint16_t low = FetchWord();
    // It still has to be fetched, or the next operand would be read from it.
    FetchWord();  // the high word of an address is not used
    return low;
}

void ScriptEngine::FetchWords(void* buffer, int words) {
    auto* out = static_cast<uint8_t*>(buffer);
    for (int i = 0; i < words; ++i) {
        const uint16_t word = FetchWord();
        // Low byte first, which keeps the bytes in their order in the data: the word 0x4241 gives
        // 0x41, then 0x42. The buffer must hold two bytes for each word.
        out[2 * i] = static_cast<uint8_t>(word);
        out[2 * i + 1] = static_cast<uint8_t>(word >> 8);
    }
}

uint16_t ScriptEngine::ReadValue() { return ResolveValue(FetchWord()); }

// --- Memory, registers, flags ------------------------------------------------------------

int32_t ScriptEngine::MemoryWord(uint16_t address) const {
    // At most 65,535 + 65,535 bytes: past the block's end, where reads and writes are refused.
    return static_cast<int32_t>((bases_.scriptBase + address) >> 1);
}

uint16_t ScriptEngine::Register(uint16_t index, bool* valid) const {
    const bool ok = index < kRegisters;
    if (valid != nullptr) {
        *valid = ok;
    }
    // A caller that passes no valid pointer cannot tell a missing register from one that holds 0.
    return ok ? R[index] : 0;
}

int32_t ScriptEngine::IndexedWord(uint16_t x, uint16_t address) const {
    bool valid = false;
    const int16_t count = static_cast<int16_t>(Register(x, &valid));
    if (!valid) {
        ScriptFault("register index %u of an indexed operand is no register", x);
        return kNowhere;
    }
    // The register counts words, not bytes, and is signed: with the address at word 0x90, a
    // register of 0xFFFE gives word 0x8E.
    return MemoryWord(address) + count;
}

uint16_t ScriptEngine::ReadMemory(int32_t word) {
    if (memory_ != nullptr && WordInBlock(word)) {
        return memory_[word];
    }
    if (word != kNowhere || memory_ == nullptr) {
        ScriptFault("a read of script memory outside the scenario data gives 0");
    }
    return 0;
}

void ScriptEngine::WriteMemory(int32_t word, uint16_t value) {
    if (memory_ != nullptr && WordInBlock(word)) {
        // Changes the loaded data itself, instructions included, and the change lasts until
        // InstallScenarioData fills the block again.
        memory_[word] = value;
        return;
    }
    ScriptFault("a write to script memory outside the scenario data is ignored");
}

uint16_t ScriptEngine::FlagWord(uint16_t index) {
    if (index < kScriptFlagWords) {
        // The flags lie in the saved state, not in the block, so loading another map's data leaves
        // them as they are.
        return Saved.scriptFlags[index];
    }
    ScriptFault("flag word %u does not exist; it reads 0", index);
    return 0;
}

void ScriptEngine::SetFlagWord(uint16_t index, uint16_t value) {
    // The words after the flags in the saved state hold the scenario's archive and map names.
    if (index < kScriptFlagWords) {
        Saved.scriptFlags[index] = value;
        return;
    }
    ScriptFault("flag word %u does not exist; the write is ignored", index);
}

// --- Calls and the end of a run ------------------------------------------------------------

bool ScriptEngine::PushFrame(const CallFrame& frame) {
    if (depth >= kStackFrames) {
        // FaultEnd has set mainPc to -1 by the time this returns false; callers must leave it so.
        FaultEnd("a call beyond the call stack's 256 frames");
        return false;
    }
    stack[depth++] = frame;
    return true;
}

void ScriptEngine::FaultEnd(const char* reason, const char* detail) {
    // Must come before OpEnd, which overwrites the offset shown here. If a handler reports the
    // fault, mainPc is already past the words it fetched.
    ScriptFault("%s%s (word %u at %d of the main script); the run ends", reason, detail,
                PeekWord(ScriptRun.mainPc), ScriptRun.mainPc);
    OpEnd();
}
