#pragma once
// The two music text tables: BGMTABLE.DAT (the pieces the game asks for) and WAVE_CD.DAT (the
// WAV recordings with their loop points), in their fixed columns with CRLF line ends.
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct BgmTableLine {
    std::string description;  // Shift-JIS bytes, at most 22; padded with full-width blanks
    int wavNumber = 1;        // the WAVE_CD.DAT entry, counted from 1
    int cdTrack = 0;
    int source = 0;
};
std::string MakeBgmTable(const std::vector<BgmTableLine>& lines);

struct WaveTrackLine {
    std::string name;          // the WAV file's base name, at most 8 characters
    int64_t loopStartMs = -1;  // -1: "N", no loop
    int64_t loopEndMs = -1;
};
// `comment` (when not empty) comes first as a "/" line.
std::string MakeWaveTrackTable(const std::vector<WaveTrackLine>& lines,
                               const std::string& comment = "");

}  // namespace datakit
