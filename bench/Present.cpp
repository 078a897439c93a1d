// Presenting a page: the 640x480 indexed page turned into 32-bit pixels through the palette (what
// the SDL backend does for a whole page; target under 0.3 ms), the same scaled into a window, the
// comparison that finds what a present must send, and one step of a palette fade: the 256
// display entries computed from the master palette and set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Display.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "platform/Display.h"
#include "platform/headless/Headless.h"
// The backend's converter and its record of what is shown, without the rest of the SDL backend.
#include "platform/sdl/Letterbox.cpp"
#include "platform/sdl/PaletteConvert.cpp"
#include "platform/sdl/ShownPicture.cpp"

namespace {

constexpr int kPitch = 704;  // rows longer than the picture, as surfaces may have

std::vector<uint8_t> FieldLikePage() {
    std::mt19937 rng(7);
    std::vector<uint8_t> page(static_cast<size_t>(kPitch) * 480);
    for (auto& p : page) p = static_cast<uint8_t>(rng());
    return page;
}

platform::sdl::ArgbTable Table() {
    platform::sdl::ArgbTable table{};
    for (int i = 0; i < 256; ++i) {
        table[static_cast<size_t>(i)] = platform::sdl::ToArgb(
            platform::PaletteColour{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                    static_cast<uint8_t>(i * 3), 0});
    }
    return table;
}

// Called as the backend calls it, from another file with sizes it only knows at run time: with
// the body and the constant sizes in view the compiler would build a different loop.
using ConvertFunction = void (*)(const uint8_t*, int, const platform::sdl::ArgbTable&, uint32_t*, int,
                                 int, int);
ConvertFunction volatile Convert = &platform::sdl::ConvertIndexedToArgb;

void BM_PageToRgba(benchmark::State& state) {
    std::vector<uint8_t> page = FieldLikePage();
    platform::sdl::ArgbTable table = Table();
    std::vector<uint32_t> out(640 * 480);
    for (auto _ : state) {
        Convert(page.data(), kPitch, table, out.data(), 640 * 4, 640, 480);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480);
}
BENCHMARK(BM_PageToRgba)->Unit(benchmark::kMicrosecond);

// A whole page scaled into a full-screen window without a graphics card: 1280x960 (twice) and
// 1920x1080 (2.25 times, letterboxed).
void BM_PageToWindow(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::vector<uint8_t> page = FieldLikePage();
    platform::sdl::ArgbTable table = Table();
    const platform::sdl::ScaleMap map = platform::sdl::MakeScaleMap(platform::sdl::FitPicture(width, height));
    std::vector<uint32_t> window(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (auto _ : state) {
        platform::sdl::ConvertScaled(page.data(), kPitch, table, map, {0, 0, 640, 480}, window.data(), width * 4);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageToWindow)->Args({1280, 960})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// What one present costs to find out what changed: nothing (a still screen), a few moving stars
// (a handful of tiles), and a fade of sixteen colours that a fifth of the page uses.
void BM_FindChanges(benchmark::State& state) {
    const int64_t kind = state.range(0);
    std::vector<uint8_t> page = FieldLikePage();
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i % kPitch < 128 ? 224 + i % 16 : i % 7);
    platform::sdl::ArgbTable table = Table();
    platform::sdl::ShownPicture shown;
    std::vector<platform::Rect> changed;
    shown.Update(page.data(), kPitch, table, true, changed);
    uint32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        if (kind == 1) {
            for (int star = 0; star < 8; ++star) page[static_cast<size_t>((star * 61 + frame) % 480 * kPitch + star * 79)] ^= 1;
        } else if (kind == 2) {
            for (int i = 224; i < 240; ++i) table[static_cast<size_t>(i)] ^= 0x010101u;
        }
        shown.Update(page.data(), kPitch, table, kind != 2, changed);
        benchmark::DoNotOptimize(changed.data());
    }
}
BENCHMARK(BM_FindChanges)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The palette's part of the same job: building the 256-word lookup table from the palette.
void BM_PaletteToTable(benchmark::State& state) {
    std::vector<platform::PaletteColour> palette(256);
    platform::sdl::ArgbTable table{};
    for (auto _ : state) {
        for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = platform::sdl::ToArgb(palette[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_PaletteToTable)->Unit(benchmark::kNanosecond);

struct Display {
    Display() {
        platform::headless::Reset();
        platform::headless::SetSurfacePitch(kPitch);
        platform::headless::SetInstantVerticalBlank(true);
        InitDirectDraw();
        CreateDisplayPalette();
        for (int i = 0; i < kPaletteEntries; ++i) {
            PaletteEntry e{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 90, 0};
            SetMasterPalette(i, 1, &e);
        }
    }
    ~Display() { ReleaseDirectDraw(); }
};

// One level of a fade: all 256 entries at a new brightness, set on the display.
void BM_FadeStep(benchmark::State& state) {
    Display display;
    PaletteWhiteMode = static_cast<uint32_t>(state.range(0));
    int32_t level = 256;
    for (auto _ : state) {
        ApplyPalette(level);
        level = level > 16 ? level - 16 : 256;
    }
}
BENCHMARK(BM_FadeStep)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// A whole 16-step fade out and back in, with the vertical blanks costing nothing.
void BM_FullFadeOutAndIn(benchmark::State& state) {
    Display display;
    for (auto _ : state) {
        FadeOut(16, 0);
        FadeIn(16, 256);
    }
}
BENCHMARK(BM_FullFadeOutAndIn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
