#pragma once
// The one reader of RIFF WAVE files, for the effects (parsed from a loaded image) and the music
// (walked in the open file). Every chunk is checked against the bytes that really exist: a
// RIFF size past the end, a chunk that runs over, or a data chunk longer than the file never
// lead to a read outside what is there.
#include <cstddef>
#include <cstdint>

class File;

struct WaveFormat {
    uint16_t formatTag = 0;  // 1 PCM
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;  // 8 when the chunk is too short to say
};

struct WaveLayout {
    bool hasFormat = false;
    WaveFormat format;
    bool hasData = false;
    uint32_t dataOffset = 0;  // from the start of the file
    uint32_t dataSize = 0;    // cut to the bytes that exist
};

// Random access to the bytes of a RIFF file or image.
class RiffSource {
public:
    virtual ~RiffSource() = default;
    virtual uint64_t Size() const = 0;
    // True only when all `count` bytes came.
    virtual bool ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
};

// Walks the chunks of a RIFF WAVE: the first "fmt " chunk of at least 14 bytes and the first
// "data" chunk. With `needFormat` both must be found, else only the data. False for anything
// that is not RIFF/WAVE or lacks what is needed.
bool ParseWaveLayout(RiffSource& source, bool needFormat, WaveLayout& layout);

// An effect file loaded into memory (at most the load buffer's size of it).
bool ParseWaveImage(const void* image, size_t size, WaveLayout& layout);

// A music file: only its data chunk is needed.
bool FindWaveData(File& file, WaveLayout& layout);
