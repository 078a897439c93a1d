// The data kit's script assembler and disassembler: what one writes the other gives back, and
// what the engine cannot run is refused with the line it stands on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit/ArchiveWriter.h"
#include "datakit/HostFile.h"
#include "datakit/ScriptAsm.h"
#include "script/ScenarioLoader.h"
#include "script/ScriptOpcodes.h"
#include "support/TempDir.h"

namespace {

using datakit::AssembledScript;
using datakit::AssembleScript;
using datakit::DisassembleScript;

// Assembles source that must be valid. It uses EXPECT_TRUE because gtest's ASSERT macros need a
// function returning void, so on failure the caller's test goes on with whatever AssembleScript
// left in the result, and the first failure reported is the one to read.
AssembledScript Assemble(const std::string& source) {
    AssembledScript script;
    std::string errors;
    EXPECT_TRUE(AssembleScript(source, script, errors)) << errors;
    return script;
}

// A script in the disassembler's own form, with every operand form and both address bases.
const char kCanonical[] =
    ".main\n"
    "start:\n"
    "    MovRI R3, -5\n"
    "    AddRX R4, V69, data\n"
    "    StoreIX R1, 7, data@3\n"
    "    MovRR F1.0.52, F3.12.84\n"
    "    IncR V102\n"
    "    Jcc lt, jmp, start\n"
    "    Jcc ge, msg, talk\n"
    "    Jcc eq, rett\n"
    "    JFlag 31, 65535, 0, call, start\n"
    "    CallTable R2, data\n"
    "    CallMsg talk\n"
    "    TimerStart R7\n"
    "    PlaySE K200, 0\n"
    "    TestBounds V45, 32767, -1, 1\n"
    "    ScaleBySpeed R1, 0, V104\n"
    "    ScaleBySpeed R1, 1, 12\n"
    "    PutTiles 4, 6, 2, 2, 1, 2, R3, 4\n"
    "    SetTileSheets \"TILE01.DAT\", \"NULL\"\n"
    "    GotoMap 10, 255, \"MAP02\"\n"
    "    SetFoundItem 3, x\"" "c1a6c1a60000000000000000000000000000000000000000000102030405060708090a0b0c0d0e0f1011\"\n"
    "    End\n"
    "data:\n"
    "    .word 0xffff\n"
    "    .word 0xfff0\n"
    ".message\n"
    "talk:\n"
    "    .text \"ｆｇｈ\"\n"
    "    .word 0x2300\n"
    "    Color 3\n"
    "    CallScript start\n"
    "    CmpBranch R1, 5, eq, 0, talk\n"
    "    CmpBranch R1, 5, 7, 0\n"
    "    CallTable R2, talk\n"
    "    End\n";

TEST(ScriptAsmTest, AScriptComesBackThroughAssemblyAndDisassembly) {
    // The text is compared character for character, so spacing, operand spelling and label names
    // in kCanonical all count. A change to how the disassembler prints needs the same change
    // there. The names survive because AssembledScript carries its labels beside the bytes.
    const AssembledScript script = Assemble(kCanonical);
    EXPECT_EQ(DisassembleScript(script), kCanonical);
    // Addresses count from their own section: `talk` is the message base itself.
    EXPECT_EQ(script.messageLabels.at("talk"), 0u);
    // Nothing but the `.main` directive precedes `start`, so it also lies at offset 0; the same
    // number in the two maps means two different places.
    EXPECT_EQ(script.mainLabels.at("start"), 0u);
}

TEST(ScriptAsmTest, TargetsWithoutANameGetOne) {
    AssembledScript script;
    // Opcodes are 16-bit and addresses 32-bit, low byte first. Jmp fills bytes 0 to 5 and End
    // bytes 6 and 7, so target 8 is the CallMsg. With no labels in the struct, the disassembler
    // makes a name from the section and the byte offset: L8 in main, M0 in the message section.
    script.main = {111, 0, 8, 0, 0, 0, 0, 0, 113, 0, 0, 0, 0, 0};  // Jmp 8; End; CallMsg 0
    script.message = {0x01, 0x01, 0x00, 0x80};                     // a glyph; End
    EXPECT_EQ(DisassembleScript(script),
              ".main\n    Jmp L8\n    End\nL8:\n    CallMsg M0\n.message\nM0:\n    .text \"ｆ\"\n    End\n");
}

TEST(ScriptAsmTest, AnyWordsComeBackThroughDisassemblyAndAssembly) {
    // Every opcode with made-up operands, bad opcodes, odd addresses, names that are no text,
    // register-sized tile blocks and truncated instructions: the text assembles to the same words.
    AssembledScript script;
    uint32_t seed = 12345;
    // A small generator with a fixed seed, so each run builds the same words and a failure can be
    // repeated. The product wraps modulo 2^32, and the upper 16 bits of the state are returned.
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return static_cast<uint16_t>(seed >> 16);
    };
    for (int op = 0; op < 260; ++op) {
        script.main.push_back(static_cast<uint8_t>(op));
        script.main.push_back(0);
        // The number of operand words, 0 to 11, is drawn without regard to the opcode. Decoding
        // can therefore take a later opcode as an operand, or run out of words at the end of the
        // section.
        const int operands = next() % 12;
        for (int i = 0; i < operands; ++i) {
            // About a third of the words span all 16 bits; the others are 0 to 7, small enough to
            // pass often as registers, conditions or kinds, so both well-formed and malformed
            // operands turn up.
            const uint16_t word = next() % 3 == 0 ? next() : next() % 8;
            script.main.push_back(static_cast<uint8_t>(word));
            script.main.push_back(static_cast<uint8_t>(word >> 8));
        }
    }
    for (int code = 0; code < 300; ++code) {
        // The first 40 words have the top bit set and count through the low bits, starting with
        // 0x8000, the message End. The rest are arbitrary, a mix of glyphs and codes.
        const uint16_t word = static_cast<uint16_t>(code < 40 ? 0x8000 | code : next());
        script.message.push_back(static_cast<uint8_t>(word));
        script.message.push_back(static_cast<uint8_t>(word >> 8));
    }
    const std::string text = DisassembleScript(script);
    // Here the bytes are the reference, not the text: odd input may print in any form as long as
    // it assembles to the same words.
    const AssembledScript again = Assemble(text);
    EXPECT_EQ(again.main, script.main);
    EXPECT_EQ(again.message, script.message);
}

