// Writes seed inputs for the fuzz targets into fuzz/corpus/NAME/ (run from the source folder,
// or give the corpus folder): for each reader, files made by the data kit's writers with every
// command or record kind, at the ends of their ranges, so that a short fuzzing run starts from
// inputs that already reach deep. The seeds are committed; run this again when a format grows.
// Files are named "seed-*" and only ever added or replaced, never removed, so seeds that others
// put in the same folders stay.
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "datakit/ArchiveWriter.h"
#include "datakit/AviWriter.h"
#include "datakit/Bmp.h"
#include "datakit/FrameTableWriter.h"
#include "datakit/ObjectWriter.h"
#include "datakit/OpeningWriter.h"
#include "datakit/Packer.h"
#include "datakit/SaveWriter.h"
#include "datakit/ScenarioWriter.h"
#include "datakit/WavWriter.h"
#include "field/ObjectBank.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr int kMax = std::numeric_limits<int32_t>::max();
constexpr int kMin = std::numeric_limits<int32_t>::min();

fs::path g_corpus = "fuzz/corpus";
int g_written = 0;

void Seed(const char* target, const std::string& name, const Bytes& bytes) {
    const fs::path folder = g_corpus / target;
    fs::create_directories(folder);
    const fs::path path = folder / ("seed-" + name);
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        std::exit(1);
    }
    std::fclose(file);
    ++g_written;
}
void Seed(const char* target, const std::string& name, const std::string& text) { Seed(target, name, Bytes(text.begin(), text.end())); }

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// ---- the opening script: every command in both forms, ordinary and at the ends of the range.

