#pragma once
// Rows of 8-bit pixels copied with a colour key or a dither pattern, sixteen at a time. A plain byte loop here is
// fast only where the optimiser happens to vectorise it (-O3, not -O2), and these rows are the
// bulk of every field frame, so the vector form is written out: the compiler's portable vector
// types, which become SSE2 on x86-64 and NEON on ARM.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pixelrows {

#if defined(__GNUC__)
using Bytes16 = uint8_t __attribute__((vector_size(16)));

inline Bytes16 Load16(const uint8_t* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store16(uint8_t* p, Bytes16 v) { std::memcpy(p, &v, sizeof v); }
#endif

// dst[x] = src[x] unless src[x] is the key, for n pixels. The rows must not overlap.
inline void CopyKeyed(uint8_t* dst, const uint8_t* src, size_t n, uint8_t key) {
    size_t x = 0;
#if defined(__GNUC__)
    const Bytes16 keys = Bytes16{} + key;
    for (; x + 16 <= n; x += 16) {
        const Bytes16 s = Load16(src + x);
        // All ones where the source holds the key: there the target keeps its pixel.
        const Bytes16 keep = (Bytes16)(s == keys);
        Store16(dst + x, (Load16(dst + x) & keep) | (s & ~keep));
    }
#endif
    for (; x < n; ++x) {
        if (src[x] != key) dst[x] = src[x];
    }
}

// The row of an ordered-dither effect: where mask[x % 16] is set (0xFF) and src[x] is not the key
// (key < 0: no key), dst[x] = src[x]; elsewhere dst keeps its pixel (fill < 0) or takes fill.
// The rows must not overlap.
inline void MaskedRow(uint8_t* dst, const uint8_t* src, size_t n, const uint8_t* mask, int key, int fill) {
    size_t x = 0;
#if defined(__GNUC__)
    const Bytes16 shown = Load16(mask);
    const Bytes16 keys = Bytes16{} + static_cast<uint8_t>(key);
    const Bytes16 fills = Bytes16{} + static_cast<uint8_t>(fill);
    for (; x + 16 <= n; x += 16) {
        const Bytes16 s = Load16(src + x);
        const Bytes16 take = key < 0 ? shown : shown & ~(Bytes16)(s == keys);
        const Bytes16 other = fill < 0 ? Load16(dst + x) : fills;
        Store16(dst + x, (s & take) | (other & ~take));
    }
#endif
    for (; x < n; ++x) {
        if (mask[x % 16] != 0 && src[x] != key) {
            dst[x] = src[x];
        } else if (fill >= 0) {
            dst[x] = static_cast<uint8_t>(fill);
        }
    }
}

}  // namespace pixelrows
