#pragma once
// The scenario's script engine. Scripts are coroutines: the scenario frame runs one script step
// a frame, and the engine resumes where it stopped.
//
// One meaning of a script offset holds everywhere: a main-script offset (the main PC, a jump or
// call target, an address operand, a trigger's or behaviour table's entry) counts in bytes from
// the map's script base, a message-script offset from its message base. `Run` takes the former,
// `RunMessageScript` the latter, so the main loop hands over the PCs as they stand.
//
// Scripts come from scenario files, so they are outside input: every fetch, register index,
// flag word, jump table entry and call is checked; a run that cannot go on ends as End does,
// with a line in the script log; and a run executes at most `instructionBudget` instructions, so
// a script that loops for ever costs one budget a frame and never hangs the game.
#include <cstddef>
#include <cstdint>

#include "engine/GlobalBlock.h"

class FieldMap;

// What the main loop and the field read of the scripts' state.
struct ScriptRunState {
    int32_t mainPc = -1;              // main script offset from the script base; -1 none
    int32_t messagePc = -1;           // message script offset from the message base; -1 none
    uint16_t waitCounter = 0;         // `waitFrames`: frames the script step still waits
    uint32_t eventInProgress = 0;     // `eventActive`: the party and the command bar take no orders
    uint32_t keyWait = 0;             // a program message waits for a key
    uint32_t rewardPause = 0;         // the pause after a kind reward is on
    uint32_t knowledgeRequested = 0;  // `knowledgeCount`: monster-knowledge pages still to show
    uint32_t rewardFrames = 0;        // frames left of the reward pause
    uint32_t behaviourRun = 0;        // the field objects' behaviour scripts are running
};
extern ScriptRunState ScriptRun;

// Where a map member's scripts lie, in bytes from the start of the member (its header).
struct ScriptBases {
    uint32_t scriptBase = 0;   // main-script offsets count from here; the initial script
    uint32_t idleEntry = 0;    // the main script that runs when nothing else is scheduled
    uint32_t messageBase = 0;  // message-script offsets count from here
};

class ScriptEngine {
public:
    static constexpr int kRegisters = 30;
    static constexpr int kResultRegister = 29;
    static constexpr int kStackFrames = 256;
    static constexpr size_t kScenarioDataBytes = 65536;
    static constexpr size_t kStartMemberBytes = 65536;
    static constexpr size_t kTextBytes = 8192;
    static constexpr int kTimers = 100;
    // Instructions one run may execute: far more than any scene needs in a frame.
    static constexpr uint32_t kRunBudget = 100000;
    // Opcodes that wait vertical blanks or read files (fades, flashes, the dissolve, reloads)
    // spend a run's budget for the frame: one runs per run, and a run that reaches another
    // suspends there, so that it runs on the next script step. The map's initial script cannot
    // suspend; it may wait this many times and ends at the next.
    static constexpr uint32_t kWaitsPerRun = 1;
    static constexpr uint32_t kInitialScriptWaits = 16;

    // One frame of the call stack, all positions as offsets: return PC of the interpreter that
    // pushed it (kind 0 main, 1 message), and the two PCs at the call.
    struct CallFrame {
        int32_t returnPc;
        int32_t savedMainPc;
        int32_t savedMessagePc;
        uint32_t kind;
    };
    enum : uint32_t { kFrameMain = 0, kFrameMessage = 1 };

    ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Runs the main script from `offset` (from the script base) until a handler stops it.
    // Returns `result` (1, or 0 after a return-false), or 0 when the scenario data cannot be
    // locked.
    uint32_t Run(int32_t offset);
    // The map's initial script, from the script base, in the one run it gets (map loading).
    uint32_t RunInitialScript();
    // The script step of a scenario frame: exactly one of wait, reward pause, key wait, monster
    // knowledge, message script, the suspended main script, or the idle entry from its start.
    void Step();
    // The idle entry as an offset from the script base.
    int32_t IdleEntryOffset() const;

    // The map member whose scripts run: copied into the scenario data block (the rest of the
    // block is cleared, so a script reads nothing of an earlier map). False, with nothing
    // changed, when it does not fit the block or a base lies outside it.
    bool InstallScenarioData(const void* member, size_t size, const ScriptBases& bases);
    const ScriptBases& Bases() const { return bases_; }

    // Words of the instruction at main offset `pc` whose opcode is `word` (0..246), operands
    // included; -1 when its tile block cannot fit the scenario data.
    int InstructionWords(int32_t pc, uint16_t word);

    // Variables: registers, system variables and indexed fields.
    uint16_t GetVar(uint16_t selector);
    void SetVar(uint16_t selector, uint16_t value);

