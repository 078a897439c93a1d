#pragma once
// AVI files with one 8-bit video stream, as the opening plays them: uncompressed frames or
// run-length frames (BI_RLE8, each frame written as the change from the one before), with an
// index chunk. The damage options make the files a reader must refuse or survive.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "datakit/Bmp.h"

namespace datakit {

enum class AviCodec : uint8_t { Uncompressed, Rle8 };

struct AviVideo {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> frames;  // width x height indices each, rows top-down
    std::array<Rgb, 256> palette{};
    AviCodec codec = AviCodec::Uncompressed;
    bool emptyRepeats = false;  // a frame equal to the one before is stored as an empty chunk
    bool recLists = false;      // frame chunks grouped in LIST 'rec '
    // The frame rectangle of the stream header; 0 x 0 leaves it empty (the bitmap's size holds).
    int frameRight = -1, frameBottom = -1;  // -1: width and height
};

// The file's bytes; empty when a frame's size does not match.
std::vector<uint8_t> WriteAvi(const AviVideo& video);

// One frame's run-length codes over the frame before (null: over a black picture).
std::vector<uint8_t> EncodeRle8(const uint8_t* frame, const uint8_t* before, int width, int height);

// A w x h video of `frames` frames for tests and seeds: the left half moves every frame, pixel
// (x, y) of frame f being (x * 7 + y * 13 + f * 3) mod 256; the right half switches between two
// still pictures (rows of their own colour on every third frame, stripes between), so that
// both codecs meet changed and unchanged stretches. The palette stays black.
AviVideo PatternVideo(int width, int height, int frames, AviCodec codec);

// The offset of the body of the `nth` chunk with the id `id` in a written file, found by its
// bytes alone (for damaging a file where it hurts); 0 when there is none.
size_t ChunkBody(std::span<const uint8_t> file, const char* id, int nth = 0);

}  // namespace datakit