void OpeningScripts() {
    using datakit::OpeningScriptWriter;
    // Every command once, as a small opening uses them.
    OpeningScriptWriter all;
    all.Device(1, "Movie").Last(90).Seek(3).Play(0, 0, 5, 1, "bgm").Play(15, 10, 20, 2, "nineteen-characters");
    all.Object(0).View(0).Delete(45).Load(0, 1254, 0, 10, "00000.").PowerTo2(0, 14, 0, 64, 0, 0).Mode(3331);
    all.Object(1).View(0).ColorKey(1, 0, 248).Delete(40).Mode(4).St(1).Load(0, 16111, 0, 1, "00001.");
    all.MoveTo(0, 40, 0, 0, -360, -220).MoveTo2(0, 40, 0, 200, 640, 0, -305000, 506496).PowerTo(0, 20, 0, 64);
    all.ClipTo(0, 10, 0, 0, 640, 480, 100, 50, 540, 430).ClipTo2(10, 40, 100, 50, 540, 430, 0, 0, 640, 480, 0, 0);
    all.Object(2).View(5).Loop(1).Delete(44).Load(5, 31, 0, 5, "00003.").NumberTo2(0, 3, 0, 3, 100, 100).NumberTo(4, 8, 3, 0);
    all.Object(3).View(10).Delete(45).Load(10, 0, 0, 6, "clip.avi");
    all.Object(4).View(0).Delete(45).St(1).LoadBat2(0, 0, "00010", "1%04d.", 0, 3, 10).LoadBat(0, 0, "pic%02d.bmp", 0, 5);
    all.Object(5).View(30).Delete(45).Load(30, 0, 0, 3, "blank").PowerTo(0, 14, 0, 64);
    all.Object(6).View(0).Delete(45).Load(0, 0, 0, 4, "clear").ClipTo(0, 10, 0, 0, 640, 480, 100, 100, 500, 400);
    all.Object(7).View(0).Delete(45).Load(0, 0, 0, 2, "second").Load(0, 0, 0, 7, "seven").Load(0, 0, 0, 8, "eight");
    all.Object(9).Matome({0, 1, 2, 3, 4, 5, 6, 7, 239, 255}).View(0).Delete(45).Load(0, 0, 0, 9, "group");
    all.MoveTo(0, 20, 0, 0, 100, -50).MoveTo2(20, 44, 100, -50, -700, 600, 0, 0);
    Seed("OpeningScript", "every-command.bin", all.Binary());
    Seed("OpeningScript", "every-command.txt", all.Text());

    // The ends of every number: frames, steps, values and tangents at the 32-bit limits, one
    // command a seed on a track made for it, so that each is reached whatever the others do.
    // The tracks are short (one of 65,000 frames costs each input a tenth of a second); the
    // longest span has a seed of its own.
    using Extreme = void (*)(OpeningScriptWriter&);
    const std::pair<const char*, Extreme> extremes[] = {
        {"play", [](OpeningScriptWriter& s) { s.Play(15, 0, 65535, kMin, "x").Play(0, kMax, kMin, 0, "").Seek(kMax).Last(kMin); }},
        {"st-mode-key", [](OpeningScriptWriter& s) { s.St(kMax).Mode(kMin).ColorKey(kMax, kMin, kMax); }},
        {"move", [](OpeningScriptWriter& s) { s.MoveTo(0, 65525, kMin, kMax, kMax, kMin).MoveTo(kMax, kMin, 0, 0, 1, 1); }},
        {"move-eased", [](OpeningScriptWriter& s) {
             s.MoveTo2(0, 65525, kMax, kMin, kMin, kMax, -1000, kMax).MoveTo2(0, 100, 0, 0, 640, 480, kMin, kMin);
             s.MoveTo2(0, 100, 0, 0, 640, 480, kMax, kMax).MoveTo2(5, 5, 1, 2, 3, 4, 999999, -999999);
         }},
        {"power", [](OpeningScriptWriter& s) { s.PowerTo(0, 65525, kMin, kMax).PowerTo2(0, 65525, kMax, kMin, kMax, kMin); }},
        {"number", [](OpeningScriptWriter& s) { s.NumberTo(0, kMax, 0, 255).NumberTo2(0, 65525, 0, 99, kMin, kMax); }},
        {"number-loop", [](OpeningScriptWriter& s) { s.Loop(kMax).NumberTo2(0, 0, kMin, kMax, 100, 100).NumberTo2(3, 65525, 0, 9, 0, 0); }},
        {"clip", [](OpeningScriptWriter& s) {
             s.ClipTo(0, 65525, kMin, kMin, kMax, kMax, kMax, kMax, kMin, kMin);
             s.ClipTo2(0, 65525, kMin, 0, kMax, 0, 0, kMin, 0, kMax, 1000, -1000);
         }},
        {"load", [](OpeningScriptWriter& s) { s.Load(kMax, kMin, 2, 10, "29-characters-long-name.bmp..").Load(kMin, kMax, 0, 255, ""); }},
        {"load-batch", [](OpeningScriptWriter& s) {
             s.LoadBat2(70000, 0, "09999", "%d", 0, 99, 2000000000).LoadBat2(kMin, 2, "29999", "%x%%", 98, 99, kMax);
             s.LoadBat(kMax, 1, "%-99d", 0, 99).LoadBat(kMin, 0, "%+05d.", 0, 99);
         }},
        {"group-move", [](OpeningScriptWriter& s) {
             s.Object(2).View(0).Delete(100).MoveTo(0, 100, 5, 5, 600, 400).Object(3).View(50).Delete(300);
             s.Object(9).Matome({1, 2, 3, 255, kMax, kMin, -2}).View(0).Delete(100).Load(0, 0, 0, 9, "group");
             s.MoveTo(0, 100, kMax, kMin, kMin, kMax).MoveTo2(0, 100, kMin, kMax, kMax, kMin, 0, 0).MoveTo2(0, 100, 0, 0, kMax, kMax, -99000, kMax);
         }},
    };
    for (const auto& [name, add] : extremes) {
        OpeningScriptWriter s;
        s.Last(200).Object(1).View(0).Delete(120);
        add(s);
        Seed("OpeningScript", std::string("ends-") + name + ".bin", s.Binary());
        Seed("OpeningScript", std::string("ends-") + name + ".txt", s.Text());
    }

    OpeningScriptWriter longest;
    longest.Object(1).View(0).Delete(65000).MoveTo(0, 65525, kMin, kMax, kMax, kMin).Object(2).View(65535).Delete(65535);
    Seed("OpeningScript", "longest-span.bin", longest.Binary());

    // Commands before their track, bad slots and cues, and a group move over many tracks.
    OpeningScriptWriter early;
    early.Mode(1).St(1).MoveTo(0, 5, 0, 0, 1, 1).Load(0, 0, 0, 0, "x").LoadBat2(0, 0, "01", "", 0, 3, 1).NumberTo2(0, 1, 0, 1, 0, 0);
    early.Play(16, 0, 5, 0, "cue").Play(-1, 9, 2, 0, "backwards").Device(-1, "A").Device(kMax, "..\\out").Device(2, "C:\\Windows");
    early.Object(240).View(0).Delete(10).Object(-1).View(20).Delete(10).Object(6).View(0).Delete(70000);
    for (int t = 10; t < 30; ++t) early.Object(t).View(t).Delete(t + 40);
    early.Object(30).Matome({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, -1});
    early.View(0).Delete(100).Load(0, 0, 0, 9, "group").MoveTo(0, 100, -1000, -1000, 1000, 1000).MoveTo2(0, 100, 0, 0, 50, 50, 0, 0);
    Seed("OpeningScript", "out-of-order.bin", early.Binary());
    Seed("OpeningScript", "out-of-order.txt", early.Text());

    // The text form's own quirks: a keyword as an argument, tabs, spaces, empty tokens.
    Seed("OpeningScript", "text-quirks.txt",
         std::string("Play(1,0,5,2,Seek,77)\r\nObject ( 4 )\n\tView(1 0)\nDelete(20)\n,,,((()))\nLoadBat(0,0,%05d.,0,99)\n"
                     "LoadBat2(0,0,p%d,0,99,-5)\nMatome(1,2,3\nObject(3)\r\nNumberTo2(0,9,0,9,0,0)LoadBat2Load\n"));
    // Binary damage: a string longer than any field, a cut command, an unknown opcode.
    Bytes longName = OpeningScriptWriter().Play(0, 0, 5, 0, "x").Binary();
    longName[2 + 4 * 5] = 0xFF;
    longName[2 + 4 * 5 + 1] = 0xFF;
    Seed("OpeningScript", "long-string.bin", longName);
    Bytes cut = all.Binary();
    cut.resize(cut.size() / 3);
    Seed("OpeningScript", "cut.bin", cut);
    Bytes unknown = OpeningScriptWriter().Last(30).Object(2).View(0).Delete(10).Binary();
    unknown.insert(unknown.end(), {22, 0, 0, 0, 6, 0, 0, 0});
    Seed("OpeningScript", "unknown-opcode.bin", unknown);
}

