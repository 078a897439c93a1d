#include "sound/WavMusicPlayer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/GameDisc.h"
#include "engine/Quit.h"
#include "engine/Settings.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "sound/BgmTable.h"
#include "sound/RiffReader.h"
#include "sound/SoundEffects.h"

WavMusicPlayer WavPlayer;

namespace {

constexpr int32_t kFadeFloor = -3999;
constexpr int32_t kFadeTarget = -4000;

bool PlainFileName(const char* name) {
    if (name[0] == '\0') return false;
    for (const char* p = name; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':' || *p == '*' || *p == '?') return false;
    }
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

}  // namespace

std::string BuildMusicWavPath(int32_t track) {
    if (track < 0 || track >= WaveTrackCount) return {};
    const char* name = WaveTrackTable[track].name;
    if (!PlainFileName(name)) return {};
    std::string path = std::string("\\WAVE\\WAVE22\\") + name + ".WAV";
    if (platform::FileExists(path) || DiscRoot[0] == '\0') return path;
    return std::string(DiscRoot) + "VELO_WIN\\WAVE\\WAVE22\\" + name + ".WAV";
}

// ---- operations of the main thread: each holds the lock for its whole length

bool WavMusicPlayer::Open(int32_t track) {
    std::lock_guard lock(mutex_);
    return OpenLocked(track);
}

bool WavMusicPlayer::Play(int32_t track) {
    std::lock_guard lock(mutex_);
    return PlayLocked(track);
}

bool WavMusicPlayer::Start() {
    std::lock_guard lock(mutex_);
    return StartLocked();
}

void WavMusicPlayer::Pause() {
    std::lock_guard lock(mutex_);
    if (state_ != kMusicPlaying) return;
    state_ = kMusicPaused;
    platform::StopStream();
}

void WavMusicPlayer::Resume() {
    std::lock_guard lock(mutex_);
    // Only a paused piece resumes: a stopped ring holds nothing worth playing.
    if (state_ == kMusicPaused) StartLocked();
}

void WavMusicPlayer::Stop() {
    std::lock_guard lock(mutex_);
    StopLocked();
}

void WavMusicPlayer::FadeTo(int32_t track, int32_t milliseconds) {
    std::lock_guard lock(mutex_);
    milliseconds = std::max(milliseconds, 100);
    if (fading_) {
        track_ = track;  // only the piece after the fade changes
    } else if (track == track_ && endBlock_ < 0) {
    } else if (state_ == kMusicPlaying) {
        // A piece in its last blocks is faded too, even into itself: it would otherwise end
        // and take the request with it.
        track_ = track;
        fading_ = 1;
        fadeStep_ = (kFadeTarget - volume_) / (milliseconds / 100);
    } else {
        PlayLocked(track);
    }
    SyncMusicStateLocked();
}

void WavMusicPlayer::WaitFade() {
    // Without the lock: the timer must be able to finish the fade meanwhile.
    const uint32_t start = platform::Ticks();
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!fading_) return;
        }
        if (platform::Ticks() - start >= 3000) return;
        PeekQuit();
        platform::SleepFor(10);
    }
}

void WavMusicPlayer::SetVolume(uint32_t index) {
    std::lock_guard lock(mutex_);
    SetVolumeLocked(index);
}

int32_t WavMusicPlayer::GetState() {
    std::lock_guard lock(mutex_);
    return static_cast<int32_t>(state_);
}

bool WavMusicPlayer::Init() {
    std::lock_guard lock(mutex_);
    if (SoundReady == 0 || bufferReady_) return bufferReady_;
    if (!platform::CreateStream(kBufferSize)) return false;
    shuttingDown_ = false;
    if (!timer_.Start(kTickMs, [this] { Tick(); })) {
        platform::DestroyStream();
        return false;
    }
    bufferReady_ = true;
    return true;
}

void WavMusicPlayer::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
    }
    // Stop returns only when no tick runs or can start; a tick waiting for the lock sees the
    // flag and returns at once.
    timer_.Stop();
    std::lock_guard lock(mutex_);
    StopLocked();
    file_.Close();
    if (bufferReady_) platform::DestroyStream();
    bufferReady_ = false;
}

