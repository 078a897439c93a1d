// Opcodes that move data, compute, compare, branch, call, return and keep time.
#include <algorithm>

#include "engine/Cursor.h"
#include "engine/GameGlobals.h"
#include "engine/Random.h"
#include "field/Actor.h"
#include "field/FieldView.h"
#include "gamedata/SavedState.h"
#include "platform/Clock.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHooks.h"
#include "script/ScriptLog.h"
#include "script/ScriptOpcodes.h"

namespace {

// OpAlu computes these numbers from the opcode, so their order is the order of the arithmetic
// opcodes; moving an entry changes what loaded scripts compute.
enum AluOperation : int { kAdd, kSub, kMul, kDiv, kShr, kShl, kAnd, kOr, kXor, kRem };

constexpr uint16_t kHalfHigh = 256;  // GetFlagByte and PutFlagByte: the high byte
constexpr int kFrameStep = 1;        // frames per step of the game's timing: always 1
constexpr int kCellPixels = 16;

// Takes bits 7..10 of FieldFlags as a number 0..15: flags of 0x0180 give 3.
uint16_t SpeedValue() { return (FieldFlags >> 7) & 15; }

// The operation n of the arithmetic opcodes on 32-bit numbers; false leaves the destination as
// it is (a division or remainder by zero).
bool Compute(int n, uint16_t destination, uint16_t source, uint16_t& out) {
    // The signed views serve the division alone. The remainder further down works on the unsigned
    // words, so 0xFFFF counts as -1 for kDiv but as 65,535 for kRem.
    const int32_t d = static_cast<int16_t>(destination);
    const int32_t s = static_cast<int16_t>(source);
    switch (n) {
        case kAdd: out = static_cast<uint16_t>(destination + source); return true;
        case kSub: out = static_cast<uint16_t>(destination - source); return true;
        // Widened to unsigned first: two uint16_t would be promoted to int, where 65,535 * 65,535
        // overflows. The low 16 bits are the same for signed and unsigned operands.
        case kMul: out = static_cast<uint16_t>(static_cast<uint32_t>(destination) * source); return true;
        case kDiv:
            if (s == 0) return false;
            out = static_cast<uint16_t>(d / s);  // in 32 bits -32768 / -1 does not trap
            return true;
        // The count is taken modulo 32, as a shift of a 32-bit number by 32 or more is undefined.
        // Counts 16..31 therefore give 0, while 32 leaves the value as it is. The shift fills with
        // zeros, so 0x8000 >> 15 is 1, not -1.
        case kShr: out = static_cast<uint16_t>(static_cast<uint32_t>(destination) >> (source & 31)); return true;
        case kShl: out = static_cast<uint16_t>(static_cast<uint32_t>(destination) << (source & 31)); return true;
        case kAnd: out = destination & source; return true;
        case kOr: out = destination | source; return true;
        case kXor: out = destination ^ source; return true;
        default:
            if (source == 0) return false;
            out = destination % source;
            return true;
    }
}

}  // namespace

// --- The addressing forms ----------------------------------------------------------------