    // The main interpreter's fetches, each advancing the main PC.
    uint16_t FetchWord();
    uint16_t FetchLong();  // an address: two words, the low one counts
    void FetchWords(void* buffer, int words);
    uint16_t ReadValue();  // one value operand, resolved
    uint16_t ResolveValue(uint16_t word);

    // The reward for a wiped-out monster kind (field/Combat.h).
    void AwardKindRewards();

    // Program messages and the reward pause (ProgramMessages.cpp). ShowMessage prints one piece
    // of text: Shift-JIS `text`, or when it is null the glyph string `codes` ended by 0xFFFF; at
    // most 31 glyphs, more are cut. openMode nonzero opens a new balloon first.
    void ShowMessage(const char* text, const uint16_t* codes, uint16_t colour, bool newlineAfter, int openMode);
    void WaitMessageKey();
    void TickRewardPause();
    void ClearRewardPause();

    // The message interpreter and the monster-knowledge pages (MessageEngine.cpp). A message
    // that runs past the scenario data, or a control word that is no code, ends the message
    // as its end code would, with a line in the script log.
    uint32_t RunMessageScript(int32_t offset);
    void RunMonsterKnowledge();
    void MsgPutChar(int32_t textColumn, int32_t textRow, uint16_t glyph, uint16_t glyphColour);
    void MsgEnsureWindow();
    uint32_t MsgWaitKey(int style);
    uint16_t MsgFetchWord();
    uint16_t MsgFetchLong();
    // Starting a scenario and loading a map member (script/ScenarioLoader.h).
    uint32_t StartScenario(uint32_t mode);
    uint32_t LoadScenario(const char* mapName);

    // State, as the message engine, the loader and the field read it.
    uint16_t R[kRegisters] = {};
    GlobalBlock scenarioData;  // the current map member: code and data of its scripts
    GlobalBlock startMember;   // the scenario's SCENINIT.SIN
    GlobalBlock texts;         // title, description and monster-knowledge texts
    uint16_t opcode = 0;       // the word last dispatched
    int16_t compare = 0;       // the last compare: first operand - second, as a signed word
    CallFrame stack[kStackFrames] = {};
    uint32_t depth = 0;
    uint32_t messageStop = 0;
    uint32_t mainStop = 0;
    uint32_t result = 1;
    // The message window's state (the message engine's).
    int32_t column = 0;
    int32_t row = 0;
    int32_t colour = 246;
    int32_t lines = 5;
    uint32_t knowledgePage = 0;
    int32_t pageDx = 0;
    int32_t pageDy = 0;
    uint32_t speaker = 0;  // field object index + 1 of the object that speaks, 0 none
    uint32_t resourcesChanged = 0;
    uint32_t choiceCancel = 0;
    uint32_t choiceColour = 0;
    int32_t tailShownFor = 0;
    uint32_t tailMember = 0;
    uint32_t choiceMode = 0;   // a choice window waits for its answer
    uint32_t choiceLines = 0;  // lines of the choice window
    uint32_t timers[kTimers] = {};  // the millisecond clock at each script timer's start
    uint32_t instructionBudget = kRunBudget;

    // Pushes a call frame; false (with a log line) when the stack is full.
    bool PushFrame(const CallFrame& frame);
    // Ends the main run as End does, after a log line naming the fault and where it stopped.
    void FaultEnd(const char* reason, const char* detail = "");

    using Handler = void (ScriptEngine::*)();

private:
    // Where an operand of the addressing forms lives.
    struct Place {
        enum class Kind : uint8_t { Variable, Memory, Constant, Nowhere } kind;
        uint16_t selector;  // Variable
        int32_t word;       // Memory: word index in the block; Constant: where the immediate sits
        uint16_t value;     // Constant
    };
    struct FormOperands {
        Place destination;
        Place source;
    };
    struct VarTarget;  // the records a variable reads and writes (ScriptVariables.cpp)

    static const Handler* Handlers();
    bool InstructionFits(int32_t pc, uint16_t word);
    uint16_t PeekWord(int32_t pc) const;
    bool WordInBlock(int64_t word) const { return word >= 0 && word < kBlockWords; }
    int32_t MainWord(int32_t pc) const;

    // Script memory: [a] and [a + x].
    int32_t MemoryWord(uint16_t address) const;
    int32_t IndexedWord(uint16_t x, uint16_t address) const;
    uint16_t ReadMemory(int32_t word);
    void WriteMemory(int32_t word, uint16_t value);
    uint16_t Register(uint16_t index, bool* valid = nullptr) const;

