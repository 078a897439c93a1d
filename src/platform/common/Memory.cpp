// The game's movable memory blocks are plain heap blocks: zero-filled, and zeroed where they grow.
#include <cstdlib>
#include <cstring>

#include "platform/System.h"
#include "platform/common/Faults.h"

namespace platform {

void* AllocateMemory(size_t size) {
    if (common::TakeFault(common::CommonFault::Allocate)) return nullptr;
    return calloc(size == 0 ? 1 : size, 1);
}

void* ResizeMemory(void* block, size_t oldSize, size_t newSize) {
    if (block == nullptr) return AllocateMemory(newSize);
    if (common::TakeFault(common::CommonFault::Allocate)) return nullptr;
    void* grown = realloc(block, newSize == 0 ? 1 : newSize);
    if (grown == nullptr) return nullptr;
    if (newSize > oldSize) memset(static_cast<char*>(grown) + oldSize, 0, newSize - oldSize);
    return grown;
}

void FreeMemory(void* block) { free(block); }

}  // namespace platform
