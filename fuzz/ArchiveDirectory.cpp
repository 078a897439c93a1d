// Arbitrary bytes as a scenario archive: the directory is checked when it is read, and every
// member it lists loads or fails cleanly, never reading or writing outside the buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzFolder.h"
#include "engine/DataArchive.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "platform/Files.h"
#include "platform/headless/Headless.h"

namespace {

constexpr size_t kRoom = 65536;

using fuzzing::Folder;

// A fresh backend every time: it keeps a record of every open, which would grow without end.
bool Prepare() {
    SetLogSink([](LogChannel, const std::string&) {});  // every refusal would be a line
    platform::headless::Reset();
    platform::SetProgramFolder(Folder());
    return !Folder().empty() && platform::SetCurrentFolder(Folder()) && platform::MakeDirectory("SCEN");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<uint8_t[]> destination(new uint8_t[kRoom]);
    static int turn = 0;
    if (!Prepare()) {
        __builtin_trap();
    }
    // The directory parse on its own, then the whole path through a file. Two names take turns,
    // so that every input is read afresh.
    static ArchiveDirectoryTable directory;
    ParseArchiveDirectory(data, size, size, directory);
    const char* name = (turn++ & 1) != 0 ? "SCEN001.BIN" : "SCEN002.BIN";
    File file;
    if (!file.OpenWrite((std::string("SCEN\\") + name).c_str()) || !file.Write(data, size)) {
        __builtin_trap();
    }
    file.Close();
    const ScenarioArchiveOpen opened = OpenScenarioArchive(name);
    if (opened != ScenarioArchiveOpen::Changed && opened != ScenarioArchiveOpen::Unreadable) {
        __builtin_trap();
    }
    for (size_t i = 0; i < ArchiveDirectory.count; ++i) {
        char member[kArchiveNameSize];
        std::memcpy(member, ArchiveDirectory.entries[i].name, kArchiveNameSize);
        size_t loaded = 0;
        if (LoadArchiveFile(member, destination.get(), kRoom, &loaded) && loaded > kRoom) {
            __builtin_trap();
        }
    }
    return 0;
}