ScriptEngine::FormOperands ScriptEngine::FetchForm(int form) {
    // The three helpers build operands without reading their values; Read and Write do the access
    // later. A fetch moves mainPc, so the cases below must fetch in the order the words have in
    // the instruction, which often differs from destination before source.
    auto variable = [](uint16_t s) { return Place{Place::Kind::Variable, s, 0, 0}; };
    auto memory = [](int32_t word) { return Place{Place::Kind::Memory, 0, word, 0}; };
    auto constant = [&]() {
        // The word's place must be taken before FetchWord moves mainPc on by 2; Write needs it to
        // store into the instruction itself.
        const int32_t at = MainWord(ScriptRun.mainPc);
        return Place{Place::Kind::Constant, 0, at, FetchWord()};
    };
    switch (form) {
        case 0: {  // RR: s1 op= s2
            // The first word is the destination. The braces of the return evaluate from left to
            // right, so the second fetch is the source.
            const uint16_t s1 = FetchWord();
            return {variable(s1), variable(FetchWord())};
        }
        case 1: {  // MR: [a] op= s
            const uint16_t s = FetchWord();
            return {memory(MemoryWord(FetchLong())), variable(s)};
        }
        case 2: {  // RM: s op= [a]
            const uint16_t s = FetchWord();
            return {variable(s), memory(MemoryWord(FetchLong()))};
        }
        case 3: {  // RI: s op= i
            const uint16_t s = FetchWord();
            return {variable(s), constant()};
        }
        case 4: {  // MI: [a] op= i
            // Here the immediate comes before the address in the code, so it is fetched first
            // although it is the source.
            const Place i = constant();
            return {memory(MemoryWord(FetchLong())), i};
        }
        case 5: {  // RX: s op= [a + x]
            // The index register's number leads, then the variable, then the address. IndexedWord
            // gives kNowhere for a number that is no register, and the later access is then
            // refused.
            const uint16_t x = FetchWord();
            const uint16_t s = FetchWord();
            return {variable(s), memory(IndexedWord(x, FetchLong()))};
        }
        case 6: {  // XR: [a + x] op= s
            const uint16_t x = FetchWord();
            const uint16_t s = FetchWord();
            return {memory(IndexedWord(x, FetchLong())), variable(s)};
        }
        default: {  // XI: [a + x] op= i
            const uint16_t x = FetchWord();
            const Place i = constant();
            return {memory(IndexedWord(x, FetchLong())), i};
        }
    }
}

// A place without a kind reads as 0, and Write ignores it likewise.
uint16_t ScriptEngine::Read(const Place& place) {
    switch (place.kind) {
        case Place::Kind::Variable: return GetVar(place.selector);
        case Place::Kind::Memory: return ReadMemory(place.word);
        case Place::Kind::Constant: return place.value;
        default: return 0;
    }
}

void ScriptEngine::Write(const Place& place, uint16_t value) {
    switch (place.kind) {
        case Place::Kind::Variable: SetVar(place.selector, value); return;
        // A constant is written back into the instruction's own word: the exchanges with an
        // immediate keep the other operand's old value in the code.
        case Place::Kind::Memory:
        case Place::Kind::Constant: WriteMemory(place.word, value); return;
        default: return;
    }
}

void ScriptEngine::OpMove() {
    const FormOperands f = FetchForm(opcode - script::kFirstMove);
    Write(f.destination, Read(f.source));
}

void ScriptEngine::OpAlu() {
    const int form = (opcode - script::kFirstAlu) % script::kFormCount;
    // With eight forms to an operation, opcode 17 gives 16 / 8 - 1 = 1, kSub. The form above is
    // the position within that group of eight.
    const int n = (opcode - 1) / script::kFormCount - 1;
    const FormOperands f = FetchForm(form);
    uint16_t out = 0;
    if (Compute(n, Read(f.destination), Read(f.source), out)) {
        Write(f.destination, out);
    } else {
        // The operands are fetched by now, so the logged offset is that of the next instruction,
        // where the script goes on.
        ScriptFault("opcode %u divides by zero at %d; the destination stays", opcode, ScriptRun.mainPc);
    }
}

void ScriptEngine::OpXchg() {
    const FormOperands f = FetchForm(opcode - script::kFirstExchange);
    // Both values are read before either is written; otherwise the second write would store the
    // value just exchanged and one of the two would be lost.
    const uint16_t d = Read(f.destination);
    const uint16_t s = Read(f.source);
    Write(f.destination, s);
    Write(f.source, d);
}

void ScriptEngine::OpCmp() {
    const FormOperands f = FetchForm(opcode - script::kFirstCompare);
    // Keeps the difference, wrapped to 16 bits and read as signed, for a later OpJcc: 3 against 5
    // gives 0xFFFE, that is -2. Moves and arithmetic leave it alone, so a script may put them
    // between the comparison and its branch.
    compare = static_cast<int16_t>(static_cast<uint16_t>(Read(f.destination) - Read(f.source)));
}

