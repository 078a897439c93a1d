/*
 * Builds a complete AVI file in memory from 8-bit frames, working from the inside out. Chunk and
 * List wrap a finished body with its id and size, so inner parts must be complete before they are
 * wrapped. WriteAvi fills the headers, then takes the frames in order: each becomes RawFrame's
 * padded rows, EncodeRle8's codes against the frame before, or an empty chunk, and gets an index
 * entry. PatternVideo makes input for it, and ChunkBody finds places in its output.
 */
#include "datakit/AviWriter.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace datakit {
namespace {

using Bytes = std::vector<uint8_t>;

void PutU16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void PutU32(Bytes& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}
// Copies exactly four characters and no terminator, so id must have at least four.
void PutId(Bytes& out, const char* id) {
    out.resize(out.size() + 4);
    std::memcpy(out.data() + out.size() - 4, id, 4);
}

// The size field counts the body alone, while an odd body is followed by a zero so that the next
// chunk starts at an even offset. A 5-byte body gives 8 + 5 + 1 = 14 bytes and the size 5.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out;
    PutId(out, id);
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
    return out;
}

// A list is a chunk whose body begins with the type, so its size includes those four bytes.
Bytes List(const char* type, const Bytes& body) {
    Bytes inner;
    PutId(inner, type);
    inner.insert(inner.end(), body.begin(), body.end());
    return Chunk("LIST", inner);
}

Bytes RawFrame(const uint8_t* frame, int width, int height) {
    // Rows are padded to a multiple of four, 10 pixels to 12 bytes, and go out bottom row first,
    // as the positive height in the format header promises.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    Bytes out(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.data() + (height - 1 - y) * stride, frame + static_cast<size_t>(y) * width, static_cast<size_t>(width));
    }
    return out;
}

// Changed pixels of one row from x on, up to the next stretch of four unchanged ones.
void EncodeChanged(Bytes& out, const uint8_t* row, int from, int to) {
    // The row 5 5 5 7 8 9 4 4 becomes 3 5, then 0 3 7 8 9 0, then 2 4: a run as count and value,
    // three literals padded to an even length, and another run. Counts stop at 255 to fit a byte.
    int x = from;
    while (x < to) {
        int run = 1;
        while (x + run < to && run < 255 && row[x + run] == row[x]) ++run;
        if (run >= 2) {
            out.insert(out.end(), {static_cast<uint8_t>(run), row[x]});
            x += run;
            continue;
        }
        // Literals up to the next pair of equal pixels.
        int n = 1;
        while (x + n < to && n < 255 && !(x + n + 1 < to && row[x + n] == row[x + n + 1])) ++n;
        // After a 0, the values 0, 1 and 2 mean end of row, end of picture and skip, so one or two
        // literals cannot use that form and go out as runs of one.
        if (n < 3) {
            for (int i = 0; i < n; ++i) out.insert(out.end(), {1, row[x + i]});
        } else {
            out.insert(out.end(), {0, static_cast<uint8_t>(n)});
            out.insert(out.end(), row + x, row + x + n);
            if (n & 1) out.push_back(0);
        }
        x += n;
    }
}

}  // namespace

Bytes EncodeRle8(const uint8_t* frame, const uint8_t* before, int width, int height) {
    Bytes out;
    for (int fromBottom = 0; fromBottom < height; ++fromBottom) {
        const int y = height - 1 - fromBottom;
        const uint8_t* row = frame + static_cast<size_t>(y) * width;
        const uint8_t* old = before != nullptr ? before + static_cast<size_t>(y) * width : nullptr;
        int x = 0;
        while (x < width) {
            int same = 0;
            while (old != nullptr && x + same < width && row[x + same] == old[x + same]) ++same;
            if (x + same == width && old != nullptr) break;  // the rest of the row stays
            // A skip code takes four bytes, so a shorter unchanged stretch is coded as pixels
            // instead. One skip covers at most 255 columns; what is left of a longer stretch goes
            // round the loop again.
            if (same >= 4) {
                const int skip = std::min(same, 255);
                out.insert(out.end(), {0, 2, static_cast<uint8_t>(skip), 0});
                x += skip;
                continue;
            }
            // The span takes in up to three unchanged pixels and the first changed one, then grows
            // across gaps shorter than four. In a row of 10 with changes at 2 and 5 it covers 0 to
            // 5, and the rest stays. Without an older frame it runs to the row's end.
            int end = x + same + 1;
            while (end < width) {
                int unchanged = 0;
                while (old != nullptr && end + unchanged < width && row[end + unchanged] == old[end + unchanged]) ++unchanged;
                if (unchanged >= 4 || end + unchanged == width) break;
                end += unchanged + 1;
            }
            EncodeChanged(out, row, x, end);
            x = end;
        }
        // The last row closes with 0 1, end of picture, in place of 0 0, end of row. A row with no
        // change still needs its mark, or the decoder would draw the rows above it too low.
        out.insert(out.end(), {0, static_cast<uint8_t>(fromBottom + 1 == height ? 1 : 0)});
    }
    return out;
}

