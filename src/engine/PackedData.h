#pragma once
// Packed data: archive members flagged as packed, and the packed bitmaps of the opening, are a
// chain of LZ77 blocks. Each block is a u16 length L (counting its own two bytes), a body whose
// first byte picks the method (not 0: byte tokens, 0: bit flags), and a continuation byte (0 ends
// the stream). The output is one byte sequence: a match may reach back into earlier blocks.
//
// The stream carries no total size, so the caller gives the room it has; the decoder refuses any
// stream that would read past its input, write past that room, or copy from before the start of
// this call's output.
#include <cstddef>
#include <cstdint>

// Why a stream was refused.
enum class UnpackFault : uint8_t {
    None,
    InputShort,   // a block, token, operand or literal run runs past the input (or its body)
    OutputFull,   // the output would pass the capacity
    BadDistance,  // distance 0, or a match reaching before the start of this call's output
    BadBlock,     // a byte-token block whose length is below its own two bytes
};

// What the two block decoders share.
struct UnpackContext {
    uint8_t* outputStart = nullptr;  // this call's output; matches never reach before it
    uint8_t* output = nullptr;       // the next byte to write
    uint8_t* outputEnd = nullptr;    // one past the last byte that may be written
    const uint8_t* input = nullptr;  // the next byte to read
    const uint8_t* inputEnd = nullptr;
    uint32_t blockLength = 0;  // L of the current block
    UnpackFault fault = UnpackFault::None;
};

// Decode one block whose body starts at ctx.input; on return ctx.input stands after the body
// (at the continuation byte). False with ctx.fault set when the block is refused.
bool UnpackLzBytes(UnpackContext& ctx);  // byte tokens: the body is exactly L - 2 bytes
bool UnpackLzBits(UnpackContext& ctx);   // bit flags: the body ends at its end code; L unused

// Decodes one stream of blocks into `output`, which has room for `outputCapacity` bytes. Returns
// the number of bytes written, or -1 when the stream is refused (the output may then hold part
// of the data). `inputUsed` receives the bytes taken, through the final continuation byte, so
// that streams lying back to back can be decoded one after the other.
int64_t UnpackData(const void* input, size_t inputSize, void* output, size_t outputCapacity,
                   size_t* inputUsed = nullptr, UnpackFault* fault = nullptr);
