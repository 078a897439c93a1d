#pragma once
// What the sound layer keeps from one frame to the next, and who puts it back. docs/state.md
// lists every edge of every layer.
//
// Every value lives in one of the structs below, one global instance each, and the old global
// names stay as references into them. A default-built struct holds the values the program has
// before it starts. The players themselves (BaseMusicPlayer, WavPlayer) are made with the
// program and started and shut down by the game's start-up and shutdown; a reset only makes the
// do-nothing player the active one.
//
// The headers that declare the types used here include this file at their end, so that any of
// them brings the state's names with it.
#include <cstdint>

#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"

// The sound effects: loaded once at start-up, played on the slots.
struct SoundEffectsState {
    // 1 while the sound device exists; without it every effect and all music stay silent.
    uint8_t SoundReady = 0;
    // The loaded effects (platform sample ids, 0 for none) and the play slots.
    uint32_t SeMasters[kSeCount]{};
    SeSlot SeSlots[kSeSlotCount]{};
    SeThrottleState SeThrottle{0, -1, 0};
};

// The music: the tables read at start-up, the request the main loop applies, and the player
// in use.
struct SoundMusicState {
    BgmEntry BgmTable[kBgmTableSize]{};
    int32_t BgmCount = 0;
    WaveTrack WaveTrackTable[kWaveTrackTableSize]{};
    int32_t WaveTrackCount = 0;
    BgmRequestState BgmRequest{};
    // The next area request counts even when its music already plays.
    uint32_t ForceScenarioBgm = 0;
    // The do-nothing player until start-up picks.
    MusicPlayer* ActiveMusicPlayer = &BaseMusicPlayer;
};

extern SoundEffectsState soundEffects;
extern SoundMusicState soundMusic;

inline auto& SoundReady = soundEffects.SoundReady;
inline auto& SeMasters = soundEffects.SeMasters;
inline auto& SeSlots = soundEffects.SeSlots;
inline auto& SeThrottle = soundEffects.SeThrottle;

inline auto& BgmTable = soundMusic.BgmTable;
inline auto& BgmCount = soundMusic.BgmCount;
inline auto& WaveTrackTable = soundMusic.WaveTrackTable;
inline auto& WaveTrackCount = soundMusic.WaveTrackCount;
inline auto& BgmRequest = soundMusic.BgmRequest;
inline auto& ForceScenarioBgm = soundMusic.ForceScenarioBgm;
inline auto& ActiveMusicPlayer = soundMusic.ActiveMusicPlayer;

// As the program holds it before it starts: no device, no effect loaded or playing, no throttle
// window, an empty music table, no music request, the WAV state stopped and the do-nothing
// player active.
void ResetSoundForProgramStart();
