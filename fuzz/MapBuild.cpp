// The field map built from arbitrary map files: metatile definitions, a metatile map and tile
// animations in both layers, then tile animation with the view anywhere on the map. Whatever the
// files hold, the build and the animation stay inside their blocks.
#include <cstdint>
#include <cstring>

#include "engine/BlockLock.h"
#include "field/FieldMap.h"
#include "field/FieldView.h"
#include "field/MapFiles.h"

namespace {

FieldMap& Map() {
    static FieldMap* map = [] {
        FieldMap* made = new FieldMap;
        if (!made->Create()) __builtin_trap();
        return made;
    }();
    return *map;
}

// Fills the block from the input, zero where the input has run out.
size_t Fill(FieldBlock which, size_t size, const uint8_t* data, size_t left) {
    BlockLock block(Map().Block(which), size);
    if (!block) __builtin_trap();
    const size_t taken = left < size ? left : size;
    std::memset(block.Data(), 0, size);
    std::memcpy(block.Data(), data, taken);
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameFieldMap = &Map();
    if (size < 4) return 0;
    ScrollPos = static_cast<uint16_t>(data[0] | data[1] << 8);
    SceneFrame = static_cast<uint16_t>(data[2] | data[3] << 8);
    size_t at = 4;
    const struct {
        FieldBlock block;
        size_t size;
    } files[] = {{FieldBlock::FrontMetatileDefs, kMetatileDefFileSize}, {FieldBlock::FrontMetatileMap, kMetatileMapFileSize},
                 {FieldBlock::FrontAnimDefs, kAnimDefFileSize},        {FieldBlock::BackMetatileDefs, kMetatileDefFileSize},
                 {FieldBlock::BackMetatileMap, kMetatileMapFileSize},  {FieldBlock::BackAnimDefs, kAnimDefFileSize}};
    for (const auto& file : files) at += Fill(file.block, file.size, data + at, size - at);
    if (Map().BuildFieldMaps() != 1) __builtin_trap();
    for (int i = 0; i < 20; ++i) Map().UpdateTileAnimations();
    return 0;
}
