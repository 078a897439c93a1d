#pragma once
// Owner of one movable, zero-filled memory block. Large buffers and loaded files live in such
// blocks, allocated once when their owner is created and locked around each use.
#include <cstddef>
#include <cstdint>

// Every block of the game is allocated with the same flags: movable and zero-initialised.
constexpr uint32_t kBlockFlags = 0x0042;

class GlobalBlock {
public:
    GlobalBlock() = default;
    ~GlobalBlock() { Free(); }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    // Allocates a block of `size` bytes, or resizes the existing one (its content moves with
    // it). True when a block of that size exists afterwards; a failed resize keeps the old block.
    bool Allocate(size_t size, uint32_t flags = kBlockFlags);
    // The block's address; the cached pointer while locked; null without a block.
    void* Lock();
    // Locks do not nest: one Unlock ends any number of Lock calls.
    void Unlock();
    void Free();

    bool Allocated() const { return handle_ != nullptr; }
    bool Locked() const { return locked_ != nullptr; }
    size_t Size() const { return size_; }

private:
    void* handle_ = nullptr;
    void* locked_ = nullptr;
    size_t size_ = 0;
};
