#pragma once
// A block locked for the length of one operation. Locks do not nest, so every field operation
// unlocks what it locked before it returns.
#include <cstddef>
#include <cstdint>

#include "engine/GlobalBlock.h"

class BlockLock {
public:
    // Locks the block when it exists and holds at least `needed` bytes; otherwise holds nothing.
    explicit BlockLock(GlobalBlock* block, size_t needed = 0) {
        if (block != nullptr && block->Allocated() && block->Size() >= needed) {
            block_ = block;
            data_ = static_cast<uint8_t*>(block->Lock());
        }
    }
    ~BlockLock() {
        if (block_ != nullptr) block_->Unlock();
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    uint8_t* Data() const { return data_; }
    template <typename T>
    T* As() const { return reinterpret_cast<T*>(data_); }
    size_t Size() const { return block_ != nullptr ? block_->Size() : 0; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    GlobalBlock* block_ = nullptr;
    uint8_t* data_ = nullptr;
};
