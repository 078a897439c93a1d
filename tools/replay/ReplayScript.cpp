/*
 * Turns script text into the list of commands a replay plays, or into the number of the first bad
 * line and a message. Each line is split into words, the words are read into one command by a
 * reader that lives for that line, and the command is then checked against the keys and buttons
 * used since the last `frames`. That second check carries its state from line to line, so the
 * order of the script matters. Parsing stops at the first error. Nothing is played here, and an
 * expected value stays text.
 */
#include "ReplayScript.h"

#include <charconv>
#include <set>
#include <sstream>
#include <utility>

#include "GameValues.h"
#include "platform/Display.h"

namespace replay {
namespace {

constexpr uint32_t kMostFrames = 100000000;  // about 19 days of play at 60 frames a second

// Splits at any white space, so indentation, tabs and the carriage return of a CRLF line never
// reach a word.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// Takes plain decimal digits only: from_chars accepts no plus sign or leading space, and no minus
// for an unsigned type. The whole word must be used up, so `12x` fails, as does a number too large
// for 32 bits. Both bounds are inclusive.
bool ReadNumber(const std::string& word, uint32_t lowest, uint32_t highest, uint32_t& value) {
    const char* end = word.data() + word.size();
    auto [stop, fault] = std::from_chars(word.data(), end, value);
    return fault == std::errc() && stop == end && value >= lowest && value <= highest;
}

// One line's words turned into a command; the message says what is wrong otherwise.
class LineReader {
public:
    // Keeps references, so the words and the command must outlive the reader.
    LineReader(const std::vector<std::string>& words, Command& command)
        : words_(words), command_(command) {}

    // Needs at least one word; ParseScript skips blank lines first. Names are matched case by
    // case. After a failure the command may be half filled and must not be used.
    bool Read(std::string& message) {
        const std::string& op = words_[0];
        if (op == "frames") return Count(Op::Frames, 1, kMostFrames, "a frame count from 1", message);
        if (op == "expect-mode") return Count(Op::ExpectMode, 0, 0xFFFF, "a mode number", message);
        if (op == "press") return KeyCommand(Op::Press, message);
        if (op == "down") return KeyCommand(Op::Down, message);
        if (op == "up") return KeyCommand(Op::Up, message);
        if (op == "mouse") return Mouse(message);
        if (op == "click") return Click(message);
        if (op == "dblclick") return DoubleClick(message);
        if (op == "shot") return Shot(message);
        if (op == "expect") return Value(Op::Expect, message);
        if (op == "print") return Value(Op::Print, message);
        if (op == "quit") return Bare(Op::Quit, message);
        message = "unknown command '" + op + "'";
        return false;
    }

private:
    // `count` leaves out the command word: `mouse 10 20` is three words for a count of 2. Extra
    // words fail too, so a remark cannot follow a command on its line.
    bool Arguments(size_t count, const char* usage, std::string& message) {
        if (words_.size() == count + 1) return true;
        message = std::string("expected: ") + usage;
        return false;
    }

    bool Bare(Op op, std::string& message) {
        command_.op = op;
        return Arguments(0, words_[0].c_str(), message);
    }

    bool Count(Op op, uint32_t lowest, uint32_t highest, const char* what, std::string& message) {
        command_.op = op;
        if (!Arguments(1, (words_[0] + " N").c_str(), message)) return false;
        // The same `count` field holds frames, a mode number or, in Value, an index; the op tells
        // which.
        if (!ReadNumber(words_[1], lowest, highest, command_.count)) {
            message = "'" + words_[1] + "' is not " + what;
            return false;
        }
        return true;
    }

    bool KeyCommand(Op op, std::string& message) {
        command_.op = op;
        if (!Arguments(1, (words_[0] + " KEY").c_str(), message)) return false;
        command_.key = platform::KeyFromName(words_[1].c_str());
        if (command_.key == platform::Key::None) {
            message = "unknown key '" + words_[1] + "'";
            return false;
        }
        return true;
    }

    bool Mouse(std::string& message) {
        command_.op = Op::Mouse;
        if (!Arguments(2, "mouse X Y", message)) return false;
        uint32_t x = 0, y = 0;
        if (!ReadNumber(words_[1], 0, platform::kScreenWidth - 1, x) ||
            !ReadNumber(words_[2], 0, platform::kScreenHeight - 1, y)) {
            message = "the pointer must lie within 0..639, 0..479";
            return false;
        }
        command_.x = static_cast<int>(x);
        command_.y = static_cast<int>(y);
        return true;
    }

