/*
 * Plays audio against the virtual clock with no output and no thread of its own. Each public call
 * builds a Session, which locks the one shared device and, while it is open, first renders the
 * mixer up to the present virtual time. Voices therefore end and stream cursors move only when
 * some later call catches up, and a change such as a new volume applies from the moment it is
 * made. Plays, stops, volumes and stream moves are logged with their virtual time for tests to
 * read.
 */
#include "platform/headless/HeadlessAudio.h"

#include <array>
#include <mutex>

#include "platform/common/AudioMixer.h"
#include "platform/headless/Headless.h"

namespace platform {

namespace {

constexpr uint32_t kDefaultWriteLead = 1764;

// The sole instance lives in Device(). Its mutex is taken through Session, which also covers the
// calls made here on the mixer.
struct HeadlessDevice {
    HeadlessDevice() { mixer.SetWriteLead(kDefaultWriteLead); }
    AudioMixer mixer;
    std::mutex mutex;  // guards everything below
    bool available = true;
    bool open = false;
    uint64_t renderedFrames = 0;  // frames played since the device opened
    uint64_t openedAtMicros = 0;
    std::vector<headless::AudioEvent> events;
    std::array<int, static_cast<size_t>(headless::AudioFault::Count)> faults{};
};

HeadlessDevice& Device() {
    static HeadlessDevice device;
    return device;
}

// Plays what virtual time has covered since the last call.
void Sync(HeadlessDevice& d) {
    const uint64_t now = headless::NowMicros();
    // A clock that reads earlier than the moment of opening counts as no time passed, where the
    // unsigned subtraction would wrap to a huge span.
    const uint64_t micros = now > d.openedAtMicros ? now - d.openedAtMicros : 0;
    // The target is counted from the opening, not from the last call, so rounding does not add up.
    // At 22050 frames a second, ten steps of 100 microseconds reach frame 22; rounding each step
    // alone would give 20.
    const uint64_t target = micros * kAudioRate / 1000000;
    if (target > d.renderedFrames) {
        uint64_t frames = target - d.renderedFrames;
        d.renderedFrames = target;
        while (frames > 0) {
            // Render is given a 32-bit count, so a long jump goes in pieces of at most 2^30
            // frames. The null buffer means the sound itself is not kept.
            const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(frames, 1u << 30));
            d.mixer.Render(nullptr, n);
            frames -= n;
        }
    }
}

// Locks the device state and brings it up to the virtual clock; null without an open device.
struct Session {
    // Members are initialised in this order: the lock needs d, and both are ready before the
    // constructor body syncs, so the sync runs under the mutex.
    HeadlessDevice& d = Device();
    std::unique_lock<std::mutex> lock{d.mutex};
    Session() {
        if (d.open) Sync(d);
    }
    bool Open() const { return d.open; }
    bool Fail(headless::AudioFault fault) {
        // Each failure uses up one count: with 2 injected, the next two calls fail and the third
        // goes through.
        int& count = d.faults[static_cast<size_t>(fault)];
        if (count <= 0) return false;
        --count;
        return true;
    }
    void Record(headless::AudioEvent::Kind kind, VoiceId voice, SampleId sample, int32_t value) {
        d.events.push_back({kind, headless::NowMs(), voice, sample, value});
    }
};

}  // namespace

bool OpenAudio() {
    Session s;
    if (!s.d.available) return false;
    // Opening an open device keeps its timeline. A fresh opening starts from the present moment
    // with no frames played, so time spent closed is not rendered.
    if (!s.d.open) {
        s.d.open = true;
        s.d.openedAtMicros = headless::NowMicros();
        s.d.renderedFrames = 0;
    }
    return true;
}

void CloseAudio() {
    Session s;
    s.d.open = false;
    // The mixer is cleared but the event log stays, so a test can still read it after closing.
    s.d.mixer.Clear();
}

bool AudioOpen() {
    Session s;
    return s.Open();
}

SampleId CreateSample(const PcmFormat& format, const void* data, size_t bytes) {
    Session s;
    // The open check comes first, so a call on a closed device does not use up an injected fault.
    if (!s.Open() || s.Fail(headless::AudioFault::CreateSample)) return 0;
    return s.d.mixer.CreateSample(format, data, bytes);
}

void DestroySample(SampleId sample) {
    Session s;
    s.d.mixer.DestroySample(sample);
}

VoiceId CreateVoice(SampleId sample) {
    Session s;
    if (!s.Open() || s.Fail(headless::AudioFault::CreateVoice)) return 0;
    return s.d.mixer.CreateVoice(sample);
}

void DestroyVoice(VoiceId voice) {
    Session s;
    s.d.mixer.DestroyVoice(voice);
}

bool PlayVoice(VoiceId voice) {
    Session s;
    // Only a play that the mixer accepts is recorded.
    if (!s.Open() || !s.d.mixer.PlayVoice(voice)) return false;
    s.Record(headless::AudioEvent::Kind::VoicePlay, voice, s.d.mixer.VoiceSample(voice), 0);
    return true;
}

