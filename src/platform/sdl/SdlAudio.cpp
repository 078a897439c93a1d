// The audio device on SDL: the software mixer renders straight into SDL's audio callback.
#include <SDL.h>

#include "platform/Audio.h"
#include "platform/common/AudioMixer.h"

namespace platform {

namespace {

constexpr uint16_t kCallbackFrames = 1024;  // 46 ms at 22,050 Hz

struct SdlAudioDevice {
    AudioMixer mixer;
    SDL_AudioDeviceID device = 0;
    bool subsystemStarted = false;
};

// Never destroyed, like the window: Shutdown closes the device (see SdlSystem.cpp), and the
// mixer stays valid for an audio thread still running while the process exits.
SdlAudioDevice& Device() {
    static SdlAudioDevice* device = new SdlAudioDevice;
    return *device;
}

void MixCallback(void* userdata, Uint8* stream, int length) {
    auto* d = static_cast<SdlAudioDevice*>(userdata);
    d->mixer.Render(reinterpret_cast<int16_t*>(stream),
                    static_cast<uint32_t>(length) / kAudioFrameBytes);
}

}  // namespace

bool OpenAudio() {
    SdlAudioDevice& d = Device();
    if (d.device != 0) return true;
    if (!d.subsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        d.subsystemStarted = true;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kAudioRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kCallbackFrames;
    want.callback = MixCallback;
    want.userdata = &d;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the hardware wants from 22,050 Hz 16-bit stereo.
    d.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.subsystemStarted = false;
        return false;
    }
    // What SDL has taken for one callback is on its way out: writing starts after it.
    d.mixer.SetWriteLead(static_cast<uint32_t>(have.samples) * kAudioFrameBytes);
    SDL_PauseAudioDevice(d.device, 0);
    return true;
}

void CloseAudio() {
    SdlAudioDevice& d = Device();
    if (d.device != 0) {
        SDL_CloseAudioDevice(d.device);  // returns once the callback has finished
        d.device = 0;
    }
    d.mixer.Clear();
    if (d.subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.subsystemStarted = false;
    }
}

bool AudioOpen() { return Device().device != 0; }

SampleId CreateSample(const PcmFormat& format, const void* data, size_t bytes) {
    if (!AudioOpen()) return 0;
    return Device().mixer.CreateSample(format, data, bytes);
}
void DestroySample(SampleId sample) { Device().mixer.DestroySample(sample); }

VoiceId CreateVoice(SampleId sample) {
    if (!AudioOpen()) return 0;
    return Device().mixer.CreateVoice(sample);
}
void DestroyVoice(VoiceId voice) { Device().mixer.DestroyVoice(voice); }
bool PlayVoice(VoiceId voice) { return AudioOpen() && Device().mixer.PlayVoice(voice); }
void StopVoice(VoiceId voice) { Device().mixer.StopVoice(voice); }
bool VoicePlaying(VoiceId voice) { return Device().mixer.VoicePlaying(voice); }
void SetVoiceVolume(VoiceId voice, int32_t volume) { Device().mixer.SetVoiceVolume(voice, volume); }

bool CreateStream(uint32_t bytes) { return AudioOpen() && Device().mixer.CreateStream(bytes); }
void DestroyStream() { Device().mixer.DestroyStream(); }
bool PlayStream() { return Device().mixer.PlayStream(); }
void StopStream() { Device().mixer.StopStream(); }
bool StreamPlaying() { return Device().mixer.StreamPlaying(); }
bool SetStreamPosition(uint32_t offset) { return Device().mixer.SetStreamPosition(offset); }
bool GetStreamCursors(uint32_t& play, uint32_t& write) {
    return Device().mixer.GetStreamCursors(play, write);
}
bool LockStream(uint32_t offset, uint32_t bytes, void*& first, uint32_t& firstBytes,
                void*& second, uint32_t& secondBytes) {
    return Device().mixer.LockStream(offset, bytes, first, firstBytes, second, secondBytes);
}
void UnlockStream(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) {
    Device().mixer.UnlockStream(first, firstBytes, second, secondBytes);
}
void SetStreamVolume(int32_t volume) { Device().mixer.SetStreamVolume(volume); }

}  // namespace platform