Bytes WriteAvi(const AviVideo& video) {
    const size_t pixels = static_cast<size_t>(video.width) * video.height;
    if (video.width <= 0 || video.height <= 0) return {};
    // The encoders read width * height indices from each frame without checking, so a frame of
    // another size must be refused here.
    for (const Bytes& frame : video.frames) {
        if (frame.size() != pixels) return {};
    }
    const bool rle = video.codec == AviCodec::Rle8;
    const auto frameCount = static_cast<uint32_t>(video.frames.size());
    const size_t stride = (static_cast<size_t>(video.width) + 3) & ~size_t{3};

    Bytes avih;
    PutU32(avih, 66666);  // microseconds a frame: 15 a second
    PutU32(avih, 0);
    PutU32(avih, 0);
    PutU32(avih, 0x10);  // has an index
    PutU32(avih, frameCount);
    PutU32(avih, 0);
    PutU32(avih, 1);
    PutU32(avih, static_cast<uint32_t>(stride * video.height));
    PutU32(avih, static_cast<uint32_t>(video.width));
    PutU32(avih, static_cast<uint32_t>(video.height));
    for (int i = 0; i < 4; ++i) PutU32(avih, 0);

    Bytes strh;
    PutId(strh, "vids");
    PutId(strh, rle ? "mrle" : "DIB ");
    PutU32(strh, 0);
    PutU32(strh, 0);
    PutU32(strh, 0);
    PutU32(strh, 1);   // scale
    PutU32(strh, 15);  // rate
    PutU32(strh, 0);
    PutU32(strh, frameCount);
    PutU32(strh, static_cast<uint32_t>(stride * video.height));
    PutU32(strh, 0xFFFFFFFF);
    PutU32(strh, 0);
    PutU16(strh, 0);
    PutU16(strh, 0);
    PutU16(strh, static_cast<uint32_t>(video.frameRight < 0 ? video.width : video.frameRight));
    PutU16(strh, static_cast<uint32_t>(video.frameBottom < 0 ? video.height : video.frameBottom));

    Bytes strf;
    PutU32(strf, 40);
    PutU32(strf, static_cast<uint32_t>(video.width));
    PutU32(strf, static_cast<uint32_t>(video.height));
    PutU16(strf, 1);
    PutU16(strf, 8);
    PutU32(strf, rle ? 1 : 0);
    PutU32(strf, static_cast<uint32_t>(stride * video.height));
    PutU32(strf, 0);
    PutU32(strf, 0);
    PutU32(strf, 256);
    PutU32(strf, 0);
    // Entries go out as blue, green, red and a zero byte, which makes the body of this chunk 40 +
    // 256 * 4 = 1064 bytes.
    for (const Rgb& c : video.palette) strf.insert(strf.end(), {c.b, c.g, c.r, 0});

    Bytes strl = Chunk("strh", strh);
    const Bytes strfChunk = Chunk("strf", strf);
    strl.insert(strl.end(), strfChunk.begin(), strfChunk.end());
    Bytes hdrl = Chunk("avih", avih);
    const Bytes strlList = List("strl", strl);
    hdrl.insert(hdrl.end(), strlList.begin(), strlList.end());

    Bytes movi, index;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const uint8_t* before = i > 0 ? video.frames[i - 1].data() : nullptr;
        Bytes data;
        // A repeat still gets a chunk and an index entry, only without data, so the number of
        // frames in the headers holds.
        const bool repeat = video.emptyRepeats && before != nullptr && video.frames[i] == video.frames[i - 1];
        if (!repeat) {
            data = rle ? EncodeRle8(video.frames[i].data(), before, video.width, video.height)
                       : RawFrame(video.frames[i].data(), video.width, video.height);
        }
        Bytes chunk = Chunk(rle ? "00dc" : "00db", data);
        PutId(index, rle ? "00dc" : "00db");
        // 0x10 marks a key frame. Run-length frames after the first are coded against the one
        // before, so they get 0.
        PutU32(index, i == 0 || !rle ? 0x10 : 0);
        // Offsets count from the movi type id, so this must be computed before the chunk is
        // appended. The first frame is at 4, or at 16 in a rec list, whose id, size and type take
        // 12 bytes.
        PutU32(index, static_cast<uint32_t>(4 + movi.size() + (video.recLists ? 12 : 0)));
        PutU32(index, static_cast<uint32_t>(data.size()));
        if (video.recLists) chunk = List("rec ", chunk);
        movi.insert(movi.end(), chunk.begin(), chunk.end());
    }

    Bytes body;
    PutId(body, "AVI ");
    const Bytes hdrlList = List("hdrl", hdrl), moviList = List("movi", movi), idx1 = Chunk("idx1", index);
    body.insert(body.end(), hdrlList.begin(), hdrlList.end());
    body.insert(body.end(), moviList.begin(), moviList.end());
    body.insert(body.end(), idx1.begin(), idx1.end());
    return Chunk("RIFF", body);
}

AviVideo PatternVideo(int width, int height, int frames, AviCodec codec) {
    AviVideo video;
    video.width = width;
    video.height = height;
    video.codec = codec;
    for (int f = 0; f < frames; ++f) {
        Bytes frame(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The right half is the same in frames 1 and 2 but changes from 2 to 3, while the
                // left half moves by 3 each time, with the cast wrapping sums above 255.
                frame[static_cast<size_t>(y) * width + x] =
                    static_cast<uint8_t>(x < width / 2 ? x * 7 + y * 13 + f * 3 : (f % 3 == 0 ? y : 250 + x % 6));
            }
        }
        video.frames.push_back(std::move(frame));
    }
    return video;
}

size_t ChunkBody(std::span<const uint8_t> file, const char* id, int nth) {
    for (size_t i = 0; i + 8 <= file.size(); ++i) {
        // nth counts down only on a match, as && skips it otherwise. The scan moves by single
        // bytes, so an id that happens to occur in pixel data counts too. A hit returns at least
        // 8, which keeps 0 free for "none".
        if (std::memcmp(file.data() + i, id, 4) == 0 && nth-- == 0) return i + 8;
    }
    return 0;
}

}  // namespace datakit