void ScriptEngine::OpIncDec() {
    // Opcodes 105..107 add one and 108..110 take one away, each for a variable, a memory word and
    // an indexed word. Opcode 109 gives 4 % 3 = 1, a memory word, and adds 0xFFFF, which in 16
    // bits subtracts 1.
    const int kind = (opcode - 105) % 3;  // R, M, X
    const uint16_t delta = opcode < 108 ? 1 : 0xFFFF;
    Place place;
    if (kind == 0) {
        place = Place{Place::Kind::Variable, FetchWord(), 0, 0};
    } else if (kind == 1) {
        place = Place{Place::Kind::Memory, 0, MemoryWord(FetchLong()), 0};
    } else {
        const uint16_t x = FetchWord();
        place = Place{Place::Kind::Memory, 0, IndexedWord(x, FetchLong()), 0};
    }
    Write(place, static_cast<uint16_t>(Read(place) + delta));
}

// --- Control flow ------------------------------------------------------------------------

void ScriptEngine::OpEnd() {
    // Ends the loop in Run. The offset -1 means that no main script is left, so once nothing else
    // is pending Step starts at the idle entry.
    mainStop = 1;
    ScriptRun.mainPc = -1;
    ScriptRun.eventInProgress = 0;
}

void ScriptEngine::OpNop() {}

// Targets are byte offsets from the script base. Being 16 bits wide and unsigned, they cannot
// become the -1 that stands for no script.
void ScriptEngine::JumpMain(uint16_t target) { ScriptRun.mainPc = target; }

void ScriptEngine::CallMain(uint16_t target) {
    // The call's operands are already fetched, so mainPc is the instruction after it and serves as
    // the return offset. When the stack is full, PushFrame has ended the run, and a jump would
    // overwrite the -1 it left.
    if (PushFrame({ScriptRun.mainPc, ScriptRun.mainPc, ScriptRun.messagePc, kFrameMain})) {
        JumpMain(target);
    }
}

void ScriptEngine::CallMessage(uint16_t target) {
    if (PushFrame({ScriptRun.mainPc, ScriptRun.mainPc, ScriptRun.messagePc, kFrameMain})) {
        ScriptRun.messagePc = target;
        ScriptRun.eventInProgress = 1;
        // The main run has to stop here: Step looks at messagePc before mainPc, so the message
        // script gets the next free step while mainPc stays behind the call.
        mainStop = 1;
    }
}

void ScriptEngine::Return() {
    // A return with nothing on the stack ends the script. Outside a behaviour run it also ends the
    // talk: speaker is the object's index plus one, with 0 for nobody, so speaker 1 clears object
    // 0.
    if (depth == 0) {
        if (ScriptRun.behaviourRun == 0) {
            if (speaker > 0 && speaker <= static_cast<uint32_t>(kFieldObjects)) {
                ClearObjectTalking(static_cast<int>(speaker) - 1);
            }
            speaker = 0;
        }
        OpEnd();
        return;
    }
    const CallFrame& frame = stack[depth - 1];
    if (frame.kind == kFrameMain) {
        // Lowering depth leaves the entry in the array, so the reference can still be read until
        // the next push.
        --depth;
        ScriptRun.mainPc = frame.returnPc;
        return;
    }
    // A frame of the message script's call into the main script: the message goes on after
    // its call on the next step. Behaviour scripts leave it for the message to return to.
    if (ScriptRun.behaviourRun != 0) {
        OpEnd();
        return;
    }
    --depth;
    ScriptRun.mainPc = frame.savedMainPc;
    ScriptRun.messagePc = frame.savedMessagePc;
    // Stops the main run so that the next free step finds the restored messagePc first and
    // continues the message.
    mainStop = 1;
}

void ScriptEngine::OpJmp() { JumpMain(FetchLong()); }
void ScriptEngine::OpCall() { CallMain(FetchLong()); }
void ScriptEngine::OpCallMsg() { CallMessage(FetchLong()); }
void ScriptEngine::OpRet() { Return(); }

void ScriptEngine::OpRetFalse() {
    Return();
    // Set after Return, which does not touch it. Run starts with 1 and hands back the value
    // standing when its loop ends, so this is how a script answers no.
    result = 0;
}

void ScriptEngine::OpRetTrue() {
    Return();
    result = 1;
    if (MouseMode != 0) {
        const Actor& leader = ActorTable[0];
        // In mouse mode the pointer goes to the leader's place on the screen, 16 pixels further
        // right when facing is not 0. Column 12 with the view at column 4 and facing 0 gives 8 *
        // 16 + 8 = 136; row 6 gives 96 - 8 = 88.
        const int x = (leader.col - ScrollColumn) * kCellPixels + 8 + (Saved.leader.facing != 0 ? 16 : 0);
        SetMousePos(x, leader.row * kCellPixels - 8);
    }
    // Drops the input gathered so far, so a press made during the script is not taken up again by
    // whatever reads these next.
    InputButtons = 0;
    MouseInput = 0;
}