TEST(ScriptAsmTest, MessageTextBecomesGlyphCodes) {
    const AssembledScript script = Assemble(".message\n    .text \"　あ\"\n    End\n");
    // The full-width space is glyph 0; "あ" (0x82A0) is row 1, column 95: glyph 283.
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x1B, 0x01, 0x00, 0x80};
    EXPECT_EQ(script.message, expected);
    // Half-width letters are refused rather than converted, and the error has to say which form is
    // wanted.
    AssembledScript refused;
    std::string errors;
    EXPECT_FALSE(AssembleScript(".message\n    .text \"abc\"\n", refused, errors));
    EXPECT_NE(errors.find("full-width"), std::string::npos) << errors;
}

// Every script of the demo data comes back byte for byte through its text, message text as
// `.text` lines.
TEST(ScriptAsmTest, EveryDemoScriptComesBackThroughItsText) {
    testsupport::TempDir demo;
    // The generator program must already be built in this directory; if it is absent or fails, the
    // ASSERT on its exit status ends the test.
    const std::string maker = std::string(VELMORAND_BINARY_DIR) + "/make-demo-data";
    ASSERT_EQ(std::system(("'" + maker + "' '" + demo.Path() + "' >/dev/null").c_str()), 0);
    int maps = 0;
    bool sawText = false;
    for (const auto& file : std::filesystem::directory_iterator(demo.File("SCEN"))) {
        std::vector<uint8_t> bytes;
        std::vector<datakit::StoredMember> members;
        ASSERT_TRUE(datakit::ReadHostFile(file.path().string(), bytes));
        if (!datakit::ReadArchive(bytes, members)) continue;  // the deliberately damaged one
        for (const datakit::StoredMember& member : members) {
            std::vector<uint8_t> data;
            MapMemberView view;
            std::string reason;
            // Members that cannot be unpacked or are not maps are passed over silently, which is
            // why the count of maps is checked at the end.
            if (!datakit::MemberData(member, data) || !ParseMapMember(data.data(), data.size(), view, reason)) continue;
            SCOPED_TRACE(file.path().filename().string() + " " + member.name);
            ++maps;
            const uint32_t scriptBase = view.offsets[kMapScriptBase];
            const uint32_t messageBase = view.offsets[kMapMessageBase];
            // Script bytes run from scriptBase up to messageBase, and message bytes from there to
            // the end of the member. Bases in the wrong order would give the assign below a
            // backwards range.
            ASSERT_LE(scriptBase, messageBase);
            AssembledScript script;
            script.main.assign(data.begin() + scriptBase, data.begin() + messageBase);
            script.message.assign(data.begin() + messageBase, data.end());
            const std::string text = DisassembleScript(script);
            sawText = sawText || text.find(".text \"") != std::string::npos;
            const AssembledScript again = Assemble(text);
            EXPECT_EQ(again.main, script.main);
            EXPECT_EQ(again.message, script.message);
        }
    }
    EXPECT_GT(maps, 10);
    // Messages printed wholly as `.word` lines would still pass the byte comparison, so only this
    // check notices that text is no longer recognised.
    EXPECT_TRUE(sawText) << "the demo's messages print as text";
}

