// The opening's picture sources read from real files in the program folder: the archive stream,
// BMPs plain and packed into tiles or memory, frame animations streamed and in memory, AVI
// videos, and the refusal of damaged ones.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DemoFixture.h"
#include "datakit/AviWriter.h"
#include "datakit/OpeningWriter.h"
#include "demo/DemoObject.h"
#include "demo/PackFile.h"

namespace {

using namespace demotest;
namespace hl = platform::headless;

// Writes small archives, bitmaps, animations and videos into the program folder, reads them back
// through PackFile and DemoObject, and compares the pixels with the data they were made from.
// SetUp names three archives. A path ending in five digits and a dot selects an entry, the first
// digit giving the archive and the other four the entry, so 20003. is entry 3 of op_data3.bin.
// Each test must write its file before opening it. Tile pictures are read back from their
// surfaces, memory pictures from the object's image. The last test checks the table of nearest
// colours against a plain search.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Bytes count up from first and wrap at 256, so a read from a wrong offset gives a wrong value.
Bytes Entry(size_t size, uint8_t first) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(first + i);
    return b;
}

// A picture whose pixel (x, y) is (x + 3 y) mod 200, with colour i = (i, 2i, 3i) mod 256.
datakit::Bitmap Picture(int w, int h) {
    datakit::Bitmap b = datakit::MakeBitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.At(x, y) = static_cast<uint8_t>((x + 3 * y) % 200);
    // The casts wrap above 255: colour 100 has blue 300 - 256 = 44.
    for (int i = 0; i < 256; ++i) b.palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)};
    return b;
}

// The result has no pitch padding, so a pixel is found at y times the tile's own width plus x.
Bytes TilePixels(platform::SurfaceId tile) { return hl::SurfacePixels(tile); }

class DemoObjectTest : public DemoTest {
protected:
    std::string Folder() const { return platform::ProgramFolder() + "\\"; }
    void Put(const std::string& name, const Bytes& bytes) { ASSERT_TRUE(Program().Write(name, Text(bytes))); }
    void SetUp() override {
        DemoTest::SetUp();
        // Only the names are set here. The files do not exist until a test puts them there, which
        // the refused name 10001. below relies on.
        SetArchiveName(0, "op_data.bin");
        SetArchiveName(1, "op_data2.bin");
        SetArchiveName(2, "op_data3.bin");
    }
};

TEST_F(DemoObjectTest, ArchiveEntriesReadLikeFilesOfTheirOwn) {
    std::vector<Bytes> entries;
    // Entry i has 10 + i bytes starting at 16 i, so entry 12 is 22 bytes running from 192 to 213.
    // Size and contents both tell which entry was opened.
    for (int i = 0; i < 13; ++i) entries.push_back(Entry(10 + i, static_cast<uint8_t>(i * 16)));
    Put("op_data.bin", datakit::MakeOpeningArchive(entries));
    Put("op_data3.bin", datakit::MakeOpeningArchive({Entry(5, 1), Entry(6, 2), Entry(7, 3), Entry(8, 40)}));
    PackFile file;
    ASSERT_TRUE(file.Open(Folder() + "00012."));
    EXPECT_FALSE(file.Open(Folder() + "00012.")) << "already open";
    // The refused second open must leave the first one as it was, still at its start and with its
    // own size.
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_EQ(file.Size(), 22u);
    // The byte 192 comes back as a positive number, which keeps it apart from the -1 returned at
    // the end.
    EXPECT_EQ(file.GetChar(), 12 * 16);
    // Four back from the end of 22 bytes is offset 18, so a read of eight gets offsets 18 to 21
    // and the last byte is 192 + 21 = 213.
    ASSERT_TRUE(file.Seek(-4, PackFile::Origin::End));
    uint8_t tail[8] = {};
    EXPECT_EQ(file.Read(tail, sizeof tail), 4u) << "reads stop at the entry's end although the archive goes on";
    EXPECT_EQ(tail[3], static_cast<uint8_t>(12 * 16 + 21));
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.GetChar(), -1);
    EXPECT_FALSE(file.Seek(1, PackFile::Origin::End));
    file.Close();
    ASSERT_TRUE(file.Open(Folder() + "20003."));
    EXPECT_EQ(file.GetChar(), 40);
    file.Close();
    // A plain path opens the file itself.
    ASSERT_TRUE(file.Open(Folder() + "op_data3.bin"));
    // Each entry costs 28 bytes besides its data, and the data is 5 + 6 + 7 + 8 = 26 bytes. Read
    // by its plain path, the archive gives its whole length instead of one entry's.
    EXPECT_EQ(file.Size(), 4 * 28u + 26u);
    ASSERT_TRUE(file.Seek(28, PackFile::Origin::Start));
    EXPECT_EQ(file.Tell(), 28u);
    file.Close();
    // In turn: four digits, a letter among the digits, an archive number past the third, an entry
    // one past the last of 13, an archive whose file is not written yet, and no digits.
    for (const char* bad : {"0012.", "00a12.", "30001.", "00013.", "10001.", "."}) {
        EXPECT_FALSE(file.Open(Folder() + bad)) << bad;
    }
    // A record whose entry runs past the archive is refused.
    Bytes broken = datakit::MakeOpeningArchive({Entry(5, 1)});
    // The whole file is 28 + 5 = 33 bytes, so a 200 in the record reaches far beyond it.
    broken[20] = 200;
    Put("op_data2.bin", broken);
    EXPECT_FALSE(file.Open(Folder() + "10000."));
}

