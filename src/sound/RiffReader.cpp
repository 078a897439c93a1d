/*
 * Walks the chunks of a RIFF WAVE and reports where its samples lie, in a memory image or in an
 * open file. ImageSource and FileSource hide where the bytes come from and refuse a read that
 * would leave them, so ParseWaveLayout can serve both with one walk. The result holds offsets and
 * sizes, not samples; the caller fetches those itself.
 */
#include "sound/RiffReader.h"

#include <algorithm>
#include <cstring>

#include "engine/ByteReader.h"
#include "engine/File.h"

namespace {

class ImageSource : public RiffSource {
public:
    ImageSource(const void* image, size_t size)
        : image_(static_cast<const uint8_t*>(image)), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buffer, size_t count) override {
        // Compared by subtraction because offset + count could wrap; the first test keeps size_ -
        // offset from going below zero.
        if (offset > size_ || count > size_ - offset) return false;
        std::memcpy(buffer, image_ + offset, count);
        return true;
    }

private:
    const uint8_t* image_;
    size_t size_;
};

class FileSource : public RiffSource {
public:
    // The size is taken once, here, and a negative one becomes 0, which leaves nothing to read.
    explicit FileSource(File& file) : file_(file), size_(std::max<int64_t>(file.Size(), 0)) {}
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buffer, size_t count) override {
        if (offset > size_ || count > size_ - offset) return false;
        return file_.Seek(static_cast<int64_t>(offset), File::Origin::Start) &&
               file_.Read(buffer, count);
    }

private:
    File& file_;
    uint64_t size_;
};

void ReadFormat(const uint8_t* fmt, uint32_t size, WaveFormat& format) {
    // Takes 16 bytes whatever the chunk's size, so the caller passes a zero-filled array of that
    // length.
    ByteReader in(fmt, 16);
    format.formatTag = in.U16();
    format.channels = in.U16();
    format.rate = in.U32();
    in.U32();  // bytes per second: the rest follows from the others
    format.blockAlign = in.U16();
    const uint16_t bits = in.U16();
    // A 14-byte chunk has no bits-per-sample field: such old files hold 8-bit samples.
    format.bits = size >= 16 ? bits : 8;
}

}  // namespace

bool ParseWaveLayout(RiffSource& source, bool needFormat, WaveLayout& layout) {
    layout = WaveLayout{};
    uint8_t header[12];
    if (!source.ReadAt(0, header, sizeof header)) return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        return false;
    }
    // The walk ends at the RIFF size or at the end of what exists, whichever comes first.
    const uint64_t end = std::min<uint64_t>(uint64_t{ByteReader(header + 4, 4).U32()} + 8, source.Size());
    uint64_t pos = 12;
    while (pos + 8 <= end) {
        uint8_t chunk[8];
        if (!source.ReadAt(pos, chunk, sizeof chunk)) return false;
        const uint32_t size = ByteReader(chunk + 4, 4).U32();
        const uint64_t start = pos + 8;
        // Cannot go below zero: the loop condition has already placed the whole chunk header
        // before the end.
        const uint64_t available = end - start;
        if (!layout.hasFormat && std::memcmp(chunk, "fmt ", 4) == 0 && size >= 14) {
            if (size > available) return false;  // a format chunk cut short is no format
            uint8_t fmt[16] = {};
            if (!source.ReadAt(start, fmt, std::min<uint32_t>(size, 16))) return false;
            ReadFormat(fmt, size, layout.format);
            layout.hasFormat = true;
        } else if (!layout.hasData && std::memcmp(chunk, "data", 4) == 0) {
            layout.hasData = true;
            layout.dataOffset = static_cast<uint32_t>(start);
            // A declared size of 1,000 with 600 bytes left gives 600, so a truncated file still
            // yields the samples it has.
            layout.dataSize = static_cast<uint32_t>(std::min<uint64_t>(size, available));
        }
        // The data may come before the format; with needFormat the walk then goes on past it.
        if (layout.hasData && (layout.hasFormat || !needFormat)) return true;
        // Chunks are padded to an even length: one of 5 bytes starting at 20 puts the next header
        // at 26. The 64-bit position keeps a huge size from wrapping back into the file.
        pos = start + size + (size & 1);
    }
    return false;
}

bool ParseWaveImage(const void* image, size_t size, WaveLayout& layout) {
    ImageSource source(image, size);
    return ParseWaveLayout(source, true, layout);
}

// The walk moves the file position, so the caller must seek to dataOffset before reading samples.
bool FindWaveData(File& file, WaveLayout& layout) {
    FileSource source(file);
    return ParseWaveLayout(source, false, layout);
}