bool WavMusicPlayer::IsEnabled() { return SoundReady != 0; }

uint32_t WavMusicPlayer::PlayTime() {
    std::lock_guard lock(mutex_);
    if (fellBack_) return MusicPlayer::PlayTime();
    uint32_t play = 0, write = 0;
    if (!platform::GetStreamCursors(play, write)) return 0;
    if (previousPlayCursor_ > play) play += kBufferSize;
    return (bytesPlayed_ - previousPlayCursor_ + play) / 882;
}

void WavMusicPlayer::Suspend() { Pause(); }

void WavMusicPlayer::ResumeOrPlay(int32_t track) {
    std::lock_guard lock(mutex_);
    if (state_ == kMusicPaused) {
        platform::PlayStream();
        state_ = kMusicPlaying;
    } else if (state_ == kMusicStopped) {
        PlayLocked(track);
    }
}

WavMusicPlayer::Snapshot WavMusicPlayer::Inspect() {
    std::lock_guard lock(mutex_);
    return {track_,      volume_,     fadeStep_, endBlock_,  state_,      fading_,
            fellBack_,   loopOn_,     loopStart_, loopEnd_,  dataSize_,   bytesRead_,
            nextBlock_,  bytesPlayed_};
}

// ---- the timer's work

void WavMusicPlayer::Tick() {
    std::lock_guard lock(mutex_);
    if (shuttingDown_ || state_ != kMusicPlaying) return;
    uint32_t play = 0, write = 0;
    if (!platform::GetStreamCursors(play, write)) return;
    const uint32_t playBlock = play / kBlockSize;
    const uint32_t writeBlock = write / kBlockSize;
    bytesPlayed_ += play - previousPlayCursor_ + (play < previousPlayCursor_ ? kBufferSize : 0);
    previousPlayCursor_ = play;
    playCursor_ = play;
    if (static_cast<int32_t>(playBlock) == endBlock_) {
        // A piece asked for during the fade plays now instead of being lost with this one.
        if (fading_) {
            PlayAfterFadeLocked();
        } else {
            StopLocked();
        }
        SyncMusicStateLocked();
        return;
    }
    if (nextBlock_ != playBlock && nextBlock_ != writeBlock && FillBlockLocked(nextBlock_)) {
        nextBlock_ = (nextBlock_ + 1) % kBlockCount;
    }
    if (fading_) {
        volume_ += fadeStep_;
        if (volume_ < kFadeFloor) {
            PlayAfterFadeLocked();
            SyncMusicStateLocked();
        } else {
            platform::SetStreamVolume(volume_);
        }
    }
}

// ---- the work itself, with the lock held

bool WavMusicPlayer::FallBackLocked(int32_t track) {
    MusicPlayer::Play(track);
    fellBack_ = 1;
    // Nothing plays: code waiting for the piece to end must not wait for ever.
    BgmRequest.wavState = kWavStopped;
    return false;
}

void WavMusicPlayer::PlayAfterFadeLocked() {
    const int32_t after = track_;
    StopLocked();
    if (after >= 0) PlayLocked(after);  // a fade to -1 fades the music out
    fading_ = 0;
}

// The music state says playing exactly while a piece will still be heard: one plays and its end
// has not been filled in, or a fade leads to one. Code waiting for the music to end (the
// ending) reads it; it is set here, under the player's lock, so that a request and the end of
// a piece cannot cross.
void WavMusicPlayer::SyncMusicStateLocked() {
    const bool queued = fading_ != 0 && track_ >= 0 && track_ != kNoTrack;
    const bool sounding = state_ == kMusicPlaying && fading_ == 0 && endBlock_ < 0;
    BgmRequest.wavState = queued || sounding ? kWavPlaying : kWavStopped;
}

bool WavMusicPlayer::PlayLocked(int32_t track) {
    if (SoundReady == 0 || !bufferReady_) return FallBackLocked(track);
    if (track == track_ || track == kNoTrack) return state_ == kMusicPlaying;
    if (state_ != kMusicStopped) StopLocked();
    if (OpenLocked(track)) return StartLocked();
    return FallBackLocked(track);
}

