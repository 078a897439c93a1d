/*
 * Joins loose files' paths to the demo folder, and finds an archive's member list by searching for
 * its exact path.
 */
#include "DemoFolder.h"

#include <iostream>

#include "datakit/HostFile.h"

bool DemoFolder::WriteFile(const std::string& relativePath, std::span<const uint8_t> bytes) const {
    std::string error;
    if (!datakit::WriteHostFile(folder + "/" + relativePath, bytes, &error)) {
        std::cerr << "make-demo-data: " << error << "\n";
        return false;
    }
    return true;
}

std::vector<datakit::ArchiveMember>& DemoFolder::ArchiveMembers(const std::string& relativePath) {
    for (Archive& archive : archives) {
        if (archive.path == relativePath) {
            return archive.members;
        }
    }
    // Growing the list can move the archives, so a reference returned earlier must not be used
    // after a new path is added.
    archives.push_back({relativePath, {}});
    return archives.back().members;
}
