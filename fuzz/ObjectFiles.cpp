// The field objects from arbitrary object files: a pattern table, the scenario's object types,
// a map's object records and the object data's part groups, then frames of the objects' update
// with spawning and the parts of multi-part monsters. Whatever the files hold, the objects stay
// inside their tables and the actors inside theirs.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/GameGlobals.h"
#include "engine/MemoryBlocks.h"
#include "field/FieldMap.h"
#include "field/ObjectBank.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"

namespace {

struct World {
    FieldMap map;
    ObjectBank bank;
};

World& Get() {
    static World* world = [] {
        if (!CreateMemoryBlocks()) __builtin_trap();
        World* made = new World;
        if (!made->map.Create() || !made->bank.Create()) __builtin_trap();
        return made;
    }();
    return *world;
}

// A file of a fixed size, kept from input to input: zeroing the object data afresh for every
// input was half the time, so only what the last input wrote is cleared.
struct FileBuffer {
    std::vector<uint8_t> bytes;
    size_t written = 0;
};

// `size` bytes from the input, zero where it has run out.
const std::vector<uint8_t>& Take(FileBuffer& file, const uint8_t*& data, size_t& left, size_t size) {
    if (file.bytes.size() != size) file.bytes.assign(size, 0);
    const size_t taken = left < size ? left : size;
    std::memcpy(file.bytes.data(), data, taken);
    if (file.written > taken) std::memset(file.bytes.data() + taken, 0, file.written - taken);
    file.written = taken;
    data += taken;
    left -= taken;
    return file.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = Get();
    AppActive = true;
    GameFieldMap = &w.map;
    GameObjectBank = &w.bank;
    static FileBuffer patternFile, typeFile, initFile, objectFile;
    const std::vector<uint8_t>& patterns = Take(patternFile, data, size, kPatternFileBytes);
    const std::vector<uint8_t>& types = Take(typeFile, data, size, kObjectTypeCount * kObjectTypeBytes);
    const std::vector<uint8_t>& inits = Take(initFile, data, size, kObjectCount * sizeof(ObjectInit));
    const std::vector<uint8_t>& objects = Take(objectFile, data, size, sizeof(ObjectDataFile));
    if (!w.bank.SetPatternTable(patterns.data(), patterns.size())) __builtin_trap();
    if (!w.bank.SetObjectData(objects.data(), objects.size())) __builtin_trap();
    w.bank.SetTypeTable(types.data());
    ObjectInit list[kObjectCount];
    std::memcpy(list, inits.data(), sizeof list);
    w.bank.InitObjects(list);
    w.bank.RefreshObjects();
    for (int frame = 0; frame < 8; ++frame) {
        w.bank.Update();
        SelectObject(frame % kObjectCount);
        w.bank.SpawnObject(list[frame].type, 16, -16, list[frame].kind);
        w.bank.SpawnObjects(list[frame].type, 3, list[frame].kind, frame);
        w.bank.MoveCellXY();
        w.bank.MovePixelForwardXY();
    }
    SumActiveMonsterHp();
    return 0;
}