TEST_F(DemoObjectTest, ABigPictureIsCutIntoTilesAndAMemoryPictureKeepsItsPaddedRows) {
    const datakit::Bitmap picture = Picture(1000, 700);
    Put("big.bmp", datakit::WriteBmp(picture));
    DemoObject tiles;
    tiles.keyIndex = 7;
    tiles.LoadBmp(Folder() + "big.bmp", true);
    ASSERT_EQ(tiles.hasPicture, 1u);
    // The tiles form a grid of four columns, numbered row by row. 1000 columns split into 640 +
    // 360 and 700 rows into 480 + 220, so tiles 0, 1, 4 and 5 exist. The entries left out of the
    // list are zero and stand for tiles without a surface.
    const std::pair<int, int> sizes[16] = {{640, 480}, {360, 480}, {0, 0}, {0, 0}, {640, 220}, {360, 220}};
    for (int t = 0; t < 16; ++t) {
        platform::LockedSurface s;
        const bool exists = tiles.tiles[static_cast<size_t>(t)] != platform::kNoSurface;
        EXPECT_EQ(exists, sizes[t].first != 0) << t;
        if (!exists) continue;
        // The lock serves only to learn the size, which stays in s after the surface is unlocked.
        ASSERT_TRUE(platform::LockSurface(tiles.tiles[static_cast<size_t>(t)], s));
        platform::UnlockSurface(tiles.tiles[static_cast<size_t>(t)]);
        EXPECT_EQ(std::make_pair(s.width, s.height), sizes[t]) << t;
    }
    // Tile 5 is the second column of the second row, so its corner is picture pixel (640, 480) and
    // its rows are 360 wide.
    const Bytes tile5 = TilePixels(tiles.tiles[5]);
    EXPECT_EQ(tile5[static_cast<size_t>(10) * 360 + 20], picture.At(640 + 20, 480 + 10));
    // Green of colour 10 is 20, which becomes 2 in five bits. The memory picture below keeps the
    // full 20.
    EXPECT_EQ(tiles.palette[10].g, 20 >> 3) << "tile pictures keep 5-bit colours";

    const datakit::Bitmap odd = Picture(5, 3);
    Put("odd.bmp", datakit::WriteBmp(odd));
    DemoObject memory;
    memory.LoadBmp(Folder() + "odd.bmp", false);
    ASSERT_EQ(memory.hasPicture, 1u);
    EXPECT_EQ(memory.width, 8u) << "rounded up to a multiple of 4";
    // The row step is the padded 8, not the picture's 5. Pixel (4, 2) is 4 + 3 x 2 = 10, and a
    // picture left bottom-up would give 4 here.
    EXPECT_EQ(memory.image[2 * 8 + 4], odd.At(4, 2)) << "rows top-down";
    EXPECT_EQ(memory.palette[10].g, 20);
    EXPECT_EQ(memory.fillIndex, 255u) << "a plain picture fills with 255";
}

