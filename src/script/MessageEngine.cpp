// The message interpreter: scenario texts as word streams of glyphs and control codes, printed
// into speech balloons with a tail toward the speaker, with key waits, choices and calls into
// the main script; and the monster-knowledge pages, which use a reduced set of the codes.
#include "script/MessageEngine.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/BlockLock.h"
#include "engine/Cursor.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "field/Actor.h"
#include "field/CommandBar.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "field/ScreenMasks.h"
#include "gamedata/SavedState.h"
#include "platform/Clock.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHooks.h"
#include "script/ScriptLog.h"
#include "script/ScriptOpcodes.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"

// A slot of -1 holds no type. RunMonsterKnowledge reads the slots from the requested count
// downwards, so the highest one in use is shown first.
int32_t KnowledgeTypes[kKnowledgeTypes] = {-1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// The sixteen text columns and one frame column on each side.
constexpr int kBalloonWidth = 18;
constexpr int kTextColumns = 16;
constexpr int kObjectVarKind = 30;
constexpr int kObjectVarFlags = 32;
constexpr int kObjectVarPattern = 52;
constexpr uint16_t kObjectTalking = 2;
constexpr uint32_t kSkillMonsterKnowledge = 4;
constexpr uint32_t kUnableToAct = kStatusFrozen | kStatusStoned | kStatusDead;
constexpr int kSoundEffects = 79;
constexpr int kItemNameConvertBytes = 22;
constexpr int kMaxDigits = 8;
constexpr uint16_t kGlyphBlank = 0;
// Byte offset, within the record, of the four-byte text offset that KnowledgeEntry reads.
constexpr size_t kKnowledgeEntryByte = 12;  // of an object type

// Message colours: 240 points the tail at the tail member, 244 prints plain without a tail,
// 245..247 point it at the speaker.
constexpr int kColourMember = 240;
constexpr int kColourPlain = 244;
constexpr int kColourSpeaker = 245;

// Window styles of a balloon: 0 plain, 1 a program message's balloon, 3 the second frame set.
constexpr uint32_t kStylePlain = 0;
constexpr uint32_t kStyleSecondSet = 3;

// The prompt markers: 0 and 1 blink in a message wait, 2 and 3 at its end.
constexpr int32_t kMarkerCode = 0x10000;

bool choiceModeOn() { return GameScriptEngine != nullptr && GameScriptEngine->choiceMode != 0; }

// Where a balloon opens beside a cell of the view: to the right of a speaker near the left
// edge, to the left near the right edge, below one near the top and above otherwise.
int BalloonColumn(int d) { return d < 10 ? 1 : (d > 30 ? 21 : d - 9); }
// With split 8, a speaker in row 3 gets a balloon at row 4 and one in row 12 also gets row 4.
// BalloonColumn likewise turns column 20 into 11 and stays within 1 to 21.
int BalloonRow(int r, int split) { return r < split ? r + 1 : r - split; }

int LeaderViewColumn() { return ActorTable[0].col - ScrollColumn; }

// Indexed by the verb operand of an item sentence, so both tables must keep the same six places.
// The values 6 and 7 have no entry and are dealt with in MsgItemSentence.
const char* const kGotVerbs[6] = {"を取った。", "を見つけた。", "をもらった。", "を買った。", "を手に入れた。", "を奪った。"};
const char* const kLostVerbs[6] = {"を置いた。", "をはめた。", "を渡した。", "を売った。", "が壊れた。", "を奪われた。"};

}  // namespace

bool MessageChoiceMode() { return choiceModeOn(); }

// Null for an index outside the table, so a caller working from script data has to test the
// result.
const ItemRecord* FoundItem(int i) {
    return i >= 0 && i < static_cast<int>(kFoundItems) ? &CurrentScenario.foundItems[i] : nullptr;
}

int32_t KnowledgeEntry(int type) {
    if (type < 0 || type >= static_cast<int>(kObjectTypeCount)) return -1;
    uint32_t entry = 0;
    // Copied bytewise because the record is a run of bytes with no promised alignment. The value
    // stays unsigned for the range test, so one with its top bit set is refused instead of
    // becoming a negative offset.
    std::memcpy(&entry, &CurrentScenario.objectTypes[type * kObjectTypeBytes + kKnowledgeEntryByte], sizeof entry);
    // A text outside the scenario's text block is no text.
    return entry < CurrentScenario.textBytes && entry < ScriptEngine::kTextBytes ? static_cast<int32_t>(entry) : -1;
}

// --- Fetches -----------------------------------------------------------------------------

uint16_t ScriptEngine::MsgFetchWord() {
    // messagePc counts bytes from the base, while the data is indexed in words: base 1000 and
    // position 6 read word 503. The position advances even when the read falls outside the data
    // and yields 0.
    const int64_t byte = static_cast<int64_t>(msg_.base) + ScriptRun.messagePc;
    ScriptRun.messagePc += 2;
    const int64_t word = byte >> 1;
    return msg_.words != nullptr && byte >= 0 && word < msg_.count ? msg_.words[word] : 0;
}

// Both words are consumed, so the position ends after the whole address. Targets are therefore 0
// to 65535 bytes from the message base.
uint16_t ScriptEngine::MsgFetchLong() {
    const uint16_t low = MsgFetchWord();
    MsgFetchWord();  // the high word of an address is not used
    return low;
}

// Must run while messagePc still stands on the code word, as the operands are looked up from the
// word after it. They are supplied because the length can hang on them: MsgOpCmpBranch reads no
// target when its condition is out of range. Operands outside the data count as 0 here, and the
// final comparison then rejects the instruction.
bool ScriptEngine::MsgInstructionFits(uint16_t code) {
    const int64_t first = (static_cast<int64_t>(msg_.base) + ScriptRun.messagePc) >> 1;
    const int words = script::InstructionWords(
        script::kMessageCodes[code].operands,
        [&](int i) {
            const int64_t w = first + 1 + i;
            return w >= 0 && w < msg_.count ? msg_.words[w] : uint16_t{0};
        },
        [](uint16_t value) { return value; }, static_cast<uint32_t>(msg_.count));
    return words > 0 && first + words <= msg_.count;
}

