#pragma once
// The script language in one table: every opcode of the main script and every control code of
// the message script, with the operands that follow it. The engine steps over the operands of
// an opcode by this table where it has nothing else to do with them, and the data kit's
// assembler and disassembler are built on it, so none of them can disagree on the length of an
// instruction.
#include <cstdint>

namespace script {

// Operand letters, in the order the operands follow the opcode:
//   w  word: a plain 16-bit number
//   i  immediate: a 16-bit constant (written signed or unsigned)
//   x  register index, a signed word count
//   s  selector: a variable
//   v  value: below 0x8000 the number; else its low byte names a register, a system variable
//      or a number 110..255
//   a  address from the script base (two words, the high one ignored)
//   m  address from the message base
//   n  name of a map resource slot (eight words; at most 12 characters)
//   N  name of a map member (eight words; at most 15 characters)
//   I  item record (21 words)
//   c  branch condition: 0 =, 1 !=, 2 <=, 3 >=, 4 <, 5 >; 6 and up: no branch, no target
//   k  branch kind: 0 jump, 1 call, 2 message call, 3 return false, 4 return true, 5 return
//   B  branch target: an address for kinds 0 and 1, a message address for kind 2, none for
//      the kinds that return or after a condition of 6 or more
//   D  message branch target: a message address, none after a condition of 6 or more
//   q  an immediate when the word before it is nonzero, a selector when it is 0
//   T  tile block: w x h values, w and h being the third and fourth value operands
struct OpcodeInfo {
    const char* name;
    const char* operands;
};

constexpr int kOpcodeCount = 247;
constexpr int kMessageCodeCount = 39;
constexpr int kBranchKinds = 6;
constexpr int kBranchConditions = 6;
constexpr uint16_t kMessageControl = 0x8000;  // message words from here up are control codes

// Words an operand letter takes; 0 for the letters whose size depends on other operands
// (B, D and T).
constexpr int OperandWords(char letter) {
    switch (letter) {
        case 'a':
        case 'm': return 2;
        case 'n':
        case 'N': return 8;
        case 'I': return 21;
        case 'B':
        case 'D':
        case 'T': return 0;
        default: return 1;
    }
}

// Branch kinds of opcodes 119 and 120.
enum BranchKind : uint16_t {
    kBranchJump = 0,
    kBranchCall = 1,
    kBranchCallMessage = 2,
    kBranchReturnFalse = 3,
    kBranchReturnTrue = 4,
    kBranchReturn = 5,
};

// Whether a branch of that condition and kind carries a target address.
constexpr bool BranchHasTarget(uint16_t condition, uint16_t kind) {
    return condition < kBranchConditions && kind <= kBranchCallMessage;
}

// The ten arithmetic operations and eight addressing forms of opcodes 1..104.
constexpr int kFormCount = 8;
constexpr uint16_t kFirstMove = 1;
constexpr uint16_t kFirstAlu = 9;
constexpr uint16_t kAluOperations = 10;
constexpr uint16_t kFirstExchange = 89;
constexpr uint16_t kFirstCompare = 97;

inline constexpr OpcodeInfo kOpcodes[kOpcodeCount] = {
    {"End", ""},
    // Moves, then the ten operations, each in the eight forms RR MR RM RI MI RX XR XI.
    {"MovRR", "ss"}, {"StoreRM", "sa"}, {"LoadRM", "sa"}, {"MovRI", "si"},
    {"StoreIM", "ia"}, {"LoadRX", "xsa"}, {"StoreRX", "xsa"}, {"StoreIX", "xia"},
    {"AddRR", "ss"}, {"AddMR", "sa"}, {"AddRM", "sa"}, {"AddRI", "si"},
    {"AddMI", "ia"}, {"AddRX", "xsa"}, {"AddXR", "xsa"}, {"AddXI", "xia"},
    {"SubRR", "ss"}, {"SubMR", "sa"}, {"SubRM", "sa"}, {"SubRI", "si"},
    {"SubMI", "ia"}, {"SubRX", "xsa"}, {"SubXR", "xsa"}, {"SubXI", "xia"},
    {"MulRR", "ss"}, {"MulMR", "sa"}, {"MulRM", "sa"}, {"MulRI", "si"},
    {"MulMI", "ia"}, {"MulRX", "xsa"}, {"MulXR", "xsa"}, {"MulXI", "xia"},
    {"DivRR", "ss"}, {"DivMR", "sa"}, {"DivRM", "sa"}, {"DivRI", "si"},
    {"DivMI", "ia"}, {"DivRX", "xsa"}, {"DivXR", "xsa"}, {"DivXI", "xia"},
    {"ShrRR", "ss"}, {"ShrMR", "sa"}, {"ShrRM", "sa"}, {"ShrRI", "si"},
    {"ShrMI", "ia"}, {"ShrRX", "xsa"}, {"ShrXR", "xsa"}, {"ShrXI", "xia"},
    {"ShlRR", "ss"}, {"ShlMR", "sa"}, {"ShlRM", "sa"}, {"ShlRI", "si"},
    {"ShlMI", "ia"}, {"ShlRX", "xsa"}, {"ShlXR", "xsa"}, {"ShlXI", "xia"},
    {"AndRR", "ss"}, {"AndMR", "sa"}, {"AndRM", "sa"}, {"AndRI", "si"},
    {"AndMI", "ia"}, {"AndRX", "xsa"}, {"AndXR", "xsa"}, {"AndXI", "xia"},
    {"OrRR", "ss"}, {"OrMR", "sa"}, {"OrRM", "sa"}, {"OrRI", "si"},
    {"OrMI", "ia"}, {"OrRX", "xsa"}, {"OrXR", "xsa"}, {"OrXI", "xia"},
    {"XorRR", "ss"}, {"XorMR", "sa"}, {"XorRM", "sa"}, {"XorRI", "si"},
    {"XorMI", "ia"}, {"XorRX", "xsa"}, {"XorXR", "xsa"}, {"XorXI", "xia"},
    {"RemRR", "ss"}, {"RemMR", "sa"}, {"RemRM", "sa"}, {"RemRI", "si"},
    {"RemMI", "ia"}, {"RemRX", "xsa"}, {"RemXR", "xsa"}, {"RemXI", "xia"},
    {"XchgRR", "ss"}, {"XchgRM", "sa"}, {"XchgMR", "sa"}, {"XchgRI", "si"},
    {"XchgIM", "ia"}, {"XchgRX", "xsa"}, {"XchgXR", "xsa"}, {"XchgIX", "xia"},
    {"CmpRR", "ss"}, {"CmpMR", "sa"}, {"CmpRM", "sa"}, {"CmpRI", "si"},
    {"CmpMI", "ia"}, {"CmpRX", "xsa"}, {"CmpXR", "xsa"}, {"CmpXI", "xia"},
    // 105
    {"IncR", "s"}, {"IncM", "a"}, {"IncX", "xa"}, {"DecR", "s"}, {"DecM", "a"}, {"DecX", "xa"},
    // 111
    {"Jmp", "a"}, {"Call", "a"}, {"CallMsg", "m"}, {"Ret", ""}, {"RetFalse", ""},
    {"RetTrue", ""}, {"SetFlag", "ww"}, {"ClearFlag", "ww"}, {"Jcc", "ckB"},
    {"JFlag", "wwwkB"},
    // 121
    {"Nop", ""}, {"Exit", "wwwN"}, {"SetObjPos", "vvv"}, {"PutTile", "vvv"},
    {"PutTiles", "vvvvT"}, {"SetObjFacing", "vv"}, {"SetObjKind", "vv"},
    {"StartObjPath", "vw"}, {"SetCameraTarget", "w"}, {"Nop130", ""},
    // 131
    {"Nop131", ""}, {"PlaySE", "vw"}, {"SetObjPattern", "vv"}, {"OrActorFlags", "vw"},
    {"AndActorFlags", "vw"}, {"PlaceFromCell", ""}, {"SpawnMonsters", "wwww"},
    {"GetCellFlags", "vv"}, {"TestGround", "vv"}, {"TestSolid", "vv"},
    // 141
    {"TestFlag2", "vv"}, {"ActorMove1", ""}, {"ActorMove2", ""}, {"ActorMove3", ""},
    {"ActorMove4", ""}, {"ActorMove5", ""}, {"ActorMove6", ""}, {"Random", ""},
    {"GetMetatileAttr", "vv"}, {"PlaceFromPixel", ""},
    // 151
    {"Wait", "w"}, {"TestBounds", "vvii"}, {"FindTouching", ""}, {"FindTouchedMember", "i"},
    {"Trap", "wwwwww"}, {"CallTable", "sa"}, {"JmpTable", "sa"}, {"ScaleBySpeed", "swq"},
    {"BossGauge", "w"}, {"SpawnObj", "wiiw"},
    // 161
    {"IsObjOffScreen", ""}, {"GetSpeed", ""}, {"GetDrawTime", ""}, {"DrawNumber", "svvv"},
    {"OrObjFlags", "vw"}, {"AndObjFlags", "vw"}, {"ActorMove7", ""}, {"ActorMove8", ""},
    {"ActorMove9", ""}, {"ActorMove10", ""},
    // 171
    {"ActorState4", "v"}, {"ActorState5", "v"}, {"IsActorTimerRunning", ""},
    {"LiftObject", "v"}, {"RiseCurrent", "w"}, {"SetObjAnimPeriod", "vv"},
    {"FindHerb", "www"}, {"GetFacingTowardLeader", ""}, {"SetTileSheets", "nn"},
    {"SetObjectSheets", "nn"},
    // 181
    {"SetMapPaletteName", "n"}, {"SetObjectPaletteName", "n"}, {"SetMetatileDefs", "nn"},
    {"SetMetatileMaps", "nn"}, {"SetAnimDefs", "nn"}, {"PlayBgm", "w"},
    {"SetPatternTableName", "n"}, {"SetObjectDataName", "n"}, {"ReloadResources", ""},
    {"FadeIn", "w"},
    // 191
    {"FadeOut", "w"}, {"FlashRestore", ""}, {"DistToPlayer", ""}, {"FlashWhite", "w"},
    {"FlashResetSpells", ""}, {"SetScreenBound", "w"}, {"ScrollBy", "i"}, {"InputDir", ""},
    {"SetActorHitStun", "vw"}, {"GetFlag", "ws"},
    // 201
    {"PutFlag", "ws"}, {"GetFlagByte", "wws"}, {"PutFlagByte", "wws"},
    {"CopyTiles", "vvvvvv"}, {"GotoMap", "wwN"}, {"SetPaletteMode", "w"},
    {"ScenarioCleared", "w"}, {"HealObj", "vv"}, {"ApplyObjFacing", "v"}, {"AddGuest", ""},
    // 211
    {"RemoveGuest", ""}, {"WaitSE", ""}, {"GuestIndex", ""}, {"ActorDie", "v"},
    {"SetWallsIgnored", "w"}, {"PartyCount", "w"}, {"IsObjPathDone", "v"},
    {"FadeToObjectPalette", "w"}, {"FadeToMapPalette", "w"}, {"StartEnding", ""},
    // 221
    {"StartScriptedWalk", "vw"}, {"SetPanelShown", "w"}, {"SetCommandBar", "w"},
    {"ResetSpells", ""}, {"RemoveFlaggedMonsters", ""}, {"StageObjectSheet", ""},
    {"DissolveObjectSheet", ""}, {"GetTimeScale", ""}, {"DivTimeScale", "swq"},
    {"SetFoundItem", "wI"},
    // 231
    {"IsScenarioCleared", ""}, {"GetAgeStage", "w"}, {"SetAgeStage", "ww"},
    {"DefineObjType", "wwwwwwww"}, {"ReloadPlayerGfx", ""}, {"SetMemberItem", "wwI"},
    {"GotoScenario", "wwwN"}, {"SetActorFacing", "ww"}, {"SetLeaderFacingMode", "w"},
    {"AutoScroll", "i"},
    // 241
    {"TimerStart", "v"}, {"TimerRead", "v"}, {"SaveParty", ""}, {"RestoreParty", ""},
    {"Nop245", ""}, {"PutBackTiles", "vvvvT"},
};

// Message control codes: word 0x8000 | code (the low byte selects the code).
inline constexpr OpcodeInfo kMessageCodes[kMessageCodeCount] = {
    {"End", ""}, {"WaitKey", ""}, {"NewLine", ""}, {"Clear", ""}, {"WaitKeyEnd", ""},
    {"WaitKeyNewLine", ""}, {"WaitKeyClear", ""}, {"Wait", "w"}, {"Color", "w"},
    {"CallScript", "a"},
    // 10
    {"Jump", "m"}, {"Call", "m"}, {"CallTable", "sm"}, {"JumpTable", "sm"},
    {"SetFlag", "ww"}, {"ClearFlag", "ww"}, {"CmpBranch", "swcwD"},
    {"FlagBranch", "wwwwm"}, {"ChoiceBranch", "wwm"}, {"OpenWindow", "ww"},
    // 20
    {"AddGold", "w"}, {"ItemGot", "ww"}, {"ItemLost", "ww"}, {"SetObjPattern", "ww"},
    {"HideObject", "w"}, {"ShowObject", "w"}, {"Choice", "wwwwww"}, {"CloseWindows", ""},
    {"SetObjKind", "ww"}, {"Locate", "ww"},
    // 30
    {"PlaySE", "w"}, {"Speaker", "w"}, {"TailMember", "w"}, {"WindowAt", "ww"},
    {"WindowAtActor", "w"}, {"WindowAtMember", "w"}, {"AddExp", "w"}, {"PrintNumber", "ww"},
    {"SetActorFacing", "ww"},
};

}  // namespace script

