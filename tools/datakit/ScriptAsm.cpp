/*
 * Turns script source into 16-bit little-endian words for two sections, main and message, and
 * turns such bytes back into source. AssembleScript runs an Assembler twice over one result; the
 * labels found in the first pass stay in it for the second, while the bytes are built anew. Line
 * handles one source line and passes opcodes and message codes to Instruction, where the letters
 * of the table's operand string pick the encoder for each operand. DisassembleScript first lets
 * NameTargets label the branch targets, then a Disassembler walks the same tables in the other
 * direction and falls back to raw .word lines where it finds no readable form. An operand letter
 * therefore has to mean the same in Instruction and in Operands.
 */
#include "datakit/ScriptAsm.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "script/ScriptOpcodes.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace datakit {

namespace {

using script::OpcodeInfo;

// The values also index the two-element starts array in NameTargets, so they must stay 0 and 1.
enum class Section : uint8_t { Main, Message };

// Register numbers are 0..29 and system variables 30..109. The numbers from 110 to 255 name
// neither, and a value operand uses them as small constants, written K.
constexpr int kRegisters = 30;
constexpr int kFirstFreeSelector = 110;
// The top bit of a value word. Without it the word is a literal 0..32767; with it the low byte is
// a register, a system variable or a K constant.
constexpr uint16_t kValueForm = 0x8000;
constexpr size_t kNameBytes = 16;
// Both name limits are below the 16 bytes that a name fills, so at least one zero byte follows the
// longest name.
constexpr size_t kSlotNameChars = 12;
constexpr size_t kMapNameChars = 15;
constexpr size_t kItemBytes = 42;

// The position in each of these two lists is the encoded word, both when assembling and when
// printing: "eq" is 0 and "gt" is 5. Reordering them would change the meaning of scripts.
const char* const kConditionNames[] = {"eq", "ne", "le", "ge", "lt", "gt"};
const char* const kKindNames[] = {"jmp", "call", "msg", "retf", "rett", "ret"};

// Text of blanks alone gives an empty string, since the first search then finds nothing.
std::string Trim(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r");
    size_t e = text.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

// Splits operands at commas outside quotes.
std::vector<std::string> SplitOperands(const std::string& text) {
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false;
    for (char ch : text) {
        // The quote marks stay in the operand, because Name and Item check for them themselves.
        if (ch == '"') quoted = !quoted;
        if (ch == ',' && !quoted) {
            parts.push_back(Trim(current));
            current.clear();
        } else {
            current += ch;
        }
    }
    // Empty text gives no operands at all, but a trailing comma gives an empty last one: "R1,"
    // yields "R1" and "", and the encoders then refuse the empty text.
    if (!Trim(current).empty() || !parts.empty()) parts.push_back(Trim(current));
    return parts;
}

// Base 0 takes decimal, 0x hex and octal with a leading 0, so "010" is 8. The range joins the
// signed and unsigned 16-bit ranges, and callers cut the result to a word: -1 and 65535 both
// become 0xFFFF. Trailing characters make it fail.
std::optional<long> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || value < -32768 || value > 65535) return std::nullopt;
    return value;
}

// Reads forms such as R12 or V40, with the limit itself excluded. The digit demanded after the
// prefix keeps out "R-1" and words that merely begin with the same letter.
std::optional<uint16_t> ParsePrefixed(const std::string& text, char prefix, int limit) {
    if (text.size() < 2 || text[0] != prefix || !std::isdigit(static_cast<unsigned char>(text[1]))) {
        return std::nullopt;
    }
    auto n = ParseNumber(text.substr(1));
    if (!n || *n < 0 || *n >= limit) return std::nullopt;
    return static_cast<uint16_t>(*n);
}

// The index found is also the number that Line encodes, so the order of the table is the opcode
// numbering. The first match wins, and -1 means that the name is unknown.
int FindMnemonic(const OpcodeInfo* table, int count, const std::string& name) {
    for (int i = 0; i < count; ++i) {
        if (name == table[i].name) return i;
    }
    return -1;
}

// One assembly pass over the source. Sizes never depend on label values, so the first pass
// learns every label and the second encodes with them.
class Assembler {
public:
    // The result belongs to the caller and is shared by both passes, which is how the second one
    // knows labels that are defined further down. With final set, a label that is still unknown is
    // an error.
    Assembler(AssembledScript& out, bool final) : out_(out), final_(final) {}

