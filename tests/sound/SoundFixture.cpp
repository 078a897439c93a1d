/*
 * Gives each sound test the same settings, writes the game's sound files into the test's program
 * folder and turns the headless device's event log into effect numbers. Files must be written
 * before the code under test loads them. The event log is shared by all readers: EventsOf leaves
 * it as it is, while PlayedEffects empties it.
 */
#include "SoundFixture.h"

#include "engine/Settings.h"
#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"

namespace soundtest {

using platform::headless::AudioEvent;

void SoundTest::SetUp() {
    HeadlessTest::SetUp();
    BgmFlag = 1;
    EfcFlag = 1;
    DSound = 1;
    VolumeBGM = 9;
    VolumeSE = 9;
}

void SoundTest::TearDown() {
    // Stop the streaming timer before the backend is reset under it.
    if (SoundReady) {
        ShutdownSoundEffects();
        ActiveMusicPlayer->Shutdown();
    }
    HeadlessTest::TearDown();
}

bool SoundTest::WriteFile(const std::string& relative, const datakit::Bytes& bytes) const {
    return Program().Write(relative, std::string(bytes.begin(), bytes.end()));
}

void SoundTest::WriteEffects(int skip) const {
    const datakit::Bytes wav =
        datakit::MakePcmWav(1, 22050, 16, datakit::TonePcm(1, 22050, 880, 100, 0.5));
    for (int id = 0; id < kSeCount; ++id) {
        // The default of -1 matches no effect, so all files are written.
        if (id == skip) continue;
        ASSERT_TRUE(WriteFile(std::string("SE/") + SeNames[id] + ".WAV", wav));
    }
}

void SoundTest::WriteMusic(const std::string& name, const datakit::Bytes& wav) const {
    ASSERT_TRUE(WriteFile("WAVE/WAVE22/" + name + ".WAV", wav));
}

void SoundTest::WriteTables(const std::vector<datakit::WaveTrackLine>& tracks,
                            std::vector<datakit::BgmTableLine> entries) const {
    if (entries.empty()) {
        // Entry i names WAV i + 1, so entry 44 asks for "45", and 100 is the first index past the
        // table.
        for (int i = 0; i < 100; ++i) entries.push_back({"", i + 1, 0, 1});
    }
    ASSERT_TRUE(Program().Write("WAVE_CD.DAT", datakit::MakeWaveTrackTable(tracks, "music")));
    ASSERT_TRUE(Program().Write("BGMTABLE.DAT", datakit::MakeBgmTable(entries)));
    LoadBgmTable();
}

void SoundTest::StartMusic() {
    ASSERT_TRUE(platform::OpenAudio());
    // SelectMusicPlayer refuses while this is 0, so it is set between opening the device and
    // choosing the player.
    SoundReady = 1;
    ASSERT_TRUE(SelectMusicPlayer(false));
}

std::vector<int> SoundTest::PlayedEffects() {
    std::vector<int> played;
    for (const AudioEvent& e : EventsOf(AudioEvent::Kind::VoicePlay)) {
        for (int id = 0; id < kSeCount; ++id) {
            // Handles of effects that are not loaded are 0 and must not match an event. Copies of
            // one effect carry the same handle, so five copies give its number five times.
            if (SeMasters[id] != 0 && SeMasters[id] == e.sample) played.push_back(id);
        }
    }
    // This drops events of every kind, so volume or stop events must be read before this call.
    platform::headless::ClearAudioEvents();
    return played;
}

std::vector<AudioEvent> SoundTest::EventsOf(AudioEvent::Kind kind) {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : platform::headless::AudioEvents()) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

}  // namespace soundtest
