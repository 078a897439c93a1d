// A spell frame table from arbitrary bytes: the reader refuses anything but 256 whole records
// whose images lie on the magic sheet, and a table it takes never names a frame off the sheet.
#include <cstdint>

#include "field/SpellEffects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpriteFrame frames[kFramesPerTable];
    const int table = size > 0 ? data[0] % kSpellFrameTables : 0;
    const bool taken = ParseFrameTable(data, size, table, frames, nullptr);
    for (const SpriteFrame& f : frames) {
        if (f.image != kNoImage && (!taken || f.image >= kMagicSheetCells)) __builtin_trap();
    }
    return 0;
}
