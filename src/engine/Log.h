#pragma once
// The one log of faults that a player or a maintainer should see besides what the game shows
// on screen: a refused file says which file and why. Lines go to standard error, one per fault,
// "velmorand [channel] file: reason".
#include <cstdint>
#include <string>

enum class LogChannel : uint8_t { Files, Archive, Sound, Save, Sheets, Script, Map, Opening, Video };

void LogFault(LogChannel channel, const std::string& file, const std::string& reason);

// Tests read what was logged; a sink replaces standard error until it is cleared.
using LogSink = void (*)(LogChannel channel, const std::string& line);
void SetLogSink(LogSink sink);
const char* LogChannelName(LogChannel channel);