void ScriptEngine::MsgAbort(const char* reason) {
    // RunMonsterKnowledge reads this after the run to tell a damaged text from one that ended
    // normally.
    msgAborted_ = true;
    ScriptFault("%s (message offset %d); the message ends", reason, ScriptRun.messagePc);
    // The message's own calls are dropped; a main script that called it goes on.
    while (depth > 0 && stack[depth - 1].kind == kFrameMessage) --depth;
    // With the message frames gone, MsgOpEnd finds either an empty stack or the frame of a calling
    // script. Both paths set messageStop, which is what ends the loop in RunMessageWords.
    MsgOpEnd();
}

// --- Running ------------------------------------------------------------------------------

const ScriptEngine::MsgHandler* ScriptEngine::MessageHandlers() {
    // The place in this list is the code number, so the order must agree with
    // script::kMessageCodes, which MsgInstructionFits reads by the same number. An entry too few
    // would leave a null handler at the end.
    static const std::array<MsgHandler, script::kMessageCodeCount> table = {
        &ScriptEngine::MsgOpEnd, &ScriptEngine::MsgOpWaitKey, &ScriptEngine::MsgOpNewLine,
        &ScriptEngine::MsgOpClear, &ScriptEngine::MsgOpWaitKeyEnd, &ScriptEngine::MsgOpWaitKeyNewLine,
        &ScriptEngine::MsgOpWaitKeyClear, &ScriptEngine::MsgOpWait, &ScriptEngine::MsgOpColor,
        &ScriptEngine::MsgOpCallScript, &ScriptEngine::MsgOpJump, &ScriptEngine::MsgOpCall,
        &ScriptEngine::MsgOpCallTable, &ScriptEngine::MsgOpJumpTable, &ScriptEngine::MsgOpSetFlag,
        &ScriptEngine::MsgOpClearFlag, &ScriptEngine::MsgOpCmpBranch, &ScriptEngine::MsgOpFlagBranch,
        &ScriptEngine::MsgOpChoiceBranch, &ScriptEngine::MsgOpOpenWindow, &ScriptEngine::MsgOpAddGold,
        &ScriptEngine::MsgOpItemGot, &ScriptEngine::MsgOpItemLost, &ScriptEngine::MsgOpSetObjPattern,
        &ScriptEngine::MsgOpHideObject, &ScriptEngine::MsgOpShowObject, &ScriptEngine::MsgOpChoice,
        &ScriptEngine::MsgOpCloseWindows, &ScriptEngine::MsgOpSetObjKind, &ScriptEngine::MsgOpLocate,
        &ScriptEngine::MsgOpPlaySE, &ScriptEngine::MsgOpSpeaker, &ScriptEngine::MsgOpTailMember,
        &ScriptEngine::MsgOpWindowAt, &ScriptEngine::MsgOpWindowAtActor, &ScriptEngine::MsgOpWindowAtMember,
        &ScriptEngine::MsgOpAddExp, &ScriptEngine::MsgOpPrintNumber, &ScriptEngine::MsgOpSetActorFacing,
    };
    return table.data();
}

// Knowledge texts know new lines, clearing, waits, colours and their returns; their jumps and
// calls would take targets from the message base while the text lies elsewhere, so they return.
const ScriptEngine::MsgHandler* ScriptEngine::KnowledgeHandlers() {
    // Codes without an entry of their own end the text. The table has sixteen places because
    // knowledge codes are four bits wide, though RunMessageWords refuses 12 to 15 before looking
    // here.
    static const std::array<MsgHandler, 16> table = [] {
        std::array<MsgHandler, 16> t;
        t.fill(&ScriptEngine::KnowOpReturn);
        t[2] = &ScriptEngine::MsgOpNewLine;
        t[3] = &ScriptEngine::MsgOpClear;
        t[7] = &ScriptEngine::MsgOpWait;
        t[8] = &ScriptEngine::MsgOpColor;
        t[10] = t[11] = &ScriptEngine::KnowOpJumpOrCall;
        return t;
    }();
    return table.data();
}

// Prints glyph words and dispatches control words until a handler sets messageStop. The caller
// must fill msg_, set messagePc and clear messageStop first. After a wait the position is left
// where the next run should go on; after an end or a call into the main script it is -1.
void ScriptEngine::RunMessageWords(const MsgHandler* handlers, bool knowledge) {
    // No colour has this value, so the first glyph of every run sets the window style and the tail
    // afresh.
    int lastColour = -1;
    bool tailDirty = false;
    uint32_t budget = instructionBudget;
    msgAborted_ = false;
    while (messageStop == 0) {
        // Glyphs and codes both use up the budget. It stops a text that jumps in a circle without
        // ever waiting, which would otherwise hold the program in this loop.
        if (budget-- == 0) {
            MsgAbort("a message ran without stopping");
            break;
        }
        const int64_t byte = static_cast<int64_t>(msg_.base) + ScriptRun.messagePc;
        // Tested before every word, because a jump, call or return can put the position anywhere,
        // odd bytes included.
        if ((byte & 1) != 0 || byte < 0 || (byte >> 1) >= msg_.count) {
            MsgAbort("a message runs outside its data");
            break;
        }
        const uint16_t word = msg_.words[byte >> 1];
        if (word < script::kMessageControl) {
            ScriptRun.messagePc += 2;
            if (!knowledge) {
                MsgEnsureWindow();
                MsgTailForColour(lastColour, tailDirty);
            }
            // 244 only marks text without a tail and is swapped for the normal attribute; other
            // colours go into the cell as they are.
            MsgPutChar(column, row, word, static_cast<uint16_t>(colour == kColourPlain ? static_cast<int32_t>(kAttrNormal) : colour));
            continue;
        }
        const uint16_t code = knowledge ? (word & 15) : (word & 0xFF);
        if (knowledge ? code >= 12 : code >= script::kMessageCodeCount) {
            MsgAbort("a control word that is no message code");
            break;
        }
        // The whole instruction is checked here, so that a handler never acts on operands that are
        // partly missing.
        if (!knowledge && !MsgInstructionFits(code)) {
            MsgAbort("a message code runs past the end of the scenario data");
            break;
        }
        // Handlers start with the position on their first operand. A key wait relies on this step:
        // it goes back the same two bytes to be run again.
        ScriptRun.messagePc += 2;
        opcode = code;
        (this->*handlers[code])();
    }
}