    FormOperands FetchForm(int form);
    uint16_t Read(const Place& place);
    void Write(const Place& place, uint16_t value);

    uint16_t FlagWord(uint16_t index);
    void SetFlagWord(uint16_t index, uint16_t value);

    uint16_t ReadField(int field, const VarTarget& target);
    void WriteField(int field, uint16_t value, const VarTarget& target);
    void WriteCharacterField(int field, uint16_t value, const VarTarget& target);
    void WriteViewField(int field, uint16_t value);
    bool IndexedTarget(uint16_t selector, VarTarget& target, int& field);

    void JumpMain(uint16_t target);
    void CallMain(uint16_t target);
    void CallMessage(uint16_t target);
    void Return();
    void BranchByKind(uint16_t kind, bool taken);
    bool TableTarget(uint16_t selector, uint16_t address, uint16_t& target);

    // Handlers (ScriptDataOps.cpp, ScriptScenarioOps.cpp).
    void OpEnd();
    void OpMove();
    void OpAlu();
    void OpXchg();
    void OpCmp();
    void OpIncDec();
    void OpJmp();
    void OpCall();
    void OpCallMsg();
    void OpRet();
    void OpRetFalse();
    void OpRetTrue();
    void OpSetFlag();
    void OpClearFlag();
    void OpJcc();
    void OpJFlag();
    void OpNop();
    void OpCallTable();
    void OpJmpTable();
    void OpGetFlag();
    void OpPutFlag();
    void OpGetFlagByte();
    void OpPutFlagByte();
    void OpRandom();
    void OpWait();
    void OpScaleBySpeed();
    void OpDivTimeScale();
    void OpGetSpeed();
    void OpGetTimeScale();
    void OpTimerStart();
    void OpTimerRead();
    void OpGotoMap();
    void OpGotoScenario();
    void OpScenarioCleared();
    void OpIsScenarioCleared();
    void OpSaveParty();
    void OpRestoreParty();
    // Opcodes of field objects and actors (ScriptObjectOps.cpp).
    static void InstallObjectHandlers(Handler* table);
    void OpSetObjPos();
    void OpSetObjFacing();
    void OpSetObjKind();
    void OpStartObjPath();
    void OpSetObjPattern();
    void OpOrObjFlags();
    void OpAndObjFlags();
    void OpOrActorFlags();
    void OpAndActorFlags();
    void OpPlaceFromCell();
    void OpPlaceFromPixel();
    void OpApplyObjFacing();
    void OpRiseCurrent();
    void OpSetObjAnimPeriod();
    void OpLiftObject();
    void OpDefineObjType();
    void OpActorMove();
    void OpFindTouching();
    void OpFindTouchedMember();
    void OpIsObjOffScreen();
    void OpIsActorTimerRunning();
    void OpGetFacingTowardLeader();
    void OpDistToPlayer();
    void OpIsObjPathDone();
    void OpSpawnObj();
    void OpSpawnMonsters();
    void OpActorDie();
    void OpActorState4();
    void OpActorState5();
    void OpResetSpells();
    void OpRemoveFlaggedMonsters();
    void OpSetActorHitStun();
    void OpStartScriptedWalk();
    void OpSetActorFacing();
    void OpBossGauge();
    void OpHealObj();
    // Map, scene and palette (ScriptWorldOps.cpp).
    void OpPutTile();
    void OpPutTiles();
    void OpPutBackTiles();
    void OpCopyTiles();
    void OpGetCellFlags();
    void OpGetMetatileAttr();
    void OpTestGround();
    void OpTestSolid();
    void OpTestFlag2();
    void OpTestBounds();
    void OpSetTileSheets();
    void OpSetMetatileMaps();
    void OpSetMetatileDefs();
    void OpSetAnimDefs();
    void OpSetObjectSheets();
    void OpSetMapPaletteName();
    void OpSetObjectPaletteName();
    void OpSetPatternTableName();
    void OpSetObjectDataName();
    void OpReloadResources();
    void OpStageObjectSheet();
    void OpDissolveObjectSheet();
    void OpPlayBgm();
    void OpSetCameraTarget();
    void OpScrollBy();
    void OpAutoScroll();
    void OpGetDrawTime();
    void OpSetWallsIgnored();
    void OpSetPanelShown();
    void OpSetCommandBar();
    void OpFadeIn();
    void OpFadeOut();
    void OpFlashWhite();
    void OpFlashRestore();
    void OpFlashResetSpells();
    void OpSetPaletteMode();
    void OpFadeToObjectPalette();
    void OpFadeToMapPalette();
    void OpExit();
    void OpStartEnding();
    void PutTileBlock(bool back);
    uint16_t TestCellRun(int (FieldMap::*test)(int, int, int));
    void FetchSlotName(int slot);
    void SetNamePair(int first, bool changesMap);
    // Party, guest, traps, herbs, sound and the leader (ScriptPartyOps.cpp).
    void OpPartyCount();
    void OpGetAgeStage();
    void OpSetAgeStage();
    void OpReloadPlayerGfx();
    void OpAddGuest();
    void OpRemoveGuest();
    void OpGuestIndex();
    void OpTrap();
    void SpringTrap(uint16_t kind);
    void OpFindHerb();
    void OpPlaySE();
    void OpWaitSE();
    void OpSetLeaderFacingMode();
    void OpSetScreenBound();
    void OpInputDir();
    void OpDrawNumber();
    void OpSetFoundItem();
    void OpSetMemberItem();
    // The next map and where the leader arrives there; a quick fade-out unless a door's walk-out
    // takes the party away.
    void RequestMapChange(uint16_t column, uint16_t row, const char* name, bool quickFade = true);
    bool FetchMapName(char (&name)[16]);
    uint16_t FetchSignedOrVar(uint16_t mode);

