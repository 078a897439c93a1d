#pragma once
// The read stream of the opening's pictures: a plain file, or one entry of the three picture
// archives (op_data.bin and its siblings). A path ending in "." names an entry: the folder, one
// digit for the archive slot (ArchiveSlotName), four digits for the entry and the ".". An
// archive has no header: entry i's 28-byte record (20-byte name, u32 size, u32 offset) is at
// 28 x i. Reads, seeks and the end test stay inside the entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/File.h"

class PackFile {
public:
    enum class Origin : uint8_t { Start, Current, End };

    // False when already open, when the file cannot be opened, or for an entry name that is
    // not of the form above, an entry past the directory or one that runs past the archive
    // (each logged).
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }

    // Reads up to `count` bytes, never past the entry's end; the bytes that came.
    size_t Read(void* buffer, size_t count);
    // True only when exactly `count` bytes came.
    bool ReadExact(void* buffer, size_t count) { return Read(buffer, count) == count; }
    // The next byte, or -1 at the end.
    int GetChar();
    // The position within the entry (within the file for a plain file); 0 when closed.
    uint32_t Tell() const { return IsOpen() ? pos_ : 0; }
    // False for a target outside 0..size.
    bool Seek(int64_t offset, Origin origin);
    bool AtEnd() const { return !IsOpen() || pos_ >= size_; }
    // The entry's size (the file's for a plain file).
    uint32_t Size() const { return size_; }
    bool IsPlain() const { return plain_ != 0; }

private:
    File file_;
    uint32_t size_ = 0;
    uint32_t base_ = 0;
    uint32_t pos_ = 0;
    uint32_t plain_ = 0;
};

// The archive entry a path names: false for a plain path. `archive` is the archive file's path.
bool ParseArchiveEntryPath(const std::string& path, std::string& archive, uint32_t& entry);
