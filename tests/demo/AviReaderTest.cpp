// The platform's AVI reader over files the data kit writes: both codecs give the same frames in
// any order, the frame rectangle and row padding are honoured, and damaged files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "datakit/AviWriter.h"
#include "platform/Avi.h"

namespace {

using Bytes = std::vector<uint8_t>;

using datakit::AviCodec;
using datakit::ChunkBody;
using datakit::PatternVideo;

// Reads frame n into a buffer of Width x Height bytes with no row padding, the layout the expected
// frames are compared in. The buffer starts at 0xEE so that pixels the reader leaves unwritten
// stand out. A failed read is recorded, but the buffer still comes back.
Bytes Frame(platform::AviReader& reader, uint32_t n) {
    Bytes pixels(static_cast<size_t>(reader.Width()) * reader.Height(), 0xEE);
    EXPECT_TRUE(reader.ReadFrame(n, pixels.data())) << n;
    return pixels;
}

// Overwrites four bytes in place, lowest first: 0x00180001 becomes 01 00 18 00. There is no bounds
// check, so at + 3 must lie inside the file.
void PutU32(Bytes& file, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A width of 7 makes the stored rows of the uncompressed file 8 bytes long, so padding taken for
// pixels would shift every row after the first.
TEST(AviReader, BothCodecsGiveTheSameFramesInAnyOrder) {
    for (const bool grouped : {false, true}) {
        datakit::AviVideo raw = PatternVideo(7, 5, 12, AviCodec::Uncompressed);
        datakit::AviVideo rle = PatternVideo(7, 5, 12, AviCodec::Rle8);
        raw.recLists = rle.recLists = grouped;
        raw.emptyRepeats = rle.emptyRepeats = true;
        // Two equal neighbours give the writer a repeated frame to store.
        raw.frames[6] = raw.frames[5];
        rle.frames[6] = rle.frames[5];
        platform::AviReader a, b;
        std::string error;
        ASSERT_TRUE(a.OpenBytes(datakit::WriteAvi(raw), error)) << error;
        ASSERT_TRUE(b.OpenBytes(datakit::WriteAvi(rle), error)) << error;
        EXPECT_EQ(a.Width(), 7);
        EXPECT_EQ(a.Height(), 5);
        EXPECT_EQ(a.FrameCount(), 12u);
        EXPECT_EQ(b.FrameCount(), 12u);
        // The order goes forward (5 to 6), jumps ahead (6 to 11) and goes back (11 to 3, 7 to 6),
        // so the repeated frame 6 is reached from both sides.
        for (uint32_t n : {0u, 1u, 5u, 6u, 11u, 3u, 0u, 7u, 6u}) {
            EXPECT_EQ(Frame(a, n), raw.frames[n]) << n;
            EXPECT_EQ(Frame(b, n), raw.frames[n]) << n;
        }
        // 35 is 7 x 5. Frames count from 0, so 12 is the first index past the end.
        Bytes pixels(35);
        EXPECT_FALSE(a.ReadFrame(12, pixels.data()));
    }
}

TEST(AviReader, TheFrameRectangleGivesThePicturesSize) {
    datakit::AviVideo video = PatternVideo(8, 6, 2, AviCodec::Uncompressed);
    video.frameRight = 5;
    video.frameBottom = 4;
    platform::AviReader reader;
    std::string error;
    ASSERT_TRUE(reader.OpenBytes(datakit::WriteAvi(video), error)) << error;
    EXPECT_EQ(reader.Width(), 5);
    EXPECT_EQ(reader.Height(), 4);
    const Bytes frame = Frame(reader, 1);
    // The last pixel of the 5 x 4 picture: index 19 in rows of 5, but 28 in the stored rows of 8.
    EXPECT_EQ(frame[3 * 5 + 4], video.frames[1][3 * 8 + 4]) << "the top-left part of the stored picture";
    video.frameRight = video.frameBottom = 0;
    ASSERT_TRUE(reader.OpenBytes(datakit::WriteAvi(video), error)) << error;
    EXPECT_EQ(reader.Width(), 8) << "an empty rectangle: the bitmap's size";
    EXPECT_EQ(reader.Height(), 6);
}

// Damage to the headers must fail in OpenBytes; damage inside one frame's data must let the file
// open and fail in ReadFrame.
TEST(AviReader, DamagedFilesAndFramesAreRefused) {
    const Bytes good = datakit::WriteAvi(PatternVideo(8, 4, 3, AviCodec::Rle8));
    const size_t strf = ChunkBody(good, "strf"), strh = ChunkBody(good, "strh");
    // Each call patches its own copy, so a case carries one fault and `good` stays intact.
    auto patched = [&](size_t at, uint32_t value) {
        Bytes b = good;
        PutU32(b, at, value);
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case refused[] = {
        {"empty", {}},
        {"not RIFF", patched(0, 0x12345678)},
        {"no video stream", patched(strh, 0x73647561)},  // 'auds'
        {"24-bit", patched(strf + 12, 0x00180001)},
        {"another codec", patched(strf + 16, 2)},
        {"too wide", patched(strf + 4, 4000)},
        {"no height", patched(strf + 8, 0)},
        {"no frames", patched(strh + 32, 0) /* length 0: the chunks count */},
        {"header only", Bytes(good.begin(), good.begin() + static_cast<long>(ChunkBody(good, "movi") - 4))},
    };
    for (const Case& c : refused) {
        platform::AviReader reader;
        std::string error;
        const bool opened = reader.OpenBytes(c.file, error);
        // The one entry that must open. It is picked out by its label, so renaming the label sends
        // it into the refusal checks below.
        if (std::string(c.what) == "no frames") {
            EXPECT_TRUE(opened) << "a zero length counts the frames there are";
            EXPECT_EQ(reader.FrameCount(), 3u);
            continue;
        }
        EXPECT_FALSE(opened) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(reader.IsOpen());
    }
    // A file cut inside its movie keeps the whole frames before the cut.
    platform::AviReader cut;
    std::string error;
    const size_t first = ChunkBody(good, "00dc");
    // The chunk's size field sits just before its body; its low two bytes are enough for a frame
    // this small.
    const size_t firstSize = good[first - 4] | good[first - 3] << 8;
    // Skips the first body, its pad byte if the size is odd, and the next chunk's 8-byte header,
    // then goes 2 bytes into the second body. A size of 13 would give 13 + 1 + 8 + 2 = 24 bytes
    // past `first`.
    const size_t inSecond = first + firstSize + (firstSize & 1) + 8 + 2;
    ASSERT_TRUE(cut.OpenBytes(Bytes(good.begin(), good.begin() + static_cast<long>(inSecond)), error)) << error;
    EXPECT_EQ(cut.FrameCount(), 1u);
    // A run that passes the row's end fails that frame only.
    Bytes badRun = good;
    // The first byte of the RLE data is a run length, and 200 pixels cannot fit a row of 8.
    // Opening still succeeds because the run is checked only when the frame is read.
    badRun[ChunkBody(good, "00dc")] = 200;
    platform::AviReader reader;
    ASSERT_TRUE(reader.OpenBytes(badRun, error));
    Bytes pixels(32);
    EXPECT_FALSE(reader.ReadFrame(0, pixels.data(), &error));
    EXPECT_FALSE(error.empty());
    // An uncompressed frame shorter than its picture.
    Bytes shortFrame = datakit::WriteAvi(PatternVideo(8, 4, 2, AviCodec::Uncompressed));
    // Declares 8 bytes, a single row, where the 8 x 4 picture needs 32.
    PutU32(shortFrame, ChunkBody(shortFrame, "00db") - 4, 8);
    ASSERT_TRUE(reader.OpenBytes(shortFrame, error)) << error;
    EXPECT_FALSE(reader.ReadFrame(0, pixels.data()));
}

}  // namespace
