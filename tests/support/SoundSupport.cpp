/*
 * Loads one generated tone under every effect name, then tells effects apart by their loaded
 * master sample, since the tones themselves are identical. Both functions clear the shared
 * headless event list.
 */
#include "support/GameSupport.h"

#include <string>

#include "engine/Settings.h"
#include "datakit/WavWriter.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundEffects.h"

namespace testsupport {

bool StartTestEffects(const TempDir& program) {
    EfcFlag = 1;
    DSound = 1;
    VolumeSE = 9;
    const datakit::Bytes wav =
        datakit::MakePcmWav(1, 22050, 16, datakit::TonePcm(1, 22050, 880, 20, 0.5));
    for (int id = 0; id < kSeCount; ++id) {
        if (!program.Write(std::string("SE/") + SeNames[id] + ".WAV", std::string(wav.begin(), wav.end()))) {
            return false;
        }
    }
    InitSoundEffects();
    // Drops events left by loading, so the first PlayedEffects starts from an empty list.
    platform::headless::ClearAudioEvents();
    return SoundReady == 1;
}

std::vector<int> PlayedEffects() {
    std::vector<int> played;
    for (const auto& e : platform::headless::AudioEvents()) {
        if (e.kind != platform::headless::AudioEvent::Kind::VoicePlay) continue;
        for (int id = 0; id < kSeCount; ++id) {
            // Unloaded slots hold 0 and are skipped. An effect started twice is reported twice.
            if (SeMasters[id] != 0 && SeMasters[id] == e.sample) played.push_back(id);
        }
    }
    platform::headless::ClearAudioEvents();
    return played;
}

}  // namespace testsupport
