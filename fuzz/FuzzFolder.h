#pragma once
// The temporary program folder of a fuzz target that reads its input from a file, and a fresh
// headless backend for each input (the backend keeps a record of every open, which would grow
// without end), or every so many inputs where building the backend is dear.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Files.h"
#include "platform/headless/Headless.h"

namespace fuzzing {

// In memory where the system offers a folder there: the targets write and sync a file for every
// input, which on a disk is most of their time. VELMORAND_FUZZ_TMP, when set, names the folder
// to make it in instead (CI gives each run one of its own and removes it whatever happens). The
// folder goes when the target exits; a crash leaves it for whoever made the base to clear.
inline const std::string& Folder() {
    static char made[4096];
    static std::string folder = [] {
        for (const char* base : {static_cast<const char*>(std::getenv("VELMORAND_FUZZ_TMP")), "/dev/shm", "/tmp"}) {
            if (base == nullptr || *base == '\0') continue;
            const int length = std::snprintf(made, sizeof made, "%s/velmorand-fuzz-XXXXXX", base);
            if (length < 0 || static_cast<size_t>(length) >= sizeof made || mkdtemp(made) == nullptr) continue;
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(made, ignored);
            });
            return std::string(made);
        }
        return std::string();
    }();
    return folder;
}

inline bool FreshBackend() {
    platform::headless::Reset();
    platform::SetProgramFolder(Folder());
    return !Folder().empty() && platform::SetCurrentFolder(Folder());
}

// True once in `every` calls: time for a fresh backend.
inline bool Due(int every) {
    static int calls = 0;
    return calls++ % every == 0;
}

}  // namespace fuzzing
