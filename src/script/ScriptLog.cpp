#include "script/ScriptLog.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

void ScriptFault(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (Sink()) {
        Sink()(line);
    } else {
        std::fprintf(stderr, "script: %s\n", line);
    }
}

void SetScriptFaultSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }
