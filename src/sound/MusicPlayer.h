#pragma once
// The music player interface. The base class is at the same time the do-nothing player used
// when there is no sound device: it only keeps time, so that code asking how long a piece has
// played still gets an answer. WavMusicPlayer derives from it and streams WAV files.
#include <cstdint>

// Volume steps in 1/100 dB by volume index 0..9 (8 and 9 are both full volume); the music and
// the effects share them.
extern const int32_t VolumeTable[10];
// Volume settings come from the settings store unchecked: anything past 9 means 9.
inline uint32_t ClampVolumeIndex(uint32_t index) { return index > 9 ? 9 : index; }

// GetState values.
enum : int32_t { kMusicStopped = 0, kMusicPlaying = 1, kMusicPaused = 2 };

class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;

    virtual bool Open(int32_t track);
    virtual bool Play(int32_t track);  // the base only records the start time
    virtual bool Start();
    virtual void Pause();
    virtual void Resume();
    virtual void Stop();
    virtual void FadeTo(int32_t track, int32_t milliseconds);
    virtual void WaitFade();
    virtual void SetVolume(uint32_t index);
    virtual int32_t GetState();
    // Waits that long, peeking for a quit on every turn; shared by both players.
    virtual void Wait(uint32_t milliseconds);
    virtual bool Init();
    virtual void Shutdown();
    virtual void Ignore(int32_t a, int32_t b);
    virtual bool IsEnabled();
    // 1/100 s since the last Play.
    virtual uint32_t PlayTime();
    virtual void Suspend();
    virtual void ResumeOrPlay(int32_t track);

protected:
    uint32_t startTime_ = 0;  // ms, the clock at the last Play
};

// The do-nothing player; the player in use (ActiveMusicPlayer) is the do-nothing one until
// start-up picks.
extern MusicPlayer BaseMusicPlayer;

// The facade: each does nothing while there is no sound device.
void MusicStop();
void MusicSetVolume(uint32_t index);
void MusicFadeTo(int32_t track, int32_t milliseconds);
// At exit: stop, wait 500 ms, shut the player down, then close the sound device.
void ShutdownMusic();

// Start-up, with the DSound setting on: the music side takes the sound device; then the chosen
// player is made active and initialised. A player that fails to initialise is replaced by the
// do-nothing player. False without a device.
bool AttachMusicSound();
bool SelectMusicPlayer(bool useBasePlayer);

// The values named above live in the sound layer's state; it needs this file's types first.
#include "sound/SoundState.h"
