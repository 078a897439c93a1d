#pragma once
// Controls of the headless audio device: it plays on the virtual clock (voices end and the
// stream's play cursor moves as virtual time passes) and records what plays.
#include <cstdint>
#include <vector>

#include "platform/Audio.h"

namespace platform::headless {

// Closes the device and forgets every sample, voice, record and setting.
void ResetAudio();
// Whether OpenAudio finds a device (default true).
void SetAudioDeviceAvailable(bool available);
// Bytes the stream's write cursor runs ahead of its play cursor (default 1,764: 20 ms).
void SetStreamWriteLead(uint32_t bytes);

enum class AudioFault : uint8_t { CreateSample, CreateVoice, CreateStream, LockStream, Count };
// The next `count` calls of that kind fail; 0 clears.
void InjectAudioFault(AudioFault fault, int count = 1);

struct AudioEvent {
    enum class Kind : uint8_t {
        VoicePlay,
        VoiceStop,
        VoiceVolume,
        StreamPlay,
        StreamStop,
        StreamPosition,
        StreamVolume,
    };
    Kind kind;
    uint32_t timeMs;   // virtual time
    VoiceId voice;     // voice events
    SampleId sample;   // voice events: the sample the voice plays
    int32_t value;     // volume, or the stream position
};
std::vector<AudioEvent> AudioEvents();
void ClearAudioEvents();

// Read-back.
std::vector<uint8_t> StreamRing();
int32_t StreamVolume();
int PlayingVoiceCount();
uint32_t SampleFrames(SampleId sample);
SampleId VoiceSample(VoiceId voice);

}  // namespace platform::headless
