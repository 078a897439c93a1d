// The AVI reader over a file from a writer of its own, laid out the way other tools lay theirs
// out: an audio stream before the video, name and padding chunks in the headers, an INFO list,
// odd-sized chunks with their pad byte, an index, and run-length frames that skip across rows
// and down over rows that stay. One frame in the middle is damaged: it keeps the picture that
// was up, the frames after it go on from there until a frame that paints the whole picture,
// and the reader names it once, however often a seek passes it again.
// The writer here stays apart from the data kit's AviWriter on purpose: the kit writes only the
// plain layout the opening's videos have, and a fault shared by the kit's writer and the reader
// (a pad byte, a chunk size, a move code) would pass unseen over the kit's own files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Avi.h"
#include "support/Harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kW = 37;  // odd: run-length rows have no padding
constexpr int kH = 29;
constexpr int kFrames = 20;
constexpr int kDamaged = 8;
constexpr int kWholeFrame = 14;  // written as a whole picture and marked a key frame in the index
constexpr int kEmptyFrame = 17;  // the same as the one before, stored as an empty chunk

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutId(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out;
    PutId(out, id);
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);  // the pad byte, not counted in the size
    return out;
}

Bytes List(const char* type, const std::vector<Bytes>& children) {
    Bytes body;
    PutId(body, type);
    for (const Bytes& child : children) body.insert(body.end(), child.begin(), child.end());
    return Chunk("LIST", body);
}

Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text) + 1); }

// Frame f, rows top-down: a still background and a box moving down and to the right, whose
// colour changes every frame. Rows above and below the box, and the columns left and right of
// it, stay as they were. The box rests for one frame at the empty one.
Bytes Picture(int frame) {
    const int f = frame < kEmptyFrame ? frame : frame - 1;
    Bytes p(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool box = x >= 2 + f && x < 8 + f && y >= 3 + f && y < 8 + f;
            p[static_cast<size_t>(y) * kW + x] = static_cast<uint8_t>(box ? 200 + f : 16 + (x * 3 + y * 5) % 64);
        }
    return p;
}

// A run of pixels as repeats and literal runs (a literal needs at least three pixels).
void EncodeSpan(Bytes& out, const uint8_t* p, int n) {
    int i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 255 && p[i + run] == p[i]) ++run;
        if (run >= 2) {
            out.insert(out.end(), {static_cast<uint8_t>(run), p[i]});
            i += run;
            continue;
        }
        int j = i;
        while (j < n && j - i < 255 && !(j + 1 < n && p[j + 1] == p[j])) ++j;
        const int literal = j - i;
        if (literal < 3) {
            for (int k = i; k < j; ++k) out.insert(out.end(), {1, p[k]});
        } else {
            out.insert(out.end(), {0, static_cast<uint8_t>(literal)});
            out.insert(out.end(), p + i, p + j);
            if (literal % 2 != 0) out.push_back(0);
        }
        i = j;
    }
}

// BI_RLE8 codes for `picture`, rows from the bottom up; over `before` only the pixels that
// differ are written, reached by end-of-line and move codes. Without `before` every pixel is.
Bytes EncodeRle8(const Bytes& picture, const Bytes* before) {
    Bytes out;
    int cx = 0, cy = 0;
    auto moveTo = [&](int x, int y) {
        if (y > cy && x < cx) {
            out.insert(out.end(), {0, 0});
            cx = 0;
            ++cy;
        }
        while (cx < x || cy < y) {
            const int dx = std::min(x - cx, 255), dy = std::min(y - cy, 255);
            out.insert(out.end(), {0, 2, static_cast<uint8_t>(dx), static_cast<uint8_t>(dy)});
            cx += dx;
            cy += dy;
        }
    };
    for (int y = 0; y < kH; ++y) {
        const size_t row = static_cast<size_t>(kH - 1 - y) * kW;
        auto changed = [&](int x) { return before == nullptr || picture[row + x] != (*before)[row + x]; };
        for (int x = 0; x < kW;) {
            if (!changed(x)) {
                ++x;
                continue;
            }
            int last = x;
            for (int i = x; i < kW && i - last < 4; ++i)
                if (changed(i)) last = i;
            moveTo(x, y);
            EncodeSpan(out, picture.data() + row + x, last + 1 - x);
            cx = x = last + 1;
        }
    }
    out.insert(out.end(), {0, 1});
    return out;
}

