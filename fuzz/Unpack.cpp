// Unpacking arbitrary bytes: never a read past the input or a write past the room given, and a
// stream that fits a small room unpacks there exactly as in a large one.
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/PackedData.h"

namespace {

constexpr size_t kLargeRoom = size_t{1} << 22;
constexpr size_t kSmallRoom = 257;

// Exact-size heap blocks, so that the address sanitizer sees a write one byte past either.
uint8_t* Large() {
    static std::unique_ptr<uint8_t[]> block(new uint8_t[kLargeRoom]);
    return block.get();
}
uint8_t* Small() {
    static std::unique_ptr<uint8_t[]> block(new uint8_t[kSmallRoom]);
    return block.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t usedLarge = 0;
    int64_t large = UnpackData(data, size, Large(), kLargeRoom, &usedLarge);
    size_t usedSmall = 0;
    int64_t small = UnpackData(data, size, Small(), kSmallRoom, &usedSmall);
    if (large > static_cast<int64_t>(kLargeRoom) || usedLarge > size || small > static_cast<int64_t>(kSmallRoom) ||
        usedSmall > size) {
        __builtin_trap();
    }
    if (large >= 0 && large <= static_cast<int64_t>(kSmallRoom)) {
        if (small != large || usedSmall != usedLarge ||
            std::memcmp(Small(), Large(), static_cast<size_t>(large)) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
