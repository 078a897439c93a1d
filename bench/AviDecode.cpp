// Decoding a 640x480 run-length video frame by frame, as the opening plays one: each frame's
// time once the reader is at frame 1000 (frames 1001 to 1099, one a turn), in a video of 1,100 frames whose frame 1000 is whole
// or damaged (a run past its row). Damage must not make the frames after it dearer: each should
// cost about one frame's decode (under a millisecond), not a decode from frame 0 over again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "datakit/AviWriter.h"
#include "platform/Avi.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kW = 640;
constexpr int kH = 480;
constexpr uint32_t kFrames = 1100;
constexpr uint32_t kDamaged = 1000;

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutId(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out;
    PutId(out, id);
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
    return out;
}

// Frame f: a still backdrop with a band of sky that drifts every frame and a 160x120 box that
// moves across it, about a tenth of the picture changing from frame to frame.
void Picture(uint32_t f, Bytes& p) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t v = static_cast<uint8_t>(16 + (x / 8 + y / 8) % 32);
            if (y < 40) v = static_cast<uint8_t>(64 + (x + f) / 16 % 16);
            const int bx = static_cast<int>(f * 3 % (kW - 160)), by = static_cast<int>(60 + f % (kH - 180));
            if (x >= bx && x < bx + 160 && y >= by && y < by + 120) v = static_cast<uint8_t>(100 + (x - bx + f) % 50);
            p[static_cast<size_t>(y) * kW + x] = v;
        }
}

// The whole file, written frame by frame so that the frames are never all held at once.
const Bytes& Video(bool damaged) {
    static Bytes files[2];
    Bytes& file = files[damaged ? 1 : 0];
    if (!file.empty()) return file;
    Bytes strh;
    PutId(strh, "vids");
    PutId(strh, "mrle");
    for (uint32_t v : {0u, 0u, 0u, 1u, 15u, 0u, kFrames, 0u, 0u, 0u}) Put32(strh, v);
    Put32(strh, 0);
    Put32(strh, uint32_t{kW} | uint32_t{kH} << 16);
    Bytes strf;
    for (uint32_t v : {40u, uint32_t{kW}, uint32_t{kH}, 0x00080001u, 1u, 0u, 0u, 0u, 0u, 0u}) Put32(strf, v);
    Bytes strl;
    PutId(strl, "strl");
    for (const Bytes& c : {Chunk("strh", strh), Chunk("strf", strf)}) strl.insert(strl.end(), c.begin(), c.end());
    Bytes hdrl;
    PutId(hdrl, "hdrl");
    const Bytes strlList = Chunk("LIST", strl);
    hdrl.insert(hdrl.end(), strlList.begin(), strlList.end());
    Bytes movi;
    PutId(movi, "movi");
    Bytes before(static_cast<size_t>(kW) * kH), now(before.size());
    for (uint32_t f = 0; f < kFrames; ++f) {
        Picture(f, now);
        Bytes codes = datakit::EncodeRle8(now.data(), f == 0 ? nullptr : before.data(), kW, kH);
        if (damaged && f == kDamaged) {
            for (int i = 0; i < 6; ++i) codes[static_cast<size_t>(i)] = i % 2 == 0 ? 255 : 0;  // three runs of 255: past the row
        }
        const Bytes chunk = Chunk("00dc", codes);
        movi.insert(movi.end(), chunk.begin(), chunk.end());
        before.swap(now);
    }
    Bytes riff;
    PutId(riff, "AVI ");
    for (const Bytes& c : {Chunk("LIST", hdrl), Chunk("LIST", movi)}) riff.insert(riff.end(), c.begin(), c.end());
    file = Chunk("RIFF", riff);
    return file;
}

// One frame a turn, from frame 1001 on; the reader is brought to frame 1000 untimed.
void BM_FramesAfter1000(benchmark::State& state) {
    const bool damaged = state.range(0) != 0;
    const Bytes& file = Video(damaged);
    platform::AviReader reader;
    Bytes pixels(static_cast<size_t>(kW) * kH);
    std::string error;
    uint32_t next = kFrames;
    for (auto _ : state) {
        if (next == kFrames) {
            state.PauseTiming();
            if (!reader.OpenBytes(file, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            reader.ReadFrame(kDamaged, pixels.data(), &error);
            next = kDamaged + 1;
            state.ResumeTiming();
        }
        if (!reader.ReadFrame(next++, pixels.data(), &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetLabel(damaged ? "frame 1000 damaged" : "whole");
}
BENCHMARK(BM_FramesAfter1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
