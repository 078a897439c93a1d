#include "sound/BgmTable.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/File.h"
#include "engine/GameGlobals.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Random.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"

namespace {

constexpr size_t kLineChars = 254;  // the longest line read at once; the rest is the next line
// A table holds at most 512 lines of 254 characters; a file far larger is no table, and reading
// it whole could take all the memory there is.
constexpr int64_t kTableFileLimit = 1024 * 1024;

// The lines of a text file as the game reads them: each ends at a line feed or after 254
// characters, line ends are dropped, and a line whose first byte is 0 ends the file. A file
// larger than the limit is refused as a missing one is.
std::vector<std::string> ReadLines(const char* path) {
    std::vector<std::string> lines;
    File file;
    if (!file.OpenRead(path)) return lines;
    const int64_t size = file.Size();
    if (size > kTableFileLimit) {
        LogFault(LogChannel::Sound, path, "larger than a music table can be (1 MB): refused");
        return lines;
    }
    if (size <= 0) return lines;
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.Read(text.data(), text.size())) return lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && end - pos < kLineChars && text[end] != '\n') ++end;
        const bool newline = end < text.size() && text[end] == '\n';
        std::string line = text.substr(pos, end - pos + (newline ? 1 : 0));
        pos = end + (newline ? 1 : 0);
        if (line.empty() || line[0] == '\0') break;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Columns [start, start + width) of a line; shorter when the line ends before.
std::string Column(const std::string& line, size_t start, size_t width) {
    if (start >= line.size()) return {};
    std::string column = line.substr(start, width);
    const size_t nul = column.find('\0');
    if (nul != std::string::npos) column.resize(nul);
    return column;
}

std::string TrimBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t first = 0;
    while (first < s.size() && s[first] == ' ') ++first;
    return s.substr(first);
}

void LoadBgmEntries() {
    BgmCount = 0;
    for (const std::string& line : ReadLines("BGMTABLE.DAT")) {
        if (BgmCount >= kBgmTableSize) break;
        BgmEntry& e = BgmTable[BgmCount++];
        e = BgmEntry{};
        const std::string description = Column(line, 0, 22);
        std::memcpy(e.description, description.data(), description.size());
        const std::string name = TrimBlanks(Column(line, 22, 8));
        std::memcpy(e.wavName, name.data(), name.size());
        e.cdTrack = std::atoi(Column(line, 30, 3).c_str());
        e.source = std::atoi(Column(line, 33, 3).c_str());
    }
}

// A loop column: a number of milliseconds, or "N" for none.
bool LoopValue(const std::string& column, uint32_t& value) {
    const std::string text = TrimBlanks(column);
    if (!text.empty() && text[0] == 'N') return false;
    value = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

void LoadWaveTracks() {
    WaveTrackCount = 0;
    for (WaveTrack& t : WaveTrackTable) {
        t.name[0] = '\0';
        t.loopStart = kNoLoopStart;
        t.loopEnd = 0;
    }
    for (const std::string& line : ReadLines("WAVE_CD.DAT")) {
        if (line[0] == '/') continue;
        if (WaveTrackCount >= kWaveTrackTableSize) break;
        WaveTrack& t = WaveTrackTable[WaveTrackCount++];
        std::string name = Column(line, 0, 8);
        name = name.substr(0, name.find(' '));
        std::memcpy(t.name, name.data(), name.size());
        t.name[name.size()] = '\0';
        uint32_t start = 0, end = 0;
        if (LoopValue(Column(line, 8, 10), start)) t.loopStart = start;
        if (LoopValue(Column(line, 18, 10), end)) t.loopEnd = end;
    }
}

bool ValidEntry(int entry) { return entry >= 0 && entry < BgmCount; }

void CopyRequestedName(int entry) {
    std::memcpy(BgmRequest.requestedName, BgmTable[entry].wavName,
                sizeof BgmRequest.requestedName - 1);
    BgmRequest.requestedName[sizeof BgmRequest.requestedName - 1] = '\0';
}

bool RequestedNameDiffers(int entry) {
    return std::strncmp(BgmRequest.requestedName, BgmTable[entry].wavName,
                        sizeof BgmRequest.requestedName - 1) != 0;
}

// The rule shared by the requests that check what plays.
void CheckedRequest(int entry, bool alwaysCopy, bool forced) {
    if (!ValidEntry(entry)) return;  // entries past the table are not music
    bool pending;
    if (BgmFlag != 0) {
        pending = RequestedNameDiffers(entry) || BgmRequest.wavState == kWavStopped;
    } else {
        pending = BgmRequest.wavState != kWavStopped;  // so that the music gets stopped
    }
    pending = pending || forced;
    if (pending) BgmRequest.pending = 1;
    if (pending || alwaysCopy) CopyRequestedName(entry);
}

// The area's request, with ForceScenarioBgm spent on it.
void AreaRequest(int entry) {
    if (!ValidEntry(entry)) return;
    const bool forced = ForceScenarioBgm != 0;
    ForceScenarioBgm = 0;
    CheckedRequest(entry, false, forced);
}

// The WAV track of the requested name ("12" is track 11); -1 for a name that is no number.
int32_t RequestedTrack() {
    const char* name = BgmRequest.requestedName;
    while (*name == ' ') ++name;
    if (*name < '0' || *name > '9') return -1;
    char* end = nullptr;
    const unsigned long number = std::strtoul(name, &end, 10);
    while (*end == ' ') ++end;
    if (*end != '\0' || number == 0 || number > kWaveTrackTableSize) return -1;
    return static_cast<int32_t>(number) - 1;
}

}  // namespace

