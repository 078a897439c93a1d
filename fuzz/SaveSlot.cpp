// Reading a save slot from arbitrary bytes: a damaged or foreign state file is refused, and one
// that passes comes into the game exactly as it was stored.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "gamedata/SaveCheck.h"
#include "gamedata/SaveGame.h"
#include "gamedata/SavedState.h"
#include "platform/Files.h"
#include "platform/headless/Headless.h"

using fuzzing::Folder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The box log of a refused slot would grow over the run: start each input afresh.
    platform::headless::Reset();
    platform::SetProgramFolder(Folder());
    platform::SetCurrentFolder(Folder());
    platform::MakeDirectory("SAVE");

    // Most inputs are the size of a state file, so that the checks past the size are reached.
    std::vector<uint8_t> state(sizeof(SavedState), 0);
    std::memcpy(state.data(), data, size < state.size() ? size : state.size());
    std::vector<uint8_t> items(sizeof(WarehouseBlock), 0);
    platform::ReplaceFiles({{SaveStatePath(0), state.data(), state.size()},
                            {SaveItemPath(0), items.data(), items.size()}});

    static SavedState loaded;
    static WarehouseBlock warehouse;
    SaveProblem problem;
    if (ReadSaveSlot(0, loaded, warehouse, problem) &&
        std::memcmp(&loaded, state.data(), state.size()) != 0) {
        __builtin_trap();
    }
    return 0;
}