// The offset is in bytes from the message base. The result is 0 only when the block could not be
// locked; a message that waits, ends or is aborted gives 1.
uint32_t ScriptEngine::RunMessageScript(int32_t offset) {
    BlockLock lock(&scenarioData, kScenarioDataBytes);
    if (!lock) return 0;
    ClearRewardPause();
    msg_ = {lock.As<uint16_t>(), kBlockWords, static_cast<int32_t>(bases_.messageBase)};
    // Calls into the main script read its words through the same block.
    uint16_t* const outer = memory_;
    memory_ = lock.As<uint16_t>();
    messageStop = 0;
    ScriptRun.messagePc = offset;
    RunMessageWords(MessageHandlers(), false);
    memory_ = outer;
    // msg_ points into the locked block and must not outlive the lock, which ends on return. Once
    // emptied, a stray fetch reads 0.
    msg_ = {};
    if (ScriptRun.messagePc == -1) Pacing.frameSkipCounter = 0;  // the message's end is drawn at once
    return 1;
}

// Runs before each glyph of a scenario message, so a change of colour, speaker or tail member
// takes effect with the next printed character. The two references belong to RunMessageWords and
// last for one run.
void ScriptEngine::MsgTailForColour(int& lastColour, bool& tailDirty) {
    if (colour != lastColour) {
        lastColour = colour;
        SetFieldWindowStyle(colour == kColourPlain ? kStyleSecondSet : kStylePlain);
        tailDirty = true;
    }
    // tailShownFor holds the speaker the tail was last drawn for, or -1 for none. Colour 240 is
    // redone for every glyph because tailMember may have changed and is not remembered there.
    const bool redo = tailDirty || colour == kColourMember || (colour == kColourPlain && tailShownFor != -1) ||
                      (colour >= kColourSpeaker && tailShownFor != static_cast<int32_t>(speaker));
    if (!redo) return;
    tailDirty = false;
    ClearBalloonTail();
    if (colour == kColourMember) {
        PointBalloonTail(static_cast<int>(tailMember));
        tailShownFor = -1;
    } else if (colour >= kColourSpeaker) {
        // A choice window has no tail, whatever speaker is set.
        if (choiceMode != 0) {
            tailShownFor = -1;
        } else if (speaker != 0) {
            // speaker is the object number plus one, which leaves 0 free for no speaker: speaker 3
            // is actor kFirstObjectActor + 2.
            PointBalloonTail(kFirstObjectActor + static_cast<int>(speaker) - 1);
            tailShownFor = static_cast<int32_t>(speaker);
        } else {
            PointBalloonTail(static_cast<int>(tailMember));
            // Equal to speaker 0, so the test above does not redraw the tail for each following
            // glyph.
            tailShownFor = 0;
        }
    } else if (colour == kColourPlain) {
        tailShownFor = -1;
    }
}

void ScriptEngine::MsgPutChar(int32_t textColumn, int32_t textRow, uint16_t glyph, uint16_t glyphColour) {
    // A cursor that a script moved outside the window prints nothing there.
    if (WindowCell* cell = TopWindowInsideCell(textColumn, textRow)) {
        cell->glyph = glyph;
        cell->colour = glyphColour;
        const FieldWindow* w = TopFieldWindow();
        ScreenMasks masks;
        // Text positions start inside the frame, hence one more in each direction to reach the
        // screen cell.
        masks.Redraw(static_cast<int>(w->column) + textColumn + 1, static_cast<int>(w->row) + textRow + 1);
    }
    // The cursor moves on even when nothing was printed. After column 15 it goes to the start of
    // the next row. On the last row it stays, so with 5 lines, frame included, text past row 2
    // starts that row again over what it held.
    column = textColumn + 1;
    row = textRow;
    if (column >= kTextColumns) {
        column = 0;
        if (row < lines - 3) ++row;
    }
}

void ScriptEngine::MsgPutText(const uint16_t* glyphs, int count, uint16_t glyphColour) {
    for (int i = 0; i < count; ++i) MsgPutChar(column, row, glyphs[i], glyphColour);
}

void ScriptEngine::MsgOpenBalloonAt(int x, int y, int style) {
    OpenFieldWindow(x, y, kBalloonWidth, lines, style, 0);
}

// Gives text a balloon when a message prints without having opened one. It does nothing while any
// window is open, so handlers can call it freely before printing. The place is always beside the
// leader, but the tail goes to the speaker if there is one.
void ScriptEngine::MsgEnsureWindow() {
    if (FieldWindowDepth != 0) return;
    column = row = 0;
    colour = kAttrNormal;
    MsgOpenBalloonAt(BalloonColumn(LeaderViewColumn()), BalloonRow(ActorTable[0].row, 8), kStylePlain);
    PointBalloonTail(speaker != 0 ? kFirstObjectActor + static_cast<int>(speaker) - 1 : 0);
    tailMember = 0;
    tailShownFor = static_cast<int32_t>(speaker);
}