// ---- AVI files: both codecs, grouped chunks, empty frames, frame rectangles, and damage.

using datakit::AviCodec;
using datakit::PatternVideo;

void Avis() {
    for (const auto codec : {AviCodec::Uncompressed, AviCodec::Rle8}) {
        const std::string kind = codec == AviCodec::Rle8 ? "rle8" : "raw";
        datakit::AviVideo video = PatternVideo(13, 7, 6, codec);
        video.frames[3] = video.frames[2];
        video.emptyRepeats = true;
        Seed("AviFrames", kind + "-empty-repeats", datakit::WriteAvi(video));
        video.recLists = true;
        video.frameRight = 5;
        video.frameBottom = 3;
        Seed("AviFrames", kind + "-rec-lists-rectangle", datakit::WriteAvi(video));
        video.frameRight = video.frameBottom = 0;
        Seed("AviFrames", kind + "-empty-rectangle", datakit::WriteAvi(video));
    }
    // A long run-length video with a damaged frame in the middle: the frames after it.
    datakit::AviVideo longer = PatternVideo(16, 4, 40, AviCodec::Rle8);
    Bytes damaged = datakit::WriteAvi(longer);
    const size_t frame20 = datakit::ChunkBody(damaged, "00dc", 20);
    if (frame20 != 0) damaged[frame20] = 255;
    Seed("AviFrames", "rle8-damaged-frame", damaged);
    // Run-length codes at their limits: literal runs of 255, moves of 255 across and down.
    datakit::AviVideo wide = PatternVideo(600, 3, 3, AviCodec::Rle8);
    for (size_t i = 0; i < wide.frames[2].size(); i += 300) wide.frames[2][i] ^= 1;
    Seed("AviFrames", "rle8-wide-moves", datakit::WriteAvi(wide));
    // The widest and the tallest picture the reader takes.
    Seed("AviFrames", "rle8-widest", datakit::WriteAvi(PatternVideo(2560, 2, 2, AviCodec::Rle8)));
    Seed("AviFrames", "raw-tallest", datakit::WriteAvi(PatternVideo(4, 1920, 2, AviCodec::Uncompressed)));
}

