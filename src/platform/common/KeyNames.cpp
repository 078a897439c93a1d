// Readable key names, used by settings and tools; the reverse lookup ignores case.
#include <array>
#include <string_view>

#include "platform/Keys.h"
#include "platform/common/HostFiles.h"

namespace platform {
namespace {

// The table's size comes from the enum, so a name too many does not compile, and a name too few
// leaves a null last entry that the F12 check below rejects.
constexpr int kKeyCount = static_cast<int>(Key::Count);

// A key's value is its index here, so the names must stand in the order of the enum. The checks
// below pin four places only: two names swapped inside a group, such as Kp3 and Kp4, would still
// compile.
constexpr std::array<const char*, kKeyCount> kNames = {
    "None",
    "Left", "Up", "Right", "Down",
    "Kp0", "Kp1", "Kp2", "Kp3", "Kp4", "Kp5", "Kp6", "Kp7", "Kp8", "Kp9", "KpEnter",
    "Enter", "Space", "Esc", "Ins", "Shift", "Ctrl", "Backspace", "Tab", "PrintScreen",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
static_assert(kNames[static_cast<int>(Key::PrintScreen)] == std::string_view("PrintScreen"));
static_assert(kNames[static_cast<int>(Key::Z)] == std::string_view("Z"));
static_assert(kNames[static_cast<int>(Key::Num0)] == std::string_view("0"));
static_assert(kNames[kKeyCount - 1] == std::string_view("F12"));

}  // namespace

const char* KeyName(Key key) {
    int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCount ? kNames[index] : "";
}

Key KeyFromName(const char* name) {
    if (name == nullptr) return Key::None;
    // Index 0 is left out because "None" gives Key::None anyway, the same answer as an unknown
    // name.
    for (int i = 1; i < kKeyCount; ++i) {
        if (common::SameNameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
    }
    return Key::None;
}

}  // namespace platform