// Polls once and never blocks: 1 when the key or choice has come, 0 while still waiting. On 0 it
// stops the run and steps back over the code word, so the next run meets the same code. That step
// is two bytes, so only codes without operands may use it. Callers must do their follow-up work
// only on 1.
uint32_t ScriptEngine::MsgWaitKey(int style) {
    if (choiceMode == 0) {
        if (const FieldWindow* w = TopFieldWindow()) {
            // Changes every 256 ticks: 700 gives 0 and 800 gives 1. With style 1 the marker is
            // then 2 or 3.
            const int blink = static_cast<int>((platform::Ticks() >> 8) & 1);
            SetFieldWindowGlyph(static_cast<int>(w->width) - 3, static_cast<int>(w->height) - 3,
                                kMarkerCode + (style == 1 ? 2 : 0) + blink);
        }
        SubState |= kSubStateMessage;
        if (!MessageKeyPressed()) {
            messageStop = 1;
            ScriptRun.messagePc -= 2;
            UpdateCursorShape();
            return 0;
        }
        SubState &= static_cast<uint16_t>(~kSubStateMessage);
        // The press just used is recorded as already seen, so that it is not taken for a new one
        // by the next wait.
        PreviousMouseButtons = MouseButtons;
        PreviousButtons = InputButtons;
        UpdateCursorShape();
        PlaySe(kSeChoose);
        return 1;
    }
    // Taken once, on the first poll, from the first character of the choices, so their text must
    // have been printed by then. MsgOpChoice sets 0 to ask for a new colour.
    if (choiceColour == 0) {
        if (const WindowCell* first = TopWindowInsideCell(1, 0)) choiceColour = first->colour;
    }
    if (UpdateMenuSelection(static_cast<int>(choiceLines) - 1, static_cast<int>(choiceCancel),
                            static_cast<uint16_t>(choiceColour))) {
        // From here on a wait code is a plain key wait again. The chosen line stays in
        // FieldChoiceLine for MsgOpChoiceBranch.
        choiceMode = 0;
        PreviousMouseButtons = MouseButtons;
        PreviousButtons = InputButtons;
        UpdateCursorShape();
        return 1;
    }
    messageStop = 1;
    ScriptRun.messagePc -= 2;
    UpdateCursorShape();
    return 0;
}

// --- Codes: waits, layout and the end -------------------------------------------------------

void ScriptEngine::MsgOpEnd() {
    // An empty stack means the outermost message is over. Otherwise the top frame says who called:
    // a message goes on at its return position within the same run, while a script frame closes
    // the windows and hands control back to the main script.
    if (depth == 0) {
        CloseAllFieldWindows();
        messageStop = 1;
        // The event is over only if the main script has no position left to go on from.
        if (ScriptRun.mainPc == -1) ScriptRun.eventInProgress = 0;
        ScriptRun.messagePc = -1;
        if (speaker > 0 && speaker <= static_cast<uint32_t>(kFieldObjects)) {
            ClearObjectTalking(static_cast<int>(speaker) - 1);
        }
        speaker = 0;
        return;
    }
    const CallFrame frame = stack[--depth];
    if (frame.kind == kFrameMessage) {
        ScriptRun.messagePc = frame.returnPc;
        return;
    }
    ScriptRun.mainPc = frame.returnPc;
    CloseAllFieldWindows();
    messageStop = 1;
    ScriptRun.messagePc = -1;
}

void ScriptEngine::MsgOpWaitKey() { MsgWaitKey(0); }

void ScriptEngine::MsgOpNewLine() {
    MsgEnsureWindow();
    column = 0;
    // The row is not limited here; glyphs sent below the window are simply not printed by
    // MsgPutChar.
    ++row;
}

void ScriptEngine::MsgOpClear() {
    FieldWindow* w = TopFieldWindow();
    if (w == nullptr) return;  // nothing to clear
    // Leaves the frame cells alone and blanks only the glyphs, so the colours remain. Writing r +
    // 1 < height instead of subtracting keeps the unsigned comparison from wrapping for a tiny
    // window.
    for (uint32_t r = 1; r + 1 < w->height; ++r) {
        for (uint32_t c = 1; c + 1 < w->width; ++c) w->cells[r * w->width + c].glyph = kGlyphBlank;
    }
    DrawFieldWindow(FieldWindowDepth - 1);
    column = row = 0;
}

void ScriptEngine::MsgOpWaitKeyEnd() {
    // The end is reached only in the run that sees the key; until then the code repeats itself.
    if (MsgWaitKey(1) != 0) MsgOpEnd();
}

void ScriptEngine::MsgOpWaitKeyNewLine() {
    if (MsgWaitKey(0) == 0) return;
    MsgOpNewLine();
    if (FieldWindowDepth > 0) DrawFieldWindow(FieldWindowDepth - 1);
}

void ScriptEngine::MsgOpWaitKeyClear() {
    if (MsgWaitKey(0) != 0) MsgOpClear();
}

void ScriptEngine::MsgOpWait() {
    // Unlike a key wait, the position is not moved back: the operand is consumed, and the next run
    // continues after it.
    ScriptRun.waitCounter = MsgFetchWord();
    messageStop = 1;
}

void ScriptEngine::MsgOpColor() {
    const uint16_t c = MsgFetchWord();
    MsgEnsureWindow();
    // Operands 1 to 7 become 240 to 246, so 1 points the tail at the member, 5 is plain and 6
    // belongs to the speaker. Values above 8 keep the present colour.
    if (c == 0 || c == 8) {
        colour = kAttrGreyed;
    } else if (c <= 7) {
        colour = 240 + c - 1;
    }
}

void ScriptEngine::MsgOpLocate() {
    column = MsgFetchWord();
    row = MsgFetchWord();
}

void ScriptEngine::MsgOpCloseWindows() { CloseAllFieldWindows(); }