TEST(ScriptAsmTest, InstructionLengthsFollowTheOpcodeTable) {
    // The lengths include the opcode word. Exit is 1 + 3 operands + 8 for a 16-byte name = 12;
    // SetMemberItem is 1 + 2 + 21, since 84 hex digits make 42 bytes. JFlag's 7 include two words
    // for the address. The sum is 54 words, or 108 bytes.
    const AssembledScript script = Assemble(
        ".main\n"
        "    Exit 1, 2, 3, \"MAP01\"\n"                      // 12 words
        "    SetMemberItem 0, 1, x\"" + std::string(84, '0') + "\"\n"  // 24 words
        "    Jcc eq, ret\n"                                   // 3 words
        "    JFlag 1, 2, 3, call, 0\n"                        // 7 words
        "    PutBackTiles 0, 0, 3, 1, 1, 2, 3\n");            // 8 words
    EXPECT_EQ(script.main.size(), 2u * (12 + 24 + 3 + 7 + 8));
}

TEST(ScriptAsmTest, WhatTheEngineCannotRunIsRefusedWithItsLine) {
    struct Case {
        const char* source;
        const char* reason;
    } cases[] = {
        {".main\n    Frobnicate 1\n", "line 2: no opcode"},
        {".main\n    Jmp 3\n", "even"},
        {".main\n    Jmp nowhere\n", "no label"},
        {".main\n    CallMsg start\nstart:\n", "other section"},
        {".main\n    Jcc 6, jmp, 0\n", "condition"},
        {".main\n    Jcc eq, 6\n", "kind"},
        {".main\n    GotoMap 1, 2, \"SIXTEEN_LETTERS1\"\n", "longer than 15"},
        {".main\n    SetTileSheets \"THIRTEENCHARS\", \"NULL\"\n", "longer than 12"},
        {".main\n    PutTiles 0, 0, R1, 1, 5\n", "literal width"},
        {".main\n    MovRR V5, R1\n", "no system variable"},
        {".main\n    LoadRX R30, R1, 0\n", "register"},
        {".main\n    TimerStart 40000\n", "0..32767"},
        {".main\n    MovRI R1\n", "more operands"},
        {".main\n    End 1\n", "fewer operands"},
        {".main\nx:\nx:\n", "twice"},
        {".message\n    Frobnicate\n", "no message code"},
    };
    for (const Case& c : cases) {
        AssembledScript script;
        std::string errors;
        EXPECT_FALSE(AssembleScript(c.source, script, errors)) << c.source;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << c.source << " gave: " << errors;
    }
}

TEST(ScriptAsmTest, TheOpcodeTableNamesEachOpcodeOnce) {
    // Compares each pair once. The assembler has only the name to go by, so two opcodes sharing
    // one could not both come back from disassembled text.
    for (int a = 0; a < script::kOpcodeCount; ++a) {
        for (int b = a + 1; b < script::kOpcodeCount; ++b) {
            EXPECT_STRNE(script::kOpcodes[a].name, script::kOpcodes[b].name) << a << " " << b;
        }
    }
    // Anchors of the table against the numbers scripts use.
    EXPECT_STREQ(script::kOpcodes[111].name, "Jmp");
    // The tables are indexed by opcode number, so a row added or dropped in the middle shifts all
    // that follow; anchors spread along the table catch this.
    EXPECT_STREQ(script::kOpcodes[151].name, "Wait");
    EXPECT_STREQ(script::kOpcodes[205].name, "GotoMap");
    EXPECT_STREQ(script::kOpcodes[237].name, "GotoScenario");
    EXPECT_STREQ(script::kOpcodes[243].name, "SaveParty");
    EXPECT_STREQ(script::kMessageCodes[16].name, "CmpBranch");
}

}  // namespace
