// datakit list, extract and add: archives of the game's format.
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "datakit/ArchiveWriter.h"
#include "datakit/Commands.h"
#include "datakit/HostFile.h"

namespace datakit {

// Reading and parsing form one chain, so whichever step fails first supplies the text printed here
// with the path. ReadArchive fills members only after its directory check passes, so a failed load
// leaves them as they were.
bool LoadArchive(const std::string& path, std::vector<StoredMember>& members, std::ostream& err) {
    std::vector<uint8_t> file;
    std::string error;
    if (!ReadHostFile(path, file, &error) || !ReadArchive(file, members, &error)) {
        err << "datakit: " << path << ": " << error << "\n";
        return false;
    }
    return true;
}

// The pointer refers into members and stays good only while that vector is neither changed nor
// destroyed. Names are compared byte for byte, so case matters.
const StoredMember* FindMember(const std::vector<StoredMember>& members, const std::string& name) {
    for (const StoredMember& member : members) {
        if (member.name == name) {
            return &member;  // the first of duplicates, as the game loads it
        }
    }
    return nullptr;
}

int ListCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: datakit list ARCHIVE\n";
        return kExitUsage;
    }
    std::vector<StoredMember> members;
    if (!LoadArchive(args[0], members, err)) {
        return kExitFailed;
    }
    int result = kExitOk;
    char line[96];
    std::snprintf(line, sizeof line, "%-16s %8s  %-6s %9s\n", "NAME", "STORED", "PACKED", "SIZE");
    out << line;
    // One damaged member does not end the listing: its size shows as "damaged", the reason goes to
    // err and the exit code becomes kExitFailed, while later members are still unpacked and
    // listed.
    for (const StoredMember& member : members) {
        std::vector<uint8_t> data;
        std::string error;
        std::string size = "damaged";
        if (MemberData(member, data, &error)) {
            size = std::to_string(data.size());
        } else {
            err << "datakit: " << args[0] << ": " << error << "\n";
            result = kExitFailed;
        }
        // A row is normally 16 + 1 + 8 + 2 + 6 + 1 + 9 characters and the newline, 44 in all;
        // snprintf would cut a longer one at the buffer's end.
        std::snprintf(line, sizeof line, "%-16s %8zu  %-6s %9s\n", member.name.c_str(),
                      member.stored.size(), member.packedFlag != 0 ? "yes" : "no", size.c_str());
        out << line;
    }
    out << members.size() << " members\n";
    return result;
}

int ExtractCommand(const Args& args, std::ostream& /*out*/, std::ostream& err) {
    if (args.size() != 3) {
        err << "usage: datakit extract ARCHIVE MEMBER OUT\n";
        return kExitUsage;
    }
    std::vector<StoredMember> members;
    if (!LoadArchive(args[0], members, err)) {
        return kExitFailed;
    }
    const StoredMember* member = FindMember(members, args[1]);
    if (member == nullptr) {
        err << "datakit: " << args[0] << " has no member " << args[1] << "\n";
        return kExitFailed;
    }
    std::vector<uint8_t> data;
    std::string error;
    // The member is unpacked in full before anything is written, so a damaged stream leaves the
    // file at OUT alone.
    if (!MemberData(*member, data, &error) || !WriteHostFile(args[2], data, &error)) {
        err << "datakit: " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

int AddCommand(const Args& given, std::ostream& /*out*/, std::ostream& err) {
    Args args = given;
    std::string methodText;
    int option = TakeOption(args, "pack", methodText);
    ArchiveMember member;
    // The method text is parsed only when option is 1. Otherwise member.method keeps its default,
    // which StoreMember does not read because packed stays false.
    if (option < 0 || args.size() != 3 || (option == 1 && !ParsePackMethod(methodText, member.method))) {
        err << "usage: datakit add ARCHIVE MEMBER FILE [--pack token|flag]\n";
        return kExitUsage;
    }
    member.name = args[1];
    member.packed = option == 1;
    std::string error;
    if (!ReadHostFile(args[2], member.data, &error)) {
        err << "datakit: " << error << "\n";
        return kExitFailed;
    }
    std::vector<StoredMember> members;
    // An archive that does not exist yet is no error: members stays empty and the command creates
    // a file with the one new member.
    if (std::filesystem::exists(args[0]) && !LoadArchive(args[0], members, err)) {
        return kExitFailed;  // a damaged archive is left as it is
    }
    StoredMember stored = StoreMember(member);
    bool replaced = false;
    // Only the first member of that name is replaced, in its own place, the same one FindMember
    // would return. Later duplicates and the order are kept, and the other members pass through as
    // stored, without being unpacked and packed again.
    for (StoredMember& existing : members) {
        if (existing.name == member.name) {
            existing = stored;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        members.push_back(std::move(stored));
    }
    std::vector<uint8_t> file;
    // The whole file is built in memory first, so a name or size that BuildArchive refuses never
    // reaches WriteHostFile and the old archive stays.
    if (!BuildArchive(std::span<const StoredMember>(members), file, &error) ||
        !WriteHostFile(args[0], file, &error)) {
        err << "datakit: " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace datakit
