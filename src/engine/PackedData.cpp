#include "engine/PackedData.h"

#include <bit>
#include <cstring>

// The copy and check helpers run once per token; a call for each would cost more than their work.
#if defined(__GNUC__)
#define VEL_HOT_INLINE inline __attribute__((always_inline))
#else
#define VEL_HOT_INLINE inline
#endif

namespace {

bool Fail(UnpackContext& ctx, UnpackFault fault) {
    ctx.fault = fault;
    return false;
}

size_t Room(const UnpackContext& ctx, const uint8_t* out) {
    return static_cast<size_t>(ctx.outputEnd - out);
}

size_t Written(const UnpackContext& ctx, const uint8_t* out) {
    return static_cast<size_t>(out - ctx.outputStart);
}

// A match copies forward one byte at a time in effect, so a distance shorter than the length
// repeats the last `distance` bytes. The caller has checked both ends.
VEL_HOT_INLINE void CopyMatch(uint8_t* out, size_t distance, size_t length) {
    const uint8_t* from = out - distance;
    if (distance >= 8) {
        // Eight bytes at a time: every chunk's source was written before the chunk is copied. The
        // tail copies the last eight bytes again, which rewrites bytes with the values they have.
        size_t i = 0;
        for (; i + 8 <= length; i += 8) {
            std::memcpy(out + i, from + i, 8);
        }
        if (i < length) {
            if (length >= 8) {
                std::memcpy(out + length - 8, from + length - 8, 8);
            } else {
                for (; i < length; ++i) {
                    out[i] = from[i];
                }
            }
        }
        return;
    }
    if (distance == 1) {
        std::memset(out, *from, length);
        return;
    }
    if (length <= 16) {
        for (size_t i = 0; i < length; ++i) {
            out[i] = from[i];
        }
        return;
    }
    // The bytes between `from` and `out` always hold whole periods of the pattern, so each pass
    // may copy all of them, which doubles the span.
    while (length > 0) {
        size_t span = static_cast<size_t>(out - from);
        size_t n = span < length ? span : length;
        std::memcpy(out, from, n);
        out += n;
        length -= n;
    }
}

// Flag bits are taken least significant first: the first register is the 8-bit flag byte after
// the marker, every later one the next two input bytes (little-endian), fetched only when a bit
// is needed and the register is empty. In the checked form a read past the input sets
// `shortInput` and yields 0, and callers test it before they write anything; the unchecked form
// is used only while the input holds more than any one code can take.
struct FlagReader {
    const uint8_t* in;
    const uint8_t* end;
    uint32_t flags = 0;
    int left = 0;
    bool shortInput = false;

    template <bool kChecked>
    unsigned Byte() {
        if constexpr (kChecked) {
            if (in == end) {
                shortInput = true;
                return 0;
            }
        }
        return *in++;
    }
    template <bool kChecked>
    unsigned Bit() {
        if (left == 0) {
            if constexpr (kChecked) {
                if (end - in < 2) {
                    shortInput = true;
                    return 0;
                }
            }
            flags = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8;
            in += 2;
            left = 16;
        }
        unsigned bit = flags & 1;
        flags >>= 1;
        --left;
        return bit;
    }
    // A group of bits, the first one read the most significant. When the register holds them
    // all, they are taken at once.
    template <bool kChecked>
    unsigned Bits(int count) {
        if (left >= count) {
            unsigned value = Reversed(flags, count);
            flags >>= count;
            left -= count;
            return value;
        }
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 1 | Bit<kChecked>();
        }
        return value;
    }
    // 1 -> 2, 01 -> 3, 001 -> 4, 0001 -> 5, 00001 mmm -> m + 6, 00000 byte n -> n + 14.
    template <bool kChecked>
    size_t Length() {
        if (left >= 8) {
            // The zeros before the first 1, at most five, say which form follows.
            int zeros = std::countr_zero(flags | 0x20u);
            if (zeros < 4) {
                flags >>= zeros + 1;
                left -= zeros + 1;
                return static_cast<size_t>(zeros) + 2;
            }
            if (zeros == 4) {
                size_t m = Reversed(flags >> 5, 3);
                flags >>= 8;
                left -= 8;
                return m + 6;
            }
            flags >>= 5;
            left -= 5;
            return Byte<kChecked>() + 14;
        }
        for (size_t length = 2; length <= 5; ++length) {
            if (Bit<kChecked>() != 0) {
                return length;
            }
        }
        if (Bit<kChecked>() != 0) {
            return Bits<kChecked>(3) + 6;
        }
        return Byte<kChecked>() + 14;
    }
    // The low `count` bits (count <= 5) in reverse order: the first bit read becomes the most
    // significant.
    static unsigned Reversed(uint32_t bits, int count) {
        static constexpr uint8_t kReverse5[32] = {0, 16, 8, 24, 4, 20, 12, 28, 2, 18, 10, 26, 6, 22, 14, 30,
                                                  1, 17, 9, 25, 5, 21, 13, 29, 3, 19, 11, 27, 7, 23, 15, 31};
        return kReverse5[bits & ((1u << count) - 1)] >> (5 - count);
    }
    template <bool kChecked>
    bool Short() const {
        return kChecked && shortInput;
    }
};

