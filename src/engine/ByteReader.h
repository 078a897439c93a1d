#pragma once
// Reading records out of bytes that came from outside: a file, an archive member, a save. Every
// read is bounded by the bytes there are; a read past the end takes nothing, yields zeros and
// sets the failure, which stays set, so a reader reads a whole record and checks once.
#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
public:
    ByteReader(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(data != nullptr ? size : 0) {}

    uint8_t U8() {
        uint8_t v = 0;
        Bytes(&v, 1);
        return v;
    }
    uint16_t U16() {
        uint8_t b[2] = {};
        Bytes(b, 2);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    uint32_t U32() {
        uint8_t b[4] = {};
        Bytes(b, 4);
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    // Copies `count` bytes; past the end copies nothing, zero-fills `out` and fails.
    bool Bytes(void* out, size_t count) {
        if (!Has(count)) {
            failed_ = true;
            if (out != nullptr && count > 0) std::memset(out, 0, count);
            return false;
        }
        if (count > 0) std::memcpy(out, data_ + pos_, count);
        pos_ += count;
        return true;
    }
    // A view of the next `count` bytes, stepped over; null and failed past the end.
    const uint8_t* Take(size_t count) {
        if (!Has(count)) {
            failed_ = true;
            return nullptr;
        }
        const uint8_t* at = data_ + pos_;
        pos_ += count;
        return at;
    }
    bool Skip(size_t count) { return Take(count) != nullptr || count == 0; }
    // Moves to an offset from the start; past the end fails and stays where it was.
    bool Seek(size_t offset) {
        if (offset > size_) {
            failed_ = true;
            return false;
        }
        pos_ = offset;
        return true;
    }

    bool Has(size_t count) const { return !failed_ && count <= size_ - pos_; }
    bool Failed() const { return failed_; }
    bool Ok() const { return !failed_; }
    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Left() const { return size_ - pos_; }
    const uint8_t* Data() const { return data_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};