// ---- opening pictures: BMPs plain and packed, frame animations with every code, an archive.

datakit::Bitmap Picture(int w, int h) {
    datakit::Bitmap b = datakit::MakeBitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.At(x, y) = static_cast<uint8_t>((x * 5 + y * 3) % 256);
    for (int i = 0; i < 256; ++i) b.palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    b.palette[200] = {31, 31, 31};
    return b;
}

void OpeningPictures() {
    const datakit::Bitmap small = Picture(7, 5);
    datakit::Bitmap tiles = datakit::MakeBitmap(700, 490, 17);  // four tiles, mostly one colour: a small file
    for (int i = 0; i < 490; ++i) tiles.At(i, i) = static_cast<uint8_t>(i);
    tiles.palette = small.palette;
    Seed("OpeningPictures", "bmp-small", datakit::WriteBmp(small));
    Seed("OpeningPictures", "bmp-packed", datakit::MakePackedBmp(small));
    Seed("OpeningPictures", "bmp-four-tiles-packed", datakit::MakePackedBmp(tiles));
    datakit::FrameAnimation animation;
    animation.width = 12;
    animation.height = 9;
    for (int f = 0; f < 6; ++f) {
        Bytes frame(12 * 9, static_cast<uint8_t>(f % 2 == 0 ? 252 + f % 4 : 7));
        for (size_t i = 0; i < frame.size(); i += 5 + f) frame[i] = static_cast<uint8_t>(i + f);
        if (f == 4) std::copy(frame.begin() + 50, frame.end(), frame.begin());  // back copies
        animation.frames.push_back(frame);
    }
    const Bytes anim = datakit::WriteFrameAnimation(animation);
    Seed("OpeningPictures", "animation", anim);
    // Frame codes written by hand: literal, skip, fill, back copy with a small offset, forward copy.
    Bytes codes = {1, 2, 3, 0xFE, 0x01, 0x00, 0x08, 0xFC, 0x03, 0xFD, 0x05, 0xFF, 0xFF, 0x01, 0x02, 0x20, 0xFE, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF};
    Bytes raw(anim.begin(), anim.begin() + 1030);
    for (int f = 0; f < 3; ++f) {
        const auto n = static_cast<uint32_t>(codes.size());
        raw.insert(raw.end(), {uint8_t(n), uint8_t(n >> 8), 0, 0});
        raw.insert(raw.end(), codes.begin(), codes.end());
    }
    raw.insert(raw.end(), {0xFF, 0xFF, 0xFF, 0x7F});  // a record longer than the file
    Seed("OpeningPictures", "animation-every-code", raw);
    Seed("OpeningPictures", "archive", datakit::MakeOpeningArchive({datakit::WriteBmp(small), datakit::MakePackedBmp(small), Bytes{}, anim}));
}

// ---- packed data, WAV images, frame tables, saves, archives, scenario members, maps.