Bytes StreamHeader(const char* type, const char* handler, uint32_t length, int right, int bottom) {
    Bytes h;
    PutId(h, type);
    PutId(h, handler);
    Put32(h, 0);                    // flags
    Put32(h, 0);                    // priority, language
    Put32(h, 0);                    // initial frames
    Put32(h, 1);                    // scale
    Put32(h, type[0] == 'v' ? 15 : 11025);  // rate
    Put32(h, 0);                    // start
    Put32(h, length);
    Put32(h, 4096);                 // suggested buffer
    Put32(h, 0xFFFFFFFF);           // quality
    Put32(h, type[0] == 'v' ? 0 : 1);  // sample size
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, static_cast<uint32_t>(right));
    Put16(h, static_cast<uint32_t>(bottom));
    return h;
}

// How the damaged frame is spoilt; its chunk keeps its size.
enum class Damage { RunPastTheRow, MovePastThePicture, LiteralCutShort };

Bytes WriteVideo(Damage damage) {
    Bytes avih;
    for (uint32_t v : {66667u, 0u, 0u, 0x10u /* has an index */, uint32_t(kFrames), 0u, 2u, 4096u, uint32_t(kW), uint32_t(kH), 0u, 0u, 0u, 0u})
        Put32(avih, v);
    Bytes wave;  // 8-bit mono at 11025 Hz
    for (uint32_t v : {1u, 1u}) Put16(wave, v);
    Put32(wave, 11025);
    Put32(wave, 11025);
    for (uint32_t v : {1u, 8u, 0u}) Put16(wave, v);
    Bytes bitmap;
    for (uint32_t v : {40u, uint32_t(kW), uint32_t(kH)}) Put32(bitmap, v);
    Put16(bitmap, 1);
    Put16(bitmap, 8);
    for (uint32_t v : {1u /* BI_RLE8 */, 0u, 2835u, 2835u, 256u, 0u}) Put32(bitmap, v);
    for (int i = 0; i < 256; ++i) Put32(bitmap, static_cast<uint32_t>(i * 0x010101));
    const Bytes header = List("hdrl", {Chunk("avih", avih),
                                       List("strl", {Chunk("strh", StreamHeader("auds", "\0\0\0\0", 77, 0, 0)), Chunk("strf", wave),
                                                     Chunk("strn", Text("the sound"))}),
                                       List("strl", {Chunk("strh", StreamHeader("vids", "mrle", kFrames, kW, kH)), Chunk("strf", bitmap),
                                                     Chunk("strn", Text("a box")), Chunk("JUNK", Bytes(5, 0))}),
                                       Chunk("JUNK", Bytes(13, 0))});
    const Bytes info = List("INFO", {Chunk("ISFT", Text("another writer"))});

    // Movie data: an odd-sized audio chunk before every frame; the index points at each chunk
    // from the 'movi' type.
    Bytes movi, index;
    auto add = [&](const char* id, const Bytes& body, uint32_t flags) {
        PutId(index, id);
        Put32(index, flags);
        Put32(index, static_cast<uint32_t>(4 + movi.size()));
        Put32(index, static_cast<uint32_t>(body.size()));
        const Bytes chunk = Chunk(id, body);
        movi.insert(movi.end(), chunk.begin(), chunk.end());
    };
    for (int f = 0; f < kFrames; ++f) {
        add("00wb", Bytes(7, static_cast<uint8_t>(128 + f)), 0x10);
        const Bytes before = Picture(f - 1);
        Bytes codes = f == 0 || f == kWholeFrame ? EncodeRle8(Picture(f), nullptr) : EncodeRle8(Picture(f), &before);
        if (f == kEmptyFrame) codes.clear();
        if (f == kDamaged) {
            switch (damage) {
                case Damage::RunPastTheRow: codes[0] = 255; break;
                case Damage::MovePastThePicture: codes[0] = 0, codes[1] = 2, codes[2] = 1, codes[3] = 200; break;
                case Damage::LiteralCutShort:
                    codes[codes.size() - 2] = 0, codes[codes.size() - 1] = 250;
                    break;
            }
        }
        add("01dc", codes, f == 0 || f == kWholeFrame ? 0x10 : 0);
    }
    const Bytes movieList = List("movi", {movi});
    Bytes riff;
    PutId(riff, "AVI ");
    for (const Bytes* part : {&header, &info}) riff.insert(riff.end(), part->begin(), part->end());
    const Bytes junk = Chunk("JUNK", Bytes(3, 0));
    riff.insert(riff.end(), junk.begin(), junk.end());
    riff.insert(riff.end(), movieList.begin(), movieList.end());
    const Bytes idx1 = Chunk("idx1", index);
    riff.insert(riff.end(), idx1.begin(), idx1.end());
    return Chunk("RIFF", riff);
}

