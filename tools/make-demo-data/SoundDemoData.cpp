// The demo's sound: the 79 effect files, synthetic music pieces with loop points, and the two
// music tables.
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "datakit/MusicTables.h"
#include "datakit/WavWriter.h"
#include "sound/SoundEffects.h"

namespace {

using datakit::Bytes;

// Full-width Shift-JIS for plain letters, digits and blanks: the music screen shows the
// description as double-byte text.
std::string FullWidth(const std::string& ascii) {
    std::string out;
    // Each input character becomes two bytes, high byte first, and one that is not a plain letter
    // or digit stays the blank 0x8140. 'T' is 19 letters past 'A', so 0x8260 + 19 = 0x8273 and the
    // bytes are 82 73.
    for (char c : ascii) {
        int code = 0x8140;  // full-width blank
        if (c >= 'A' && c <= 'Z') code = 0x8260 + (c - 'A');
        if (c >= 'a' && c <= 'z') code = 0x8281 + (c - 'a');
        if (c >= '0' && c <= '9') code = 0x824F + (c - '0');
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return out;
}

// The loop end must not pass the tune's length, notes x 250 ms: TITLE has 24 notes, so 6000 ms,
// and loops right at its end.
struct Piece {
    const char* name;
    const char* description;
    double rootHz;
    int notes;          // 250 ms each
    int64_t loopStartMs;  // -1: plays once
    int64_t loopEndMs;
};

// 1-based WAV numbers follow this order.
const Piece kPieces[] = {
    {"TITLE", "Title", 220.0, 24, 2000, 6000},    {"TOWN", "Town", 262.0, 24, 1000, 6000},
    {"TOWNVIEW", "Town view", 294.0, 16, 0, 4000}, {"INN", "Inn", 196.0, 16, 1000, 4000},
    {"FIELD1", "Field one", 247.0, 24, 0, 6000},  {"FIELD2", "Field two", 175.0, 24, 500, 5500},
    {"ENDING", "Ending", 220.0, 20, -1, -1},      {"CREDITS", "Credits", 262.0, 24, 0, 6000},
    {"OPENING", "Opening", 330.0, 20, 0, 5000},
};

// A little tune over a pentatonic scale; a deterministic walk so every run makes the same files.
Bytes Tune(const Piece& piece) {
    static const double kScale[] = {1.0, 9.0 / 8, 5.0 / 4, 3.0 / 2, 5.0 / 3, 2.0};
    Bytes pcm;
    // The walk is seeded from the whole part of the root pitch, so pieces with equal roots share
    // their notes: ENDING repeats the first 20 notes of TITLE.
    uint32_t step = static_cast<uint32_t>(piece.rootHz);
    for (int i = 0; i < piece.notes; ++i) {
        step = step * 1103515245u + 12345u;
        // The note comes from the upper half of the state, because the low bits of such a
        // power-of-two generator repeat after very few steps.
        const double hz = piece.rootHz * kScale[(step >> 16) % 6];
        const Bytes note = datakit::TonePcm(2, 22050, hz, 250, 0.25, 20);
        pcm.insert(pcm.end(), note.begin(), note.end());
    }
    return pcm;
}

// Returns a 1-based position in kPieces, so reordering that array means renumbering these cases.
// Entries without a case alternate between the two field tunes.
int PieceForEntry(int entry) {
    switch (entry) {
        case 29: return 1;
        case 30: return 2;
        case 31:
        case 32: return 3;
        case 36: return 4;
        case 85: return 7;
        case 86: return 8;
        case 90: return 9;
        default: return entry % 2 == 0 ? 5 : 6;
    }
}

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

bool AddSoundDemoData(DemoFolder& demo) {
    for (int id = 0; id < kSeCount; ++id) {
        // Even ids glide up by half and odd ids drop an octave: id 0 goes from 300 to 450 Hz, id 1
        // from 337 to 168.5 Hz.
        const double from = 300.0 + 37.0 * id;
        const Bytes pcm = datakit::GlidePcm(1, 22050, from, from * (id % 2 ? 0.5 : 1.5),
                                            80 + 4 * (id % 10), 0.4);
        if (!demo.WriteFile(std::string("SE/") + SeNames[id] + ".WAV",
                            datakit::MakePcmWav(1, 22050, 16, pcm))) {
            return false;
        }
    }
    std::vector<datakit::WaveTrackLine> tracks;
    for (const Piece& piece : kPieces) {
        // Pushed in kPieces order, which keeps the track lines in step with the numbers from
        // PieceForEntry.
        tracks.push_back({piece.name, piece.loopStartMs, piece.loopEndMs});
        const Bytes wav = datakit::MakePcmWav(2, 22050, 16, Tune(piece));
        if (!demo.WriteFile(std::string("WAVE/WAVE22/") + piece.name + ".WAV", wav)) return false;
    }
    std::vector<datakit::BgmTableLine> entries;
    for (int entry = 0; entry < 100; ++entry) {
        const int wav = PieceForEntry(entry);
        entries.push_back({FullWidth(kPieces[wav - 1].description), wav, 0, 0});
    }
    // The second table is written only if the first one succeeded.
    return demo.WriteFile("WAVE_CD.DAT",
                          AsBytes(datakit::MakeWaveTrackTable(tracks, "name    loop start  loop end (ms)"))) &&
           demo.WriteFile("BGMTABLE.DAT", AsBytes(datakit::MakeBgmTable(entries)));
}
