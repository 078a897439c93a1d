// Unpacking speed in bytes out per second: both methods, on text-like data (scripts and tables:
// short matches between literals) and picture-like data (runs and rows repeating the row above).
#include <benchmark/benchmark.h>

#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "engine/PackedData.h"
#include "datakit/Packer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Makes two kinds of repeatable data from fixed seeds, packs each with both methods and times the
// unpacking alone. Text and Picture build their data once, on first use, and the four small
// benchmarks pair them with a method and hand them to Unpack. That packs before the loop, unpacks
// into one reused buffer and stops with an error if the length written is wrong.
Bytes TextLike(size_t size) {
    static const char* const kWords[] = {"the ", "party ", "walks ", "into ", "town ", "and ", "sells ", "a ",
                                         "sword ", "for ", "gold. ", "\n", "Velmorand ", "inn ", "elder ", "says "};
    std::mt19937 rng(1);
    Bytes out;
    while (out.size() < size) {
        const char* word = kWords[rng() % std::size(kWords)];
        out.insert(out.end(), word, word + std::strlen(word));
    }
    out.resize(size);
    return out;
}

Bytes PictureLike(size_t width, size_t height) {
    std::mt19937 rng(2);
    Bytes out(width * height);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            uint8_t above = y > 0 ? out[(y - 1) * width + x] : 0;
            uint8_t left = x > 0 ? out[y * width + x - 1] : 0;
            uint32_t r = rng() % 100;
            // Of 100 draws, 70 repeat the left pixel, 25 the one above and 5 pick a new value from
            // 32 to 47. Beyond the top or left edge the neighbour counts as 0.
            out[y * width + x] = r < 70 ? left : r < 95 ? above : static_cast<uint8_t>(rng() % 16 + 32);
        }
    }
    return out;
}

void Unpack(benchmark::State& state, const Bytes& data, datakit::PackMethod method) {
    const Bytes stream = datakit::Pack(data, method);
    Bytes out(data.size());
    for (auto _ : state) {
        int64_t written = UnpackData(stream.data(), stream.size(), out.data(), out.size());
        // Only the length is compared, which keeps the check cheap inside the timed loop.
        if (written != static_cast<int64_t>(data.size())) {
            state.SkipWithError("stream did not unpack");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
    // Packed size over unpacked size, so smaller is tighter: 0.25 means four bytes out for each
    // byte in.
    state.counters["ratio"] = static_cast<double>(stream.size()) / static_cast<double>(data.size());
}

const Bytes& Text() {
    static const Bytes data = TextLike(1 << 20);
    return data;
}

const Bytes& Picture() {
    // 640 by 1920, so 1,228,800 bytes, a little more than the text's 1,048,576.
    static const Bytes data = PictureLike(640, 480 * 4);
    return data;
}

void TextToken(benchmark::State& state) { Unpack(state, Text(), datakit::PackMethod::Token); }
void TextFlag(benchmark::State& state) { Unpack(state, Text(), datakit::PackMethod::Flag); }
void PictureToken(benchmark::State& state) { Unpack(state, Picture(), datakit::PackMethod::Token); }
void PictureFlag(benchmark::State& state) { Unpack(state, Picture(), datakit::PackMethod::Flag); }

BENCHMARK(TextToken);
BENCHMARK(TextFlag);
BENCHMARK(PictureToken);
BENCHMARK(PictureFlag);

}  // namespace

BENCHMARK_MAIN();
