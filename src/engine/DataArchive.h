#pragma once
// Data archives: all game data except the font, the music, the sound effects, the saved games
// and the opening's files. The main archive TOWNDAT.BIN lies in the program folder, one archive
// per scenario in its SCEN folder. Exactly one archive is current; its directory is held in
// memory, and members are loaded by exact name, unpacked when they are stored packed.
//
// File layout (little-endian): u16 member count n, n 28-byte entries, then member data where
// the entries point. A directory is checked when it is read; an archive whose directory does not
// fit the file, or whose members would not fit the staging buffer, is refused whole.
#include <cstddef>
#include <cstdint>

constexpr size_t kArchiveNameSize = 16;
constexpr size_t kArchiveEntrySize = 28;
constexpr size_t kMaxArchiveEntries = 512;
constexpr size_t kArchiveStagingSize = 307200;
constexpr size_t kArchivePathSize = 260;
// Reads of an archive are tried this many times before the archive counts as broken.
constexpr int kArchiveReadAttempts = 3;

struct ArchiveEntry {
    char name[kArchiveNameSize];  // NUL-terminated and NUL-padded, at most 15 characters
    uint32_t offset;              // of the member's data from the start of the file
    uint32_t size;                // stored size in bytes
    uint32_t packed;              // 0 stored as is, otherwise a packed stream
};
static_assert(sizeof(ArchiveEntry) == kArchiveEntrySize);
static_assert(offsetof(ArchiveEntry, offset) == 16);
static_assert(offsetof(ArchiveEntry, packed) == 24);

struct ArchiveDirectoryTable {
    uint16_t count;
    ArchiveEntry entries[kMaxArchiveEntries];
};

// A member's stored bytes are read here. Between loads other screens borrow it as scratch
// space; a load overwrites it.
extern uint8_t ArchiveStaging[kArchiveStagingSize];

// Makes the main archive current; reads nothing when it already is. False when the archive
// cannot be read, after a message box that ends the program.
bool OpenTownArchive();

enum class ScenarioArchiveOpen : uint8_t {
    Same,        // the scenario archive read last is current again: its data are still loaded
    Changed,     // another scenario archive is current: scenario-wide data must be loaded again
    BadName,     // longer than 15 characters or outside the SCEN folder: nothing changes
    Unreadable,  // no archive is current and the directory is empty, so that no member loads
};
// Makes SCEN\<name> current. The caller keeps the name in the saved state, so that a loaded game
// reopens it.
ScenarioArchiveOpen OpenScenarioArchive(const char* name);

// Loads the member of exactly this name (case-sensitive; the first of duplicates) from the
// current archive into `destination`, unpacking it when it is stored packed. True when it was
// loaded (`loadedSize` receives the bytes written); false when no member has that name (the
// destination is untouched) or the load failed: the member does not fit `capacity`, its packed
// data are damaged, or the archive cannot be read (logged). A failure in the main archive shows
// a message box and ends the program.
bool LoadArchiveFile(const char* name, void* destination, size_t capacity,
                    size_t* loadedSize = nullptr);

// What is wrong with a directory, for the data kit's messages.
enum class ArchiveFault : uint8_t {
    None,
    ShortDirectory,     // the file ends inside the count or the entries
    TooManyEntries,     // more than kMaxArchiveEntries
    UnterminatedName,   // no NUL within the 16 name bytes
    MemberPastEnd,      // offset + size beyond the end of the file
    MemberTooLarge,     // stored size beyond the staging buffer
};
struct ArchiveCheck {
    ArchiveFault fault = ArchiveFault::None;
    uint32_t entry = 0;  // the first entry at fault
};

const char* ArchiveFaultText(ArchiveFault fault);

// Decodes a directory from the first bytes of an archive of `fileSize` bytes and checks it.
// `header` holds at least the count; `headerSize` says how many bytes of the file it holds.
ArchiveCheck ParseArchiveDirectory(const uint8_t* header, size_t headerSize, uint64_t fileSize,
                                   ArchiveDirectoryTable& directory);
// The bytes ParseArchiveDirectory needs for a directory of `count` entries.
constexpr size_t ArchiveDirectoryBytes(size_t count) { return 2 + count * kArchiveEntrySize; }

// The values named above live in the engine's state; it needs this file's types first.
#include "engine/EngineState.h"
