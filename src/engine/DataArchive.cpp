/*
 * Keeps the directory of one archive in memory and loads members from that archive by name. An
 * open call sets ArchivePath and fills ArchiveDirectory through ParseArchiveDirectory;
 * TownArchiveCurrent tells which kind of archive that directory belongs to. LoadArchiveFile looks
 * the name up there, opens the file at ArchivePath again, reads the stored bytes into
 * ArchiveStaging and copies or unpacks them to the caller's memory. An archive must therefore be
 * opened before anything is loaded, and path and directory must change together.
 */
#include "engine/DataArchive.h"

#include <cstring>
#include <string>

#include "engine/ByteReader.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "engine/PackedData.h"
#include "platform/Events.h"
#include "platform/System.h"

uint8_t ArchiveStaging[kArchiveStagingSize];

namespace {

constexpr const char* kTownArchivePath = "\\TOWNDAT.BIN";
constexpr const char* kScenarioFolder = "\\SCEN\\";
// Without its main archive the game has nothing to show; the box names the file, in the style of
// the other start-up boxes.
constexpr const char* kTownArchiveErrorText = "ＴＯＷＮＤＡＴ．ＢＩＮの読み込みに失敗しました。";
constexpr const char* kTownArchiveErrorCaption = "ヴェルモランド";
constexpr int kTownArchiveExitCode = 1;

// Cuts the text at 259 characters and always ends it with a NUL; the target needs room for the
// copied text and that NUL.
void CopyPath(char* to, const char* from) {
    size_t length = strnlen(from, kArchivePathSize - 1);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

// Retry stands for open and read failures, which may pass; Refused is for contents that do not
// check out, which reading again would not mend.
enum class Attempt : uint8_t { Done, Retry, Refused };

Attempt TryReadDirectory() {
    // Room for the largest accepted directory, 2 + 512 * 28 = 14,338 bytes. Being static, it keeps
    // bytes from earlier reads, so only the first `have` bytes count.
    static uint8_t header[ArchiveDirectoryBytes(kMaxArchiveEntries)];
    File file;
    if (!file.OpenRead(ArchivePath)) {
        return Attempt::Retry;
    }
    int64_t fileSize = file.Size();
    if (fileSize < 0) {
        return Attempt::Retry;
    }
    size_t have = 0;
    if (fileSize >= 2) {
        if (!file.Read(header, 2)) {
            return Attempt::Retry;
        }
        have = 2;
        size_t count = ByteReader(header, 2).U16();
        size_t need = ArchiveDirectoryBytes(count);
        // The entries are read only if they fit the buffer and the file. Otherwise `have` stays at
        // 2 and the parser names the fault: a count of 3 needs 86 bytes, so a 50-byte file ends as
        // ShortDirectory, while a count of 600 ends as TooManyEntries.
        if (count <= kMaxArchiveEntries && static_cast<uint64_t>(fileSize) >= need) {
            if (!file.Read(header + 2, need - 2)) {
                return Attempt::Retry;
            }
            have = need;
        }
    }
    ArchiveCheck check =
        ParseArchiveDirectory(header, have, static_cast<uint64_t>(fileSize), ArchiveDirectory);
    if (check.fault != ArchiveFault::None) {
        LogFault(LogChannel::Archive, ArchivePath,
                 std::string(ArchiveFaultText(check.fault)) + " (entry " + std::to_string(check.entry) + ")");
        return Attempt::Refused;
    }
    return Attempt::Done;
}

// Reads the directory of ArchivePath. A failed open or read is tried again a few times; a
// directory that does not fit its file is refused at once. The file is never kept open.
bool ReadDirectory() {
    for (int attempt = 0; attempt < kArchiveReadAttempts; ++attempt) {
        Attempt result = TryReadDirectory();
        if (result == Attempt::Done) {
            return true;
        }
        if (result == Attempt::Refused) {
            break;
        }
    }
    // A failed open never reaches the parser, so the previous archive's entries would still be
    // listed; a zero count makes every lookup fail instead of reading old offsets from a new path.
    ArchiveDirectory.count = 0;
    LogFault(LogChannel::Archive, ArchivePath, "its directory could not be read");
    return false;
}

// Each attempt opens the file afresh and seeks again, so a partial read leaves no wrong position
// behind. The read needs no size check of its own because the parser refuses entries larger than
// ArchiveStaging.
bool ReadStoredBytes(const ArchiveEntry& entry) {
    for (int attempt = 0; attempt < kArchiveReadAttempts; ++attempt) {
        File file;
        if (file.OpenRead(ArchivePath) && file.Seek(entry.offset, File::Origin::Start) &&
            file.Read(ArchiveStaging, entry.size)) {
            return true;
        }
    }
    return false;
}

void ReportBrokenTownArchive() {
    // Several loads can fail before the program ends; once a quit is posted, later failures show
    // no further box. Callers still get false and have to handle it.
    if (!platform::QuitPosted()) {
        platform::ShowMessageBox(kTownArchiveErrorText, kTownArchiveErrorCaption);
        platform::PostQuit(kTownArchiveExitCode);
    }
}

// Always returns false, so a caller can log and leave in one statement. A failure in a scenario
// archive is only logged.
bool LoadFailed(const char* name, const char* why) {
    LogFault(LogChannel::Archive, std::string(ArchivePath) + " " + name, why);
    if (TownArchiveCurrent != 0) {
        ReportBrokenTownArchive();
    }
    return false;
}

const ArchiveEntry* FindEntry(const char* name) {
    if (name == nullptr || std::strlen(name) >= kArchiveNameSize) {
        return nullptr;
    }
    for (size_t i = 0; i < ArchiveDirectory.count; ++i) {
        if (std::strcmp(ArchiveDirectory.entries[i].name, name) == 0) {
            return &ArchiveDirectory.entries[i];
        }
    }
    return nullptr;
}

// The name must fit the saved state's 16 bytes with its NUL and stay inside the SCEN folder.
bool IsScenarioArchiveName(const char* name) {
    if (name == nullptr) {
        return false;
    }
    size_t length = strnlen(name, kArchiveNameSize);
    // The length test comes first: strpbrk needs a terminated string, and a length below 16 proves
    // there is a NUL.
    return length < kArchiveNameSize && std::strpbrk(name, "\\/") == nullptr;
}

}  // namespace

ArchiveCheck ParseArchiveDirectory(const uint8_t* header, size_t headerSize, uint64_t fileSize,
                                   ArchiveDirectoryTable& directory) {
    // The count stays zero until every entry has passed. After a fault the table may hold some new
    // entries, but none can be found.
    directory.count = 0;
    ByteReader in(header, headerSize);
    const size_t count = in.U16();
    if (in.Failed() || fileSize < 2) {
        return {ArchiveFault::ShortDirectory, 0};
    }
    // Tested before any entry is stored, since the table has room for 512.
    if (count > kMaxArchiveEntries) {
        return {ArchiveFault::TooManyEntries, 0};
    }
    if (!in.Has(count * kArchiveEntrySize) || fileSize < ArchiveDirectoryBytes(count)) {
        return {ArchiveFault::ShortDirectory, 0};
    }
    for (size_t i = 0; i < count; ++i) {
        ArchiveEntry& entry = directory.entries[i];
        in.Bytes(entry.name, kArchiveNameSize);
        entry.offset = in.U32();
        entry.size = in.U32();
        entry.packed = in.U32();
        auto index = static_cast<uint32_t>(i);
        // FindEntry compares these names with strcmp, which would run on into the offset field if
        // a name had no NUL.
        if (std::memchr(entry.name, 0, kArchiveNameSize) == nullptr) {
            return {ArchiveFault::UnterminatedName, index};
        }
        if (entry.size > kArchiveStagingSize) {
            return {ArchiveFault::MemberTooLarge, index};
        }
        // The sum is taken in 64 bits. In 32 bits an offset of 0xFFFFFFF0 with size 0x20 would
        // wrap to 0x10 and pass as lying inside the file.
        if (static_cast<uint64_t>(entry.offset) + entry.size > fileSize) {
            return {ArchiveFault::MemberPastEnd, index};
        }
    }
    directory.count = static_cast<uint16_t>(count);
    return {};
}

const char* ArchiveFaultText(ArchiveFault fault) {
    switch (fault) {
        case ArchiveFault::None: return "no fault";
        case ArchiveFault::ShortDirectory: return "the file ends inside its directory";
        case ArchiveFault::TooManyEntries: return "its directory lists too many members";
        case ArchiveFault::UnterminatedName: return "a member's name has no end";
        case ArchiveFault::MemberPastEnd: return "a member runs past the end of the file";
        case ArchiveFault::MemberTooLarge: return "a member is larger than the staging buffer";
    }
    return "unknown fault";
}

bool OpenTownArchive() {
    if (TownArchiveCurrent != 0) {
        return true;
    }
    CopyPath(ArchivePath, kTownArchivePath);
    if (!ReadDirectory()) {
        ReportBrokenTownArchive();
        return false;
    }
    // Set only after the directory was read, so a failed open is tried again by the next call.
    TownArchiveCurrent = 1;
    return true;
}

ScenarioArchiveOpen OpenScenarioArchive(const char* name) {
    if (!IsScenarioArchiveName(name)) {
        LogFault(LogChannel::Archive, name != nullptr ? name : "",
                 "a scenario archive must be named by 15 characters or fewer inside the SCEN folder");
        return ScenarioArchiveOpen::BadName;
    }
    CopyPath(ArchivePath, kScenarioFolder);
    // The name was checked before ArchivePath was touched, so a bad name leaves the current
    // archive usable. The bound is the room left after the folder, less one byte for the NUL.
    std::strncat(ArchivePath, name, kArchivePathSize - std::strlen(ArchivePath) - 1);

    // Equal paths alone are not enough: while the main archive is current, LastScenarioArchive
    // still names the earlier scenario, but the directory in memory is the main one's.
    if (TownArchiveCurrent == 0 && std::strcmp(ArchivePath, LastScenarioArchive) == 0) {
        return ScenarioArchiveOpen::Same;  // that directory is in memory
    }
    if (!ReadDirectory()) {
        // Nothing is current now: the next open of either kind reads its directory again.
        TownArchiveCurrent = 0;
        LastScenarioArchive[0] = '\0';
        return ScenarioArchiveOpen::Unreadable;
    }
    if (TownArchiveCurrent == 0) {
        CopyPath(LastScenarioArchive, ArchivePath);
        return ScenarioArchiveOpen::Changed;
    }
    TownArchiveCurrent = 0;
    // Reached when coming from the main archive. Going from scenario A to the main archive and
    // back to A reads A's directory again but reports Same, because the remembered path has not
    // changed; going to B reports Changed.
    if (std::strcmp(ArchivePath, LastScenarioArchive) == 0) {
        return ScenarioArchiveOpen::Same;
    }
    CopyPath(LastScenarioArchive, ArchivePath);
    return ScenarioArchiveOpen::Changed;
}

bool LoadArchiveFile(const char* name, void* destination, size_t capacity, size_t* loadedSize) {
    if (loadedSize != nullptr) {
        *loadedSize = 0;
    }
    const ArchiveEntry* entry = FindEntry(name);
    // A missing member is reported by the result alone, with no log entry and no message box, even
    // in the main archive.
    if (entry == nullptr) {
        return false;
    }
    // Only a member stored as is can be measured here, since the entry gives no unpacked size; for
    // packed ones UnpackData receives the capacity and a negative result means failure.
    if (entry->packed == 0 && entry->size > capacity) {
        return LoadFailed(name, "the member does not fit where it is loaded");
    }
    if (!ReadStoredBytes(*entry)) {
        return LoadFailed(name, "the member could not be read");
    }
    size_t written = entry->size;
    if (entry->packed != 0) {
        int64_t unpacked = UnpackData(ArchiveStaging, entry->size, destination, capacity);
        if (unpacked < 0) {
            return LoadFailed(name, "the member's packed data are damaged or do not fit");
        }
        written = static_cast<size_t>(unpacked);
    } else if (entry->size > 0) {
        std::memcpy(destination, ArchiveStaging, entry->size);
    }
    if (loadedSize != nullptr) {
        *loadedSize = written;
    }
    return true;
}