// --- Codes: flow ----------------------------------------------------------------------------

void ScriptEngine::MsgJump(uint16_t target) { ScriptRun.messagePc = target; }

void ScriptEngine::MsgCall(uint16_t target) {
    // The target has been fetched by now, so the saved position is the instruction after the call.
    // With no room on the stack the message ends, because a jump without a frame could never
    // return.
    if (!PushFrame({ScriptRun.messagePc, ScriptRun.mainPc, ScriptRun.messagePc, kFrameMessage})) {
        MsgAbort("a message call beyond the call stack");
        return;
    }
    MsgJump(target);
}

void ScriptEngine::MsgOpCallScript() {
    const uint16_t target = MsgFetchLong();
    if (!PushFrame({ScriptRun.messagePc, ScriptRun.mainPc, ScriptRun.messagePc, kFrameMessage})) {
        MsgAbort("a message call beyond the call stack");
        return;
    }
    // The main script takes over at the target, and -1 marks the message as not running meanwhile.
    // The frame pushed above holds the message position to come back to.
    ScriptRun.mainPc = target;
    ScriptRun.messagePc = -1;
    messageStop = 1;
}

void ScriptEngine::MsgOpJump() { MsgJump(MsgFetchLong()); }
void ScriptEngine::MsgOpCall() { MsgCall(MsgFetchLong()); }

bool ScriptEngine::MsgTableTarget(uint16_t selector, uint16_t address, uint16_t& target) {
    // Entries are addresses of two words, of which the low one is used. With base 0, address 100
    // and a variable of 3, the entry is word 50 + 6 = 56. On false the message has already been
    // aborted and the caller must leave the position alone.
    const int64_t word = ((static_cast<int64_t>(msg_.base) + address) >> 1) + 2 * static_cast<int64_t>(GetVar(selector));
    if (word < 0 || word >= msg_.count) {
        MsgAbort("a message jump table entry outside the scenario data");
        return false;
    }
    target = msg_.words[word];
    return true;
}

void ScriptEngine::MsgOpCallTable() {
    const uint16_t selector = MsgFetchWord();
    const uint16_t address = MsgFetchLong();
    uint16_t target = 0;
    if (MsgTableTarget(selector, address, target)) MsgCall(target);
}

void ScriptEngine::MsgOpJumpTable() {
    const uint16_t selector = MsgFetchWord();
    const uint16_t address = MsgFetchLong();
    uint16_t target = 0;
    if (MsgTableTarget(selector, address, target)) MsgJump(target);
}

void ScriptEngine::MsgOpSetFlag() {
    const uint16_t f = MsgFetchWord();
    const uint16_t m = MsgFetchWord();
    // The operand is a mask, so several flags of one word can be set together; MsgOpClearFlag
    // clears them the same way.
    SetFlagWord(f, FlagWord(f) | m);
}

void ScriptEngine::MsgOpClearFlag() {
    const uint16_t f = MsgFetchWord();
    const uint16_t m = MsgFetchWord();
    SetFlagWord(f, FlagWord(f) & static_cast<uint16_t>(~m));
}

void ScriptEngine::MsgBranch(uint16_t kind, bool taken) {
    // Fetched before the decision so that a branch not taken still leaves the position at the next
    // instruction.
    const uint16_t target = MsgFetchLong();  // skipped when not taken
    if (!taken) return;
    if (kind == 0) {
        MsgJump(target);
    } else {
        MsgCall(target);
    }
}

void ScriptEngine::MsgOpCmpBranch() {
    const uint16_t selector = MsgFetchWord();
    const uint16_t v = MsgFetchWord();
    const uint16_t condition = MsgFetchWord();
    const uint16_t kind = MsgFetchWord();
    // The difference is cut to 16 bits and read as signed: 5 against 8 gives -3, but 40000 against
    // 0 gives -25536, which counts as less.
    compare = static_cast<int16_t>(static_cast<uint16_t>(GetVar(selector) - v));
    if (condition >= script::kBranchConditions) return;  // no target follows
    MsgBranch(kind, script::ConditionHolds(condition, compare));
}

void ScriptEngine::MsgOpFlagBranch() {
    const uint16_t f = MsgFetchWord();
    const uint16_t m = MsgFetchWord();
    const uint16_t sense = MsgFetchWord();
    const uint16_t kind = MsgFetchWord();
    // A nonzero sense branches when at least one masked bit is set, a zero sense when none is.
    // Flags 4 with mask 6 and sense 1 branch.
    MsgBranch(kind, ((FlagWord(f) & m) != 0) == (sense != 0));
}

void ScriptEngine::MsgOpChoiceBranch() {
    const uint16_t n = MsgFetchWord();
    const uint16_t kind = MsgFetchWord();
    // The operand is compared as a signed value, so 0xFFFF stands for line -1.
    MsgBranch(kind, FieldChoiceLine == static_cast<int16_t>(n));
}

// --- Codes: balloons and choices --------------------------------------------------------------

