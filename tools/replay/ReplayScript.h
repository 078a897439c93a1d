#pragma once
// The replay script: one command a line, read whole before the game starts, so that a mistake
// in line 200 is found before a minute of play is spent reaching it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Keys.h"

namespace replay {

enum class Op : uint8_t {
    Frames,       // count
    Press,        // key: held through the next frame, let go at the one after
    Down,         // key
    Up,           // key
    Mouse,        // x, y
    Click,        // button: held through the next frame, let go at the one after
    DoubleClick,  // left button: a click, then a second press held through the next frame
    Shot,         // name
    ExpectMode,   // count holds the mode
    Expect,       // name, index, value: one of the game's values (GameValues.h)
    Print,        // name, index
    Quit,
};

struct Command {
    Op op = Op::Quit;
    int line = 0;
    uint32_t count = 0;
    platform::Key key = platform::Key::None;
    platform::MouseButton button = platform::MouseButton::Left;
    int x = 0, y = 0;
    std::string name;
    std::string value;  // Expect: the text the value must have
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads every line; false at the first bad one, with its number and what is wrong with it.
bool ParseScript(const std::string& text, std::vector<Command>& commands, ScriptError& error);

}  // namespace replay