void LoadBgmTable() {
    LoadBgmEntries();
    SetAllBgmSource();
    LoadWaveTracks();
}

void SetAllBgmSource() {
    for (int i = 0; i < BgmCount; ++i) BgmTable[i].source = 0;
}

void ResetMusicState() { BgmRequest.wavState = kWavStopped; }

void StopAllBgm() { StopWavBgm(); }

void PlayWavBgm() {
    if (BgmFlag == 0) {
        if (BgmRequest.wavState == kWavPlaying) StopWavBgm();
        return;
    }
    // Without a device or a player that streams, nothing will play: the state stays stopped
    // so that nothing waits for the piece to end.
    if (SoundReady == 0 || !ActiveMusicPlayer->IsEnabled()) {
        BgmRequest.wavState = kWavStopped;
        return;
    }
    BgmRequest.wavState = kWavPlaying;
    FadeToRequestedWav();
}

void FadeToRequestedWav() { MusicFadeTo(RequestedTrack(), 500); }

void StopWavBgm() {
    if (BgmRequest.wavState != kWavPlaying) return;
    BgmRequest.wavState = kWavStopped;
    MusicStop();
}

void FadeOutWavBgm() {
    if (BgmRequest.wavState != kWavPlaying) return;
    BgmRequest.wavState = kWavStopped;
    MusicFadeTo(-1, 4000);
}

void RequestTownBgm() { CheckedRequest(kBgmTown, true, false); }

void RequestTownViewBgm() { CheckedRequest(kBgmTownView + Random() % kBgmTownViewPieces, true, false); }

void RequestScenarioBgm(uint16_t areaMusic, uint16_t scriptFlags14, uint16_t scriptFlags17) {
    if (scriptFlags14 & kBgmAlternativeOn) {
        AreaRequest(scriptFlags17);
    } else if (areaMusic == kBgmStopAll) {
        StopAllBgm();
    } else {
        AreaRequest(areaMusic);
    }
}

void RequestScriptBgm(uint16_t entry, uint16_t& areaMusic, uint16_t scriptFlags14,
                      uint16_t scriptFlags17) {
    if (scriptFlags14 & kBgmAlternativeOn) {
        areaMusic = scriptFlags17;
        entry = scriptFlags17;
    }
    AreaRequest(entry);
}

void RequestBgm(int entry) {
    if (!ValidEntry(entry)) return;
    BgmRequest.pending = 1;
    CopyRequestedName(entry);
}

void RequestInnBgm() { RequestBgm(kBgmInn); }
void RequestTitleBgm() { RequestBgm(kBgmTitle); }
void RequestEndingBgm() { RequestBgm(kBgmEnding); }
void RequestCreditsBgm() { RequestBgm(kBgmCredits); }

bool WipeHoldsBgmChange(uint16_t gameMode, bool wipeRunning, bool wipeIn) {
    // A wipe-out holds the request until the next map is loaded and its wipe-in begins.
    return gameMode == kModeScenario && wipeRunning && !wipeIn;
}

void ProcessBgmChange(bool heldByWipe) {
    if (heldByWipe) return;
    PlayWavBgm();
    BgmRequest.pending = 0;
}
