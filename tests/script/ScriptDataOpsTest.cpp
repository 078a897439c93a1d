// The data, arithmetic and control-flow opcodes, over their eight addressing forms.
#include <gtest/gtest.h>

#include <string>

#include "engine/Random.h"
#include "field/FieldView.h"
#include "platform/headless/Headless.h"
#include "script/ScriptOpcodes.h"
#include "script/ScriptTestSupport.h"

namespace {

using scripttest::ScriptTest;

// Where the destination and source of a form live, and how the test reads the destination.
struct FormCase {
    const char* suffix;
    const char* operands;  // operands in the form's order, for destination 1000 and source 7
    const char* result;    // "R1", or the label of the memory word
    int resultIndex;
};

// R1 holds the destination and R2 the source where a register stands; `dst` and `src` hold
// them in memory; `arr` + 2 words (R5 = 2) is the indexed word.
const FormCase kForms[] = {
    {"RR", "R1, R2", "R1", 0},     {"MR", "R2, dst", "dst", 0},      {"RM", "R1, src", "R1", 0},
    {"RI", "R1, 7", "R1", 0},      {"MI", "7, dst", "dst", 0},       {"RX", "R5, R1, arrs", "R1", 0},
    {"XR", "R5, R2, arrd", "arrd", 2}, {"XI", "R5, 7, arrd", "arrd", 2},
};

struct OperationCase {
    const char* name;
    uint16_t result;  // of 1000 op 7
};
const OperationCase kOperations[] = {
    {"Mov", 7},   {"Add", 1007}, {"Sub", 993},  {"Mul", 7000}, {"Div", 142}, {"Shr", 7},
    {"Shl", 62464}, {"And", 0},  {"Or", 1007},  {"Xor", 1007}, {"Rem", 6},
};

std::string FormProgram(const std::string& instruction) {
    return ".main\nstart:\n    " + instruction +
           "\n    End\n"
           "dst: .word 1000\n"
           "src: .word 7\n"
           "arrd: .word 0, 0, 1000, 0\n"
           "arrs: .word 0, 0, 7, 0\n";
}

class DataOpsTest : public ScriptTest {
protected:
    uint16_t Result(const FormCase& form) {
        return std::string(form.result) == "R1" ? E().R[1] : Memory(form.result, form.resultIndex);
    }
    void Registers() {
        E().R[1] = 1000;
        E().R[2] = 7;
        E().R[5] = 2;
    }
};

TEST_F(DataOpsTest, EveryOperationInEveryFormReachesItsDestination) {
    for (const OperationCase& op : kOperations) {
        for (const FormCase& form : kForms) {
            // Opcode 1 + 8 n + k is operation n (the moves first) in form k.
            const int k = static_cast<int>(&form - kForms);
            const int n = static_cast<int>(&op - kOperations);
            const std::string mnemonic = script::kOpcodes[script::kFirstMove + 8 * n + k].name;
            SCOPED_TRACE(mnemonic);
            Load(FormProgram(mnemonic + " " + form.operands));
            Registers();
            EXPECT_EQ(RunFrom(), 1u);
            EXPECT_EQ(Result(form), op.result);
            EXPECT_EQ(ScriptRun.mainPc, -1);
        }
    }
    EXPECT_FALSE(Faulted()) << Faults();
}

TEST_F(DataOpsTest, ArithmeticEdgeCases) {
    struct Case {
        const char* instruction;
        uint16_t r3;
        uint16_t expected;
    } cases[] = {
        {"AddRI R3, 3", 5, 8},          {"SubRI R3, 3", 5, 2},
        {"DivRI R3, 2", 0xFFF9, 0xFFFD},  // -7 / 2 is -3, toward zero
        {"RemRI R3, 2", 65529, 1},      // both unsigned
        {"ShlRI R3, 16", 1, 0},         {"ShrRI R3, 15", 0x8000, 1},
        {"ShrRI R3, 31", 0x8000, 0},    {"ShrRI R3, 33", 0x8000, 0x4000},  // low five bits count
        {"MulRI R3, 3", 0x8000, 0x8000},
        {"DivRI R3, -1", 0x8000, 0x8000},  // -32768 / -1 does not trap
        {"DivRI R3, 0", 1234, 1234},       // by zero: the destination stays
        {"RemRI R3, 0", 1234, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instruction);
        Load(FormProgram(c.instruction));
        E().R[3] = c.r3;
        RunFrom();
        EXPECT_EQ(E().R[3], c.expected);
    }
}

TEST_F(DataOpsTest, ExchangesSwapAndTheImmediateFormsRewriteTheirCode) {
    for (const FormCase& form : kForms) {
        const std::string mnemonic = script::kOpcodes[script::kFirstExchange + (&form - kForms)].name;
        SCOPED_TRACE(mnemonic);
        Load(FormProgram(mnemonic + " " + form.operands));
        Registers();
        RunFrom();
        EXPECT_EQ(Result(form), 7u);
    }
    // Executed twice, XchgRI leaves the register and its own code as they were.
    Load(".main\nstart:\n    XchgRI R3, 5\n    XchgRI R3, 5\n    End\nagain:\n    XchgRI R3, 5\n    End\n");
    E().R[3] = 9;
    RunFrom("again");
    EXPECT_EQ(E().R[3], 5u);
    EXPECT_EQ(Memory("again", 2), 9u);  // the immediate word now holds the old value
    RunFrom("again");
    EXPECT_EQ(E().R[3], 9u);
    EXPECT_EQ(Memory("again", 2), 5u);
}

TEST_F(DataOpsTest, ComparesAndConditionalBranches) {
    struct Case {
        uint16_t left, right;
        const char* condition;
        bool taken;
    } cases[] = {
        {5, 5, "eq", true},      {5, 6, "eq", false},    {5, 6, "ne", true},
        {5, 6, "le", true},      {6, 6, "le", true},     {7, 6, "le", false},
        {7, 6, "ge", true},      {5, 6, "ge", false},    {5, 6, "lt", true},
        {6, 6, "lt", false},     {7, 6, "gt", true},     {6, 6, "gt", false},
        {0x7FFF, 0xFFFF, "lt", true},  // the difference 0x8000 counts as less
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + c.condition + " " + std::to_string(c.right));
        Load(std::string(".main\nstart:\n    CmpRR R1, R2\n    Jcc ") + c.condition +
             ", jmp, yes\n    MovRI R9, 1\n    End\nyes:\n    MovRI R9, 2\n    End\n");
        E().R[1] = c.left;
        E().R[2] = c.right;
        RunFrom();
        EXPECT_EQ(E().R[9], c.taken ? 2u : 1u);
    }
    EXPECT_EQ(E().compare, static_cast<int16_t>(0x8000));
}

