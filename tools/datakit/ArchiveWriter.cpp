/*
 * Turns lists of members into archive bytes and back, and makes damaged archives from a sound one.
 * Going out, StoreMember packs what asks for it, and BuildArchive checks the limits before it lays
 * out the directory and appends the stored bytes. Coming back, ReadArchive lets
 * ParseArchiveDirectory judge the directory and copies the members out still packed; MemberData
 * unpacks one on demand, so a damaged stream shows up only there. Failures go through Refuse,
 * which returns false and sets a message if the caller gave a string.
 */
#include "datakit/ArchiveWriter.h"

#include <cstdio>
#include <cstring>

#include "engine/DataArchive.h"
#include "engine/PackedData.h"

namespace datakit {
namespace {

// Overwrites two bytes already in out, low byte first, so 0x0201 is stored as 01 02. The vector
// does not grow and nothing is checked: at + 1 must lie inside it.
void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The result is always false, so a caller can set the message and fail in one return statement. A
// null error just drops the message.
bool Refuse(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

std::string EntryText(const ArchiveCheck& check, const ArchiveDirectoryTable& directory) {
    std::string text = "entry " + std::to_string(check.entry);
    // An unterminated name is left out of the text, since reading it as a C string would run past
    // its 16 bytes.
    if (check.fault != ArchiveFault::UnterminatedName) {
        text += " (" + std::string(directory.entries[check.entry].name) + ")";
    }
    return text;
}

std::string FaultText(const ArchiveCheck& check, const ArchiveDirectoryTable& directory) {
    switch (check.fault) {
        case ArchiveFault::None: return "no fault";
        case ArchiveFault::ShortDirectory: return "the file ends inside the directory";
        case ArchiveFault::TooManyEntries:
            return "more than " + std::to_string(kMaxArchiveEntries) + " members";
        case ArchiveFault::UnterminatedName: return EntryText(check, directory) + ": name has no terminating NUL";
        case ArchiveFault::MemberPastEnd:
            return EntryText(check, directory) + ": data reach past the end of the file";
        case ArchiveFault::MemberTooLarge:
            return EntryText(check, directory) + ": stored size above " +
                   std::to_string(kArchiveStagingSize) + " bytes";
    }
    // Reached only by a value outside the cases above. With no default label, a compiler can warn
    // when a new fault lacks its case.
    return "unknown fault";
}

const char* UnpackFaultText(UnpackFault fault) {
    switch (fault) {
        case UnpackFault::InputShort: return "the packed data end too early";
        case UnpackFault::OutputFull: return "the packed data unpack to more than the room given";
        case UnpackFault::BadDistance: return "a match reaches before the start of the data";
        case UnpackFault::BadBlock: return "a block length is below 2";
        case UnpackFault::None: break;
    }
    return "damaged packed data";
}

}  // namespace

// A raw member's bytes are copied as they are with flag 0; a packed one gets flag 1, which tells
// MemberData to unpack it. Limits are not checked here but in BuildArchive.
StoredMember StoreMember(const ArchiveMember& member) {
    StoredMember stored{member.name, member.data, 0};
    if (member.packed) {
        stored.stored = Pack(member.data, member.method);
        stored.packedFlag = 1;
    }
    return stored;
}

// All checks come before file is touched, so a refusal leaves the caller's vector unchanged. Sizes
// are judged as stored, so a packed member may unpack to more than kArchiveStagingSize.
bool BuildArchive(std::span<const StoredMember> members, std::vector<uint8_t>& file,
                  std::string* error) {
    if (members.size() > kMaxArchiveEntries) {
        return Refuse(error, "more than " + std::to_string(kMaxArchiveEntries) + " members");
    }
    size_t offset = ArchiveDirectoryBytes(members.size());
    size_t total = offset;
    for (const StoredMember& member : members) {
        // A name of 16 characters would leave no room for the NUL, and one with a NUL inside would
        // be read back cut short. An empty name passes.
        if (member.name.size() >= kArchiveNameSize || member.name.find('\0') != std::string::npos) {
            return Refuse(error, "member name \"" + member.name + "\" is not 0..15 characters");
        }
        if (member.stored.size() > kArchiveStagingSize) {
            return Refuse(error, "member " + member.name + " stores " +
                                     std::to_string(member.stored.size()) + " bytes, above " +
                                     std::to_string(kArchiveStagingSize));
        }
        total += member.stored.size();
    }
    // Offsets and sizes are written as 32-bit values; with the total kept in that range, the casts
    // below lose nothing.
    if (total > UINT32_MAX) {
        return Refuse(error, "archive larger than 4 GB");
    }
    // The zeroed directory supplies the NUL and padding after each name. For two members storing
    // 10 and 20 bytes it takes 2 + 2 * 28 = 58 bytes, so their data start at 58 and 68 and the
    // file ends at 88.
    file.assign(offset, 0);
    PutU16(file, 0, static_cast<uint32_t>(members.size()));
    for (size_t i = 0; i < members.size(); ++i) {
        const StoredMember& member = members[i];
        size_t at = ArchiveDirectoryBytes(i);
        std::memcpy(file.data() + at, member.name.data(), member.name.size());
        // The present size of the file is this member's offset, so it must be taken before the
        // insert below.
        PutU32(file, at + 16, static_cast<uint32_t>(file.size()));
        PutU32(file, at + 20, static_cast<uint32_t>(member.stored.size()));
        PutU32(file, at + 24, member.packedFlag);
        file.insert(file.end(), member.stored.begin(), member.stored.end());
    }
    return true;
}

bool BuildArchive(std::span<const ArchiveMember> members, std::vector<uint8_t>& file,
                  std::string* error) {
    std::vector<StoredMember> stored;
    stored.reserve(members.size());
    for (const ArchiveMember& member : members) {
        stored.push_back(StoreMember(member));
    }
    return BuildArchive(std::span<const StoredMember>(stored), file, error);
}

std::vector<uint8_t> MakeArchive(std::span<const ArchiveMember> members) {
    std::vector<uint8_t> file;
    if (!BuildArchive(members, file)) {
        file.clear();
    }
    return file;
}

bool ReadArchive(std::span<const uint8_t> file, std::vector<StoredMember>& members,
                 std::string* error) {
    // One table serves every call, so two threads must not read archives at the same time. After a
    // failed check, FaultText still takes the entry's name from it.
    static ArchiveDirectoryTable directory;
    ArchiveCheck check = ParseArchiveDirectory(file.data(), file.size(), file.size(), directory);
    if (check.fault != ArchiveFault::None) {
        return Refuse(error, "damaged archive: " + FaultText(check, directory));
    }
    members.clear();
    for (size_t i = 0; i < directory.count; ++i) {
        const ArchiveEntry& entry = directory.entries[i];
        const uint8_t* data = file.data() + entry.offset;
        // This copy relies on the check above: the name has its NUL, and offset plus size stay
        // inside the file. The packed flag is kept as found, even when it is neither 0 nor 1.
        members.push_back({entry.name, std::vector<uint8_t>(data, data + entry.size), entry.packed});
    }
    return true;
}

bool MemberData(const StoredMember& member, std::vector<uint8_t>& data, std::string* error) {
    if (member.packedFlag == 0) {
        data = member.stored;
        return true;
    }
    // The stream carries no size: grow the room until it fits.
    constexpr size_t kMaxRoom = size_t{1} << 30;
    // Each try starts afresh with doubled room: 10,000 stored bytes get 80,000, then 160,000 and
    // so on. Only OutputFull leads to another try, as more room cures no other fault. The limit is
    // tested after a try, so the last one has at least 1 GB.
    for (size_t room = std::max<size_t>(65536, member.stored.size() * 8);; room *= 2) {
        data.assign(room, 0);
        UnpackFault fault = UnpackFault::None;
        int64_t written =
            UnpackData(member.stored.data(), member.stored.size(), data.data(), room, nullptr, &fault);
        if (written >= 0) {
            data.resize(static_cast<size_t>(written));
            return true;
        }
        if (fault != UnpackFault::OutputFull || room >= kMaxRoom) {
            data.clear();
            return Refuse(error, "member " + member.name + ": " + UnpackFaultText(fault));
        }
    }
}

std::vector<uint8_t> MakeBrokenArchive(ArchiveDamage damage) {
    std::vector<ArchiveMember> members{
        {"FIRST.DAT", std::vector<uint8_t>(40, 0x11), false, PackMethod::Token},
        {"SECOND.DAT", std::vector<uint8_t>(300, 0x22), true, PackMethod::Flag},
        {"THIRD.DAT", std::vector<uint8_t>(20, 0x33), false, PackMethod::Token},
    };
    std::vector<uint8_t> file = MakeArchive(members);
    // Entry 1 starts at 2 + 28 = 30 and entry 2 at 58. Within an entry the offset is at +16, the
    // size at +20 and the packed flag at +24, which the cases below overwrite.
    const size_t second = ArchiveDirectoryBytes(1);
    const size_t third = ArchiveDirectoryBytes(2);
    switch (damage) {
        case ArchiveDamage::Empty:
            file.clear();
            break;
        case ArchiveDamage::OneByte:
            file.resize(1);
            break;
        case ArchiveDamage::TruncatedDirectory:
            file.resize(second + 10);
            break;
        case ArchiveDamage::TooManyEntries: {
            // BuildArchive refuses this many, so the entries are written here: one byte each.
            const size_t count = kMaxArchiveEntries + 1;
            const size_t dataStart = ArchiveDirectoryBytes(count);
            // The data start at 2 + 513 * 28 = 14,366 and the file ends exactly with the last
            // member's byte. The 0x55 fill must be cleared from each name below, or the names
            // would also lack their NUL.
            file.assign(dataStart + count, 0x55);
            PutU16(file, 0, static_cast<uint32_t>(count));
            for (size_t i = 0; i < count; ++i) {
                size_t at = ArchiveDirectoryBytes(i);
                std::memset(file.data() + at, 0, kArchiveNameSize);
                char name[kArchiveNameSize];
                int length = std::snprintf(name, sizeof name, "M%zu", i);
                std::memcpy(file.data() + at, name, static_cast<size_t>(length));
                PutU32(file, at + 16, static_cast<uint32_t>(dataStart + i));
                PutU32(file, at + 20, 1);
                PutU32(file, at + 24, 0);
            }
            break;
        }
        case ArchiveDamage::NameWithoutNul:
            std::memcpy(file.data() + second, "SECOND.DATXXXXXX", 16);
            break;
        case ArchiveDamage::MemberPastEnd:
            // The third member's 20 bytes end the file, so a size of 21 asks for one byte too
            // many.
            PutU32(file, third + 20, 21);
            break;
        case ArchiveDamage::OffsetPastEnd:
            PutU32(file, third + 16, static_cast<uint32_t>(file.size() + 100));
            PutU32(file, third + 20, 4);
            break;
        case ArchiveDamage::OffsetWraps:
            // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, so a sum taken in that width would seem to end
            // inside the file.
            PutU32(file, third + 16, 0xFFFFFFF0u);
            PutU32(file, third + 20, 0x20);
            break;
        case ArchiveDamage::MemberTooLarge: {
            size_t start = file.size();
            // The bytes are really appended, so the member breaks the size limit without also
            // reaching past the end of the file.
            file.resize(start + kArchiveStagingSize + 1, 0x44);
            PutU32(file, third + 16, static_cast<uint32_t>(start));
            PutU32(file, third + 20, static_cast<uint32_t>(kArchiveStagingSize + 1));
            break;
        }
        case ArchiveDamage::DamagedPackedData: {
            // Cut the packed member's stream in half: its size shrinks, the directory stays sound.
            uint32_t size = file[second + 20] | file[second + 21] << 8;
            PutU32(file, second + 20, size / 2);
            break;
        }
    }
    return file;
}

}  // namespace datakit
