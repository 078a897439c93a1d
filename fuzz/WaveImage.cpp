// Walking the chunks of arbitrary bytes as a WAV image: never a read outside them, and a data
// chunk that is found always lies inside them.
#include <cstddef>
#include <cstdint>

#include "sound/RiffReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveLayout layout;
    if (ParseWaveImage(data, size, layout) && layout.hasData &&
        static_cast<uint64_t>(layout.dataOffset) + layout.dataSize > size) {
        __builtin_trap();
    }
    return 0;
}