    bool Line(const std::string& raw, int number);
    std::string errors;

private:
    // Output and label offsets follow the current section, so .main and .message may alternate in
    // the source and each section simply grows where it left off.
    std::vector<uint8_t>& Bytes() { return section_ == Section::Main ? out_.main : out_.message; }
    // The two sections have separate label maps, so the same name may be defined once in each.
    std::map<std::string, uint32_t>& Labels(Section s) {
        return s == Section::Main ? out_.mainLabels : out_.messageLabels;
    }
    // The low byte goes first: 0x1234 is stored as 34 12. All output passes through here, so both
    // sections always have an even size and labels always fall on even offsets.
    void Emit(uint16_t word) {
        Bytes().push_back(static_cast<uint8_t>(word));
        Bytes().push_back(static_cast<uint8_t>(word >> 8));
    }
    // Adds one message with the line number and returns false, so that callers can fail in a
    // single return statement.
    bool Fail(const std::string& reason) {
        errors += "line " + std::to_string(line_) + ": " + reason + "\n";
        return false;
    }

    // The escape "$number" writes a word as it stands, without the checks of the operand kind. The
    // disassembler relies on it for words that have no other spelling. A malformed one gives
    // nothing here and is reported by the calling encoder.
    std::optional<uint16_t> Raw(const std::string& t) {
        if (t.size() > 1 && t[0] == '$') {
            auto n = ParseNumber(t.substr(1));
            if (n) return static_cast<uint16_t>(*n);
        }
        return std::nullopt;
    }
    bool Word(const std::string& t, const char* const* names = nullptr, int nameCount = 0);
    bool Selector(const std::string& t);
    bool RegisterIndex(const std::string& t);
    bool Value(const std::string& t, std::optional<uint16_t>* literal);
    bool Address(const std::string& t, Section base);
    bool Name(const std::string& t, size_t limit);
    bool Item(const std::string& t);
    bool Text(const std::string& t);
    bool Instruction(const OpcodeInfo& info, uint16_t word, const std::vector<std::string>& ops);

    AssembledScript& out_;
    bool final_;
    Section section_ = Section::Main;
    int line_ = 0;
};

// Tries the raw form, then the names, then a number, so a condition or branch kind can be written
// in any of the three ways. Negative numbers are stored in two's complement.
bool Assembler::Word(const std::string& t, const char* const* names, int nameCount) {
    if (auto r = Raw(t)) {
        Emit(*r);
        return true;
    }
    for (int i = 0; i < nameCount; ++i) {
        if (t == names[i]) {
            Emit(static_cast<uint16_t>(i));
            return true;
        }
    }
    auto n = ParseNumber(t);
    if (!n) return Fail("not a number: '" + t + "'");
    Emit(static_cast<uint16_t>(*n));
    return true;
}

// The ranges share one word: 0..29 is a register, 30..109 a system variable, and anything above
// 0xFF an indexed field. SelectorText does the reverse.
bool Assembler::Selector(const std::string& t) {
    if (auto r = Raw(t)) {
        Emit(*r);
    } else if (auto reg = ParsePrefixed(t, 'R', kRegisters)) {
        Emit(*reg);
    } else if (auto sys = ParsePrefixed(t, 'V', kFirstFreeSelector)) {
        if (*sys < kRegisters) return Fail("V" + std::to_string(*sys) + " is no system variable");
        Emit(*sys);
    } else if (t.size() > 1 && t[0] == 'F') {
        unsigned mode = 0, k = 0, field = 0;
        char tail = 0;
        // The extra %c catches trailing characters: for "F1.2.3x" the scan returns 4 and the
        // operand is refused.
        if (std::sscanf(t.c_str() + 1, "%u.%u.%u%c", &mode, &k, &field, &tail) != 3 || mode > 3 ||
            k > 63 || field > 255) {
            return Fail("an indexed field is F<mode 0..3>.<k 0..63>.<field 0..255>: '" + t + "'");
        }
        // Mode takes the top two bits, k the next six and the field the low byte, so F1.2.3
        // becomes 0x4000 + 0x0200 + 3 = 0x4203.
        const uint16_t word = static_cast<uint16_t>(mode << 14 | k << 8 | field);
        // With mode and k both 0 the word would be the bare field number and would read back as a
        // register or variable: F0.0.5 would be R5.
        if (word <= 0xFF) return Fail("an indexed field needs a mode or k: '" + t + "'");
        Emit(word);
    } else {
        return Fail("not a selector (R, V, F or $): '" + t + "'");
    }
    return true;
}

bool Assembler::RegisterIndex(const std::string& t) {
    if (auto r = Raw(t)) {
        Emit(*r);
    } else if (auto reg = ParsePrefixed(t, 'R', kRegisters)) {
        Emit(*reg);
    } else {
        return Fail("not a register R0..R29: '" + t + "'");
    }
    return true;
}

