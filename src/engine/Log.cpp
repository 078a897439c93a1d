/*
 * Builds one line per fault from the file's shown path and the reason, then hands it to the sink
 * if one is set, or prints it to standard error with the channel's name.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/Files.h"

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

std::string ShownPath(const std::string& gamePath) {
    if (gamePath.find('\\') == std::string::npos) return gamePath;
    std::string shown = gamePath;
    if (shown[0] == '\\') {
        const std::string& folder = platform::ProgramFolder();
        // The slash is added only when the folder does not end in one: "/games" and "/games/" both
        // turn "\SE\HIT.WAV" into "/games/SE/HIT.WAV".
        shown = folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + shown.substr(1);
    }
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

void LogFault(LogChannel channel, const std::string& file, const std::string& reason) {
    const std::string line = file.empty() ? reason : ShownPath(file) + ": " + reason;
    // A sink receives the channel separately, so its line lacks the bracketed prefix.
    if (g_sink != nullptr) {
        g_sink(channel, line);
        return;
    }
    std::fprintf(stderr, "velmorand [%s] %s\n", LogChannelName(channel), line.c_str());
}

void SetLogSink(LogSink sink) { g_sink = sink; }