TEST_F(DataOpsTest, BranchKindsAndConditionsWithoutTarget) {
    // Kind 3 returns false at depth 0; a condition of 7 takes two words and branches nowhere.
    Load(".main\nstart:\n    Jcc eq, retf\n    End\n"
         "far:\n    .word 119, 7, 0\n    MovRI R4, 4\n    End\n");
    EXPECT_EQ(RunFrom(), 0u);
    EXPECT_EQ(ScriptRun.mainPc, -1);
    RunFrom("far");
    EXPECT_EQ(E().R[4], 4u);
    // Not taken, a jump's address is stepped over.
    Load(".main\nstart:\n    CmpRI R1, 1\n    Jcc eq, jmp, start\n    MovRI R4, 8\n    End\n");
    RunFrom();
    EXPECT_EQ(E().R[4], 8u);
}

TEST_F(DataOpsTest, IncrementsAndDecrementsLeaveTheCompareAlone) {
    Load(".main\nstart:\n    CmpRI R1, 3\n    IncR R1\n    IncM dst\n    IncX R5, arrd\n"
         "    DecR R2\n    DecM src\n    DecX R5, arrs\n    End\n"
         "dst: .word 1000\nsrc: .word 7\narrd: .word 0, 0, 1000, 0\narrs: .word 0, 0, 0, 0\n");
    Registers();
    E().R[1] = 0xFFFF;
    RunFrom();
    EXPECT_EQ(E().R[1], 0u);
    EXPECT_EQ(Memory("dst"), 1001u);
    EXPECT_EQ(Memory("arrd", 2), 1001u);
    EXPECT_EQ(E().R[2], 6u);
    EXPECT_EQ(Memory("src"), 6u);
    EXPECT_EQ(Memory("arrs", 2), 0xFFFFu);
    EXPECT_EQ(E().compare, -4);
}

TEST_F(DataOpsTest, FlagWordsAndTheirBytes) {
    Load(".main\nstart:\n"
         "    SetFlag 3, 0x0A0\n    ClearFlag 3, 0x020\n"
         "    GetFlag 3, R1\n"
         "    PutFlag 4, R2\n"
         "    GetFlagByte 4, 256, R3\n    GetFlagByte 4, 0, R4\n"
         "    PutFlagByte 5, 256, R6\n    PutFlagByte 6, 0, R7\n"
         "    JFlag 3, 0x80, 1, jmp, set\n    End\n"
         "set:\n    JFlag 3, 0x80, 0, jmp, start\n    MovRI R9, 9\n    End\n");
    E().R[2] = 0x1234;
    E().R[6] = 0x00AB;
    E().R[7] = 0x0102;
    Saved.scriptFlags[5] = 0x7766;
    Saved.scriptFlags[6] = 0x7766;
    RunFrom();
    EXPECT_EQ(Saved.scriptFlags[3], 0x80u);
    EXPECT_EQ(E().R[1], 0x80u);
    EXPECT_EQ(Saved.scriptFlags[4], 0x1234u);
    EXPECT_EQ(E().R[3], 0x12u);
    EXPECT_EQ(E().R[4], 0x34u);
    EXPECT_EQ(Saved.scriptFlags[5], 0xAB66u);
    EXPECT_EQ(Saved.scriptFlags[6], 0x7702u + 0x0100u);  // the value adds to the high byte part
    EXPECT_EQ(E().R[9], 9u);
}

