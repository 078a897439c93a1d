/*
 * Lays out music entries as text lines of fixed width. The alignment helpers pad short fields and
 * cut long ones, so a field never shifts the columns after it.
 */
#include "datakit/MusicTables.h"

#include <cstdio>

namespace datakit {

namespace {

// Right-aligned in `width` columns, as the game's tables are laid out.
std::string RightAligned(const std::string& text, size_t width) {
    if (text.size() >= width) return text.substr(0, width);
    return std::string(width - text.size(), ' ') + text;
}

std::string LeftAligned(const std::string& text, size_t width) {
    if (text.size() >= width) return text.substr(0, width);
    return text + std::string(width - text.size(), ' ');
}

// Any negative time becomes N: 1500 gives six blanks and 1500, -1 gives nine blanks and N.
std::string LoopColumn(int64_t ms) {
    return RightAligned(ms < 0 ? "N" : std::to_string(ms), 10);
}

}  // namespace

std::string MakeBgmTable(const std::vector<BgmTableLine>& lines) {
    std::string out;
    for (const BgmTableLine& line : lines) {
        std::string description = line.description.substr(0, 22);
        // Full-width blanks keep the description all double-byte, as the game's text needs.
        while (description.size() + 2 <= 22) description += "\x81\x40";
        // The loop above adds two bytes at a time, so a description of odd length ends at 21 and
        // gets one plain blank here.
        description = LeftAligned(description, 22);
        out += description;
        out += LeftAligned(std::to_string(line.wavNumber), 8);
        out += RightAligned(std::to_string(line.cdTrack), 3);
        out += RightAligned(std::to_string(line.source), 3);
        out += "\r\n";
    }
    return out;
}

std::string MakeWaveTrackTable(const std::vector<WaveTrackLine>& lines,
                               const std::string& comment) {
    std::string out;
    if (!comment.empty()) out += "/" + comment + "\r\n";
    for (const WaveTrackLine& line : lines) {
        // Each line is 8 + 10 + 10 characters and the CRLF, 30 bytes in all.
        out += LeftAligned(line.name.substr(0, 8), 8);
        out += LoopColumn(line.loopStartMs);
        out += LoopColumn(line.loopEndMs);
        out += "\r\n";
    }
    return out;
}

}  // namespace datakit
