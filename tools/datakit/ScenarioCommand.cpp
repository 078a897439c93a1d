// datakit scenario: what a scenario archive holds. The start member, then every map reached from
// its first map through doors, then the other members by name and size.
#include <deque>
#include <ostream>
#include <set>

#include "datakit/ArchiveWriter.h"
#include "datakit/Commands.h"
#include "datakit/ScenarioWriter.h"

namespace datakit {
namespace {

// Map names the lines name: the start record's first map and every door's target.
void CollectTargets(const std::vector<std::string>& lines, std::deque<std::string>& queue) {
    // Reads the names back out of the printed text, so the wording in DescribeScenInit and
    // DescribeMapMember is a contract with this function. Changing "first map ", "door:", " -> "
    // or " at " there stops the walk from finding maps.
    for (const std::string& line : lines) {
        size_t at = line.find("first map ");
        // The name runs to the end of the line, so it must stay the last thing on it.
        if (at != std::string::npos) queue.push_back(line.substr(at + 10));
        at = line.find(" -> ");
        if (line.rfind("door:", 0) == 0 && at != std::string::npos) {
            const size_t end = line.find(" at ", at);
            // From "door: cells 3,4 size 1x2 -> MAP02.MAP at 5,6" this takes MAP02.MAP; the 4
            // skips the arrow and its spaces.
            queue.push_back(line.substr(at + 4, end - at - 4));
        }
    }
}

}  // namespace

int ScenarioCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: datakit scenario ARCHIVE\n";
        return kExitUsage;
    }
    std::vector<StoredMember> members;
    std::string error;
    if (!LoadArchive(args[0], members, err)) return kExitFailed;
    int result = kExitOk;
    std::set<std::string> described;
    std::deque<std::string> queue = {"SCENINIT.SIN"};
    while (!queue.empty()) {
        const std::string name = queue.front();
        queue.pop_front();
        // Maps can have doors back to each other; the set lets each name through once, which makes
        // the loop end. TOWN is not looked up in the archive.
        if (name == "TOWN" || !described.insert(name).second) continue;
        const StoredMember* member = FindMember(members, name);
        std::vector<uint8_t> data;
        if (member == nullptr || !MemberData(*member, data, &error)) {
            err << "datakit: " << args[0] << ": " << name << ": " << (member == nullptr ? "missing" : error) << "\n";
            result = kExitFailed;
            // A missing or damaged member sets the exit code but does not stop the walk through
            // the rest of the queue.
            continue;
        }
        std::vector<std::string> lines;
        const bool ok = name == "SCENINIT.SIN" ? DescribeScenInit(data, lines, &error)
                                               : DescribeMapMember(data, lines, &error);
        out << name << (name == "SCENINIT.SIN" ? "" : " (map)") << "\n";
        for (const std::string& line : lines) out << "  " << line << "\n";
        if (!ok) {
            err << "datakit: " << args[0] << ": " << name << ": " << error << "\n";
            result = kExitFailed;
        }
        // Runs even after a failed description, so targets found before the fault are still
        // followed.
        CollectTargets(lines, queue);
    }
    for (const StoredMember& member : members) {
        // Names that were reached but failed are in the set too, and are not listed again here.
        if (described.count(member.name) != 0) continue;
        std::vector<uint8_t> data;
        out << member.name << " (" << (MemberData(member, data, &error) ? std::to_string(data.size()) + " bytes"
                                                                       : std::string("damaged"))
            << ")\n";
    }
    return result;
}

}  // namespace datakit
