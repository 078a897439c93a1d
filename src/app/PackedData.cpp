#include "app/PackedData.h"

#include <cstring>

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
inline void CopyMatch(uint8_t* out, size_t distance, size_t length) {
    const uint8_t* from = out - distance;
    if (distance >= length) {
        std::memcpy(out, from, length);
        return;
    }
    if (distance == 1) {
        std::memset(out, *from, length);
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
// is needed and the register is empty. A read past the input sets `shortInput` and yields 0;
// callers test it before they write anything.
struct FlagReader {
    const uint8_t* in;
    const uint8_t* end;
    uint32_t flags = 0;
    int left = 0;
    bool shortInput = false;

    unsigned Byte() {
        if (in == end) {
            shortInput = true;
            return 0;
        }
        return *in++;
    }
    unsigned Bit() {
        if (left == 0) {
            if (end - in < 2) {
                shortInput = true;
                return 0;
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
    // A group of bits, the first one read the most significant.
    unsigned Bits(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 1 | Bit();
        }
        return value;
    }
    // 1 -> 2, 01 -> 3, 001 -> 4, 0001 -> 5, 00001 mmm -> m + 6, 00000 byte n -> n + 14.
    size_t Length() {
        for (size_t length = 2; length <= 5; ++length) {
            if (Bit() != 0) {
                return length;
            }
        }
        if (Bit() != 0) {
            return Bits(3) + 6;
        }
        return Byte() + 14;
    }
};

bool PutMatch(UnpackContext& ctx, uint8_t*& out, size_t distance, size_t length) {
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

bool PutFill(UnpackContext& ctx, uint8_t*& out, size_t count, uint8_t value) {
    if (count > Room(ctx, out)) {
        return Fail(ctx, UnpackFault::OutputFull);
    }
    std::memset(out, value, count);
    out += count;
    return true;
}

// The fill code (after x = 1): bit 0 -> count = 4 bits + 14; bit 1 -> 4 bits h and a byte b,
// count = h * 256 + b + 14; then the value byte.
bool FlagFill(UnpackContext& ctx, FlagReader& reader, uint8_t*& out) {
    size_t count;
    if (reader.Bit() == 0) {
        count = reader.Bits(4) + 14;
    } else {
        size_t high = reader.Bits(4);
        count = (high << 8 | reader.Byte()) + 14;
    }
    uint8_t value = static_cast<uint8_t>(reader.Byte());
    if (reader.shortInput) {
        return Fail(ctx, UnpackFault::InputShort);
    }
    return PutFill(ctx, out, count, value);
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
    reader.Byte();  // the method marker 0
    reader.flags = reader.Byte();
    reader.left = 8;
    uint8_t* out = ctx.output;
    bool ok = true;
    while (ok) {
        if (reader.Bit() == 0) {
            uint8_t value = static_cast<uint8_t>(reader.Byte());
            if (reader.shortInput) {
                ok = Fail(ctx, UnpackFault::InputShort);
            } else if (out == ctx.outputEnd) {
                ok = Fail(ctx, UnpackFault::OutputFull);
            } else {
                *out++ = value;
            }
            continue;
        }
        size_t distance;
        if (reader.Bit() == 0) {
            distance = reader.Byte();
        } else {
            size_t high = reader.Bits(5);
            distance = high << 8 | reader.Byte();
            if (reader.shortInput) {
                ok = Fail(ctx, UnpackFault::InputShort);
                break;
            }
            if (distance == 0) {
                break;  // end code; leftover flag bits are dropped
            }
            if (distance == 1) {
                ok = FlagFill(ctx, reader, out);
                continue;
            }
        }
        size_t length = reader.Length();
        if (reader.shortInput) {
            ok = Fail(ctx, UnpackFault::InputShort);
        } else {
            ok = PutMatch(ctx, out, distance, length);
        }
    }
    ctx.output = out;
    ctx.input = reader.in;
    return ok;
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