// Encodes R0 as 0x8000, V30 as 0x801E, K110 as 0x806E and a plain number as itself. The literal is
// filled in only for K and plain numbers; it stays empty for registers, variables and $ words,
// which Instruction then refuses as the size of a value table.
bool Assembler::Value(const std::string& t, std::optional<uint16_t>* literal) {
    if (literal != nullptr) literal->reset();
    if (auto r = Raw(t)) {
        Emit(*r);
    } else if (auto reg = ParsePrefixed(t, 'R', kRegisters)) {
        Emit(kValueForm | *reg);
    } else if (auto sys = ParsePrefixed(t, 'V', kFirstFreeSelector)) {
        if (*sys < kRegisters) return Fail("V" + std::to_string(*sys) + " is no system variable");
        Emit(kValueForm | *sys);
    } else if (auto small = ParsePrefixed(t, 'K', 256)) {
        // Smaller numbers would collide with the registers and variables, which use the same low
        // byte.
        if (*small < kFirstFreeSelector) return Fail("K takes 110..255: '" + t + "'");
        Emit(kValueForm | *small);
        if (literal != nullptr) *literal = *small;
    } else {
        auto n = ParseNumber(t);
        if (!n || *n < 0 || *n >= kValueForm) return Fail("a literal value is 0..32767: '" + t + "'");
        Emit(static_cast<uint16_t>(*n));
        if (literal != nullptr) *literal = static_cast<uint16_t>(*n);
    }
    return true;
}

// Writes two words, the even offset and then a high word, which is 0 unless the operand ends in
// "@number". So "loop@2" gives the offset of loop followed by 2. The base says in which section's
// label map a name is looked up.
bool Assembler::Address(const std::string& t, Section base) {
    std::string low = t;
    uint16_t high = 0;
    if (size_t at = t.find('@'); at != std::string::npos) {
        auto h = ParseNumber(t.substr(at + 1));
        if (!h) return Fail("the high word of an address is a number: '" + t + "'");
        high = static_cast<uint16_t>(*h);
        low = t.substr(0, at);
    }
    uint16_t offset = 0;
    if (auto n = ParseNumber(low)) {
        offset = static_cast<uint16_t>(*n);
    } else if (!low.empty() && (std::isalpha(static_cast<unsigned char>(low[0])) || low[0] == '_')) {
        auto& labels = Labels(base);
        auto it = labels.find(low);
        if (it != labels.end()) {
            offset = static_cast<uint16_t>(it->second);
        } else if (final_) {
            const auto& other = Labels(base == Section::Main ? Section::Message : Section::Main);
            return Fail(other.count(low) != 0
                            ? "label '" + low + "' lies in the other section than this address counts from"
                            : "no label '" + low + "'");
        }
    } else {
        return Fail("not an address: '" + t + "'");
    }
    // Labels are even by construction, so this stops only odd offsets written as numbers.
    if (offset % 2 != 0) return Fail("an address must be even: '" + t + "'");
    Emit(offset);
    Emit(high);
    return true;
}

