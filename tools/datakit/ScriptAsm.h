#pragma once
// The script assembler and disassembler, both built on the script language's one opcode table
// (script/ScriptOpcodes.h), so that what they write is what the engine runs.
//
// Source text, one statement a line; ';' starts a comment:
//   .main / .message     the section that follows: main code (addresses count from the
//                        script base) or message code (addresses count from the message base)
//   name:                a label at the current offset of the section
//   Mnemonic a, b, ...   an instruction (main opcodes in .main, message codes in .message)
//   .word 1, 0x8000, $7  raw words (glyph codes in a message, tables, scratch memory)
//   .addr name           a two-word address entry for a jump table, from the section's base
//   .text "ようこそ"       full-width text as glyph codes (message sections)
// Operands:
//   numbers              12, -3, 0x1F; `$0x8123` is the exact word, whatever the operand
//   R5                   a register (selector, register index, value)
//   V45                  system variable 45 (selector, value)
//   K200                 the small number 110..255 of a value (0x8000 | n)
//   F1.0.52              an indexed field: mode 1, k 0, field 52 (selector)
//   label, label@1       an address; after '@' the high word, which the engine ignores
//   eq ne le ge lt gt    branch conditions; jmp call msg retf rett ret branch kinds
//   "MAP01"              a name (at most 12 characters for a resource slot, 15 for a map)
//   x"0011.."            an item record: 42 bytes in hex
// A branch of kinds 3 to 5, or of a condition of 6 or more, takes no address. The tile blocks
// of PutTiles and PutBackTiles need literal widths and heights, followed by their values.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace datakit {

struct AssembledScript {
    std::vector<uint8_t> main;     // lies at the script base
    std::vector<uint8_t> message;  // lies at the message base
    std::map<std::string, uint32_t> mainLabels;     // byte offsets from the script base
    std::map<std::string, uint32_t> messageLabels;  // byte offsets from the message base
};

// Assembles `source`. False, with one "line N: reason" a line in `errors`, when anything in it
// is wrong; nothing is half written then.
bool AssembleScript(const std::string& source, AssembledScript& out, std::string& errors);

// Disassembles the two sections into source text that assembles to the same bytes. Targets
// print by the labels of `script` (as AssembleScript leaves them); a target without one gets
// "L" or "M" and its offset where a statement starts, and stays a number elsewhere. Words that
// are no whole instruction print as `.word`.
std::string DisassembleScript(const AssembledScript& script);

// An item record (its bytes, at most 42) as the x"..." operand, zero-filled to 42 bytes.
std::string ItemOperand(std::span<const uint8_t> record);

}  // namespace datakit
