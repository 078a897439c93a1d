/*
 * Turns PCM into 16-bit stereo samples at the device rate, plays them through a fixed set of voice
 * slots and adds one looping byte ring on top. Callers hold only numeric ids; CreateSample stores
 * the converted data, CreateVoice shares it with a slot, and Render moves playing voices and the
 * ring forward. Public methods that touch shared state take the mutex themselves, while FindVoice,
 * AdvanceLocked and MixLocked expect it to be held already. Ring data is written between
 * LockStream and UnlockStream, and the mix picks it up only after the unlock.
 */
#include "platform/common/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Widens 8-bit unsigned samples around their midpoint: 128 becomes 0, 0 becomes -32768 and 255
// becomes 32512. 16-bit samples are put together byte by byte as little-endian, so the data needs
// no alignment.
int16_t ReadSample(const uint8_t* p, uint16_t bits) {
    if (bits == 8) return static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

bool Convertible(const PcmFormat& format) {
    return (format.bits == 8 || format.bits == 16) && format.channels >= 1 &&
           format.channels <= 2 && format.rate != 0 && format.rate <= 192000;
}

// The division drops an incomplete frame at the end of the data. The format must have passed
// Convertible first, or the divisor could be zero.
uint64_t InputFrames(const PcmFormat& format, size_t bytes) {
    return bytes / (static_cast<size_t>(format.channels) * (format.bits / 8));
}

}  // namespace

// Rounds down, so very short input can come to nothing: one frame at 44100 Hz gives 1 * 22050 /
// 44100 = 0 frames.
uint64_t ConvertedFrames(const PcmFormat& format, size_t bytes) {
    if (!Convertible(format)) return 0;
    return InputFrames(format, bytes) * kAudioRate / format.rate;
}

std::vector<int16_t> ConvertToDeviceFormat(const PcmFormat& format, const void* data,
                                           size_t bytes) {
    // The size is known before anything is allocated, so an outsized result is refused whole.
    const uint64_t outFrames = ConvertedFrames(format, bytes);
    if (outFrames == 0 || outFrames > kMaxSampleFrames) return {};
    const size_t frameBytes = static_cast<size_t>(format.channels) * (format.bits / 8);
    const uint64_t inFrames = InputFrames(format, bytes);
    std::vector<int16_t> out(static_cast<size_t>(outFrames) * 2);
    const auto* in = static_cast<const uint8_t*>(data);
    // Mono input feeds both output channels from its single channel.
    auto channel = [&](uint64_t frame, int c) {
        const int source = format.channels == 2 ? c : 0;
        return static_cast<int32_t>(
            ReadSample(in + frame * frameBytes + source * (format.bits / 8), format.bits));
    };
    for (uint64_t j = 0; j < outFrames; ++j) {
        // Linear interpolation between the two nearest source frames, in 1/65536 steps.
        const uint64_t pos = j * format.rate * 65536 / kAudioRate;
        // The last input frame is held once the position runs past it. With two frames at 11025 Hz
        // there are four output frames: j = 1 lies at 0.5, halfway between frames 0 and 1, while j
        // = 3 lies at 1.5, where a and b are both frame 1.
        const uint64_t a = std::min<uint64_t>(pos >> 16, inFrames - 1);
        const uint64_t b = std::min<uint64_t>(a + 1, inFrames - 1);
        const int64_t t = static_cast<int64_t>(pos & 0xFFFF);
        for (int c = 0; c < 2; ++c) {
            const int64_t va = channel(a, c), vb = channel(b, c);
            out[j * 2 + c] = Clamp16(static_cast<int32_t>(va + ((vb - va) * t >> 16)));
        }
    }
    return out;
}

// Every 2000 units down divide the amplitude by ten: -2000 gives 32768 * 0.1, rounded to 3277. The
// result never exceeds 32768, which the 32-bit products in MixLocked rely on.
int32_t AudioMixer::GainForVolume(int32_t volume) {
    if (volume <= kAudioMinVolume) return 0;
    if (volume >= 0) return 32768;
    return static_cast<int32_t>(std::lround(32768.0 * std::pow(10.0, volume / 2000.0)));
}

