#pragma once
// The WAV streaming music player: one looping ring of 12 blocks of 0.2 s, refilled by a 100 ms
// timer on its own thread, which also counts what has played, splices the loop start in at the
// loop end, pads the end of a piece without loop with silence and stops there, and carries out
// fades. The timer's work and the main thread's calls never interleave: each holds the
// player's lock for its whole length.
#include <cstdint>
#include <mutex>

#include "engine/File.h"
#include "platform/Clock.h"
#include "sound/MusicPlayer.h"

class WavMusicPlayer : public MusicPlayer {
public:
    static constexpr uint32_t kBlockSize = 17640;
    static constexpr uint32_t kBlockCount = 12;
    static constexpr uint32_t kBufferSize = kBlockSize * kBlockCount;  // 211,680
    static constexpr uint32_t kTickMs = 100;
    static constexpr int32_t kNoTrack = 255;

    bool Open(int32_t track) override;
    bool Play(int32_t track) override;
    bool Start() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void FadeTo(int32_t track, int32_t milliseconds) override;
    void WaitFade() override;
    void SetVolume(uint32_t index) override;
    int32_t GetState() override;
    bool Init() override;
    void Shutdown() override;
    bool IsEnabled() override;
    uint32_t PlayTime() override;
    void Suspend() override;
    void ResumeOrPlay(int32_t track) override;

    // The timer's work, every 100 ms while playing.
    void Tick();

    // Read-back for the music screens and tests.
    struct Snapshot {
        int32_t track, volume, fadeStep, endBlock;
        uint32_t state, fading, fellBack, loopOn, loopStart, loopEnd, dataSize, bytesRead,
            nextBlock, bytesPlayed;
    };
    Snapshot Inspect();

private:
    bool OpenLocked(int32_t track);
    bool PlayLocked(int32_t track);
    bool StartLocked();
    void StopLocked();
    void SetVolumeLocked(uint32_t index);
    bool FillBlockLocked(uint32_t block);
    bool FallBackLocked(int32_t track);
    void SetLoopLocked(int32_t track);
    void PlayAfterFadeLocked();
    void SyncMusicStateLocked();

    std::mutex mutex_;
    platform::PeriodicTimer timer_;
    File file_;
    bool bufferReady_ = false;
    bool shuttingDown_ = false;
    uint32_t dataSize_ = 0;
    uint32_t dataOffset_ = 0;
    uint32_t bytesRead_ = 0;
    uint32_t blockSize_ = kBlockSize;
    uint32_t loopStart_ = 0;
    uint32_t loopEnd_ = 0;
    uint32_t loopOn_ = 0;
    int32_t endBlock_ = -1;
    uint32_t nextBlock_ = 0;
    int32_t volume_ = 0;
    int32_t fadeStep_ = 0;
    uint32_t fading_ = 0;
    int32_t track_ = kNoTrack;
    uint32_t state_ = kMusicStopped;
    uint32_t fellBack_ = 0;
    uint32_t playCursor_ = 0;
    uint32_t previousPlayCursor_ = 0;
    uint32_t bytesPlayed_ = 0;
};

extern WavMusicPlayer WavPlayer;

// The file of a piece: the program folder's WAVE\WAVE22, else the game disc's copy. Empty for a
// track outside the table or a name that is not a plain file name.
std::string BuildMusicWavPath(int32_t track);
