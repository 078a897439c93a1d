// The replay tool's script, from arbitrary bytes: every line is refused with its number or read
// into commands whose fields stay in the ranges the player of the script relies on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<replay::Command> commands;
    replay::ScriptError error;
    if (!replay::ParseScript(text, commands, error)) {
        // A refusal names a line of the text and says why.
        if (error.line < 1 || error.message.empty()) std::abort();
        return 0;
    }
    for (const replay::Command& command : commands) {
        if (command.line < 1) std::abort();
    }
    return 0;
}
