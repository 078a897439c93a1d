#pragma once
// The base of the sound tests: default settings, the data kit's WAV and table writers, and a
// reader of what the headless device played.
#include <string>
#include <vector>

#include "datakit/MusicTables.h"
#include "datakit/WavWriter.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/Harness.h"

namespace soundtest {

class SoundTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    bool WriteFile(const std::string& relative, const datakit::Bytes& bytes) const;
    // All 79 effect files under SE\, 100 ms tones; `skip` (an effect number) is left out.
    void WriteEffects(int skip = -1) const;
    // A music file under WAVE\WAVE22\.
    void WriteMusic(const std::string& name, const datakit::Bytes& wav) const;
    // Writes WAVE_CD.DAT and BGMTABLE.DAT (entry i names WAV number i + 1 unless given) and
    // loads them.
    void WriteTables(const std::vector<datakit::WaveTrackLine>& tracks,
                     std::vector<datakit::BgmTableLine> entries = {}) const;
    // Opens the device and makes the WAV player active, as start-up does.
    static void StartMusic();

    // Effect numbers of the voices started since the last call, in order.
    static std::vector<int> PlayedEffects();
    static std::vector<platform::headless::AudioEvent> EventsOf(
        platform::headless::AudioEvent::Kind kind);
};

}  // namespace soundtest