void ScriptEngine::MsgOpOpenWindow() {
    // Only the low byte counts and it is signed: 0xFE moves the balloon two cells left of the top
    // window.
    const int dx = static_cast<int8_t>(MsgFetchWord() & 0xFF);
    const int dy = static_cast<int8_t>(MsgFetchWord() & 0xFF);
    colour = kAttrNormal;
    column = row = 0;
    const FieldWindow* top = TopFieldWindow();
    int x;
    int y;
    if ((dx == 0 && dy == 0) || top == nullptr) {
        // Without a window to place it by, the balloon goes beside the leader.
        x = BalloonColumn(LeaderViewColumn());
        y = BalloonRow(ActorTable[0].row, 8);
    } else {
        x = static_cast<int>(top->column) + dx;
        y = static_cast<int>(top->row) + dy;
    }
    x = std::clamp(x, 1, 21);
    // With 5 lines the lowest row is 23. The inner max keeps the upper limit from falling below 1,
    // which std::clamp does not allow.
    y = std::clamp(y, 1, std::max(1, 28 - lines));
    // The old window loses its tail and prompt marker while it is still the top one; after the
    // opening below, these calls would concern the new balloon.
    if (top != nullptr) {
        ClearBalloonTail();
        SetFieldWindowGlyph(static_cast<int>(top->width) - 3, static_cast<int>(top->height) - 3, -1);
    }
    MsgOpenBalloonAt(x, y, kStyleSecondSet);
    if (colour == kColourMember) {
        PointBalloonTail(static_cast<int>(tailMember));
    } else {
        PointBalloonTail(speaker != 0 ? kFirstObjectActor + static_cast<int>(speaker) - 1
                                      : static_cast<int>(tailMember));
    }
    tailShownFor = static_cast<int32_t>(speaker);
}

void ScriptEngine::MsgOpChoice() {
    const int dx = static_cast<int16_t>(MsgFetchWord());
    const int dy = static_cast<int16_t>(MsgFetchWord());
    // A choice window keeps to the screen and to a window's 256 cells.
    const int w = std::clamp<int>(MsgFetchWord(), 1, 36);
    // The two extra rows and columns are the frame. A width of 20 allows 256 / 22 - 2 = 9 lines,
    // and 22 * 11 = 242 cells fit. The greatest width, 36, still leaves 4 lines.
    const int h = std::clamp<int>(MsgFetchWord(), 1, std::min(26, kFieldWindowCells / (w + 2) - 2));
    choiceCancel = MsgFetchWord();
    const uint16_t style = MsgFetchWord();
    column = row = 0;
    SetFieldWindowStyle(style);
    // This code only opens the window. The choices are printed by the glyphs that follow, and the
    // next wait code runs the selection because this is set.
    choiceMode = 1;
    choiceLines = static_cast<uint32_t>(h);
    FieldChoiceLine = 0;
    choiceColour = 0;
    const FieldWindow* top = TopFieldWindow();
    const int baseX = top != nullptr ? static_cast<int>(top->column) : BalloonColumn(LeaderViewColumn());
    const int baseY = top != nullptr ? static_cast<int>(top->row) : BalloonRow(ActorTable[0].row, 8);
    const int x = std::clamp(baseX + dx, 1, 39 - (w + 2));
    const int y = std::clamp(baseY + dy, 1, 28 - (h + 2));
    if (top != nullptr) {
        ClearBalloonTail();
        SetFieldWindowGlyph(static_cast<int>(top->width) - 3, static_cast<int>(top->height) - 3, -1);
    }
    // Style 0 with the opening flag 1: the choice window takes the look of a program's balloon.
    OpenFieldWindow(x, y, w + 2, h + 2, 0, 1);
    // Puts the pointer at the middle of the first choice, with cells of 16 pixels. For x 10 and w
    // 8 it is 80 + 160 = 240 across; downwards, 24 is the frame row plus half a row.
    SetMousePos((w + 2) * 8 + x * 16, y * 16 + 24);
    tailShownFor = -1;
}

void ScriptEngine::MsgBalloonBeside(int actor, int tailActor) {
    column = row = 0;
    colour = kAttrNormal;
    const Actor& a = ActorTable[actor];
    int d = a.col - ScrollColumn;
    // A wide object is measured from its second column: column 22 with scroll 10 and width 3
    // counts as 13, which opens the balloon at column 4.
    if (actor >= kFirstObjectActor && a.width >= 3) ++d;
    MsgOpenBalloonAt(BalloonColumn(d), BalloonRow(a.row, 8), kStylePlain);
    PointBalloonTail(tailActor);
}

int ScriptEngine::MsgObjectOperand(uint16_t word, int limit) {
    // The top bit selects the indirect form: 0x8005 takes the number from register 5. A register
    // value that is too large becomes the limit, while a direct number that is too large gives -1,
    // and callers then leave everything as it was.
    if (word >= 0x8000) {
        // A register names the object; its value is clamped to the table.
        const uint16_t value = Register(static_cast<uint16_t>(std::min(word & 0xFF, kRegisters - 1)));
        return std::min<int>(value, limit);
    }
    return word <= limit ? word : -1;
}

void ScriptEngine::MsgOpWindowAt() {
    const int x = MsgFetchWord();
    const int y = MsgFetchWord();
    // Unlike MsgOpOpenWindow, this replaces all open windows, and it uses the operands as absolute
    // cells.
    CloseAllFieldWindows();
    column = row = 0;
    colour = kAttrNormal;
    MsgOpenBalloonAt(x, y, kStylePlain);
    PointBalloonTail(speaker != 0 ? kFirstObjectActor + static_cast<int>(speaker) - 1 : 0);
    tailMember = 0;
    tailShownFor = static_cast<int32_t>(speaker);
}

void ScriptEngine::MsgOpWindowAtActor() {
    const int o = MsgObjectOperand(MsgFetchWord(), kFieldObjects - 1);
    if (o < 0) return;
    // The balloon comes first, since the object becomes the speaker only afterwards. tailShownFor
    // then agrees with speaker, which spares a redraw for that reason.
    MsgBalloonBeside(kFirstObjectActor + o, kFirstObjectActor + o);
    tailMember = 0;
    speaker = static_cast<uint32_t>(o + 1);
    tailShownFor = o + 1;
}

void ScriptEngine::MsgOpWindowAtMember() {
    const int m = MsgObjectOperand(MsgFetchWord(), 3);
    if (m < 0) return;
    MsgBalloonBeside(m, m);
    tailMember = static_cast<uint32_t>(m);
    // With no speaker, MsgTailForColour falls back to tailMember, so the tail stays with this
    // member.
    speaker = 0;
}