// One code takes at most 15 flag bits (so at most one fresh flag word) and three data bytes.
constexpr ptrdiff_t kMaxFlagCodeInput = 2 + 3;

VEL_HOT_INLINE bool PutMatch(UnpackContext& ctx, uint8_t*& out, size_t distance, size_t length) {
    if (distance == 0 || distance > Written(ctx, out)) {
        return Fail(ctx, UnpackFault::BadDistance);
    }
    if (length > Room(ctx, out)) {
        return Fail(ctx, UnpackFault::OutputFull);
    }
    CopyMatch(out, distance, length);
    out += length;
    return true;
}

VEL_HOT_INLINE bool PutFill(UnpackContext& ctx, uint8_t*& out, size_t count, uint8_t value) {
    if (count > Room(ctx, out)) {
        return Fail(ctx, UnpackFault::OutputFull);
    }
    std::memset(out, value, count);
    out += count;
    return true;
}

enum class Code : uint8_t { More, End, Refused };

Code Refuse(UnpackContext& ctx, UnpackFault fault) {
    ctx.fault = fault;
    return Code::Refused;
}

Code Continue(bool ok) { return ok ? Code::More : Code::Refused; }

// The fill code (after x = 1): bit 0 -> count = 4 bits + 14; bit 1 -> 4 bits h and a byte b,
// count = h * 256 + b + 14; then the value byte.
template <bool kChecked>
Code FlagFill(UnpackContext& ctx, FlagReader& reader, uint8_t*& out) {
    size_t count;
    if (reader.Bit<kChecked>() == 0) {
        count = reader.Bits<kChecked>(4) + 14;
    } else {
        size_t high = reader.Bits<kChecked>(4);
        count = (high << 8 | reader.Byte<kChecked>()) + 14;
    }
    uint8_t value = static_cast<uint8_t>(reader.Byte<kChecked>());
    if (reader.Short<kChecked>()) {
        return Refuse(ctx, UnpackFault::InputShort);
    }
    return Continue(PutFill(ctx, out, count, value));
}

// One code of a bit-flag block: a literal, a match, a fill or the end code.
template <bool kChecked>
Code FlagCode(UnpackContext& ctx, FlagReader& reader, uint8_t*& out) {
    if (reader.Bit<kChecked>() == 0) {
        uint8_t value = static_cast<uint8_t>(reader.Byte<kChecked>());
        if (reader.Short<kChecked>()) {
            return Refuse(ctx, UnpackFault::InputShort);
        }
        if (out == ctx.outputEnd) {
            return Refuse(ctx, UnpackFault::OutputFull);
        }
        *out++ = value;
        return Code::More;
    }
    size_t distance;
    if (reader.Bit<kChecked>() == 0) {
        distance = reader.Byte<kChecked>();
    } else {
        size_t high = reader.Bits<kChecked>(5);
        distance = high << 8 | reader.Byte<kChecked>();
        if (reader.Short<kChecked>()) {
            return Refuse(ctx, UnpackFault::InputShort);
        }
        if (distance == 0) {
            return Code::End;  // leftover flag bits are dropped
        }
        if (distance == 1) {
            return FlagFill<kChecked>(ctx, reader, out);
        }
    }
    size_t length = reader.Length<kChecked>();
    if (reader.Short<kChecked>()) {
        return Refuse(ctx, UnpackFault::InputShort);
    }
    return Continue(PutMatch(ctx, out, distance, length));
}

}  // namespace

