#pragma once
// The temporary program folder of a fuzz target that reads its input from a file, and a fresh
// headless backend for each input (the backend keeps a record of every open, which would grow
// without end), or every so many inputs where building the backend is dear.
#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/headless/Headless.h"

namespace fuzzing {

// In memory where the system offers a folder there: the targets write and sync a file for every
// input, which on a disk is most of their time.
inline const std::string& Folder() {
    static std::string folder = [] {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string path = std::string(base) + "/velmorand-fuzz-XXXXXX";
            if (mkdtemp(path.data()) != nullptr) return path;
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