bool WavMusicPlayer::StartLocked() {
    if (!bufferReady_) return false;
    platform::PlayStream();
    state_ = kMusicPlaying;
    fading_ = 0;
    fellBack_ = 0;
    return true;
}

void WavMusicPlayer::StopLocked() {
    if (state_ == kMusicStopped) return;
    state_ = kMusicStopped;
    endBlock_ = -1;
    track_ = kNoTrack;
    platform::StopStream();
    file_.Close();
    fading_ = 0;
}

void WavMusicPlayer::SetVolumeLocked(uint32_t index) {
    volume_ = VolumeTable[ClampVolumeIndex(index)];
    platform::SetStreamVolume(volume_);
}

void WavMusicPlayer::SetLoopLocked(int32_t track) {
    loopOn_ = 0;
    const WaveTrack& entry = WaveTrackTable[track];
    if (entry.loopStart == kNoLoopStart) return;
    // Milliseconds to bytes at 88,200 bytes a second, in the game's own integer steps.
    loopStart_ = (entry.loopStart * 882u / 40u) * 4u;
    loopEnd_ = (entry.loopEnd * 49u * 18u / 10u) & ~3u;
    // A loop end past the data loops at the end of the data; a loop of no length (or one that
    // starts past the data) is no loop.
    loopEnd_ = std::min(loopEnd_, dataSize_ & ~3u);
    loopOn_ = loopStart_ < loopEnd_ ? 1 : 0;
}

bool WavMusicPlayer::OpenLocked(int32_t track) {
    if (!bufferReady_) return false;
    const std::string path = BuildMusicWavPath(track);
    if (path.empty()) return false;
    file_.Close();
    WaveLayout layout;
    if (!file_.OpenRead(path.c_str()) || !FindWaveData(file_, layout)) {
        file_.Close();
        return false;
    }
    dataSize_ = layout.dataSize;  // already cut to what the file holds
    dataOffset_ = layout.dataOffset;
    track_ = track;
    SetLoopLocked(track);
    SetVolumeLocked(VolumeBGM);
    bytesRead_ = 0;
    platform::SetStreamPosition(0);
    playCursor_ = previousPlayCursor_ = bytesPlayed_ = 0;
    for (uint32_t block = 0; block < kBlockCount - 1; ++block) FillBlockLocked(block);
    nextBlock_ = kBlockCount - 1;
    return true;
}

bool WavMusicPlayer::FillBlockLocked(uint32_t block) {
    if (bytesRead_ > dataSize_) return false;
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    if (!platform::LockStream(block * blockSize_, blockSize_, first, firstBytes, second,
                              secondBytes)) {
        return false;
    }
    if (second != nullptr || firstBytes != blockSize_) {
        platform::UnlockStream(first, firstBytes, second, secondBytes);
        return false;
    }
    auto* out = static_cast<uint8_t*>(first);
    const uint32_t readBefore = bytesRead_;
    uint32_t pos = 0;
    // Copy up to the loop end (or the data's end), wrap to the loop start as often as the
    // block needs, so that even a loop shorter than a block fills it whole.
    while (pos < blockSize_) {
        const uint32_t limit = loopOn_ ? loopEnd_ : dataSize_;
        if (bytesRead_ >= limit) {
            if (loopOn_) {
                bytesRead_ = loopStart_;
                continue;
            }
            std::memset(out + pos, 0, blockSize_ - pos);
            if (endBlock_ < 0) endBlock_ = static_cast<int32_t>(block);
            SyncMusicStateLocked();
            break;
        }
        const uint32_t n = std::min(blockSize_ - pos, limit - bytesRead_);
        if (!file_.Seek(int64_t{dataOffset_} + bytesRead_, File::Origin::Start) ||
            !file_.Read(out + pos, n)) {
            // Tried again on the next tick, from where this block began.
            platform::UnlockStream(first, 0, nullptr, 0);
            bytesRead_ = readBefore;
            return false;
        }
        pos += n;
        bytesRead_ += n;
    }
    platform::UnlockStream(first, firstBytes, second, secondBytes);
    return true;
}
