#pragma once
// Archives as the game reads them: a u16 member count, 28-byte entries (16-byte name, offset,
// stored size, packed flag), then the members' stored bytes. The writer puts any list of
// members, raw or packed, duplicates and names that differ only in case included; the reader
// checks a file with the game's own rules; the broken-archive maker gives the damaged files
// that the game must refuse.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "datakit/Packer.h"

namespace datakit {

// A member before it is stored.
struct ArchiveMember {
    std::string name;  // at most 15 characters
    std::vector<uint8_t> data;
    bool packed = false;
    PackMethod method = PackMethod::Token;
};

// A member as the archive holds it.
struct StoredMember {
    std::string name;
    std::vector<uint8_t> stored;  // a packed stream when packedFlag is not 0
    uint32_t packedFlag = 0;
};

StoredMember StoreMember(const ArchiveMember& member);

// False (with a message) when a name is longer than 15 characters, a stored member exceeds what
// the game can stage, or there are more members than a directory holds.
bool BuildArchive(std::span<const StoredMember> members, std::vector<uint8_t>& file,
                  std::string* error = nullptr);
bool BuildArchive(std::span<const ArchiveMember> members, std::vector<uint8_t>& file,
                  std::string* error = nullptr);
// For tests: the archive bytes, empty when the members cannot be stored.
std::vector<uint8_t> MakeArchive(std::span<const ArchiveMember> members);

// Reads an archive file with the game's directory checks; false with a message naming the fault
// and the entry.
bool ReadArchive(std::span<const uint8_t> file, std::vector<StoredMember>& members,
                 std::string* error = nullptr);

// A member's bytes, unpacked when stored packed; false with a message for a damaged stream.
bool MemberData(const StoredMember& member, std::vector<uint8_t>& data, std::string* error = nullptr);

// Damaged archives. Each differs from a sound archive in one way only.
enum class ArchiveDamage : uint8_t {
    Empty,             // no bytes at all
    OneByte,           // the count cut in half
    TruncatedDirectory,// the count says 3, the file ends inside the second entry
    TooManyEntries,    // 513 well-formed entries
    NameWithoutNul,    // 16 name characters and no terminator
    MemberPastEnd,     // the last member reaches one byte beyond the end of the file
    OffsetPastEnd,     // an offset beyond the file with a small size
    OffsetWraps,       // offset + size wraps around 32 bits
    MemberTooLarge,    // a raw member of 307,201 bytes, all of them present
    DamagedPackedData, // a packed member whose stream is cut short
};
std::vector<uint8_t> MakeBrokenArchive(ArchiveDamage damage);

}  // namespace datakit