void ScriptEngine::BranchByKind(uint16_t kind, bool taken) {
    const bool hasTarget = script::BranchHasTarget(0, kind);
    // The address is fetched before the test of taken, so mainPc lands behind the instruction
    // either way and a call pushes the right return offset. Return kinds carry no address, and
    // fetching one would swallow the next instruction.
    const uint16_t target = hasTarget ? FetchLong() : 0;  // skipped when not taken
    if (!taken) {
        return;
    }
    switch (kind) {
        case script::kBranchJump: JumpMain(target); break;
        case script::kBranchCall: CallMain(target); break;
        case script::kBranchCallMessage: CallMessage(target); break;
        case script::kBranchReturnFalse: OpRetFalse(); break;
        case script::kBranchReturnTrue: OpRetTrue(); break;
        case script::kBranchReturn: Return(); break;
        default: break;  // no such kind: nothing is taken
    }
}

void ScriptEngine::OpJcc() {
    const uint16_t condition = FetchWord();
    const uint16_t kind = FetchWord();
    if (condition >= script::kBranchConditions) {
        return;  // no branch and no target
    }
    BranchByKind(kind, script::ConditionHolds(condition, compare));
}

void ScriptEngine::OpJFlag() {
    const uint16_t f = FetchWord();
    const uint16_t mask = FetchWord();
    const uint16_t sense = FetchWord();
    const uint16_t kind = FetchWord();
    // One set bit of the mask is enough. A sense of 0 branches when all masked bits are clear:
    // word 5 with mask 4 counts as set, so it branches for sense 1 and not for sense 0. A flag
    // word that does not exist reads 0 and so counts as clear.
    const bool set = (FlagWord(f) & mask) != 0;
    BranchByKind(kind, set == (sense != 0));
}

bool ScriptEngine::TableTarget(uint16_t selector, uint16_t address, uint16_t& target) {
    const uint16_t entry = GetVar(selector);
    const int32_t first = MemoryWord(address);
    // An entry takes two words, of which the low one is the target: with the table at word 100,
    // entry 3 lies at words 106 and 107. Checking the second word covers the whole entry at the
    // upper end. On false the run has ended and target is unset, so callers must not jump.
    const int64_t word = static_cast<int64_t>(first) + 2 * static_cast<int64_t>(entry);
    if (!WordInBlock(word + 1)) {
        FaultEnd("a jump table entry outside the scenario data");
        return false;
    }
    target = ReadMemory(static_cast<int32_t>(word));
    return true;
}

void ScriptEngine::OpCallTable() {
    const uint16_t s = FetchWord();
    uint16_t target = 0;
    if (TableTarget(s, FetchLong(), target)) {
        CallMain(target);
    }
}

void ScriptEngine::OpJmpTable() {
    const uint16_t s = FetchWord();
    uint16_t target = 0;
    if (TableTarget(s, FetchLong(), target)) {
        JumpMain(target);
    }
}

// --- Flags -------------------------------------------------------------------------------

void ScriptEngine::OpSetFlag() {
    const uint16_t f = FetchWord();
    const uint16_t mask = FetchWord();
    SetFlagWord(f, FlagWord(f) | mask);
}

void ScriptEngine::OpClearFlag() {
    const uint16_t f = FetchWord();
    const uint16_t mask = FetchWord();
    SetFlagWord(f, FlagWord(f) & static_cast<uint16_t>(~mask));
}

void ScriptEngine::OpGetFlag() {
    const uint16_t f = FetchWord();
    // Just one of the two arguments fetches, so the order in which the compiler evaluates them
    // does not matter. A second fetch in such a call would need a local first.
    SetVar(FetchWord(), FlagWord(f));
}

void ScriptEngine::OpPutFlag() {
    const uint16_t f = FetchWord();
    SetFlagWord(f, GetVar(FetchWord()));
}

