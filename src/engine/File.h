#pragma once
// A file opened either for reading or for writing, with reads and writes of an exact count.
// Paths are the game's own (Windows-style, matched without regard to case).
#include <cstddef>
#include <cstdint>

#include "platform/Files.h"

class File {
public:
    enum class Origin : uint8_t { Start, Current, End };

    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // False when this object already holds an open file (which stays open) or the file
    // cannot be opened. Only regular files open: anything else at the path is logged and
    // refused as missing.
    bool OpenRead(const char* path);
    // Creates the file or truncates an existing one. Files whose loss would hurt (saves,
    // settings) are written through platform::ReplaceFiles instead.
    bool OpenWrite(const char* path);
    // True only when exactly `count` bytes came; false for a file opened for writing.
    bool Read(void* buffer, size_t count);
    // True only when exactly `count` bytes went; false for a file opened for reading.
    bool Write(const void* buffer, size_t count);
    bool Seek(int64_t offset, Origin origin);
    // The file's size in bytes, -1 when closed.
    int64_t Size() const;
    void Close();

    bool IsOpen() const { return handle_ != platform::kNoFile; }
    bool IsWriting() const { return writing_ != 0; }

private:
    platform::FileHandle handle_ = platform::kNoFile;
    uint32_t writing_ = 0;
};
