// The RIFF reader against well-formed files of odd shapes and damaged ones.
#include <gtest/gtest.h>

#include "datakit/WavWriter.h"
#include "sound/RiffReader.h"

namespace {

using datakit::Bytes;
using datakit::RiffChunk;

// The sample bytes count up from 0 and wrap after 255. With `declared` left at -1 the chunk header
// states the real size; another value makes the header disagree with the bytes that follow it.
RiffChunk Data(size_t bytes, int64_t declared = -1) {
    Bytes pcm(bytes);
    for (size_t i = 0; i < bytes; ++i) pcm[i] = static_cast<uint8_t>(i);
    return {"data", pcm, declared};
}

// Resizing cuts the format chunk or pads it with zeros. At 14 bytes the bits-per-sample field is
// gone, and the reader is expected to report 8 bits.
RiffChunk Fmt(uint32_t size) {
    RiffChunk fmt = datakit::PcmFormatChunk(2, 22050, 16);
    fmt.data.resize(size);
    return fmt;
}

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(RiffReaderTest, ShapesOfFiles) {
    struct Case {
        const char* name;
        Bytes image;
        bool ok;
        // Offsets count from the start of the file: 12 bytes of RIFF header, 8 + 16 of fmt and 8
        // of data header give 44 for the plain file.
        uint32_t dataOffset, dataSize;
        uint16_t bits;
    };
    const RiffChunk list{"LIST", Bytes(7, 'x'), -1};  // odd: padded to 8
    // The RIFF size counts from the WAVE tag. In the case that cuts the data, 4 + 24 + 8 + 10
    // covers the tag, the fmt chunk, the data header and 10 of the 20 sample bytes, so 10 is the
    // size expected.
    const Case cases[] = {
        {"plain", datakit::MakeRiffWave({Fmt(16), Data(100)}), true, 44, 100, 16},
        {"chunks around, odd one padded", datakit::MakeRiffWave({list, Fmt(18), list, Data(10), list}),
         true, 12 + 16 + 26 + 16 + 8, 10, 16},
        {"data before fmt", datakit::MakeRiffWave({Data(6), Fmt(16)}), true, 20, 6, 16},
        {"14-byte fmt is 8-bit", datakit::MakeRiffWave({Fmt(14), Data(4)}), true, 42, 4, 8},
        {"fmt too short is skipped", datakit::MakeRiffWave({Fmt(12), Data(4)}), false, 0, 0, 0},
        {"no data", datakit::MakeRiffWave({Fmt(16)}), false, 0, 0, 0},
        {"no fmt", datakit::MakeRiffWave({Data(8)}), false, 0, 0, 0},
        {"data longer than the file", datakit::MakeRiffWave({Fmt(16), Data(50, 5000)}), true, 44,
         50, 16},
        {"RIFF size past the end", datakit::MakeRiffWave({Fmt(16), Data(20)}, 1 << 30), true, 44,
         20, 16},
        {"RIFF size cuts the data", datakit::MakeRiffWave({Fmt(16), Data(20)}, 4 + 24 + 8 + 10),
         true, 44, 10, 16},
        {"RIFF size ends before data", datakit::MakeRiffWave({Fmt(16), Data(20)}, 4 + 24), false,
         0, 0, 0},
        {"chunk size runs past everything", datakit::MakeRiffWave({{"junk", Bytes(4), 0x7FFFFFF0}, Fmt(16), Data(4)}),
         false, 0, 0, 0},
        {"fmt cut short by the end", Cut(datakit::MakeRiffWave({Fmt(16)}), 30), false, 0, 0, 0},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0, 0, 0},
        {"not WAVE", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, false, 0, 0, 0},
        {"header only", Bytes{'R', 'I', 'F', 'F'}, false, 0, 0, 0},
        {"empty", Bytes{}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveLayout layout;
        // A copy of exactly the file's size, so that ASan sees any read past it.
        std::vector<uint8_t> exact(c.image);
        ASSERT_EQ(ParseWaveImage(exact.data(), exact.size(), layout), c.ok);
        // A refused image promises nothing about the layout, so its fields are compared only after
        // success.
        if (!c.ok) continue;
        EXPECT_EQ(layout.dataOffset, c.dataOffset);
        EXPECT_EQ(layout.dataSize, c.dataSize);
        EXPECT_EQ(layout.format.bits, c.bits);
        // The sum is taken in 64 bits, since two large 32-bit values could wrap and pass the
        // check.
        EXPECT_LE(uint64_t{layout.dataOffset} + layout.dataSize, exact.size());
    }
}

}  // namespace
