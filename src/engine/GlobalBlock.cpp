/*
 * Wraps one platform memory block, keeping its size and a cached lock pointer in step with the
 * handle when a resize moves it.
 */
#include "engine/GlobalBlock.h"

#include "platform/System.h"

bool GlobalBlock::Allocate(size_t size, uint32_t /*flags*/) {
    if (handle_ == nullptr) {
        handle_ = platform::AllocateMemory(size);
        size_ = handle_ ? size : 0;
        return handle_ != nullptr;
    }
    void* moved = platform::ResizeMemory(handle_, size_, size);
    if (moved == nullptr) {
        // The old block stays as it was; callers must not take it for the new size.
        return false;
    }
    // A lock held across the resize follows the block, so Locked() stays true; an address fetched
    // earlier must be fetched again with Lock().
    if (locked_ != nullptr) {
        locked_ = moved;
    }
    handle_ = moved;
    size_ = size;
    return true;
}

void* GlobalBlock::Lock() {
    if (handle_ == nullptr) {
        return nullptr;
    }
    if (locked_ == nullptr) {
        locked_ = handle_;
    }
    return locked_;
}

void GlobalBlock::Unlock() { locked_ = nullptr; }

void GlobalBlock::Free() {
    Unlock();
    if (handle_ != nullptr) {
        platform::FreeMemory(handle_);
        handle_ = nullptr;
        size_ = 0;
    }
}
