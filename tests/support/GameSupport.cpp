/*
 * Gives tests a known starting state for sound and scrolling and turns results into values they
 * can compare. For sound, StartTestEffects writes the files, loads them and empties the headless
 * event list; PlayedEffects then reads that list and empties it again, so each call covers the
 * time since the one before.
 */
#include "support/GameSupport.h"

#include <string>

#include "app/FieldView.h"
#include "app/Settings.h"
#include "field/Actor.h"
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
    // The files must be on disk before this loads them.
    InitSoundEffects();
    platform::headless::ClearAudioEvents();
    return SoundReady == 1;
}

std::vector<int> PlayedEffects() {
    std::vector<int> played;
    for (const auto& e : platform::headless::AudioEvents()) {
        if (e.kind != platform::headless::AudioEvent::Kind::VoicePlay) continue;
        for (int id = 0; id < kSeCount; ++id) {
            // The zero check keeps an empty master slot from matching an event whose sample is 0.
            if (SeMasters[id] != 0 && SeMasters[id] == e.sample) played.push_back(id);
        }
    }
    platform::headless::ClearAudioEvents();
    return played;
}

void PlaceLeader(int x, int y, int col, int row) {
    Actor& leader = ActorTable[0];
    leader.x = x;
    leader.y = y;
    leader.col = col;
    leader.row = row;
    LastScrollColumn = 100;
    ScrollPos = 0;
    AutoScroll = 0;
}

std::vector<uint8_t> PaletteBytes(const std::vector<PaletteEntry>& palette) {
    std::vector<uint8_t> bytes;
    // Four bytes an entry, so two entries give eight.
    for (const PaletteEntry& e : palette) bytes.insert(bytes.end(), {e.r, e.g, e.b, e.flags});
    return bytes;
}

// The caller must supply at least b.size() entries at a; an empty b matches anything.
bool SameColours(const PaletteEntry* a, const std::vector<PaletteEntry>& b) {
    for (size_t i = 0; i < b.size(); ++i) {
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    }
    return true;
}

}  // namespace testsupport
