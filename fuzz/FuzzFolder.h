#pragma once
// The temporary program folder of a fuzz target that reads its input from a file, and a fresh
// headless backend for each input (the backend keeps a record of every open, which would grow
// without end).
#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/headless/Headless.h"

namespace fuzzing {

inline const std::string& Folder() {
    static std::string folder = [] {
        char path[] = "/tmp/velmorand-fuzz-XXXXXX";
        return std::string(mkdtemp(path) != nullptr ? path : "");
    }();
    return folder;
}

inline bool FreshBackend() {
    platform::headless::Reset();
    platform::SetProgramFolder(Folder());
    return !Folder().empty() && platform::SetCurrentFolder(Folder());
}

}  // namespace fuzzing