    bool Click(std::string& message) {
        command_.op = Op::Click;
        if (!Arguments(1, "click left|right", message)) return false;
        if (words_[1] == "left" || words_[1] == "right") {
            command_.button = words_[1] == "left" ? platform::MouseButton::Left : platform::MouseButton::Right;
            return true;
        }
        message = "expected: click left|right";
        return false;
    }

    bool DoubleClick(std::string& message) {
        command_.op = Op::DoubleClick;
        command_.button = platform::MouseButton::Left;
        // A missing word and a wrong button both end in the message below, which replaces the one
        // from Arguments.
        if (Arguments(1, "dblclick left", message) && words_[1] == "left") return true;
        message = "expected: dblclick left";
        return false;
    }

    bool Shot(std::string& message) {
        command_.op = Op::Shot;
        if (!Arguments(1, "shot NAME", message)) return false;
        command_.name = words_[1];
        // The picture goes into the output folder and nowhere else.
        if (command_.name.find_first_of("/\\") != std::string::npos || command_.name == "." ||
            command_.name == "..") {
            message = "a picture name is a plain file name, without folders";
            return false;
        }
        return true;
    }

    // expect NAME [INDEX] VALUE, print NAME [INDEX]
    bool Value(Op op, std::string& message) {
        command_.op = op;
        const bool expect = op == Op::Expect;
        const char* usage = expect ? "expect NAME [INDEX] VALUE" : "print NAME [INDEX]";
        // Without a name there is no words_[1] to look up. This call is bound to fail and only
        // supplies the usage message.
        if (words_.size() < 2) return Arguments(expect ? 2 : 1, usage, message);
        const GameValueName* value = FindGameValue(words_[1]);
        if (value == nullptr) {
            message = "unknown value '" + words_[1] + "'";
            return false;
        }
        command_.name = words_[1];
        // Whether an index is due depends on the value named: `expect` wants three arguments for
        // an indexed value and two for a plain one, `print` one fewer each.
        if (!Arguments((value->indexed ? 2 : 1) + (expect ? 1 : 0), usage, message)) return false;
        // indexEnd is exclusive: with an indexEnd of 6 the indexes 0 to 5 pass.
        if (value->indexed && !ReadNumber(words_[2], 0, value->indexEnd - 1, command_.count)) {
            message = "'" + words_[2] + "' is not an index of " + words_[1] + " (0.." +
                      std::to_string(value->indexEnd - 1) + ")";
            return false;
        }
        // The expected value is the last word with or without an index.
        if (expect) command_.value = words_.back();
        return true;
    }

    const std::vector<std::string>& words_;
    Command& command_;
};

// Keys and buttons that already act at this instant: a second press before a frame has run
// would reach the game in the same frame as the first, and the game would see one.
class InstantInputs {
public:
    bool Take(const Command& command, std::string& message) {
        switch (command.op) {
            // Only `frames` lets inputs act again; a `shot` or `mouse` in between does not.
            case Op::Frames: keys_.clear(); buttons_.clear(); return true;
            case Op::Press:
            case Op::Down:
            case Op::Up:
                // Press, down and up share one set, so `down` and `up` of the same key also need a
                // frame between them.
                if (keys_.insert(command.key).second) return true;
                message = std::string("key ") + platform::KeyName(command.key) +
                          " already acts at this frame: let a frame run first";
                return false;
            case Op::Click:
            case Op::DoubleClick:
                if (buttons_.insert(command.button).second) return true;
                message = "that button already acts at this frame: let a frame run first";
                return false;
            default: return true;
        }
    }

private:
    std::set<platform::Key> keys_;
    std::set<platform::MouseButton> buttons_;
};

}  // namespace

// Appends to `commands` without clearing it; on failure the commands before the bad line remain
// there. Text with no commands succeeds.
bool ParseScript(const std::string& text, std::vector<Command>& commands, ScriptError& error) {
    std::istringstream in(text);
    std::string line;
    InstantInputs instant;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches the line in the script file.
        ++number;
        const std::vector<std::string> words = Words(line);
        if (words.empty() || words[0][0] == '#') continue;
        Command command;
        command.line = number;
        std::string message;
        // The order matters: Take needs the op and key that Read fills in, and is skipped when
        // Read fails.
        if (!LineReader(words, command).Read(message) || !instant.Take(command, message)) {
            error = {number, message};
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}

}  // namespace replay