bool UnpackLzBytes(UnpackContext& ctx) {
    if (ctx.blockLength < 2) {
        return Fail(ctx, UnpackFault::BadBlock);
    }
    size_t bodySize = ctx.blockLength - 2;
    if (bodySize > static_cast<size_t>(ctx.inputEnd - ctx.input)) {
        return Fail(ctx, UnpackFault::InputShort);
    }
    const uint8_t* in = ctx.input;
    const uint8_t* end = in + bodySize;
    uint8_t* out = ctx.output;
    bool ok = true;
    while (ok && in < end) {
        const unsigned t = *in++;
        if (t >= 0x80) {
            // Match: distance from 5 bits of t and one byte, length 4..7, then every following
            // body byte 011xxxxx adds xxxxx. The scan stops at the body's end, so the
            // continuation byte is never taken as an extension.
            if (in == end) {
                ok = Fail(ctx, UnpackFault::InputShort);
                break;
            }
            size_t distance = static_cast<size_t>(t & 0x1F) << 8 | *in++;
            size_t length = ((t >> 5) & 3) + 4;
            while (in < end && (*in & 0xE0) == 0x60) {
                length += *in++ & 0x1F;
            }
            ok = PutMatch(ctx, out, distance, length);
        } else if (t >= 0x40) {
            // Fills; bit 0x20 plays no part.
            if (t & 0x10) {
                if (end - in < 2) {
                    ok = Fail(ctx, UnpackFault::InputShort);
                    break;
                }
                size_t count = (static_cast<size_t>(t & 0x0F) << 8 | in[0]) + 4;
                uint8_t value = in[1];
                in += 2;
                ok = PutFill(ctx, out, count, value);
            } else {
                if (in == end) {
                    ok = Fail(ctx, UnpackFault::InputShort);
                    break;
                }
                ok = PutFill(ctx, out, (t & 0x0F) + 4u, *in++);
            }
        } else {
            // Literal runs; a 0 is an empty run.
            size_t count = t & 0x1F;
            if (t & 0x20) {
                if (in == end) {
                    ok = Fail(ctx, UnpackFault::InputShort);
                    break;
                }
                count = count << 8 | *in++;
            }
            if (count > static_cast<size_t>(end - in)) {
                ok = Fail(ctx, UnpackFault::InputShort);
            } else if (count > Room(ctx, out)) {
                ok = Fail(ctx, UnpackFault::OutputFull);
            } else if (count > 0) {
                std::memcpy(out, in, count);
                in += count;
                out += count;
            }
        }
    }
    ctx.output = out;
    ctx.input = ok ? end : in;
    return ok;
}

bool UnpackLzBits(UnpackContext& ctx) {
    FlagReader reader{ctx.input, ctx.inputEnd};
    reader.Byte<true>();  // the method marker 0
    reader.flags = reader.Byte<true>();
    reader.left = 8;
    uint8_t* out = ctx.output;
    Code code = Code::More;
    while (code == Code::More) {
        code = reader.end - reader.in >= kMaxFlagCodeInput ? FlagCode<false>(ctx, reader, out)
                                                           : FlagCode<true>(ctx, reader, out);
    }
    ctx.output = out;
    ctx.input = reader.in;
    return code == Code::End;
}

int64_t UnpackData(const void* input, size_t inputSize, void* output, size_t outputCapacity,
                   size_t* inputUsed, UnpackFault* fault) {
    UnpackContext ctx;
    ctx.outputStart = static_cast<uint8_t*>(output);
    ctx.output = ctx.outputStart;
    ctx.outputEnd = ctx.outputStart + outputCapacity;
    const auto* inputStart = static_cast<const uint8_t*>(input);
    ctx.input = inputStart;
    ctx.inputEnd = inputStart + inputSize;
    bool ok = true;
    for (;;) {
        // The block length and the body's first byte, which picks the method.
        if (ctx.inputEnd - ctx.input < 3) {
            ok = Fail(ctx, UnpackFault::InputShort);
            break;
        }
        ctx.blockLength = static_cast<uint32_t>(ctx.input[0]) | ctx.input[1] << 8;
        ctx.input += 2;
        ok = ctx.input[0] != 0 ? UnpackLzBytes(ctx) : UnpackLzBits(ctx);
        if (!ok) {
            break;
        }
        if (ctx.input == ctx.inputEnd) {
            ok = Fail(ctx, UnpackFault::InputShort);
            break;
        }
        if (*ctx.input++ == 0) {
            break;
        }
    }
    if (inputUsed != nullptr) {
        *inputUsed = static_cast<size_t>(ctx.input - inputStart);
    }
    if (fault != nullptr) {
        *fault = ctx.fault;
    }
    return ok ? static_cast<int64_t>(ctx.output - ctx.outputStart) : -1;
}
