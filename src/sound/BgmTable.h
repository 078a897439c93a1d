#pragma once
// The music table and the music requests. Music is asked for, never started directly: a caller
// raises a request for an entry of BGMTABLE.DAT, and the main loop applies it at the start of
// the next frame (ProcessBgmChange) through the WAV streaming player.
#include <atomic>
#include <cstdint>
#include <cstring>

#include "sound/SoundIds.h"

constexpr int kBgmTableSize = 512;
constexpr int kWaveTrackTableSize = 512;
constexpr uint32_t kNoLoopStart = 0xFFFFFFFFu;

// One line of BGMTABLE.DAT.
struct BgmEntry {
    char description[24];  // 22 columns and two zero bytes
    char wavName[16];      // the WAV track's number (from 1) as text; at most 8 used
    int32_t cdTrack;       // read and kept, never used for playing
    int32_t source;        // 0 WAV; forced to 0 at load
};
static_assert(sizeof(BgmEntry) == 48);

// One line of WAVE_CD.DAT.
struct WaveTrack {
    char name[260];      // the WAV file's base name
    uint32_t loopStart;  // ms; kNoLoopStart when the piece does not loop
    uint32_t loopEnd;    // ms; 0 when absent
};

// WAV state values.
constexpr uint32_t kWavStopped = 0;
constexpr uint32_t kWavPlaying = 2;

// The music request (BgmRequest). The WAV state is also written by the streaming timer's thread
// when a piece without loop runs out; a copy takes it as it stands.
struct BgmRequestState {
    char requestedName[13] = {};
    uint32_t pending = 0;
    std::atomic<uint32_t> wavState{kWavStopped};

    BgmRequestState() = default;
    BgmRequestState(const BgmRequestState& other) { *this = other; }
    BgmRequestState& operator=(const BgmRequestState& other) {
        std::memcpy(requestedName, other.requestedName, sizeof requestedName);
        pending = other.pending;
        wavState.store(other.wavState.load());
        return *this;
    }
};

// ScriptFlags word 14 bit: the scenario's alternative music (ScriptFlags word 17) is in force.
constexpr uint16_t kBgmAlternativeOn = 0x8000;
// An area music index that stops all music.
constexpr uint16_t kBgmStopAll = 0xFFFF;

// Reads BGMTABLE.DAT and WAVE_CD.DAT from the current folder; a missing file leaves its table
// empty. Every entry's source becomes 0 (WAV).
void LoadBgmTable();
void SetAllBgmSource();
// Start-up: nothing plays.
void ResetMusicState();

void StopAllBgm();
void PlayWavBgm();
void StopWavBgm();
void FadeOutWavBgm();
void FadeToRequestedWav();

// Requests that check what plays.
void RequestTownBgm();
void RequestTownViewBgm();
// Map loading. `scriptFlags14` and `scriptFlags17` are ScriptFlags words 14 and 17: with
// kBgmAlternativeOn set in word 14 the entry is word 17, otherwise the area's music index;
// an area index of kBgmStopAll stops all music.
void RequestScenarioBgm(uint16_t areaMusic, uint16_t scriptFlags14, uint16_t scriptFlags17);
// The script's music opcode (which turns kBgmStopAll into StopAllBgm itself). While the
// alternative music is in force it plays word 17 and stores it as the area's music index.
void RequestScriptBgm(uint16_t entry, uint16_t& areaMusic, uint16_t scriptFlags14,
                      uint16_t scriptFlags17);

// Requests that always count.
void RequestInnBgm();
void RequestTitleBgm();
void RequestEndingBgm();
void RequestCreditsBgm();
void RequestBgm(int entry);

// The main loop's music step, when a request is pending: plays the requested piece, unless a
// wipe holds it (WipeHoldsBgmChange, which the caller asks of the field), when the request
// stays pending.
void ProcessBgmChange(bool heldByWipe = false);
// Whether a pending request waits: in the scenario mode while a wipe other than a wipe-in runs.
bool WipeHoldsBgmChange(uint16_t gameMode, bool wipeRunning, bool wipeIn);

// The values named above live in the sound layer's state; it needs this file's types first.
#include "sound/SoundState.h"