TEST_F(DemoObjectTest, APackedPictureFillsWithItsLastColourSummingTo93) {
    datakit::Bitmap picture = Picture(8, 8);
    // The filler must miss 93 both ways: 200 three times is 600, and in five bits 25 three times
    // is 75.
    for (auto& c : picture.palette) c = {200, 200, 200};
    picture.palette[12] = {31, 31, 31};
    // A near miss: 90 + 2 + 2 = 94 in eight bits, and 11 + 0 + 0 = 11 in five.
    picture.palette[40] = {90, 2, 2};
    picture.palette[60] = {248, 250, 255};  // 31, 31, 31 in 5 bits
    Put("op_data.bin", datakit::MakeOpeningArchive({datakit::MakePackedBmp(picture)}));
    DemoObject memory;
    memory.LoadBmp(Folder() + "00000.", false);
    ASSERT_EQ(memory.hasPicture, 1u);
    EXPECT_EQ(memory.fillIndex, 12u) << "8-bit sums: 31 + 31 + 31";
    EXPECT_EQ(memory.image[3 * 8 + 5], picture.At(5, 3));
    DemoObject tiles;
    tiles.LoadBmp(Folder() + "00000.", true);
    // In five bits entry 12 is only 3 + 3 + 3 = 9, so the same file gives another fill colour when
    // loaded as tiles.
    EXPECT_EQ(tiles.fillIndex, 60u) << "tiles sum the 5-bit colours";
}