Bytes TextLike(size_t n) {
    static const char* const kWords[] = {"the ", "party ", "walks ", "into ", "town ", "\n", "inn "};
    Bytes out;
    for (size_t i = 0; out.size() < n; ++i) {
        const char* w = kWords[(i * 7 + i / 3) % 7];
        out.insert(out.end(), w, w + std::strlen(w));
    }
    out.resize(n);
    return out;
}

void Packed() {
    Bytes runs(3000, 0);
    for (size_t i = 0; i < runs.size(); ++i) runs[i] = static_cast<uint8_t>(i / 300 % 2 == 0 ? 0 : (i * 13) % 256);
    for (const auto method : {datakit::PackMethod::Token, datakit::PackMethod::Flag}) {
        const std::string kind = method == datakit::PackMethod::Token ? "token" : "flag";
        Seed("Unpack", kind + "-text", datakit::Pack(TextLike(2000), method));
        Seed("Unpack", kind + "-runs", datakit::Pack(runs, method));
        Seed("Unpack", kind + "-one-byte", datakit::Pack(Bytes{42}, method));
        Seed("Unpack", kind + "-long-block", datakit::Pack(Bytes(70000, 9), method));
    }
}

void Waves() {
    for (const uint16_t bits : {8, 16})
        for (const uint16_t channels : {1, 2}) {
            const std::string name = std::to_string(bits) + "bit-" + std::to_string(channels) + "ch";
            const Bytes wav = datakit::MakePcmWav(channels, bits == 8 ? 11025 : 44100, bits, datakit::PatternPcm(0, 300));
            Seed("WaveImage", name, wav);
            Seed("EffectSample", name, wav);
        }
    // Chunks before the format, an odd-sized one with its pad, a data size past the end.
    const Bytes extra = datakit::MakeRiffWave({{"LIST", Bytes(7, 'x')}, datakit::PcmFormatChunk(1, 22050, 16), {"fact", Bytes(4, 1)},
                                               {"data", Bytes(101, 0x80), 5000}});
    Seed("WaveImage", "extra-chunks", extra);
    Seed("EffectSample", "extra-chunks", extra);
    // EffectSample's built images: tag, channels, bits, rate, data length, then the pattern.
    auto built = [](uint16_t tag, uint16_t channels, uint16_t bits, uint32_t rate, uint32_t bytes) {
        Bytes b;
        for (uint16_t v : {tag, channels, bits})
            for (int k = 0; k < 2; ++k) b.push_back(uint8_t(v >> (8 * k)));
        for (uint32_t v : {rate, bytes})
            for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
        for (int i = 0; i < 64; ++i) b.push_back(static_cast<uint8_t>(i * 37));
        return b;
    };
    Seed("EffectSample", "built-low-rate-long", built(1, 1, 8, 1, 1048000));
    Seed("EffectSample", "built-high-rate", built(1, 2, 16, 0xFFFFFFFF, 4000));
    Seed("EffectSample", "built-odd-format", built(3, 0, 24, 44100, 999));
}

void FrameTables() {
    std::vector<datakit::FrameRecord> frames(256);
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].image = static_cast<uint16_t>(i % 3 == 0 ? datakit::kEmptyFrameImage : i);
        frames[i].hitMask = static_cast<uint16_t>(0xFFFF >> (i % 16));
        frames[i].targetMask = static_cast<uint16_t>(i * 0x0101);
        frames[i].width = static_cast<uint8_t>(1 + i % 4);
        frames[i].height = static_cast<uint8_t>(4 - i % 4);
    }
    // The target picks the table by the first byte, which is also the first record's.
    for (const uint8_t table : {0, 1, 7}) {
        frames[0].image = table;
        Seed("SpellFrameTable", "table-" + std::to_string(table), datakit::FrameTableFile(frames));
    }
}

void Saves() {
    Seed("SaveSlot", "town", datakit::SampleTownSave().state);
    Seed("SaveSlot", "scenario", datakit::SampleScenarioSave().state);
    Seed("SaveSlot", "shipped", datakit::ShippedSampleSave().state);
    for (const datakit::DamagedSave& d : datakit::DamagedVariants(datakit::SampleScenarioSave())) {
        std::string name = d.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        Seed("SaveSlot", "damaged-" + name, d.file.state);
    }
}

