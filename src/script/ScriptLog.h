#pragma once
// Faults of scenario scripts: a script that cannot go on, or an operand that names nothing, is
// refused and reported here, one line each, so that a maintainer sees what a scenario did wrong.
// The lines go to stderr until the game has one log for every channel; tests catch them.
#include <functional>
#include <string>

// Reports one fault of a script, printf style.
void ScriptFault(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sends the lines to `sink` instead of stderr; an empty function restores stderr.
void SetScriptFaultSink(std::function<void(const std::string&)> sink);