void ScriptEngine::MsgOpSpeaker() {
    const int o = MsgObjectOperand(MsgFetchWord(), kFieldObjects - 1);
    if (o < 0) return;
    // Only the talking bit is added. MsgOpEnd takes it off again through speaker when the
    // outermost message ends.
    WriteObjectVariable(o, kObjectVarFlags, ReadObjectVariable(o, kObjectVarFlags) | kObjectTalking);
    speaker = static_cast<uint32_t>(o + 1);
}

void ScriptEngine::MsgOpTailMember() {
    const int m = MsgObjectOperand(MsgFetchWord(), 3);
    // Nothing is drawn here; the tail moves when a following glyph passes through
    // MsgTailForColour.
    if (m >= 0) tailMember = static_cast<uint32_t>(m);
}

// --- Codes: rewards, items and numbers -------------------------------------------------------

namespace {
// Added in 32 bits and held at the top: 65000 + 1000 gives 65535, not the 464 that 16 bits would
// wrap to.
uint16_t AddCapped(uint16_t a, uint16_t b) { return static_cast<uint16_t>(std::min<uint32_t>(0xFFFFu, uint32_t{a} + b)); }
}  // namespace

void ScriptEngine::MsgOpAddGold() { ScenarioEarned.gold = AddCapped(ScenarioEarned.gold, MsgFetchWord()); }
void ScriptEngine::MsgOpAddExp() { ScenarioEarned.experience = AddCapped(ScenarioEarned.experience, MsgFetchWord()); }

void ScriptEngine::MsgItemSentence(bool got) {
    // Both operands are read before any return, so a skipped sentence still leaves the position at
    // the next instruction. Verbs 0 to 5 follow the name, 6 prints the name alone and 7 prints
    // nothing.
    const uint16_t i = MsgFetchWord();
    const uint16_t v = MsgFetchWord();
    if (v == 7) return;
    const ItemRecord* item = FoundItem(i);
    if (item == nullptr || v > 7) {
        ScriptFault("item sentence with item %u and verb %u is skipped", i, v);
        return;
    }
    MsgEnsureWindow();
    ClearBalloonTail();
    // No speaker matches -1, so the next glyph in a speaker's colour draws the tail again.
    tailShownFor = -1;
    uint16_t glyphs[kItemNameConvertBytes / 2 + 1];
    const int n = static_cast<int>(SjisToGlyphs(item->name, kItemNameConvertBytes, glyphs, std::size(glyphs)));
    MsgPutText(glyphs, n, kAttrHeading);
    if (v == 6) return;
    uint16_t verb[16];
    const char* text = Sjis(got ? kGotVerbs[v] : kLostVerbs[v]);
    const int m = static_cast<int>(SjisToGlyphs(text, std::size(verb) * 2, verb, std::size(verb)));
    MsgPutText(verb, m, kAttrNormal);
}

void ScriptEngine::MsgOpItemGot() { MsgItemSentence(true); }
void ScriptEngine::MsgOpItemLost() { MsgItemSentence(false); }

void ScriptEngine::MsgOpPrintNumber() {
    const uint16_t x = MsgFetchWord();
    // A count of 0 prints one digit and a large one eight, which keeps the output inside the
    // buffer with one place to spare.
    const int n = std::clamp<int>(MsgFetchWord(), 1, kMaxDigits);
    uint16_t digits[kMaxDigits + 1] = {};
    NumberToGlyphs(digits, std::size(digits), Register(x), n, false, kGlyphBlank);
    MsgEnsureWindow();
    ClearBalloonTail();
    tailShownFor = -1;
    MsgPutText(digits, n, static_cast<uint16_t>(colour));
}

void ScriptEngine::MsgOpPlaySE() {
    const uint16_t n = MsgFetchWord();
    if (n < kSoundEffects) PlaySe(n);
}

// --- Codes: objects and actors ---------------------------------------------------------------

void ScriptEngine::MsgOpSetObjPattern() {
    const uint16_t o = MsgFetchWord();
    const uint16_t p = MsgFetchWord();
    // Tested only after both operands are read, so a number outside the object table makes the
    // code do nothing without upsetting the words after it.
    if (o >= kFieldObjects) return;
    WriteObjectVariable(o, kObjectVarPattern, p);
    MarkObjectChange(o, 1);
}

void ScriptEngine::MsgOpHideObject() {
    const uint16_t o = MsgFetchWord();
    // Hiding marks the actor's slot as free and leaves its other data untouched, so
    // MsgOpShowObject only has to clear the bit.
    if (o < kFieldObjects) ActorTable[kFirstObjectActor + o].flags |= kActorFree;
}

void ScriptEngine::MsgOpShowObject() {
    const uint16_t o = MsgFetchWord();
    if (o < kFieldObjects) ActorTable[kFirstObjectActor + o].flags &= static_cast<uint16_t>(~kActorFree);
}

void ScriptEngine::MsgOpSetObjKind() {
    const uint16_t o = MsgFetchWord();
    const uint16_t k = MsgFetchWord();
    if (o < kFieldObjects) WriteObjectVariable(o, kObjectVarKind, k);
}

void ScriptEngine::MsgOpSetActorFacing() {
    const uint16_t a = MsgFetchWord();
    const uint16_t f = MsgFetchWord();
    if (a >= kActorCount) return;
    Actor& actor = ActorTable[a];
    // Keeps bit 0 and rebuilds bit 1, which is set for operand 0: pose 1 becomes 3 with operand 0,
    // and pose 3 becomes 1 with any other. Higher bits are dropped.
    actor.pose = (actor.pose & 1) | (f == 0 ? 2 : 0);
}

// --- Monster knowledge ------------------------------------------------------------------------