void AudioMixer::Clear() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // The generation outlives the reset. Starting again from 0 would let a new voice get the
        // same id as one handed out before the clear.
        const uint32_t generation = v.generation + 1;
        v = Voice{};
        v.generation = generation;
    }
    samples_.clear();
    ring_.clear();
    staging_.clear();
    streamLocked_ = false;
    streamPlaying_ = false;
    streamPosition_ = 0;
    streamVolume_ = 0;
    streamGain_ = 32768;
}

SampleId AudioMixer::CreateSample(const PcmFormat& format, const void* data, size_t bytes) {
    // The conversion runs before the lock is taken, so a long sample does not hold up rendering.
    // An empty result gives id 0, which is never a valid sample because ids start at 1.
    auto converted = std::make_shared<const std::vector<int16_t>>(
        ConvertToDeviceFormat(format, data, bytes));
    if (converted->empty()) return 0;
    std::lock_guard lock(mutex_);
    const SampleId id = nextSample_++;
    samples_[id] = std::move(converted);
    return id;
}

// Removes only the map's reference. Voices made from the sample share its data and can go on
// playing, or be started again, until they are destroyed.
void AudioMixer::DestroySample(SampleId sample) {
    // Declared before the lock guard so that it is destroyed after it; swapping the two lines
    // would free the data with the mutex held.
    SampleData last;  // freed outside the lock
    std::lock_guard lock(mutex_);
    auto it = samples_.find(sample);
    if (it == samples_.end()) return;
    last = std::move(it->second);
    samples_.erase(it);
}

uint32_t AudioMixer::SampleFrames(SampleId sample) {
    std::lock_guard lock(mutex_);
    auto it = samples_.find(sample);
    return it == samples_.end() ? 0 : static_cast<uint32_t>(it->second->size() / 2);
}

// An id holds the slot number plus one in its low 8 bits and the slot's generation above them. A
// low byte of 0 wraps to a huge index and fails the range check. The generation check turns away
// an old id whose slot has since been given to another voice.
AudioMixer::Voice* AudioMixer::FindVoice(VoiceId voice) {
    const uint32_t index = (voice & 0xFF) - 1;
    if (voice == 0 || index >= kMaxVoices) return nullptr;
    Voice& v = voices_[index];
    if (!v.used || v.generation != (voice >> 8)) return nullptr;
    return &v;
}

VoiceId AudioMixer::CreateVoice(SampleId sample) {
    std::lock_guard lock(mutex_);
    auto it = samples_.find(sample);
    if (it == samples_.end()) return 0;
    // Takes the first free slot and returns 0 when all are in use. The first voice in slot 0 gets
    // generation 1 and id 0x101; after it is destroyed, the next one there gets 0x201. The
    // generation is kept to 24 bits so that it survives the shift by 8.
    for (uint32_t i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[i];
        if (v.used) continue;
        v.used = true;
        v.playing = false;
        v.generation = (v.generation + 1) & 0xFFFFFF;
        v.sample = sample;
        v.data = it->second;
        v.position = 0;
        v.gain = 32768;
        return (v.generation << 8) | (i + 1);
    }
    return 0;
}

void AudioMixer::DestroyVoice(VoiceId voice) {
    SampleData last;  // freed outside the lock
    std::lock_guard lock(mutex_);
    Voice* v = FindVoice(voice);
    if (!v) return;
    last = std::move(v->data);
    v->used = false;
    v->playing = false;
    v->sample = 0;
}

// Always restarts from the first frame, even when the voice is already playing.
bool AudioMixer::PlayVoice(VoiceId voice) {
    std::lock_guard lock(mutex_);
    Voice* v = FindVoice(voice);
    if (!v) return false;
    v->position = 0;
    v->playing = !v->data->empty();
    return true;
}

void AudioMixer::StopVoice(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindVoice(voice)) v->playing = false;
}

bool AudioMixer::VoicePlaying(VoiceId voice) {
    std::lock_guard lock(mutex_);
    Voice* v = FindVoice(voice);
    return v && v->playing;
}

void AudioMixer::SetVoiceVolume(VoiceId voice, int32_t volume) {
    const int32_t gain = GainForVolume(volume);
    std::lock_guard lock(mutex_);
    if (Voice* v = FindVoice(voice)) v->gain = gain;
}

