#include "engine/Log.h"

#include <cstdint>
#include <cstdio>

namespace {

LogSink g_sink = nullptr;

}  // namespace

const char* LogChannelName(LogChannel channel) {
    switch (channel) {
        case LogChannel::Files: return "files";
        case LogChannel::Archive: return "archive";
        case LogChannel::Sound: return "sound";
        case LogChannel::Save: return "save";
        case LogChannel::Sheets: return "sheets";
        case LogChannel::Script: return "script";
        case LogChannel::Map: return "map";
        case LogChannel::Opening: return "opening";
        case LogChannel::Video: return "video";
    }
    return "?";
}

void LogFault(LogChannel channel, const std::string& file, const std::string& reason) {
    const std::string line = file.empty() ? reason : file + ": " + reason;
    if (g_sink != nullptr) {
        g_sink(channel, line);
        return;
    }
    std::fprintf(stderr, "velmorand [%s] %s\n", LogChannelName(channel), line.c_str());
}

void SetLogSink(LogSink sink) { g_sink = sink; }
