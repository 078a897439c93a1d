#pragma once
// Writers of packed data: a stream is a chain of blocks (u16 length counting itself, the body,
// a continuation byte that is 0 after the last block). The block writers put single codes, so
// that tests can build any stream by hand; Pack and PackChain compress whole inputs so that the
// game's UnpackData gives them back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace datakit {

enum class PackMethod : uint8_t {
    Token,  // byte tokens: every token starts with a byte that says what follows
    Flag,   // bit flags: codes of flag bits with data bytes between them
};

// The largest block body, so that the block length (body + 2) fits its u16.
constexpr size_t kMaxBlockBody = 65533;

// The body of one byte-token block. The game's decoder picks the method by the body's first
// byte, so the first token must not be 0x00 (an empty literal run); Finish takes care of an
// empty block.
class TokenBlockWriter {
public:
    // A literal run: short form (1 byte) up to 31 bytes, long form (2 bytes) up to 8191.
    void Literals(const uint8_t* data, size_t count);
    // distance 1..8191, length 4 and up: 4..7 in the token, the rest in 011xxxxx extension bytes.
    void Match(size_t distance, size_t length);
    // count 4..19 short form, up to 4099 long form. Fills are written as 0x40..0x5F only, since
    // 0x60..0x7F after a match would read as a length extension.
    void Fill(size_t count, uint8_t value);
    void Raw(uint8_t byte) { body_.push_back(byte); }
    // The finished body; an empty block becomes a long literal run of 0 bytes.
    const std::vector<uint8_t>& Finish();
    size_t Size() const { return body_.size(); }
    void Clear() { body_.clear(); }

    // Bytes the tokens take.
    static size_t LiteralsCost(size_t count) { return (count <= 31 ? 1 : 2) + count; }
    static size_t MatchCost(size_t length) { return 2 + (length > 7 ? (length - 7 + 30) / 31 : 0); }

private:
    std::vector<uint8_t> body_;
};

// The body of one bit-flag block, written in exactly the order the decoder reads it: the marker
// 0, an 8-bit first flag register, then data bytes as the codes need them, and a fresh 16-bit
// flag word reserved at the end of the body whenever a code needs a bit and the register is full.
class FlagBlockWriter {
public:
    FlagBlockWriter();
    void Literal(uint8_t value);
    // distance 1..255 short form, 256..8191 long form; length 2..269.
    void Match(size_t distance, size_t length);
    // A long-form match (also for distances 2..255).
    void LongMatch(size_t distance, size_t length);
    // count 14..29 short form, up to 4109 long form.
    void Fill(size_t count, uint8_t value);
    // The end code; the block is complete after it.
    const std::vector<uint8_t>& End();
    size_t Size() const { return body_.size(); }

    // The worst case of bytes one code adds, flag words included.
    static constexpr size_t kMaxCodeBytes = 8;

private:
    void PutBit(unsigned bit);
    void PutBits(unsigned value, int count);  // the most significant bit first
    void PutLength(size_t length);

    std::vector<uint8_t> body_;
    size_t flagPosition_ = 1;
    int flagCapacity_ = 8;
    int flagUsed_ = 0;
};

// Chains finished block bodies into one stream.
class StreamWriter {
public:
    void AddBlock(std::span<const uint8_t> body);
    // A block whose length field says something else than its body (for refusal tests).
    void AddBlockWithLength(std::span<const uint8_t> body, uint16_t blockLength);
    // The stream; blocks before the last are followed by `more` (any value but 0).
    std::vector<uint8_t> Finish(uint8_t more = 1) const;

private:
    std::vector<std::vector<uint8_t>> blocks_;
};

// Compresses a whole input with one method (as many blocks as it needs).
std::vector<uint8_t> Pack(std::span<const uint8_t> data, PackMethod method);

// Compresses consecutive pieces of one input, each in blocks of its own method, into one
// stream; matches reach back across pieces. The pieces' sizes add up to at most data.size();
// any rest goes with the last piece's method.
struct PackPiece {
    size_t size;
    PackMethod method;
};
std::vector<uint8_t> PackChain(std::span<const uint8_t> data, std::span<const PackPiece> pieces);

}  // namespace datakit