// Always fills 16 bytes, or eight words, padded with zeros. "AB" becomes 0x4241 and seven zero
// words. The limit must stay below kNameBytes, or the copy would run past the buffer.
bool Assembler::Name(const std::string& t, size_t limit) {
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return Fail("a name is quoted: " + t);
    const std::string text = t.substr(1, t.size() - 2);
    if (text.size() > limit) {
        return Fail("the name " + t + " is longer than " + std::to_string(limit) + " characters");
    }
    uint8_t bytes[kNameBytes] = {};
    std::copy(text.begin(), text.end(), bytes);
    for (size_t i = 0; i < kNameBytes; i += 2) Emit(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
    return true;
}

bool Assembler::Item(const std::string& t) {
    // The length is exact: 84 hex digits plus the x and two quotes make 87 characters. This is the
    // form that ItemOperand produces.
    if (t.size() != 2 * kItemBytes + 3 || t.substr(0, 2) != "x\"" || t.back() != '"') {
        return Fail("an item record is x\"...\" with 42 bytes in hex");
    }
    for (size_t i = 0; i < kItemBytes; i += 2) {
        uint16_t word = 0;
        for (size_t b = 0; b < 2; ++b) {
            const std::string hex = t.substr(2 + 2 * (i + b), 2);
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            if (*end != '\0') return Fail("not hex: " + hex);
            // The first byte of a pair goes into the low half, so the record keeps its byte order
            // in the output: "0102" gives the word 0x0201, stored as 01 02.
            word |= static_cast<uint16_t>(v << (8 * b));
        }
        Emit(word);
    }
    return true;
}

bool Assembler::Text(const std::string& t) {
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return Fail(".text takes a quoted text");
    std::string sjis;
    if (!Utf8ToSjis(t.substr(1, t.size() - 2), sjis)) return Fail("text without a Shift-JIS form: " + t);
    for (size_t i = 0; i < sjis.size(); i += 2) {
        const auto lead = static_cast<uint8_t>(sjis[i]);
        // A full-width character is a pair whose lead byte is 0x81..0x9F or from 0xE0 up. Anything
        // else, such as ASCII or half-width kana, would be a single byte and would put the pairing
        // out of step.
        if (lead < 0x81 || (lead > 0x9F && lead < 0xE0) || i + 1 >= sjis.size()) {
            return Fail("a message holds full-width characters only: " + t);
        }
        Emit(SjisPairToGlyph(lead, static_cast<uint8_t>(sjis[i + 1])));
    }
    return true;
}

// Encodes the opcode word, then one operand for each letter of the table's string. Earlier
// operands steer later ones: the condition and kind decide whether a branch target follows, the
// values give the size of a table, and the previous word decides how a 'q' is read. Words written
// before a failure stay in the section, but AssembleScript then drops the whole result.
bool Assembler::Instruction(const OpcodeInfo& info, uint16_t word, const std::vector<std::string>& ops) {
    Emit(word);
    size_t next = 0;
    uint16_t condition = 0, kind = 0, previous = 0;
    std::vector<std::optional<uint16_t>> values;
    auto take = [&](std::string& t) {
        if (next >= ops.size()) return Fail(std::string(info.name) + " takes more operands");
        t = ops[next++];
        return true;
    };
    // Reads back the word just written, so a name, a number and a $ word for the same condition or
    // kind all behave alike. The opcode word is already there, so the section is never empty at
    // this point.
    auto wordValue = [&]() {
        const size_t size = Bytes().size();
        return static_cast<uint16_t>(Bytes()[size - 2] | Bytes()[size - 1] << 8);
    };
    for (const char* letter = info.operands; *letter != '\0'; ++letter) {
        std::string t;
        const char l = *letter;
        // These targets are in the code only when the condition, and for 'B' also the kind, calls
        // for one; otherwise the source must not give an operand for them. A 'D' target and the
        // target of a message call count from the message base, other 'B' targets from the main
        // base.
        if (l == 'B' || l == 'D') {
            const bool has = l == 'B' ? script::BranchHasTarget(condition, kind)
                                      : condition < script::kBranchConditions;
            const Section base = (l == 'B' && kind != script::kBranchCallMessage) ? Section::Main
                                                                                  : Section::Message;
            if (has && !(take(t) && Address(t, base))) return false;
            continue;
        }
        if (l == 'T') {
            // The third and fourth values are the width and height of the table that follows. They
            // must be known now, as they set the number of operands: 3 and 2 ask for six more
            // values.
            if (values.size() < 4 || !values[2] || !values[3]) {
                return Fail(std::string(info.name) + " needs a literal width and height");
            }
            // A huge size cannot run away, because take fails as soon as the operands are used up.
            for (uint32_t i = 0; i < static_cast<uint32_t>(*values[2]) * *values[3]; ++i) {
                if (!(take(t) && Value(t, nullptr))) return false;
            }
            continue;
        }
        if (!take(t)) return false;
        bool ok = true;
        switch (l) {
            case 'c': ok = Word(t, kConditionNames, 6); condition = wordValue(); break;
            case 'k': ok = Word(t, kKindNames, 6); kind = wordValue(); break;
            case 's': ok = Selector(t); break;
            case 'x': ok = RegisterIndex(t); break;
            // The operand before this one selects its meaning: after a zero word it is a selector,
            // otherwise a plain number.
            case 'q': ok = previous != 0 ? Word(t) : Selector(t); break;
            case 'v': {
                std::optional<uint16_t> literal;
                ok = Value(t, &literal);
                values.push_back(literal);
                break;
            }
            case 'a': ok = Address(t, Section::Main); break;
            case 'm': ok = Address(t, Section::Message); break;
            case 'n': ok = Name(t, kSlotNameChars); break;
            case 'N': ok = Name(t, kMapNameChars); break;
            case 'I': ok = Item(t); break;
            default: ok = Word(t); break;
        }
        if (!ok) return false;
        previous = wordValue();
    }
    // The named conditions encode as 0..5, so a condition this high was written as a number or a $
    // word.
    if (condition >= script::kBranchConditions && std::string(info.operands).find('c') != std::string::npos &&
        word == 119) {
        return Fail("a condition of 6 or more branches nowhere");
    }
    if (std::string(info.operands).find('k') != std::string::npos && kind >= script::kBranchKinds) {
        return Fail("branch kind " + std::to_string(kind) + " does not exist");
    }
    // Operands left over after the last letter are an error, not silently ignored.
    if (next != ops.size()) return Fail(std::string(info.name) + " takes fewer operands");
    return true;
}

// Handles one source line: cuts the comment, switches section, defines labels, then encodes the
// directive or instruction. The order matters, because each step works on what the one before it
// has left.
bool Assembler::Line(const std::string& raw, int number) {
    line_ = number;
    std::string text = raw;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A semicolon inside quotes belongs to the text, so only one outside them starts a
        // comment.
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == ';' && !quoted) {
            text.resize(i);
            break;
        }
    }
    text = Trim(text);
    if (text.empty()) return true;
    if (text == ".main" || text == ".message") {
        section_ = text == ".main" ? Section::Main : Section::Message;
        return true;
    }
    const size_t space = text.find_first_of(" \t");
    const std::string head = text.substr(0, space);
    const std::vector<std::string> ops =
        space == std::string::npos ? std::vector<std::string>() : SplitOperands(text.substr(space + 1));
    if (head.back() == ':') {
        // A label, alone or before the statement it names.
        const std::string name = head.substr(0, head.size() - 1);
        auto& labels = Labels(section_);
        // Checked in the first pass only. In the second pass the labels are already in the map,
        // and each would look like a duplicate of itself.
        if (!final_ && labels.count(name) != 0) return Fail("label '" + name + "' is defined twice");
        // The label gets the size of the section before its statement is written, which is the
        // offset of that statement.
        labels[name] = static_cast<uint32_t>(Bytes().size());
        // The rest of the line is handled as a line of its own, so "a: b: .word 1" gives two
        // labels to the same word.
        return space == std::string::npos || Line(text.substr(space + 1), number);
    }
    if (head == ".word") {
        for (const auto& t : ops) {
            if (!Word(t)) return false;
        }
        return true;
    }
    if (head == ".text") {
        // Takes the rest of the line whole instead of the split operands, so commas in the text
        // need no special care.
        return Text(space == std::string::npos ? std::string() : Trim(text.substr(space + 1)));
    }
    if (head == ".addr") {
        if (ops.size() != 1) return Fail(".addr takes one address");
        // The offset counts from the base of the section that the directive stands in, and like
        // any address it takes two words.
        return Address(ops[0], section_);
    }
    if (section_ == Section::Main) {
        const int op = FindMnemonic(script::kOpcodes, script::kOpcodeCount, head);
        if (op < 0) return Fail("no opcode '" + head + "'");
        return Instruction(script::kOpcodes[op], static_cast<uint16_t>(op), ops);
    }
    const int code = FindMnemonic(script::kMessageCodes, script::kMessageCodeCount, head);
    if (code < 0) return Fail("no message code '" + head + "'");
    // The control bits mark the word as a code; words below kMessageControl are glyphs, and Walk
    // tells the two apart in this way.
    return Instruction(script::kMessageCodes[code], static_cast<uint16_t>(script::kMessageControl | code), ops);
}

