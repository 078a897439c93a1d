/*
 * Builds WAV files in memory, along with sample data to put in them. The pattern, tone and glide
 * functions return bare PCM bytes, which MakePcmWav wraps in a format chunk and a data chunk
 * through MakeRiffWave. Calling MakeRiffWave directly allows other chunk lists and header sizes
 * that differ from the real ones. The caller must pass MakePcmWav the channels and rate the
 * samples were made with, since the bytes don't carry them.
 */
#include "datakit/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datakit {

namespace {

void PutU32(Bytes& out, uint32_t v) {
    // Shifting writes the low byte first, as RIFF requires, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutId(Bytes& out, const std::string& id) {
    for (size_t i = 0; i < 4; ++i) out.push_back(i < id.size() ? static_cast<uint8_t>(id[i]) : ' ');
}
void PutSample(Bytes& out, double v) {
    // Clamping comes first because a louder value would not fit 16 bits. Scaling by 32767 keeps
    // both peaks equal, so -1.0 becomes -32767.
    const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    PutU16(out, static_cast<uint16_t>(s));
}

}  // namespace

Bytes MakeRiffWave(const std::vector<RiffChunk>& chunks, int64_t riffSize) {
    Bytes body;
    PutId(body, "WAVE");
    for (const RiffChunk& chunk : chunks) {
        PutId(body, chunk.id);
        // A negative size means the real one; any other value is written as given while the data
        // stays whole.
        const int64_t size = chunk.declaredSize >= 0 ? chunk.declaredSize
                                                     : static_cast<int64_t>(chunk.data.size());
        PutU32(body, static_cast<uint32_t>(size));
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
        // Chunks start at even offsets. The pad byte isn't counted in the chunk's size: 3 data
        // bytes declare 3 and occupy 4.
        if (chunk.data.size() & 1) body.push_back(0);
    }
    Bytes out;
    PutId(out, "RIFF");
    // The body includes "WAVE" but not the 8 bytes before it, so this is the file length less 8.
    PutU32(out, static_cast<uint32_t>(riffSize >= 0 ? riffSize : static_cast<int64_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

RiffChunk PcmFormatChunk(uint16_t channels, uint32_t rate, uint16_t bits) {
    RiffChunk chunk{"fmt ", {}, -1};
    // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of 176400.
    const uint16_t blockAlign = static_cast<uint16_t>(channels * (bits / 8));
    PutU16(chunk.data, 1);
    PutU16(chunk.data, channels);
    PutU32(chunk.data, rate);
    PutU32(chunk.data, rate * blockAlign);
    PutU16(chunk.data, blockAlign);
    PutU16(chunk.data, bits);
    return chunk;
}

Bytes MakePcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& pcm) {
    return MakeRiffWave({PcmFormatChunk(channels, rate, bits), RiffChunk{"data", pcm, -1}});
}

Bytes PatternPcm(uint32_t firstFrame, uint32_t frames) {
    Bytes out;
    out.reserve(size_t{frames} * 4);
    // Each four-byte frame holds its own number. Read as 16-bit stereo, frame 65537 has 1 in both
    // channels.
    for (uint32_t i = 0; i < frames; ++i) PutU32(out, firstFrame + i);
    return out;
}

Bytes TonePcm(uint16_t channels, uint32_t rate, double hz, uint32_t ms, double amplitude,
              uint32_t fadeMs) {
    Bytes out;
    // The product needs 64 bits: 48000 Hz for 100000 ms is already 4.8 billion.
    const uint32_t frames = static_cast<uint32_t>(uint64_t{rate} * ms / 1000);
    const uint32_t fadeFrames = static_cast<uint32_t>(uint64_t{rate} * fadeMs / 1000);
    for (uint32_t i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (fadeFrames > 0) {
            // The smaller ramp wins, so the first and last frames are silent and overlapping fades
            // meet below full volume.
            envelope = std::min({1.0, double(i) / fadeFrames, double(frames - 1 - i) / fadeFrames});
        }
        const double v = amplitude * envelope * std::sin(2 * std::numbers::pi * hz * i / rate);
        for (uint16_t c = 0; c < channels; ++c) PutSample(out, v);
    }
    return out;
}

Bytes GlidePcm(uint16_t channels, uint32_t rate, double fromHz, double toHz, uint32_t ms,
               double amplitude) {
    Bytes out;
    const uint32_t frames = static_cast<uint32_t>(uint64_t{rate} * ms / 1000);
    double phase = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        // A single frame would otherwise divide by zero.
        const double t = frames > 1 ? double(i) / (frames - 1) : 0.0;
        const double hz = fromHz + (toHz - fromHz) * t;
        // Full volume until t = 0.95, then a straight fall to silence at the last frame.
        const double envelope = std::min(1.0, (1.0 - t) * 20.0);
        // Adding up the phase keeps the wave continuous while the frequency changes from frame to
        // frame.
        phase += 2 * std::numbers::pi * hz / rate;
        const double v = amplitude * envelope * std::sin(phase);
        for (uint16_t c = 0; c < channels; ++c) PutSample(out, v);
    }
    return out;
}

}  // namespace datakit
