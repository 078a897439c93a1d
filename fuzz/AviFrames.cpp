// Arbitrary bytes as an AVI file: the reader opens it or refuses it with a reason, and every
// frame it admits to decodes or fails cleanly, in order and out of order, never touching memory
// outside the file or the frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Avi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::AviReader reader;
    std::string error;
    if (!reader.OpenBytes(std::vector<uint8_t>(data, data + size), error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const int w = reader.Width(), h = reader.Height();
    if (w < 1 || h < 1 || w > 2560 || h > 1920 || reader.FrameCount() == 0) __builtin_trap();
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    const uint32_t count = reader.FrameCount();
    for (uint32_t n : {0u, 1u, 2u, count - 1, 1u, count}) {
        if (n < count) reader.ReadFrame(n, pixels.data(), &error);
    }
    return 0;
}