// --- Disassembly -----------------------------------------------------------------------------

class Disassembler {
public:
    // Keeps a reference to the script, which must outlive this object. The bytes are joined into
    // words, leaving out a single last byte, and the label map is turned round so that names can
    // be found by offset; several names may share one.
    Disassembler(const AssembledScript& script, Section section)
        : script_(script), section_(section) {
        const auto& bytes = section == Section::Main ? script.main : script.message;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) words_.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
        for (const auto& [name, offset] : Labels(section)) at_[offset].push_back(name);
    }

    // A target of an address operand: which section's base it counts from, and the offset.
    struct Target {
        Section base;
        uint16_t offset;
    };
    void Print(std::ostream& out) const { Walk(&out, nullptr, nullptr); }
    // The address targets of the section's instructions and the offsets where its statements
    // start (where a label may stand).
    void Collect(std::vector<Target>& targets, std::vector<uint32_t>& starts) const {
        Walk(nullptr, &targets, &starts);
    }

private:
    // The single walk behind Print and Collect, where null pointers switch off the parts not
    // wanted. Sharing it guarantees that labels are offered only at places where printing can put
    // them.
    void Walk(std::ostream* out, std::vector<Target>* targets, std::vector<uint32_t>* starts) const;
    const std::map<std::string, uint32_t>& Labels(Section s) const {
        return s == Section::Main ? script_.mainLabels : script_.messageLabels;
    }
    bool LabelAt(size_t word) const { return at_.count(static_cast<uint32_t>(2 * word)) != 0; }
    void PrintLabels(std::ostream& out, size_t word) const {
        auto it = at_.find(static_cast<uint32_t>(2 * word));
        if (it != at_.end()) {
            for (const auto& name : it->second) out << name << ":\n";
        }
    }
    // Gives 0 past the end, so an instruction cut off by the end of the section can still be
    // measured; Walk then compares its length with the words that are left.
    uint16_t At(size_t i) const { return i < words_.size() ? words_[i] : 0; }
    bool Operands(const OpcodeInfo& info, size_t first, std::string& text,
                  std::vector<Target>* targets) const;
    std::string AddressText(size_t i, Section base, std::vector<Target>* targets) const;
    void RawLine(std::ostream& out, size_t first, size_t count) const;
    void GlyphLines(std::ostream& out, size_t first, size_t count) const;

    const AssembledScript& script_;
    Section section_;
    std::vector<uint16_t> words_;
    std::map<uint32_t, std::vector<std::string>> at_;
};