void ScriptEngine::KnowOpReturn() {
    // The usual case, as RunMonsterKnowledge starts with an empty stack and no knowledge code
    // pushes a frame. Unlike MsgOpEnd this leaves the window open, so the page stays until a key
    // is pressed.
    if (depth == 0) {
        messageStop = 1;
        ScriptRun.messagePc = -1;
        return;
    }
    ScriptRun.messagePc = stack[--depth].returnPc;
}

void ScriptEngine::KnowOpJumpOrCall() {
    MsgFetchLong();
    KnowOpReturn();
}

namespace {

const char* const kNoMonsterSensed = "モンスターの気配は感じられない。";
const char* const kNoKnowledge[2] = {"　モンスターの知識がないので", "　　　私には分かりません。"};

// The first member who can act and knows monsters, or null.
const CharacterRecord* KnowingMember() {
    for (uint32_t i = 0; i < Saved.partyCount && i < kPartySize; ++i) {
        const CharacterRecord& c = Saved.party[i];
        if ((c.status & kUnableToAct) == 0 && (c.flags & kSkillMonsterKnowledge) != 0) return &c;
    }
    return nullptr;
}

}  // namespace

// Each call either polls the key for the page on screen or opens one page. With three requests it
// shows slot 2, then 1, then 0, lowering the count between them; the key on the last page closes
// all windows. An open window together with messagePc other than -1 is what tells the two cases
// apart.
void ScriptEngine::RunMonsterKnowledge() {
    BlockLock lock(&texts, kTextBytes);
    if (!lock) return;
    uint32_t& count = ScriptRun.knowledgeRequested;
    if (FieldWindowDepth != 0 && ScriptRun.messagePc != -1) {
        // A page is on screen: the key turns it, or ends the pages after the last.
        messageStop = 0;
        if (count > 1) {
            if (MsgWaitKey(0) == 0) {
                // MsgWaitKey stepped back over a code word that does not exist here, so the
                // position is put back to the value that means a page is showing.
                ScriptRun.messagePc = 0;
                ScriptRun.eventInProgress = 1;
                return;
            }
            // Makes the next call skip the key branch and open the following page.
            ScriptRun.messagePc = -1;
            ++knowledgePage;
            --count;
            ScriptRun.eventInProgress = 1;
            return;
        }
        if (MsgWaitKey(1) == 0) {
            ScriptRun.messagePc = 0;
            return;
        }
        const uint32_t savedDepth = depth;
        // With the stack hidden, MsgOpEnd takes its outermost path and closes the windows.
        // Otherwise it could pop a frame that belongs to a script.
        depth = 0;
        MsgOpEnd();
        depth = savedDepth;
        count = 0;
        knowledgePage = 0;
        CommandBarHighlight[4] = 0;
        return;
    }
    column = row = 0;
    colour = kAttrNormal;
    int x;
    int y;
    if (knowledgePage == 0 || TopFieldWindow() == nullptr) {
        const int d = LeaderViewColumn();
        const int r = ActorTable[0].row;
        // The direction of the cascade is chosen once, from the leader's place: two cells towards
        // the roomier side for each further page.
        pageDx = d < 20 ? 2 : -2;
        pageDy = r < 15 ? 2 : -2;
        x = BalloonColumn(d);
        y = BalloonRow(r, 8);
    } else {
        const FieldWindow* top = TopFieldWindow();
        x = static_cast<int>(top->column) + pageDx;
        y = static_cast<int>(top->row) + pageDy;
        // A cascade that runs off one side restarts near that edge: below 0 becomes 1 and above 30
        // becomes 21.
        x = x < 0 ? 1 : (x > 30 ? 21 : x);
        y = std::clamp(y, 0, 25);
        SetFieldWindowGlyph(static_cast<int>(top->width) - 3, static_cast<int>(top->height) - 3, -1);
        ClearBalloonTail();
    }
    OpenFieldWindow(x, y, kBalloonWidth, 5, 0, 0);
    PointBalloonTail(0);
    const CharacterRecord* member = KnowingMember();
    // A count of 0 gives -1 and so no type, which leads to the notice that no monster is sensed.
    const int index = static_cast<int>(count) - 1;
    const int32_t type = index >= 0 && index < kKnowledgeTypes ? KnowledgeTypes[index] : -1;
    const int32_t entry = type >= 0 ? KnowledgeEntry(type) : -1;
    if (member != nullptr && type != -1 && entry >= 0) {
        // The base is 0 because the entry is an offset from the start of the text block, not from
        // the message base.
        msg_ = {lock.As<uint16_t>(), static_cast<int32_t>(kTextBytes / 2), 0};
        messageStop = 0;
        ScriptRun.messagePc = entry;
        const uint32_t savedDepth = depth;
        // An empty stack makes the first return code end the page, and the real depth is put back
        // once the text has run.
        depth = 0;
        RunMessageWords(KnowledgeHandlers(), true);
        depth = savedDepth;
        msg_ = {};
        if (msgAborted_) {
            // The end of a damaged text closed its page; the display ends with it rather than
            // open the page again every frame.
            count = 0;
            knowledgePage = 0;
            CommandBarHighlight[4] = 0;
            return;
        }
    } else {
        uint16_t glyphs[kMenuItemGlyphs];
        auto print = [&](const char* text, int r) {
            column = 0;
            row = r;
            const int n = static_cast<int>(SjisToGlyphs(Sjis(text), kMenuItemGlyphs * 2, glyphs, std::size(glyphs)));
            MsgPutText(glyphs, n, kAttrNormal);
        };
        if (member != nullptr) {
            print(kNoMonsterSensed, 1);
        } else {
            print(kNoKnowledge[0], 0);
            print(kNoKnowledge[1], 2);
            // Without anyone who knows monsters each page would say the same, so the key on this
            // one ends the display.
            count = 1;
        }
    }
    // Not a text position: any value but -1 tells the next call that a page is waiting for its
    // key.
    ScriptRun.messagePc = 0;
    ScriptRun.eventInProgress = 1;
}