void Archives() {
    std::vector<datakit::ArchiveMember> members = {
        {"SCENINIT.SIN", TextLike(300), true, datakit::PackMethod::Token},
        {"MAP01", TextLike(900), true, datakit::PackMethod::Flag},
        {"EMPTY", {}, false},
        {"FIFTEEN-CHARS.X", Bytes(65536, 3), true},
    };
    Seed("ArchiveDirectory", "packed-both-ways", datakit::MakeArchive(members));
    for (int i = 0; i < 40; ++i) members.push_back({"M" + std::to_string(i), Bytes(static_cast<size_t>(i), uint8_t(i)), i % 2 == 0});
    Seed("ArchiveDirectory", "many-members", datakit::MakeArchive(members));
}

void Scenarios() {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs("Seed");
    init.description = datakit::DescriptionGlyphs({"one line", "two lines"});
    init.knowledge = {1, 2, 0xFFFF, 0x8000};
    init.items.assign(8 * 41, 0xFF);
    init.objectTypes.assign(64 * 16, 0x7F);
    init.startColumn = 255;
    init.startRow = 255;
    init.startFlags = 0x87;
    init.firstMap = "MAP99";
    init.guest = Bytes(424, 0xEE);
    Bytes scen = datakit::ScenInitFile(init);
    scen.insert(scen.begin(), 0);  // even first byte: SCENINIT.SIN
    Seed("ScenarioFiles", "opening-seeds-scen-init-ends", scen);
    datakit::MapMemberSpec map;
    map.script = datakit::EndScript();
    map.messages = {0, 0};
    map.behavioursA = {0xFFFFFFFF, 0};
    map.behavioursB = {1, 2, 3};
    Bytes member = datakit::MapMemberFile(map);
    member.insert(member.begin(), 1);  // odd first byte: a map member
    Seed("ScenarioFiles", "opening-seeds-map-member", member);
}

void Maps() {
    std::array<datakit::MetatileCorners, 256> defs{};
    for (size_t i = 0; i < defs.size(); ++i) {
        const auto t = static_cast<uint16_t>(i * 257);
        defs[i] = {datakit::Corner(t, 0x8000), datakit::Corner(0xFFFF), datakit::Corner(t, 0x4000), datakit::Corner(0)};
    }
    std::array<uint8_t, 128 * 15> metatiles{};
    for (size_t i = 0; i < metatiles.size(); ++i) metatiles[i] = static_cast<uint8_t>(255 - i % 256);
    std::array<std::vector<datakit::AnimFrameSpec>, 32> anims;
    for (size_t r = 0; r < anims.size(); ++r)
        for (size_t f = 0; f < 8 && f <= r % 9; ++f) anims[r].push_back({defs[(r * 8 + f) % 256], static_cast<uint16_t>(f == 0 ? 1 : 0xFFFE)});
    const Bytes d = datakit::MetatileDefFile(defs), m = datakit::MetatileMapFile(metatiles), a = datakit::AnimDefFile(anims);
    for (const uint16_t scroll : {0, 1000, 0xFFFF}) {
        Bytes head = {uint8_t(scroll), uint8_t(scroll >> 8), uint8_t(scroll * 3), 0xFF};
        Seed("MapBuild", "layers-scroll-" + std::to_string(scroll), Cat({head, d, m, a, d, m, a}));
    }
}

