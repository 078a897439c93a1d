#pragma once
// RIFF WAVE images: PCM effect and music files, pattern and tone generators, and the odd shapes
// (extra chunks, odd sizes, wrong sizes) that readers must survive.
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

using Bytes = std::vector<uint8_t>;

struct RiffChunk {
    std::string id;  // four characters
    Bytes data;
    // The size written in the chunk header; -1 means the data's own size. A wrong size makes
    // a damaged file.
    int64_t declaredSize = -1;
};

// A RIFF WAVE image of the chunks in order, each padded to an even size. `riffSize` overrides
// the size in the RIFF header (-1: the true size).
Bytes MakeRiffWave(const std::vector<RiffChunk>& chunks, int64_t riffSize = -1);

// The 16-byte PCM format chunk.
RiffChunk PcmFormatChunk(uint16_t channels, uint32_t rate, uint16_t bits);

// A plain PCM WAV file: "fmt " then "data".
Bytes MakePcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& pcm);

// Music-format PCM (22,050 Hz 16-bit stereo) in which every 4-byte frame holds its own frame
// number (little-endian u32), so that any byte of a stream tells where it came from.
Bytes PatternPcm(uint32_t firstFrame, uint32_t frames);

// A sine tone, 16-bit, in the given channels and rate; `fadeMs` shapes both ends.
Bytes TonePcm(uint16_t channels, uint32_t rate, double hz, uint32_t ms, double amplitude,
              uint32_t fadeMs = 5);
// A tone whose pitch glides from `fromHz` to `toHz`.
Bytes GlidePcm(uint16_t channels, uint32_t rate, double fromHz, double toHz, uint32_t ms,
               double amplitude);

}  // namespace datakit