// What the frames after the damaged one show: the picture before it, changed by the frames
// that came after it, until a whole picture.
Bytes Expected(int f) {
    if (f < kDamaged || f >= kWholeFrame) return Picture(f);
    Bytes shown = Picture(kDamaged - 1);
    for (int g = kDamaged + 1; g <= f; ++g) {
        const Bytes now = Picture(g), before = Picture(g - 1);
        for (size_t i = 0; i < shown.size(); ++i)
            if (now[i] != before[i]) shown[i] = now[i];
    }
    return shown;
}

TEST(AviDamage, TheFramesAfterADamagedOneGoOnFromThePictureBeforeIt) {
    for (const Damage damage : {Damage::RunPastTheRow, Damage::MovePastThePicture, Damage::LiteralCutShort}) {
        SCOPED_TRACE(static_cast<int>(damage));
        const Bytes video = WriteVideo(damage);
        platform::AviReader reader;
        std::string error;
        ASSERT_TRUE(reader.OpenBytes(video, error)) << error;
        ASSERT_EQ(reader.Width(), kW);
        ASSERT_EQ(reader.Height(), kH);
        ASSERT_EQ(reader.FrameCount(), uint32_t{kFrames});
        EXPECT_NE(Expected(kWholeFrame - 1), Picture(kWholeFrame - 1)) << "the damage must be seen, or this proves nothing";

        Bytes pixels(static_cast<size_t>(kW) * kH);
        for (int f = 0; f < kFrames; ++f) {
            const Bytes up = pixels;
            const bool fetched = reader.ReadFrame(static_cast<uint32_t>(f), pixels.data(), &error);
            if (f == kDamaged) {
                EXPECT_FALSE(fetched);
                EXPECT_FALSE(error.empty());
                EXPECT_EQ(pixels, up) << "the picture stays as it was";
                continue;
            }
            ASSERT_TRUE(fetched) << f << ": " << error;
            EXPECT_EQ(pixels, Expected(f)) << f;
        }
        std::vector<platform::AviReader::FrameFault> faults = reader.TakeFaults();
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].frame, uint32_t{kDamaged});
        EXPECT_FALSE(faults[0].reason.empty());

        // Seeks back over the damage, to before it and into the recovered part, give the same
        // frames and name nothing again.
        for (int f : {11, 3, kDamaged - 1, 12, kWholeFrame + 2, kEmptyFrame, kDamaged + 1, kFrames - 1, 0}) {
            ASSERT_TRUE(reader.ReadFrame(static_cast<uint32_t>(f), pixels.data(), &error)) << f << ": " << error;
            EXPECT_EQ(pixels, Expected(f)) << "seek to " << f;
        }
        EXPECT_FALSE(reader.ReadFrame(kDamaged, pixels.data()));
        EXPECT_TRUE(reader.TakeFaults().empty());
    }
}

// The same through a file on disk, read the way the opening reads it: frame by frame from a
// seek into the middle.
class AviDamageFile : public testsupport::HeadlessTest {};

TEST_F(AviDamageFile, AFileOnDiskBehavesTheSame) {
    const Bytes video = WriteVideo(Damage::RunPastTheRow);
    ASSERT_TRUE(Program().Write("Movie/clip.avi", std::string(video.begin(), video.end())));
    platform::AviReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open("MOVIE\\CLIP.AVI", error)) << error;
    Bytes pixels(static_cast<size_t>(kW) * kH);
    ASSERT_TRUE(reader.ReadFrame(10, pixels.data(), &error)) << error;
    EXPECT_EQ(pixels, Expected(10));
    ASSERT_EQ(reader.TakeFaults().size(), 1u) << "found on the way to frame 10";
    for (int f = 11; f < kFrames; ++f) {
        ASSERT_TRUE(reader.ReadFrame(static_cast<uint32_t>(f), pixels.data(), &error)) << error;
        EXPECT_EQ(pixels, Expected(f)) << f;
    }
    EXPECT_TRUE(reader.TakeFaults().empty());
}

}  // namespace