std::string Hex(uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", word);
    return text;
}

// Prints the first label, in name order, that lies at the offset, or the plain number when there
// is none. The high word appears as "@number" only when it is not 0, which matches what Address
// assumes.
std::string Disassembler::AddressText(size_t i, Section base, std::vector<Target>* targets) const {
    const uint16_t low = At(i), high = At(i + 1);
    if (targets != nullptr) targets->push_back({base, low});
    std::string text = std::to_string(low);
    for (const auto& [name, offset] : Labels(base)) {
        if (offset == low) {
            text = name;
            break;
        }
    }
    if (high != 0) text += "@" + std::to_string(high);
    return text;
}

std::string SelectorText(uint16_t s) {
    if (s < kRegisters) return "R" + std::to_string(s);
    if (s < kFirstFreeSelector) return "V" + std::to_string(s);
    // Numbers 110..255 have no selector form, so they use the raw escape that Selector accepts.
    if (s <= 0xFF) return "$" + std::to_string(s);
    return "F" + std::to_string(s >> 14) + "." + std::to_string((s >> 8) & 63) + "." + std::to_string(s & 0xFF);
}

std::string ValueText(uint16_t v) {
    if (v < kValueForm) return std::to_string(v);
    // With the top bit set and other bits in the high byte there is no register, variable or K
    // form: 0x8123 prints as $0x8123.
    if ((v & 0xFF00) != kValueForm) return "$" + Hex(v);
    const uint16_t low = v & 0xFF;
    return (low < kRegisters ? "R" : low < kFirstFreeSelector ? "V" : "K") + std::to_string(low);
}

// The operands of one instruction as text; false when one has no canonical form (a name that is
// not plain text), so that the caller prints the words raw.
bool Disassembler::Operands(const OpcodeInfo& info, size_t first, std::string& text,
                            std::vector<Target>* targets) const {
    size_t i = first;
    uint16_t condition = 0, kind = 0, previous = 0;
    std::vector<uint16_t> values;
    std::vector<std::string> parts;
    for (const char* letter = info.operands; *letter != '\0'; ++letter) {
        const char l = *letter;
        const uint16_t w = At(i);
        switch (l) {
            case 'c':
                condition = w;
                parts.push_back(w < 6 ? kConditionNames[w] : std::to_string(w));
                break;
            case 'k':
                kind = w;
                parts.push_back(w < 6 ? kKindNames[w] : std::to_string(w));
                break;
            case 'B':
            case 'D': {
                const bool has = l == 'B' ? script::BranchHasTarget(condition, kind)
                                          : condition < script::kBranchConditions;
                if (has) {
                    const Section base = l == 'B' && kind != script::kBranchCallMessage ? Section::Main
                                                                                        : Section::Message;
                    // Address refuses odd offsets, so such an instruction has to be printed as raw
                    // words.
                    if (w % 2 != 0) return false;
                    parts.push_back(AddressText(i, base, targets));
                    i += 2;
                }
                continue;
            }
            case 'T':
                for (uint32_t n = 0; n < static_cast<uint32_t>(values[2]) * values[3]; ++n) parts.push_back(ValueText(At(i++)));
                continue;
            case 's': parts.push_back(SelectorText(w)); break;
            case 'x': parts.push_back(w < kRegisters ? "R" + std::to_string(w) : "$" + std::to_string(w)); break;
            case 'q': parts.push_back(previous != 0 ? std::to_string(w) : SelectorText(w)); break;
            case 'v': values.push_back(w); parts.push_back(ValueText(w)); break;
            // Printed with its sign, so 0xFFFF appears as -1; ParseNumber takes that back and
            // gives the same word.
            case 'i': parts.push_back(std::to_string(static_cast<int16_t>(w))); break;
            case 'a':
            case 'm':
                if (w % 2 != 0) return false;
                parts.push_back(AddressText(i, l == 'a' ? Section::Main : Section::Message, targets));
                break;
            case 'n':
            case 'N': {
                std::string name;
                bool ended = false;
                for (size_t b = 0; b < kNameBytes; ++b) {
                    const uint8_t ch = static_cast<uint8_t>(At(i + b / 2) >> (8 * (b % 2)));
                    if (ch == 0) {
                        ended = true;
                    } else if (ended || ch < 0x21 || ch > 0x7E || ch == '"') {
                        return false;
                    } else {
                        name += static_cast<char>(ch);
                    }
                }
                // A longer name would be refused by Name when the text is assembled again.
                if (name.size() > (l == 'n' ? kSlotNameChars : kMapNameChars)) return false;
                parts.push_back("\"" + name + "\"");
                break;
            }
            case 'I': {
                std::string hex = "x\"";
                char byte[3];
                for (size_t b = 0; b < kItemBytes; ++b) {
                    std::snprintf(byte, sizeof byte, "%02x", static_cast<uint8_t>(At(i + b / 2) >> (8 * (b % 2))));
                    hex += byte;
                }
                parts.push_back(hex + "\"");
                break;
            }
            default: parts.push_back(std::to_string(w)); break;
        }
        previous = w;
        i += static_cast<size_t>(script::OperandWords(l));
    }
    // Instruction has its own checks for kinds and conditions out of range. Printing raw words
    // here keeps such code from being refused on the way back.
    if (kind >= script::kBranchKinds || (condition >= script::kBranchConditions && info.operands[0] == 'c')) {
        return false;
    }
    for (size_t p = 0; p < parts.size(); ++p) text += (p == 0 ? " " : ", ") + parts[p];
    return true;
}

