#pragma once
// The software mixer behind both audio backends: effect samples converted to the device format,
// up to 64 voices sharing them, and the streaming ring. The SDL backend renders it from its
// audio callback; the headless backend moves it along the virtual clock. One mutex guards all
// of it, so the game's threads and the rendering thread may call in at any time.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;

    // Frees everything and stops the stream; the device stays as it is.
    void Clear();

    SampleId CreateSample(const PcmFormat& format, const void* data, size_t bytes);
    void DestroySample(SampleId sample);
    // Frames of a sample after conversion; 0 for an unknown one.
    uint32_t SampleFrames(SampleId sample);

    VoiceId CreateVoice(SampleId sample);
    void DestroyVoice(VoiceId voice);
    bool PlayVoice(VoiceId voice);
    void StopVoice(VoiceId voice);
    bool VoicePlaying(VoiceId voice);
    void SetVoiceVolume(VoiceId voice, int32_t volume);
    SampleId VoiceSample(VoiceId voice);
    int PlayingVoiceCount();

    bool CreateStream(uint32_t bytes);
    void DestroyStream();
    bool PlayStream();
    void StopStream();
    bool StreamPlaying();
    bool SetStreamPosition(uint32_t offset);
    bool GetStreamCursors(uint32_t& play, uint32_t& write);
    bool LockStream(uint32_t offset, uint32_t bytes, void*& first, uint32_t& firstBytes,
                    void*& second, uint32_t& secondBytes);
    void UnlockStream(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);
    void SetStreamVolume(int32_t volume);
    int32_t StreamVolume();
    std::vector<uint8_t> StreamRing();
    // Bytes the write cursor runs ahead of the play cursor (a multiple of 4).
    void SetWriteLead(uint32_t bytes);

    // Plays `frames` frames: voices and the stream move on, and when `out` is not null the
    // mix is written there as interleaved 16-bit stereo.
    void Render(int16_t* out, uint32_t frames);

    // Gain in 1/32768 for an attenuation in 1/100 dB.
    static int32_t GainForVolume(int32_t volume);

private:
    using SampleData = std::shared_ptr<const std::vector<int16_t>>;
    struct Voice {
        bool used = false;
        bool playing = false;
        uint32_t generation = 0;
        SampleId sample = 0;
        SampleData data;
        uint32_t position = 0;  // frames
        int32_t gain = 32768;
    };
    Voice* FindVoice(VoiceId voice);
    void AdvanceLocked(uint32_t frames);
    void MixLocked(int32_t* accumulator, uint32_t frames);

    std::mutex mutex_;
    std::map<SampleId, SampleData> samples_;
    SampleId nextSample_ = 1;
    std::array<Voice, kMaxVoices> voices_{};

    std::vector<uint8_t> ring_;
    std::vector<uint8_t> staging_;  // what a lock hands out, copied into the ring by unlock
    bool streamLocked_ = false;
    bool streamPlaying_ = false;
    uint32_t streamPosition_ = 0;
    int32_t streamVolume_ = 0;
    int32_t streamGain_ = 32768;
    uint32_t writeLead_ = 0;
};

// Converts PCM (8-bit unsigned or 16-bit signed, mono or stereo, any rate) to 22,050 Hz
// 16-bit stereo. Empty for a format it cannot read and for a result longer than
// kMaxSampleFrames.
std::vector<int16_t> ConvertToDeviceFormat(const PcmFormat& format, const void* data,
                                           size_t bytes);

}  // namespace platform
