#pragma once
// Video frames from AVI files: the first video stream of a file, frame by frame, as 8-bit
// palette indices. The indices are used as they stand (the file's own palette is not read), so
// a video shares the colours the game has set. Decoded are uncompressed 8-bit frames and 8-bit
// run-length frames (BI_RLE8); any other codec or depth is refused when the file is opened.
//
// Everything in the file is checked against the bytes that are there: a chunk size past its
// list, a frame larger than its picture, a run that passes a row, a header that is too short.
// A refused file or frame gives false and a reason, never a read outside the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AviReader {
public:
    AviReader();
    ~AviReader();
    AviReader(const AviReader&) = delete;
    AviReader& operator=(const AviReader&) = delete;

    // Opens a game path (see Files.h); false with the reason in `error`. An open reader is
    // closed first.
    bool Open(const std::string& gamePath, std::string& error);
    // The same over bytes already in memory (tests and fuzzing).
    bool OpenBytes(std::vector<uint8_t> bytes, std::string& error);
    void Close();
    bool IsOpen() const;

    // The picture's size: the right and bottom of the stream's frame rectangle, or the stored
    // bitmap's size when that rectangle is empty. At most 2560x1920.
    int Width() const;
    int Height() const;
    // Frames in the stream: its stated length, cut to the frame chunks that exist.
    uint32_t FrameCount() const;

    // Frame n into `pixels` (Width() x Height() bytes, rows from the top down, no padding).
    // A frame stored empty repeats the frame before it. False with a reason for a frame beyond
    // the stream or one whose own data is damaged; `pixels` are then left as they were, so the
    // picture stays. Damage does not spread: the frames after a damaged one go on from the
    // picture before it (until one that paints the whole picture), each costing one decode.
    bool ReadFrame(uint32_t n, uint8_t* pixels, std::string* error = nullptr);

    // The damaged frames found since the last call; each frame is named once in the reader's life,
    // even when a later seek passes it again.
    struct FrameFault {
        uint32_t frame = 0;
        std::string reason;
    };
    std::vector<FrameFault> TakeFaults();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