// The object files one after another as the target takes them: the pattern table, the
// scenario's object types, a map's object records and the part groups; trailing zeros are left
// off (the target fills what is missing with zeros).
void Objects() {
    std::vector<datakit::PatternSpec> patterns(datakit::kFramePatterns);
    for (size_t i = 0; i < patterns.size(); ++i) {
        patterns[i].image = static_cast<uint16_t>(i % 5 == 0 ? datakit::kNoFrameImage : i * 3);
        patterns[i].hitMask = static_cast<uint16_t>(0xFFFF >> (i % 16));
        patterns[i].targetMask = static_cast<uint16_t>(0x0F0F << (i % 4));
        patterns[i].width = static_cast<uint8_t>(1 + i % 4);
        patterns[i].height = static_cast<uint8_t>(4 - i % 4);
    }
    std::vector<datakit::ObjectTypeSpec> types(64);  // a scenario's 64 object types of 16 bytes
    for (size_t i = 0; i < types.size(); ++i) {
        datakit::ObjectTypeSpec& t = types[i];
        const bool high = i % 2 == 1;
        t.hp = high ? 0xFFFF : static_cast<uint16_t>(i);
        t.attack = t.defence = t.magicDefence = high ? 255 : 0;
        t.stepX = static_cast<uint8_t>(i % 9);
        t.stepY = static_cast<int8_t>(high ? -128 : 127);
        t.reward = static_cast<uint8_t>(i * 4);
        t.interval = static_cast<uint8_t>(i % 3 == 0 ? 0 : 255);
        t.animPeriod = static_cast<uint8_t>(i % 4);
        t.spawnPattern = static_cast<uint8_t>(255 - i);
        t.typeFlags = static_cast<uint8_t>(1u << (i % 8));
        t.knowledge = i % 3 == 0 ? 0xFFFFFFFF : static_cast<uint32_t>(i * 97);
    }
    std::vector<ObjectInit> inits(kObjectCount);
    for (size_t i = 0; i < inits.size(); ++i) {
        ObjectInit& o = inits[i];
        o.column = static_cast<uint8_t>(i % 3 == 0 ? 255 : i * 2);
        o.row = static_cast<uint8_t>(i % 4 == 0 ? 255 : 10 + i % 30);
        o.kind = static_cast<uint8_t>(i % 8);
        o.type = static_cast<uint8_t>(i % 5 == 0 ? 255 : i);
        o.link = static_cast<uint16_t>(i % 6 == 0 ? 0xFFFF : i % 4);
        o.actorFlags = static_cast<uint16_t>(0x8001u << (i % 2));
        o.options = static_cast<uint8_t>(i % 8);  // every mix of the three options
        o.pattern = static_cast<uint8_t>(255 - i);
        o.facing = static_cast<uint8_t>(i % 2 == 0 ? 0 : 4);
        o.messageFlag = static_cast<uint8_t>(i % 2);
        o.script = i % 7 == 0 ? 0xFFFFFFFF : static_cast<uint32_t>(i * 11);
    }
    std::vector<std::vector<datakit::PartSpec>> groups(8);
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t p = 0; p <= g * 2; ++p)
            groups[g].push_back({static_cast<uint32_t>(p % 3 == 0 ? 255 : g + p), static_cast<int32_t>(p * 16) - 64, g % 2 == 0 ? -32 : 1000});
    Bytes initBytes(inits.size() * sizeof(ObjectInit));
    std::memcpy(initBytes.data(), inits.data(), initBytes.size());
    Bytes file = Cat({datakit::FrameTableFile(patterns), datakit::ObjectTypesTable(types), initBytes, datakit::ObjectDataFile(groups)});
    while (!file.empty() && file.back() == 0) file.pop_back();
    Seed("ObjectFiles", "every-kind", file);
    // The same with no part groups: objects whose links name nothing.
    file.resize(std::min(file.size(), datakit::kFrameTableBytes + types.size() * 16 + initBytes.size()));
    Seed("ObjectFiles", "no-parts", file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_corpus = argv[1];
    if (!fs::is_directory(g_corpus)) {
        std::fprintf(stderr, "usage: make-fuzz-seeds [CORPUS-FOLDER] (default fuzz/corpus, from the source folder)\n");
        return 2;
    }
    OpeningScripts();
    Avis();
    OpeningPictures();
    Packed();
    Waves();
    FrameTables();
    Saves();
    Archives();
    Scenarios();
    Maps();
    Objects();
    std::printf("%d seeds written under %s\n", g_written, g_corpus.string().c_str());
    return 0;
}
