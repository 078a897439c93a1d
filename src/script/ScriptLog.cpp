/*
 * Formats a script fault into one line and logs it under the current map member's name, or under
 * "script" while that name is empty.
 */
#include "script/ScriptLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "gamedata/SavedState.h"

void ScriptFault(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    // Text beyond 255 characters is cut, still with its ending zero.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The bounded length copes with a name that fills its array without an ending zero.
    const size_t nameLength = strnlen(Saved.mapMember, sizeof Saved.mapMember);
    const std::string member(Saved.mapMember, nameLength);
    LogFault(LogChannel::Script, member.empty() ? "script" : member, line);
}
