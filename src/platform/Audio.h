#pragma once
// Sound output: one device at 22,050 Hz, 16-bit stereo. Effects are voices that share the
// sample data of a loaded effect and play it once; music streams through one looping ring whose
// blocks the music player refills while it plays. Every call is safe from any thread; calls
// without an open device do nothing and report failure.
#include <cstddef>
#include <cstdint>

namespace platform {

constexpr uint32_t kAudioRate = 22050;     // frames a second
constexpr uint32_t kAudioFrameBytes = 4;   // 16-bit stereo
constexpr int32_t kAudioMinVolume = -10000;  // 1/100 dB; silence

// Opens the device. False (quietly) when there is none; the game then runs silent.
bool OpenAudio();
// Stops every voice and the stream and frees all samples and voices.
void CloseAudio();
bool AudioOpen();

// PCM as a WAV file describes it: 8-bit unsigned or 16-bit signed, mono or stereo, any rate.
struct PcmFormat {
    uint16_t channels = 2;
    uint32_t rate = kAudioRate;
    uint16_t bits = 16;
};

// The longest sample there may be once converted: about a minute and a half, what a whole
// megabyte of 11,025 Hz 8-bit mono makes. A very low rate would otherwise turn a small file
// into gigabytes.
constexpr uint64_t kMaxSampleFrames = 2 * 1024 * 1024;
// Frames that `bytes` of PCM in `format` make at the device's rate; 0 for a format that cannot
// be converted (not 8 or 16 bits, not mono or stereo, a rate of 0 or above 192,000 Hz).
uint64_t ConvertedFrames(const PcmFormat& format, size_t bytes);

// Sample data for effects, converted once to the device's format. Ids count from 1; 0 is none,
// also for a format that cannot be converted and for one longer than kMaxSampleFrames.
using SampleId = uint32_t;
SampleId CreateSample(const PcmFormat& format, const void* data, size_t bytes);
// Frees the data once no voice uses it any more.
void DestroySample(SampleId sample);

// A voice plays a sample; several voices can share one sample. Ids count from 1; 0 is none.
using VoiceId = uint32_t;
VoiceId CreateVoice(SampleId sample);
void DestroyVoice(VoiceId voice);  // stops it first
// Rewinds to the start and plays once. False for an unknown voice.
bool PlayVoice(VoiceId voice);
void StopVoice(VoiceId voice);
bool VoicePlaying(VoiceId voice);
// Attenuation in 1/100 dB, kAudioMinVolume..0.
void SetVoiceVolume(VoiceId voice, int32_t volume);

// The one streaming ring. Its size is a multiple of kAudioFrameBytes.
bool CreateStream(uint32_t bytes);
void DestroyStream();
// Plays the ring round and round from the current position.
bool PlayStream();
// Stops; the position stays.
void StopStream();
bool StreamPlaying();
bool SetStreamPosition(uint32_t offset);
// The play cursor and the write cursor (the first byte that may safely be written; the bytes
// in between are already on their way out).
bool GetStreamCursors(uint32_t& play, uint32_t& write);
// Locks a region of the ring for writing. A region that wraps past the end comes back in two
// pieces (second non-null). What is written shows once Unlock is called.
bool LockStream(uint32_t offset, uint32_t bytes, void*& first, uint32_t& firstBytes,
                void*& second, uint32_t& secondBytes);
void UnlockStream(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);
void SetStreamVolume(int32_t volume);

}  // namespace platform
