/*
 * Holds the player that plays nothing and the free functions through which other sound code
 * reaches whichever player is active. MusicStop, MusicSetVolume and MusicFadeTo test SoundReady
 * and then pass the call to ActiveMusicPlayer. SelectMusicPlayer picks that player once the
 * effects have opened the device. ShutdownMusic puts the base player back and closes the device,
 * so it belongs after the effects are released.
 */
#include "sound/MusicPlayer.h"

#include <algorithm>

#include "engine/Quit.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "sound/SoundEffects.h"
#include "sound/WavMusicPlayer.h"

const int32_t VolumeTable[10] = {-3500, -2700, -2000, -1500, -1000, -750, -500, -450, 0, 0};

MusicPlayer BaseMusicPlayer;

bool MusicPlayer::Open(int32_t) { return false; }

bool MusicPlayer::Play(int32_t) {
    startTime_ = platform::Ticks();
    return false;
}

bool MusicPlayer::Start() { return false; }
void MusicPlayer::Pause() {}
void MusicPlayer::Resume() {}
void MusicPlayer::Stop() {}
void MusicPlayer::FadeTo(int32_t, int32_t) {}
void MusicPlayer::WaitFade() {}
void MusicPlayer::SetVolume(uint32_t) {}
int32_t MusicPlayer::GetState() { return kMusicStopped; }

// Sleeps at most 10 ms at a time so that a quit is noticed soon: a wait of 25 ms sleeps about 10,
// 10 and 5. The unsigned difference stays right when the tick count wraps.
void MusicPlayer::Wait(uint32_t milliseconds) {
    const uint32_t start = platform::Ticks();
    for (;;) {
        PeekQuit();
        const uint32_t passed = platform::Ticks() - start;
        if (passed >= milliseconds) return;
        platform::SleepFor(std::min<uint32_t>(milliseconds - passed, 10));
    }
}

bool MusicPlayer::Init() { return true; }
void MusicPlayer::Shutdown() {}
void MusicPlayer::Ignore(int32_t, int32_t) {}
// PlayWavBgm asks this before it marks music as playing; false keeps its state stopped.
bool MusicPlayer::IsEnabled() { return false; }
// Ticks are milliseconds, so 2,500 ms after Play this gives 250.
uint32_t MusicPlayer::PlayTime() { return (platform::Ticks() - startTime_) / 10; }
void MusicPlayer::Suspend() {}
void MusicPlayer::ResumeOrPlay(int32_t) {}

void MusicStop() {
    if (SoundReady == 0) return;
    ActiveMusicPlayer->Stop();
}

void MusicSetVolume(uint32_t index) {
    if (SoundReady == 0) return;
    ActiveMusicPlayer->SetVolume(index);
}

void MusicFadeTo(int32_t track, int32_t milliseconds) {
    if (SoundReady == 0) return;
    ActiveMusicPlayer->FadeTo(track, milliseconds);
}

void ShutdownMusic() {
    if (SoundReady == 0) return;
    MusicStop();
    ActiveMusicPlayer->Wait(500);
    ActiveMusicPlayer->Shutdown();
    ActiveMusicPlayer = &BaseMusicPlayer;
    // Every effect and the stream are released by now: the device can go.
    platform::CloseAudio();
    // Cleared last, because MusicStop above does nothing once this is 0.
    SoundReady = 0;
}

bool AttachMusicSound() {
    // The device was opened with the effects, already in the music's format (22,050 Hz,
    // 16-bit stereo).
    return SoundReady != 0 && platform::AudioOpen();
}

bool SelectMusicPlayer(bool useBasePlayer) {
    if (!AttachMusicSound()) return false;
    ActiveMusicPlayer = useBasePlayer ? &BaseMusicPlayer : static_cast<MusicPlayer*>(&WavPlayer);
    if (!ActiveMusicPlayer->Init()) {
        // Without its streaming buffer the WAV player cannot play anything.
        ActiveMusicPlayer = &BaseMusicPlayer;
        return false;
    }
    return true;
}