namespace script {

// Words of one instruction, its opcode or control word included, for the operand letters
// `operands`. `operand(i)` gives the i-th word after the opcode, `value(word)` resolves a value
// operand (the tile block's width and height may name registers). -1 when the tile block would
// hold more than `limit` words.
template <typename Operand, typename Value>
int InstructionWords(const char* operands, Operand operand, Value value, uint32_t limit) {
    int pos = 0;
    uint16_t condition = 0;
    uint16_t kind = 0;
    uint16_t values[4] = {};
    int valueCount = 0;
    for (const char* letter = operands; *letter != '\0'; ++letter) {
        switch (*letter) {
            case 'c': condition = operand(pos++); break;
            case 'k': kind = operand(pos++); break;
            case 'B': pos += BranchHasTarget(condition, kind) ? 2 : 0; break;
            case 'D': pos += condition < kBranchConditions ? 2 : 0; break;
            case 'v':
                if (valueCount < 4) {
                    values[valueCount++] = value(operand(pos));
                }
                ++pos;
                break;
            case 'T': {
                const uint32_t count = static_cast<uint32_t>(values[2]) * values[3];
                if (count > limit) {
                    return -1;
                }
                pos += static_cast<int>(count);
                break;
            }
            default: pos += OperandWords(*letter); break;
        }
    }
    return pos + 1;
}

static_assert(kOpcodes[kOpcodeCount - 1].name != nullptr && kOpcodes[245].operands[0] == '\0');
static_assert(kMessageCodes[kMessageCodeCount - 1].name != nullptr);

}  // namespace script
