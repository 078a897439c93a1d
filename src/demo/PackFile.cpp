/*
 * Reads a whole file and one slice of an archive through the same calls. Open settles which of the
 * two it is and sets base and size; for a plain file the base stays 0. Read turns the position
 * into a file offset by adding the base, so the other methods deal in positions alone. Close sets
 * the numbers back to zero.
 */
#include "demo/PackFile.h"

#include <algorithm>

#include "demo/DemoState.h"
#include "engine/ByteReader.h"
#include "engine/Log.h"
#include "demo/OpeningPlayer.h"

namespace {

constexpr uint32_t kRecordSize = 28;
constexpr uint32_t kRecordNameSize = 20;
constexpr size_t kReadChunk = 524288;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Works from the end of the path: in "op/20013." the digit at n - 6 gives slot 2, the next four
// give entry 13, and "op/" is joined to that slot's archive name. The outputs stay untouched on
// false.
bool ParseArchiveEntryPath(const std::string& path, std::string& archive, uint32_t& entry) {
    const size_t n = path.size();
    if (n < 6 || path.back() != '.') {
        return false;
    }
    for (size_t i = n - 6; i < n - 1; ++i) {
        if (!IsDigit(path[i])) {
            return false;
        }
    }
    const int slot = path[n - 6] - '0';
    if (slot >= kArchiveSlots) {
        return false;
    }
    entry = static_cast<uint32_t>(std::stoul(path.substr(n - 5, 4)));
    archive = path.substr(0, n - 6) + ArchiveSlotName[slot];
    return true;
}

bool PackFile::Open(const std::string& path) {
    if (IsOpen()) {
        return false;
    }
    pos_ = base_ = size_ = plain_ = 0;
    std::string archive;
    uint32_t entry = 0;
    if (path.empty() || path.back() != '.') {
        if (!file_.OpenRead(path.c_str())) {
            return false;
        }
        const int64_t size = file_.Size();
        if (size < 0 || size > int64_t{UINT32_MAX}) {
            LogFault(LogChannel::Opening, path, "size unreadable or past 4 GB");
            Close();
            return false;
        }
        size_ = static_cast<uint32_t>(size);
        plain_ = 1;
        return true;
    }
    if (!ParseArchiveEntryPath(path, archive, entry)) {
        LogFault(LogChannel::Opening, path, "not an archive entry name (slot digit 0-2, four digits, '.')");
        return false;
    }
    if (!file_.OpenRead(archive.c_str())) {
        return false;
    }
    const int64_t fileSize = file_.Size();
    uint8_t record[kRecordSize];
    // Entry 13 has its record at 28 x 13 = 364, so the file needs at least 392 bytes.
    if (fileSize < int64_t{kRecordSize} * (entry + 1) || !file_.Seek(int64_t{kRecordSize} * entry, File::Origin::Start) ||
        !file_.Read(record, kRecordSize)) {
        LogFault(LogChannel::Opening, archive, "entry " + std::to_string(entry) + " lies past the directory");
        Close();
        return false;
    }
    ByteReader fields(record, sizeof record);
    fields.Skip(kRecordNameSize);
    size_ = fields.U32();
    base_ = fields.U32();
    // Added in 64 bits, since the sum of two 32-bit fields could wrap and pass the test.
    if (uint64_t{base_} + size_ > static_cast<uint64_t>(fileSize)) {
        LogFault(LogChannel::Opening, archive, "entry " + std::to_string(entry) + " runs past the end of the archive");
        Close();
        return false;
    }
    return true;
}

void PackFile::Close() {
    file_.Close();
    pos_ = base_ = size_ = plain_ = 0;
}

size_t PackFile::Read(void* buffer, size_t count) {
    if (!IsOpen() || pos_ >= size_) {
        return 0;
    }
    count = std::min<size_t>(count, size_ - pos_);
    // Seeks on every call, so pos_ alone decides where reading goes on.
    if (!file_.Seek(int64_t{base_} + pos_, File::Origin::Start)) {
        return 0;
    }
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < count) {
        const size_t piece = std::min(kReadChunk, count - done);
        // A failed piece ends the loop; the pieces before it still count and move the position.
        if (!file_.Read(out + done, piece)) {
            break;
        }
        done += piece;
    }
    pos_ += static_cast<uint32_t>(done);
    return done;
}

int PackFile::GetChar() {
    uint8_t byte = 0;
    return Read(&byte, 1) == 1 ? byte : -1;
}

bool PackFile::Seek(int64_t offset, Origin origin) {
    if (!IsOpen()) {
        return false;
    }
    const int64_t from = origin == Origin::Start ? 0 : origin == Origin::Current ? int64_t{pos_} : int64_t{size_};
    const int64_t target = from + offset;
    // The end itself is allowed; a Read from there gives 0 bytes.
    if (target < 0 || target > int64_t{size_}) {
        return false;
    }
    pos_ = static_cast<uint32_t>(target);
    return true;
}