// The text of glyph code g (a full-width character) as `.text` reads it back, or false when the
// code has no such form (outside the font, or a Shift-JIS pair that does not come back the same).
bool GlyphText(uint16_t g, std::string& utf8) {
    // One lead byte covers 188 codes: 63 trail bytes 0x40..0x7E and 125 from 0x80 to 0xFC, with
    // 0x7F skipped. The lead runs 0x81..0x9F for rows 0..30 and goes on at 0xE0 from row 31. Code
    // 63 is the pair 81 80, and code 188 is 82 40.
    constexpr uint32_t kRowCodes = 188;
    const uint32_t row = g / kRowCodes;
    const uint32_t column = g % kRowCodes;
    const uint32_t lead = row < 31 ? 0x81 + row : 0xC1 + row;
    const uint32_t trail = column < 63 ? 0x40 + column : 0x41 + column;
    if (lead > 0xFF || SjisPairToGlyph(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)) != g) return false;
    const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
    std::string back;
    // The way there and back must give the same pair, since different pairs can stand for one
    // character and .text would then assemble to another code.
    return SjisToUtf8(pair, utf8) && Utf8ToSjis(utf8, back) && back == pair;
}

// Message text: runs of characters as `.text`, at most 16 a line; codes without a text form as
// `.word`.
void Disassembler::GlyphLines(std::ostream& out, size_t first, size_t count) const {
    constexpr size_t kTextPerLine = 16;
    constexpr size_t kWordsPerLine = 8;
    size_t i = first;
    const size_t end = first + count;
    while (i < end) {
        std::string text, one;
        size_t n = 0;
        while (i + n < end && n < kTextPerLine && GlyphText(words_[i + n], one)) {
            text += one;
            ++n;
        }
        if (n > 0) {
            out << "    .text \"" << text << "\"\n";
            i += n;
            continue;
        }
        while (i + n < end && n < kWordsPerLine && !GlyphText(words_[i + n], one)) ++n;
        // Here the glyph at i has no text form, so at least one word is printed and the loop
        // always moves on.
        RawLine(out, i, n);
        i += n;
    }
}

void Disassembler::RawLine(std::ostream& out, size_t first, size_t count) const {
    out << "    .word";
    for (size_t i = 0; i < count; ++i) out << (i == 0 ? " " : ", ") << Hex(At(first + i));
    out << "\n";
}

