#pragma once
// File helpers shared by the common code: the atomic replace over host paths (used by the game's
// ReplaceFiles and by the settings file) and the wildcard match of ListFiles.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::common {

struct HostFileContent {
    std::string hostPath;
    std::string gamePath;  // counted as an open when not empty
    const void* data = nullptr;
    size_t size = 0;
};
// Writes each file to a temporary in its own folder, flushes it, then renames each into place.
// Any failure before the renames removes the temporaries and leaves every old file whole.
// Honours the Open, Write and Rename faults.
bool ReplaceHostFiles(const std::vector<HostFileContent>& files);

// * and ? wildcards, ASCII letters matched without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// True when both names are equal ignoring ASCII case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform::common