TEST_F(DataOpsTest, JumpAndCallTables) {
    Load(".main\nstart:\n    CallTable R1, table\n    MovRI R8, 8\n    JmpTable R2, table\n"
         "one:\n    MovRI R9, 1\n    Ret\n"
         "two:\n    MovRI R7, 2\n    End\n"
         "table:\n    .addr one\n    .addr two\n");
    E().R[1] = 0;
    E().R[2] = 1;
    RunFrom();
    EXPECT_EQ(E().R[9], 1u);
    EXPECT_EQ(E().R[8], 8u);
    EXPECT_EQ(E().R[7], 2u);
    EXPECT_EQ(E().depth, 0u);
}

TEST_F(DataOpsTest, RandomSpeedTimeAndTimers) {
    Load(".main\nstart:\n    Random\n    MovRR R1, R29\n    GetSpeed\n    MovRR R2, R29\n"
         "    GetTimeScale\n    MovRR R3, R29\n"
         "    ScaleBySpeed R4, 1, 5\n    ScaleBySpeed R5, 0, R6\n    DivTimeScale R7, 1, -9\n"
         "    TimerStart 3\n    End\n"
         "later:\n    TimerRead 3\n    End\n");
    SeedRandom(1);
    const int expected = Random();
    SeedRandom(1);
    FieldFlags = 2 << 7;  // speed value 2
    E().R[6] = static_cast<uint16_t>(-2);
    RunFrom();
    EXPECT_EQ(E().R[1], expected);
    EXPECT_EQ(E().R[2], 2u);
    EXPECT_EQ(E().R[3], 1u);
    EXPECT_EQ(E().R[4], 1u);                         // 5 / 3
    EXPECT_EQ(E().R[5], static_cast<uint16_t>(-1));  // -2 / 3 is 0, which becomes -1
    EXPECT_EQ(E().R[7], static_cast<uint16_t>(-9));
    // Forty seconds later the timer reads the elapsed milliseconds modulo 32,768.
    platform::headless::Advance(40000);
    RunFrom("later");
    EXPECT_EQ(E().R[29], 40000u % 32768u);
}

TEST_F(DataOpsTest, EveryOpcodeTakesTheWordsOfItsOperandForms) {
    // Each opcode that neither jumps nor ends, with operands of every form, then a wait: the run
    // stops right after the wait only if the opcode took exactly its table's words.
    auto operand = [](char letter) -> std::string {
        switch (letter) {
            case 'w': return "1";
            case 'i': return "-2";
            case 'x': return "R1";
            case 's': return "R2";
            case 'v': return "1";
            case 'q': return "3";
            case 'a': return "scratch";
            case 'm': return "0";
            case 'n': return "\"NULL\"";
            case 'N': return "\"MAP01\"";
            case 'I': return "x\"" + std::string(84, '0') + "\"";
            case 'c': return "ne";
            case 'k': return "jmp";
            case 'B': return "scratch";
            default: return "";
        }
    };
    for (int op = 0; op < script::kOpcodeCount; ++op) {
        const script::OpcodeInfo& info = script::kOpcodes[op];
        const std::string name = info.name;
        if (op == 0 || (op >= 111 && op <= 116) || op == 122 || op == 156 || op == 157 ||
            op == 205 || op == 220 || op == 237) {
            continue;  // these jump, call, return or end: tested on their own
        }
        std::string text = "    " + name;
        std::string sep = " ";
        for (const char* l = info.operands; *l != '\0'; ++l) {
            if (*l == 'T') {
                text += ", 5";  // one value: a 1 x 1 block
                continue;
            }
            text += sep + operand(*l);
            sep = ", ";
        }
        if (op == 125 || op == 246) {
            text = "    " + name + " 1, 2, 1, 1, 5";
        }
        SCOPED_TRACE(text);
        Load(".main\nstart:\n" + text + "\nafter:\n    Wait 1\n    End\nscratch: .word 0, 0, 0, 0\n");
        E().R[1] = 0;
        E().compare = 0;
        RunFrom();
        EXPECT_EQ(ScriptRun.mainPc, Label("after") + (op == 151 ? 0 : 4));
        ScriptRun.waitCounter = 0;
    }
}

}  // namespace