void Disassembler::Walk(std::ostream* out, std::vector<Target>* targets,
                        std::vector<uint32_t>* starts) const {
    if (out != nullptr) *out << (section_ == Section::Main ? ".main\n" : ".message\n");
    // Records each place where a label may stand. An instruction or raw word offers only its first
    // word, but a glyph run offers all of its words, because a run can be split anywhere.
    auto statement = [&](size_t first, size_t count) {
        if (starts != nullptr) {
            for (size_t k = 0; k < count; ++k) starts->push_back(static_cast<uint32_t>(2 * (first + k)));
        }
    };
    size_t i = 0;
    while (i < words_.size()) {
        if (out != nullptr) PrintLabels(*out, i);
        const uint16_t w = words_[i];
        const OpcodeInfo* info = nullptr;
        if (section_ == Section::Main) {
            if (w < script::kOpcodeCount) info = &script::kOpcodes[w];
        } else if (w < script::kMessageControl) {
            // A run of glyphs, up to the next control word or label; a label may stand before
            // any of them.
            size_t n = 1;
            // The run stops at a label, so that the next turn of the loop can print the label in
            // front of its glyph.
            while (i + n < words_.size() && words_[i + n] < script::kMessageControl && !LabelAt(i + n)) {
                ++n;
            }
            statement(i, n);
            if (out != nullptr) GlyphLines(*out, i, n);
            i += n;
            continue;
        } else if ((w & 0xFF00) == script::kMessageControl && (w & 0xFF) < script::kMessageCodeCount) {
            info = &script::kMessageCodes[w & 0xFF];
        }
        int words = -1;
        if (info != nullptr) {
            // The length depends on the operand words themselves, so they are read ahead through
            // At. A value with the top bit set is no plain literal and is passed on as 0xFFFF. A
            // negative result sends the word to the raw branch below.
            words = script::InstructionWords(
                info->operands, [&](int k) { return At(i + 1 + static_cast<size_t>(k)); },
                [](uint16_t v) { return v < kValueForm ? v : uint16_t{0xFFFF}; }, 0x8000);
        }
        // A label inside an instruction's operands cannot be printed: the words go raw then.
        bool labelInside = false;
        for (int k = 1; k < words; ++k) labelInside |= LabelAt(i + static_cast<size_t>(k));
        std::string text;
        // Targets are gathered here first and handed on only when the instruction prints, so words
        // that merely look like an address get no label.
        std::vector<Target> found;
        if (words < 0 || i + static_cast<size_t>(words) > words_.size() || labelInside ||
            !Operands(*info, i + 1, text, &found)) {
            // Only one word goes out raw, and decoding starts again at the next. A label inside
            // the operands is thus reached and printed at its own offset.
            statement(i, 1);
            if (out != nullptr) RawLine(*out, i, 1);
            ++i;
            continue;
        }
        statement(i, 1);
        if (targets != nullptr) targets->insert(targets->end(), found.begin(), found.end());
        if (out != nullptr) *out << "    " << info->name << text << "\n";
        i += static_cast<size_t>(words);
    }
    // The end of the section counts as a statement start too, so a label behind the last word is
    // allowed and is printed below.
    if (starts != nullptr) starts->push_back(static_cast<uint32_t>(2 * words_.size()));
    if (out != nullptr) PrintLabels(*out, words_.size());
}

// Gives a label to every target of the code that has none, where a label can stand: "L" and
// the offset in the main section, "M" and the offset in the message section.
void NameTargets(AssembledScript& script) {
    const Section sections[] = {Section::Main, Section::Message};
    std::vector<Disassembler::Target> targets;
    std::vector<uint32_t> starts[2];
    // Both sections are walked before any label is added, since code in one can point into the
    // other.
    for (Section s : sections) {
        Disassembler(script, s).Collect(targets, starts[static_cast<int>(s)]);
    }
    for (const auto& target : targets) {
        auto& labels = target.base == Section::Main ? script.mainLabels : script.messageLabels;
        const auto& at = starts[static_cast<int>(target.base)];
        bool named = false;
        for (const auto& [name, offset] : labels) named |= offset == target.offset;
        // A target inside an instruction gets no label, because that would force the instruction
        // into raw words; its address stays a number. Targets met a second time are already named.
        if (named || std::find(at.begin(), at.end(), target.offset) == at.end()) continue;
        const std::string name = (target.base == Section::Main ? "L" : "M") + std::to_string(target.offset);
        // If the script already uses this name for another offset, that label is kept and the
        // target stays a number.
        if (labels.count(name) == 0) labels[name] = target.offset;
    }
}

}  // namespace

// On failure, out is left as it was and errors holds the messages of the failing pass. Errors in
// the first pass end the work, so unknown labels are reported only once everything else is in
// order.
bool AssembleScript(const std::string& source, AssembledScript& out, std::string& errors) {
    AssembledScript result;
    for (bool final : {false, true}) {
        // Only the bytes are cleared; the label maps must survive, as the second pass takes
        // forward references from them.
        result.main.clear();
        result.message.clear();
        Assembler pass(result, final);
        std::istringstream lines(source);
        std::string line;
        int number = 0;
        bool ok = true;
        while (std::getline(lines, line)) {
            // Line is called before ok is tested, so the pass goes on after an error and reports
            // the other bad lines as well.
            ok = pass.Line(line, ++number) && ok;
        }
        if (!ok) {
            errors = pass.errors;
            return false;
        }
    }
    out = std::move(result);
    return true;
}

// Works on a copy, so the labels made up for printing do not reach the caller's script. The
// message section is left out when it has neither bytes nor labels.
std::string DisassembleScript(const AssembledScript& script) {
    AssembledScript named = script;
    NameTargets(named);
    std::ostringstream out;
    Disassembler(named, Section::Main).Print(out);
    if (!named.message.empty() || !named.messageLabels.empty()) {
        Disassembler(named, Section::Message).Print(out);
    }
    return out.str();
}

}  // namespace datakit

namespace datakit {

// Always writes 42 bytes, the length that an item operand must have: a shorter record is filled
// with zeros and a longer one is cut.
std::string ItemOperand(std::span<const uint8_t> record) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex = "x\"";
    for (size_t i = 0; i < 42; ++i) {
        const uint8_t b = i < record.size() ? record[i] : 0;
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex + "\"";
}

}  // namespace datakit