void ScriptEngine::OpGetFlagByte() {
    const uint16_t f = FetchWord();
    const uint16_t half = FetchWord();
    const uint16_t word = FlagWord(f);
    // A half of 256 picks the high byte, and other values pick the low one: from 0x1234 they give
    // 0x12 and 0x34.
    SetVar(FetchWord(), half == kHalfHigh ? word >> 8 : word & 0xFF);
}

void ScriptEngine::OpPutFlagByte() {
    const uint16_t f = FetchWord();
    const uint16_t half = FetchWord();
    const uint16_t value = GetVar(FetchWord());
    const uint16_t word = FlagWord(f);
    // The other half of the word is kept: putting 0x56 into 0x1234 gives 0x5634 for the high half
    // and 0x1256 for the low.
    SetFlagWord(f, half == kHalfHigh ? static_cast<uint16_t>((word & 0xFF) + (value << 8))
                                     : static_cast<uint16_t>((word & 0xFF00) + value));
}

// --- Time, speed and chance --------------------------------------------------------------

void ScriptEngine::OpRandom() { R[kResultRegister] = static_cast<uint16_t>(Random()); }

void ScriptEngine::OpWait() {
    // Step counts this down before it looks at anything else, and the step that reaches 0 does no
    // more. A wait of 3 uses three steps and the script goes on in the fourth; a wait of 0 still
    // gives up the rest of this run.
    ScriptRun.waitCounter = static_cast<uint16_t>(FetchWord() / kFrameStep);
    ScriptRun.eventInProgress = 1;
    mainStop = 1;
}

uint16_t ScriptEngine::FetchSignedOrVar(uint16_t mode) {
    const uint16_t word = FetchWord();
    // A mode other than 0 makes the word itself the value; mode 0 makes it the selector of a
    // variable.
    return mode != 0 ? word : GetVar(word);
}

void ScriptEngine::OpScaleBySpeed() {
    const uint16_t s = FetchWord();
    const uint16_t mode = FetchWord();
    const int32_t v = static_cast<int16_t>(FetchSignedOrVar(mode));
    const int32_t speed = SpeedValue();
    int32_t scaled = 0;
    // Under automatic scrolling any speed but 0 halves the value; otherwise the divisor is speed +
    // 1, so 1..16. At speed 3, -20 becomes -5.
    if (AutoScroll != 0) {
        scaled = speed != 0 ? v / 2 : v;
    } else {
        scaled = v / (speed + 1);
    }
    // Small values must not vanish in the division: 2 at speed 3 would give 0 and becomes 1, and
    // -2 becomes -1. A value of 0 stays 0.
    if (scaled == 0 && v != 0) {
        scaled = v > 0 ? 1 : -1;
    }
    SetVar(s, static_cast<uint16_t>(scaled));
}

void ScriptEngine::OpDivTimeScale() {
    const uint16_t s = FetchWord();
    const uint16_t mode = FetchWord();
    const int32_t v = static_cast<int16_t>(FetchSignedOrVar(mode));
    SetVar(s, static_cast<uint16_t>(v / kFrameStep));
}

void ScriptEngine::OpGetSpeed() {
    const uint16_t speed = SpeedValue();
    // One less than the divisor OpScaleBySpeed uses in the same state: 0 or 1 under automatic
    // scrolling, else 0..15.
    R[kResultRegister] = AutoScroll != 0 ? (speed != 0 ? 1 : 0) : speed;
}

void ScriptEngine::OpGetTimeScale() { R[kResultRegister] = kFrameStep; }

void ScriptEngine::OpTimerStart() {
    const uint16_t t = ReadValue();
    if (t < kTimers) {
        timers[t] = platform::Ticks();
    } else {
        ScriptFault("script timer %u does not exist", t);
    }
}

void ScriptEngine::OpTimerRead() {
    const uint16_t t = ReadValue();
    if (t < kTimers) {
        // Kept to 15 bits so that the reading stays positive when a script takes it as signed. It
        // starts over after 32,767 ticks: 40,000 ticks read as 7,232.
        R[kResultRegister] = static_cast<uint16_t>((platform::Ticks() - timers[t]) & 0x7FFF);
    } else {
        ScriptFault("script timer %u does not exist; it reads 0", t);
        R[kResultRegister] = 0;
    }
}