// Still reports the id the voice was created with after that sample has been destroyed.
SampleId AudioMixer::VoiceSample(VoiceId voice) {
    std::lock_guard lock(mutex_);
    Voice* v = FindVoice(voice);
    return v ? v->sample : 0;
}

// Testing `playing` alone is enough, since DestroyVoice and Clear reset it together with `used`.
int AudioMixer::PlayingVoiceCount() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

bool AudioMixer::CreateStream(uint32_t bytes) {
    // Whole frames only: MixLocked reads a full frame at each position and wraps only after it, so
    // a ring with a partial frame at its end would be read past its end.
    if (bytes == 0 || bytes % kAudioFrameBytes != 0) return false;
    std::lock_guard lock(mutex_);
    // There is one stream at a time; a second create fails until DestroyStream or Clear. The
    // volume and write lead set earlier carry over to the new stream.
    if (!ring_.empty()) return false;
    ring_.assign(bytes, 0);
    staging_.assign(bytes, 0);
    streamLocked_ = false;
    streamPlaying_ = false;
    streamPosition_ = 0;
    return true;
}

void AudioMixer::DestroyStream() {
    std::vector<uint8_t> ring, staging;  // freed outside the lock
    std::lock_guard lock(mutex_);
    ring.swap(ring_);
    staging.swap(staging_);
    streamLocked_ = false;
    streamPlaying_ = false;
    streamPosition_ = 0;
}

bool AudioMixer::PlayStream() {
    std::lock_guard lock(mutex_);
    if (ring_.empty()) return false;
    streamPlaying_ = true;
    return true;
}

// The position stays where it is, so PlayStream resumes from there, unlike PlayVoice.
void AudioMixer::StopStream() {
    std::lock_guard lock(mutex_);
    streamPlaying_ = false;
}

bool AudioMixer::StreamPlaying() {
    std::lock_guard lock(mutex_);
    return streamPlaying_;
}

bool AudioMixer::SetStreamPosition(uint32_t offset) {
    std::lock_guard lock(mutex_);
    if (ring_.empty() || offset >= ring_.size()) return false;
    // Rounds down to a frame start, for example 4098 to 4096, to keep left and right in step.
    streamPosition_ = offset & ~(kAudioFrameBytes - 1);
    return true;
}

bool AudioMixer::GetStreamCursors(uint32_t& play, uint32_t& write) {
    std::lock_guard lock(mutex_);
    if (ring_.empty()) return false;
    play = streamPosition_;
    write = static_cast<uint32_t>((streamPosition_ + writeLead_) % ring_.size());
    return true;
}

// Hands out pointers into the staging copy, so the caller can write without the mutex while the
// mixer goes on reading the ring. A region that passes the end comes in two pieces: in a ring of
// 1000 bytes, offset 800 and 300 bytes give 200 bytes at 800 and 100 at the start. Only one lock
// can be open at a time, and the pointers last until DestroyStream or Clear.
bool AudioMixer::LockStream(uint32_t offset, uint32_t bytes, void*& first, uint32_t& firstBytes,
                            void*& second, uint32_t& secondBytes) {
    std::lock_guard lock(mutex_);
    const size_t size = ring_.size();
    if (size == 0 || streamLocked_ || offset >= size || bytes == 0 || bytes > size) return false;
    first = staging_.data() + offset;
    firstBytes = static_cast<uint32_t>(std::min<size_t>(bytes, size - offset));
    second = firstBytes < bytes ? staging_.data() : nullptr;
    secondBytes = bytes - firstBytes;
    // The locked region starts with the ring's content, as a locked region of a real buffer does.
    std::memcpy(first, ring_.data() + offset, firstBytes);
    if (second) std::memcpy(second, ring_.data(), secondBytes);
    streamLocked_ = true;
    return true;
}

void AudioMixer::UnlockStream(void* first, uint32_t firstBytes, void* second,
                              uint32_t secondBytes) {
    std::lock_guard lock(mutex_);
    if (!streamLocked_) return;
    streamLocked_ = false;
    auto commit = [&](void* piece, uint32_t count) {
        if (!piece || count == 0) return;
        const auto* p = static_cast<const uint8_t*>(piece);
        // Pieces that do not lie wholly inside the staging buffer are ignored. The two buffers
        // have the same size, so an offset in one is the same offset in the other.
        if (p < staging_.data() || p + count > staging_.data() + staging_.size()) return;
        const size_t at = static_cast<size_t>(p - staging_.data());
        std::memcpy(ring_.data() + at, p, count);
    };
    commit(first, firstBytes);
    commit(second, secondBytes);
}