void StopVoice(VoiceId voice) {
    Session s;
    // A voice without a sample is neither stopped nor recorded. One that has a sample is recorded
    // even if it had already ended.
    if (!s.d.mixer.VoiceSample(voice)) return;
    s.d.mixer.StopVoice(voice);
    s.Record(headless::AudioEvent::Kind::VoiceStop, voice, s.d.mixer.VoiceSample(voice), 0);
}

bool VoicePlaying(VoiceId voice) {
    Session s;
    return s.d.mixer.VoicePlaying(voice);
}

void SetVoiceVolume(VoiceId voice, int32_t volume) {
    Session s;
    if (!s.d.mixer.VoiceSample(voice)) return;
    s.d.mixer.SetVoiceVolume(voice, volume);
    s.Record(headless::AudioEvent::Kind::VoiceVolume, voice, s.d.mixer.VoiceSample(voice),
             volume);
}

bool CreateStream(uint32_t bytes) {
    Session s;
    if (!s.Open() || s.Fail(headless::AudioFault::CreateStream)) return false;
    return s.d.mixer.CreateStream(bytes);
}

void DestroyStream() {
    Session s;
    s.d.mixer.DestroyStream();
}

bool PlayStream() {
    Session s;
    if (!s.d.mixer.PlayStream()) return false;
    s.Record(headless::AudioEvent::Kind::StreamPlay, 0, 0, 0);
    return true;
}

void StopStream() {
    Session s;
    s.d.mixer.StopStream();
    // Recorded whether or not a stream was playing.
    s.Record(headless::AudioEvent::Kind::StreamStop, 0, 0, 0);
}

bool StreamPlaying() {
    Session s;
    return s.d.mixer.StreamPlaying();
}

bool SetStreamPosition(uint32_t offset) {
    Session s;
    if (!s.d.mixer.SetStreamPosition(offset)) return false;
    s.Record(headless::AudioEvent::Kind::StreamPosition, 0, 0, static_cast<int32_t>(offset));
    return true;
}

bool GetStreamCursors(uint32_t& play, uint32_t& write) {
    Session s;
    return s.d.mixer.GetStreamCursors(play, write);
}

bool LockStream(uint32_t offset, uint32_t bytes, void*& first, uint32_t& firstBytes,
                void*& second, uint32_t& secondBytes) {
    Session s;
    // No open check here, so an injected fault is used up even while the device is closed. The
    // device mutex is released on return and is not held until UnlockStream.
    if (s.Fail(headless::AudioFault::LockStream)) return false;
    return s.d.mixer.LockStream(offset, bytes, first, firstBytes, second, secondBytes);
}

void UnlockStream(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) {
    Session s;
    s.d.mixer.UnlockStream(first, firstBytes, second, secondBytes);
}

void SetStreamVolume(int32_t volume) {
    Session s;
    s.d.mixer.SetStreamVolume(volume);
    s.Record(headless::AudioEvent::Kind::StreamVolume, 0, 0, volume);
}

namespace headless {

void ResetAudio() {
    Session s;
    s.d.open = false;
    s.d.available = true;
    s.d.renderedFrames = 0;
    s.d.events.clear();
    s.d.faults.fill(0);
    s.d.mixer.Clear();
    // Puts back the default lead, which SetStreamWriteLead may have changed.
    s.d.mixer.SetWriteLead(kDefaultWriteLead);
}

void SetAudioDeviceAvailable(bool available) {
    Session s;
    s.d.available = available;
}

void SetStreamWriteLead(uint32_t bytes) {
    Session s;
    s.d.mixer.SetWriteLead(bytes);
}

void InjectAudioFault(AudioFault fault, int count) {
    Session s;
    // Count itself is no fault and would index past the array, so it is ignored.
    if (fault < AudioFault::Count) s.d.faults[static_cast<size_t>(fault)] = count;
}

std::vector<AudioEvent> AudioEvents() {
    Session s;
    // Returned as a copy, made before the session unlocks, so later events do not change it.
    return s.d.events;
}

void ClearAudioEvents() {
    Session s;
    s.d.events.clear();
}

std::vector<uint8_t> StreamRing() {
    Session s;
    return s.d.mixer.StreamRing();
}

int32_t StreamVolume() {
    Session s;
    return s.d.mixer.StreamVolume();
}

int PlayingVoiceCount() {
    Session s;
    // The session has synced by now, so voices that virtual time has carried past their end are no
    // longer playing.
    return s.d.mixer.PlayingVoiceCount();
}

uint32_t SampleFrames(SampleId sample) {
    Session s;
    return s.d.mixer.SampleFrames(sample);
}

SampleId VoiceSample(VoiceId voice) {
    Session s;
    return s.d.mixer.VoiceSample(voice);
}

}  // namespace headless
}  // namespace platform
