#pragma once
// Faults of scenario scripts: a script that cannot go on, or an operand that names nothing, is
// refused and reported in the game's log on the script channel, one line each, with the map
// member whose script it was, so that a maintainer sees what a scenario did wrong.

// Reports one fault of the current map's script, printf style.
void ScriptFault(const char* format, ...) __attribute__((format(printf, 1, 2)));
