#pragma once
// The one log of faults that a player or a maintainer should see besides what the game shows
// on screen: a refused file says which file and why. Lines go to standard error, one per fault,
// "velmorand [channel] file: reason".
#include <cstdint>
#include <string>

enum class LogChannel : uint8_t { Files, Archive, Sound, Save, Sheets, Script, Map, Opening, Video };

// The file is named as this system writes paths: a game path ("\\SE\\HIT.WAV", or a host folder
// joined with a game name) is shown through ShownPath.
void LogFault(LogChannel channel, const std::string& file, const std::string& reason);

// A game path as a user of this system can paste it: '/' between the parts, and a leading
// backslash (the program folder) spelled out as that folder. A name without a backslash (a bare
// file name, an archive member) stays as it is.
std::string ShownPath(const std::string& gamePath);

// Tests read what was logged; a sink replaces standard error until it is cleared.
using LogSink = void (*)(LogChannel channel, const std::string& line);
void SetLogSink(LogSink sink);
const char* LogChannelName(LogChannel channel);
