// The software mixer's cost for one second of audio (22,050 frames) with 32 effect voices and the
// music stream all sounding, as the SDL audio callback renders it.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/common/AudioMixer.h"

namespace {

void MixOneSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    platform::AudioMixer mixer;
    // Ten seconds of a stereo sample, so that no voice ends during the run.
    std::vector<int16_t> pcm(platform::kAudioRate * 10 * 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    const platform::SampleId sample =
        mixer.CreateSample({2, platform::kAudioRate, 16}, pcm.data(), pcm.size() * 2);
    std::vector<platform::VoiceId> ids;
    for (int i = 0; i < voices; ++i) {
        ids.push_back(mixer.CreateVoice(sample));
        mixer.SetVoiceVolume(ids.back(), -450);
    }
    mixer.CreateStream(211680);
    mixer.SetStreamVolume(-750);
    mixer.PlayStream();
    std::vector<int16_t> out(platform::kAudioRate * 2);
    for (auto _ : state) {
        state.PauseTiming();
        for (platform::VoiceId id : ids) mixer.PlayVoice(id);  // rewind
        state.ResumeTiming();
        // One second in callback-sized pieces, as SDL asks for it.
        for (uint32_t done = 0; done < platform::kAudioRate; done += 1024) {
            const uint32_t n = std::min<uint32_t>(1024, platform::kAudioRate - done);
            mixer.Render(out.data() + size_t{done} * 2, n);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("per second of audio");
}
BENCHMARK(MixOneSecond)->Arg(0)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