    // The message interpreter's words: the scenario data (message scripts, offsets from the
    // message base) or the text block (knowledge texts, offsets from its start).
    struct MessageSource {
        const uint16_t* words = nullptr;
        int32_t count = 0;   // words in the source
        int32_t base = 0;    // byte offset that message offsets count from
    };
    using MsgHandler = void (ScriptEngine::*)();
    static const MsgHandler* MessageHandlers();
    static const MsgHandler* KnowledgeHandlers();
    void RunMessageWords(const MsgHandler* handlers, bool knowledge);
    bool MsgInstructionFits(uint16_t code);
    void MsgAbort(const char* reason);
    void MsgPutText(const uint16_t* glyphs, int count, uint16_t glyphColour);
    void MsgTailForColour(int& lastColour, bool& tailDirty);
    void MsgOpenBalloonAt(int x, int y, int style);
    void MsgJump(uint16_t target);
    void MsgCall(uint16_t target);
    bool MsgTableTarget(uint16_t selector, uint16_t address, uint16_t& target);
    void MsgBranch(uint16_t kind, bool taken);
    int MsgObjectOperand(uint16_t word, int limit);
    void MsgItemSentence(bool got);
    void MsgBalloonBeside(int actor, int tailActor);
    void MsgOpEnd();
    void MsgOpWaitKey();
    void MsgOpNewLine();
    void MsgOpClear();
    void MsgOpWaitKeyEnd();
    void MsgOpWaitKeyNewLine();
    void MsgOpWaitKeyClear();
    void MsgOpWait();
    void MsgOpColor();
    void MsgOpCallScript();
    void MsgOpJump();
    void MsgOpCall();
    void MsgOpCallTable();
    void MsgOpJumpTable();
    void MsgOpSetFlag();
    void MsgOpClearFlag();
    void MsgOpCmpBranch();
    void MsgOpFlagBranch();
    void MsgOpChoiceBranch();
    void MsgOpOpenWindow();
    void MsgOpAddGold();
    void MsgOpItemGot();
    void MsgOpItemLost();
    void MsgOpSetObjPattern();
    void MsgOpHideObject();
    void MsgOpShowObject();
    void MsgOpChoice();
    void MsgOpCloseWindows();
    void MsgOpSetObjKind();
    void MsgOpLocate();
    void MsgOpPlaySE();
    void MsgOpSpeaker();
    void MsgOpTailMember();
    void MsgOpWindowAt();
    void MsgOpWindowAtActor();
    void MsgOpWindowAtMember();
    void MsgOpAddExp();
    void MsgOpPrintNumber();
    void MsgOpSetActorFacing();
    void KnowOpReturn();
    void KnowOpJumpOrCall();
    MessageSource msg_;
    bool msgAborted_ = false;  // the last message run ended abnormally

    static constexpr int32_t kBlockWords = static_cast<int32_t>(kScenarioDataBytes / 2);
    ScriptBases bases_;
    uint16_t* memory_ = nullptr;  // the locked scenario data block while a run goes on
    bool budgetReported_ = false;
    // The waiting opcodes the current run may still start.
    uint32_t waitsLeft_ = kWaitsPerRun;
    bool initialRun_ = false;        // the current run is a map's initial script
    bool initialRequested_ = false;  // the next run is
    bool MayWait(uint16_t word);
};

extern ScriptEngine* GameScriptEngine;