void AudioMixer::SetStreamVolume(int32_t volume) {
    const int32_t gain = GainForVolume(volume);
    std::lock_guard lock(mutex_);
    streamVolume_ = volume;
    streamGain_ = gain;
}

int32_t AudioMixer::StreamVolume() {
    std::lock_guard lock(mutex_);
    return streamVolume_;
}

std::vector<uint8_t> AudioMixer::StreamRing() {
    std::lock_guard lock(mutex_);
    return ring_;
}

void AudioMixer::SetWriteLead(uint32_t bytes) {
    std::lock_guard lock(mutex_);
    writeLead_ = bytes & ~(kAudioFrameBytes - 1);
}

// Moves positions exactly as MixLocked would, without producing sound; the two must stay in step.
// The sums are 64-bit so that a large frame count cannot overflow before it is capped or wrapped:
// in a ring of 4096 bytes, position 4000 plus 50 frames is 4200, which wraps to 104.
void AudioMixer::AdvanceLocked(uint32_t frames) {
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const uint32_t length = static_cast<uint32_t>(v.data->size() / 2);
        v.position = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{v.position} + frames, length));
        if (v.position >= length) v.playing = false;
    }
    if (streamPlaying_ && !ring_.empty()) {
        streamPosition_ = static_cast<uint32_t>(
            (uint64_t{streamPosition_} + uint64_t{frames} * kAudioFrameBytes) % ring_.size());
    }
}

void AudioMixer::MixLocked(int32_t* accumulator, uint32_t frames) {
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const int16_t* data = v.data->data();
        const uint32_t length = static_cast<uint32_t>(v.data->size() / 2);
        // Cannot go below zero: a playing voice is always short of its end, because PlayVoice
        // refuses to start empty data and reaching the end clears `playing`.
        const uint32_t count = std::min(frames, length - v.position);
        const int16_t* src = data + size_t{v.position} * 2;
        const int32_t gain = v.gain;
        // Adds to what is there, so the caller must zero the accumulator first. A full-scale
        // sample at full gain is 2^30 in size, which still fits in 32 bits.
        for (uint32_t i = 0; i < count * 2; ++i) accumulator[i] += (src[i] * gain) >> 15;
        v.position += count;
        if (v.position >= length) v.playing = false;
    }
    if (streamPlaying_ && !ring_.empty()) {
        const uint32_t size = static_cast<uint32_t>(ring_.size());
        const int32_t gain = streamGain_;
        uint32_t pos = streamPosition_;
        for (uint32_t i = 0; i < frames; ++i) {
            int16_t lr[2];
            std::memcpy(lr, ring_.data() + pos, sizeof lr);
            accumulator[i * 2] += (lr[0] * gain) >> 15;
            accumulator[i * 2 + 1] += (lr[1] * gain) >> 15;
            pos += kAudioFrameBytes;
            if (pos >= size) pos = 0;
        }
        streamPosition_ = pos;
    }
}

void AudioMixer::Render(int16_t* out, uint32_t frames) {
    std::lock_guard lock(mutex_);
    if (!out) {
        AdvanceLocked(frames);
        return;
    }
    // Mixing in pieces keeps the accumulator at a fixed size on the stack, whatever frame count is
    // asked for.
    constexpr uint32_t kChunk = 256;
    int32_t accumulator[kChunk * 2];
    while (frames > 0) {
        const uint32_t n = std::min(frames, kChunk);
        std::fill_n(accumulator, n * 2, 0);
        MixLocked(accumulator, n);
        // Clamping waits until all sources are summed, so a loud voice can still be offset by an
        // opposite one instead of being cut off early.
        for (uint32_t i = 0; i < n * 2; ++i) out[i] = Clamp16(accumulator[i]);
        out += n * 2;
        frames -= n;
    }
}

}  // namespace platform