TEST_F(DemoObjectTest, DamagedPicturesLeaveTheObjectWithoutAPicture) {
    const Bytes good = datakit::WriteBmp(Picture(16, 16));
    // Overwrites a header field of the good file, low byte first, as BMP stores its numbers.
    auto with = [&](size_t at, uint32_t value, int bytes) {
        Bytes b = good;
        for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return b;
    };
    Bytes packedBad = datakit::MakePackedBmp(Picture(16, 16));
    // The header still promises the full picture, but the packed data ends five bytes early.
    packedBad.resize(packedBad.size() - 5);
    Bytes packedHuge = datakit::MakePackedBmp(Picture(16, 16));
    packedHuge[4] = 0x40;  // 1 GB unpacked
    // The plain cases are a file cut inside its palette, 24 bits a pixel, a width of 3000 over
    // data for 16 columns, height 0, a negative height of -16, 300 palette colours and a
    // compressed format. Then come the two packed pictures and a file of two bytes.
    const Bytes cases[] = {
        Bytes(good.begin(), good.begin() + 60), with(28, 24, 2), with(18, 3000, 4), with(22, 0, 4),
        with(22, 0xFFFFFFF0u, 4), with(46, 300, 4), with(30, 1, 4), packedBad, packedHuge, Bytes{'Z', 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Put("bad.bmp", cases[i]);
        for (bool tiles : {false, true}) {
            DemoObject object;
            object.LoadBmp(Folder() + "bad.bmp", tiles);
            EXPECT_EQ(object.hasPicture, 0u) << "case " << i;
            // Nothing is compared afterwards: drawing an object without a picture just has to
            // return.
            object.Draw(DisplaySurfaces.BackSurface, 0, 0, nullptr, kDrawPlain, 64);
        }
    }
    DemoObject missing;
    missing.LoadBmp(Folder() + "nothing.bmp", false);
    EXPECT_EQ(missing.hasPicture, 0u);
}

// Frame codes over a 4x4 picture whose first frame is 0..15.
TEST_F(DemoObjectTest, FrameCodesWriteSkipFillAndCopyInGroupsOfFour) {
    // The values 100 to 115 lie below the code bytes 0xFC to 0xFF, so the first frame is itself a
    // plain run of written pixels.
    Bytes first;
    for (int i = 0; i < 16; ++i) first.push_back(static_cast<uint8_t>(100 + i));
    struct Case {
        Bytes codes;
        Bytes expected;
    };
    auto P = [](int k) { return static_cast<uint8_t>(100 + k); };
    // 0xFC skips pixels, 0xFD fills, 0xFE copies from behind and 0xFF from ahead; the copy
    // distance is two bytes, low byte first. In the second case, eight pixels are copied from one
    // behind position 3. The first group reads pixels 2 to 5 whole before writing 3 to 6, and the
    // second starts with the P(5) just written at 6. Copying one pixel at a time would smear the 3
    // along the row instead.
    const Case cases[] = {
        {{0xFD, 5, 7, 0xFC, 3, 0x41}, {7, 7, 7, 7, 7, P(5), P(6), P(7), 0x41, P(9), P(10), P(11), P(12), P(13), P(14), P(15)}},
        {{1, 2, 3, 0xFE, 1, 0, 8}, {1, 2, 3, 3, P(3), P(4), P(5), P(5), P(7), P(8), P(9), P(11), P(12), P(13), P(14), P(15)}},
        {{0xFF, 8, 0, 3}, {P(8), P(9), P(10), P(3), P(4), P(5), P(6), P(7), P(8), P(9), P(10), P(11), P(12), P(13), P(14), P(15)}},
        // A back copy from before the picture, a copy past its end and a cut code stop the frame.
        {{9, 0xFE, 5, 0, 2, 8}, {9, P(1), P(2), P(3), P(4), P(5), P(6), P(7), P(8), P(9), P(10), P(11), P(12), P(13), P(14), P(15)}},
        {{0xFC, 14, 0xFF, 1, 0, 4, 5}, first},
        {{0xFC, 15, 0xFD, 9, 1}, first},
        {{0xFD, 16, 3, 0xFD, 1, 3, 0xFD}, Bytes(16, 3)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The codes under test are the second frame, decoded over the first, so pixels they skip
        // or never reach keep their P values. A fill or copy that does not fit writes nothing, not
        // even the part that would.
        Put("a.anm", datakit::FrameAnimationFile(4, 4, {}, {first, cases[i].codes}));
        DemoObject object;
        object.OpenAnim(Folder() + "a.anm", 0);
        ASSERT_EQ(object.hasPicture, 1u);
        object.AdvanceAnimTo(1);
        const Bytes tile = TilePixels(object.tiles[0]);
        EXPECT_EQ(tile, cases[i].expected) << "case " << i;
    }
}

TEST_F(DemoObjectTest, AnimationsStreamedAndInMemoryShowTheSameFramesAfterTheirDelay) {
    datakit::FrameAnimation animation;
    animation.width = 6;
    animation.height = 5;
    for (int f = 0; f < 8; ++f) {
        Bytes frame(30, static_cast<uint8_t>(f));
        // The marked pixel moves with the frame number and frames 2 to 5 use the values 252 to
        // 255, which as plain bytes would be read as codes.
        frame[static_cast<size_t>(f)] = 250 + (f % 6);  // values 252..255 need the fill code
        animation.frames.push_back(frame);
    }
    Put("op_data.bin", datakit::MakeOpeningArchive({datakit::WriteFrameAnimation(animation)}));
    DemoObject streamed, held;
    for (DemoObject* o : {&streamed, &held}) {
        // The delay and the choice between streaming and memory are set before the animation is
        // opened.
        o->startDelay = 5;
        o->inMemory = o == &held ? 1 : 0;
        o->OpenAnim(Folder() + "00000.", 0);
        ASSERT_EQ(o->hasPicture, 1u);
    }
    for (int local = 0; local < 16; ++local) {
        // With a delay of 5, local frames 0 to 5 show frame 0, frame 12 shows frame 7, and the
        // last picture then stays.
        const int shown = std::clamp(local - 5, 0, 7);
        for (DemoObject* o : {&streamed, &held}) {
            o->AdvanceAnimTo(local);
            EXPECT_EQ(TilePixels(o->tiles[0]), animation.frames[static_cast<size_t>(shown)]) << "local " << local << (o == &held ? " held" : " streamed");
        }
    }
    // A seek decodes only the target's codes over the picture as it is; play catches up.
    DemoObject seeking;
    seeking.OpenAnim(Folder() + "00000.", 0);
    seeking.SeekAnimFrame(0);
    seeking.AdvanceAnimTo(4);
    EXPECT_EQ(TilePixels(seeking.tiles[0]), animation.frames[4]);
}

TEST_F(DemoObjectTest, VideoFramesFollowTheLocalFrameAfterTheDelay) {
    datakit::AviVideo video;
    video.width = 6;
    video.height = 3;
    for (int f = 0; f < 100; ++f) video.frames.push_back(Bytes(18, static_cast<uint8_t>(f)));
    Put("clip.avi", datakit::WriteAvi(video));
    DemoObject object;
    object.startDelay = 10;
    object.OpenAvi(Folder() + "clip.avi", 0);
    ASSERT_EQ(object.hasPicture, 1u);
    EXPECT_EQ(object.aviLength, 100u);
    struct Step {
        int local, frame;
    };
    // The picture is the local frame less 10, so 99 shows 89. From 100, the video's length, it
    // stays at 89: the delay does not lengthen the play, and frames 90 to 99 are not shown.
    for (const Step s : {Step{0, 0}, Step{10, 0}, Step{11, 1}, Step{50, 40}, Step{99, 89}, Step{100, 89}, Step{140, 89}}) {
        object.AdvanceAviTo(s.local);
        EXPECT_EQ(TilePixels(object.tiles[0])[0], s.frame) << "local " << s.local;
    }
    // A direct request may also go backwards, here from frame 89 to 0 and then on to 60 - 10 = 50.
    object.ShowAviFrame(3);
    EXPECT_EQ(TilePixels(object.tiles[0])[0], 0) << "before the delay: frame 0";
    object.ShowAviFrame(60);
    EXPECT_EQ(TilePixels(object.tiles[0])[0], 50);

    // A valid RIFF start with the AVI type but no chunks after it, so there is no video to find.
    Put("bad.avi", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '});
    DemoObject bad;
    bad.OpenAvi(Folder() + "bad.avi", 0);
    EXPECT_EQ(bad.hasPicture, 0u);
    bad.Draw(DisplaySurfaces.BackSurface, 0, 0, nullptr, kDrawPlain, 64);
}

TEST_F(DemoObjectTest, ClippingKeepsThePictureInsideItsRectangleAndTheScreen) {
    DemoObject object;
    struct Case {
        DemoRect clip;
        int x, y;
        DemoRect expected;
        int ex, ey;
        bool drawn;
    };
    // The source rectangle loses what the clip cuts off and the position moves with it. In the
    // second case x is 10 and the clip starts at 50, so 40 columns go and drawing starts at 50. In
    // the fourth the clip is larger than the screen, so the screen's edges cut instead: 30 columns
    // on the left, and 480 - 460 = 20 rows remain. The last clip has its right edge before its
    // left and draws nothing.
    const Case cases[] = {
        {{0, 0, 640, 480}, 10, 20, {0, 0, 100, 50}, 10, 20, true},
        {{50, 40, 640, 480}, 10, 20, {40, 20, 100, 50}, 50, 40, true},
        {{0, 0, 80, 60}, 10, 20, {0, 0, 70, 40}, 10, 20, true},
        {{-100, -100, 900, 900}, -30, 460, {30, 0, 100, 20}, 0, 460, true},
        {{0, 0, 640, 480}, 700, 20, {0, 0, 0, 0}, 0, 0, false},
        {{300, 300, 200, 200}, 10, 20, {0, 0, 0, 0}, 0, 0, false},
    };
    for (const Case& c : cases) {
        object.clip = c.clip;
        DemoRect source{0, 0, 100, 50};
        int x = c.x, y = c.y;
        EXPECT_EQ(object.ClipToObjectRect(x, y, source, 100, 50), c.drawn);
        // When nothing is to be drawn, the rectangle and position are not checked.
        if (!c.drawn) continue;
        EXPECT_EQ(std::vector<int>({source.left, source.top, source.right, source.bottom, x, y}),
                  std::vector<int>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom, c.ex, c.ey}));
    }
}

// The translucency table maps every 15-bit colour to its nearest picture colour: packed
// pictures by the sum of differences over [first, last), the first of equal candidates winning;
// the others by squared distance over [first, last], the last of equal candidates winning, with
// pure black (0) and white (255) taking over when strictly nearer. Palettes of few levels are full
// of equal candidates.
TEST(InverseTableTest, EveryColourFindsItsNearestEntryWithTheSameTiesAsOneByOne) {
    auto expected = [](const std::array<DemoRgb, 256>& colours, int first, int last, bool packed, int R, int G,
                       int B) {
        // This is also the answer for an empty range: the packed case from 50 to 50 holds no
        // candidate, so its whole table must be 0.
        int best = 0;
        int bestDistance = INT32_MAX;
        for (int i = first; packed ? i < last : i <= last; ++i) {
            const int dr = R - colours[i].r, dg = G - colours[i].g, db = B - colours[i].b;
            const int d = packed ? std::abs(dr) + std::abs(dg) + std::abs(db) : dr * dr + dg * dg + db * db;
            if (packed ? d < bestDistance : d <= bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        if (!packed) {
            // Black is tried before white, and white must then beat the distance black may have
            // lowered. A draw leaves the earlier choice in place.
            if (R * R + G * G + B * B < bestDistance) {
                bestDistance = R * R + G * G + B * B;
                best = 0;
            }
            if ((R - 255) * (R - 255) + (G - 255) * (G - 255) + (B - 255) * (B - 255) < bestDistance) best = 255;
        }
        return best;
    };
    uint32_t seed = 7;
    struct Case {
        int levels, first, last;
        bool packed;
    };
    for (const Case& c : {Case{3, 0, 255, true}, Case{3, 10, 200, false}, Case{256, 1, 255, false},
                          Case{256, 16, 80, true}, Case{4, 50, 50, false}, Case{4, 50, 50, true}}) {
        std::array<DemoRgb, 256> colours;
        for (DemoRgb& colour : colours) {
            auto level = [&] {
                // A fixed generator gives the same palettes on every run. The seed runs on between
                // cases, so the two cases of three levels get different colours.
                seed = seed * 1103515245u + 12345u;
                // Three levels give 0, 127 and 254, and four give 0, 85, 170 and 255. At least two
                // are needed, or the division would be by zero.
                return static_cast<uint8_t>((seed >> 16) % c.levels * (255 / (c.levels - 1)));
            };
            colour = {level(), level(), level()};
        }
        std::vector<uint8_t> table;
        BuildInverseTable(colours, c.first, c.last, c.packed, table);
        ASSERT_EQ(table.size(), static_cast<size_t>(kInverseTableSize));
        for (int b = 0; b < 32; ++b) {
            for (int g = 0; g < 32; ++g) {
                for (int r = 0; r < 32; ++r) {
                    // Red is the lowest five bits of the index and blue the highest. A component
                    // counts as eight times its value, so the brightest colour is 248, not 255.
                    // The assertion stops at the first difference rather than reporting up to
                    // 32768 of them.
                    ASSERT_EQ(table[static_cast<size_t>(r + 32 * g + 1024 * b)],
                              expected(colours, c.first, c.last, c.packed, 8 * r, 8 * g, 8 * b))
                        << "levels " << c.levels << " packed " << c.packed << " colour " << r << "," << g << "," << b;
                }
            }
        }
    }
}

}  // namespace
