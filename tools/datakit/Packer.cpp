/*
 * Compresses bytes into a chain of length-prefixed blocks in either of two encodings. Encoder
 * walks the input once; at a position it compares the run of equal bytes there with the best
 * earlier match from MatchFinder and passes the chosen code to a block writer. Full blocks go to
 * StreamWriter, which joins them at the end. The position and the match history live in the
 * Encoder, not in the blocks, so matches can reach back over block and method changes. MatchFinder
 * needs InsertUpTo for a position before Find is asked about it.
 */
#include "datakit/Packer.h"

#include <algorithm>
#include <cassert>

namespace datakit {

// ---- byte-token blocks

void TokenBlockWriter::Literals(const uint8_t* data, size_t count) {
    assert(count <= 8191);
    if (count <= 31) {
        body_.push_back(static_cast<uint8_t>(count));
    } else {
        // The long form keeps 13 bits of count, 5 here and 8 in the next byte, hence the limit of
        // 8191: 300 (0x12C) gives 21 2C.
        body_.push_back(static_cast<uint8_t>(0x20 | count >> 8));
        body_.push_back(static_cast<uint8_t>(count & 0xFF));
    }
    body_.insert(body_.end(), data, data + count);
}

// The token holds the length less 4 in two bits and the top five bits of the distance; extension
// bytes add up to 31 each. Distance 300 with length 40 gives E1 2C for the first 7 bytes, then 7F
// (31) and 62 (2).
void TokenBlockWriter::Match(size_t distance, size_t length) {
    assert(distance >= 1 && distance <= 8191 && length >= 4);
    size_t inToken = std::min<size_t>(length, 7);
    body_.push_back(static_cast<uint8_t>(0x80 | (inToken - 4) << 5 | distance >> 8));
    body_.push_back(static_cast<uint8_t>(distance & 0xFF));
    for (size_t rest = length - inToken; rest > 0;) {
        size_t step = std::min<size_t>(rest, 31);
        body_.push_back(static_cast<uint8_t>(0x60 | step));
        rest -= step;
    }
}

void TokenBlockWriter::Fill(size_t count, uint8_t value) {
    assert(count >= 4 && count <= 4099);
    // The count is stored less 4, in 4 bits or in 12: 19 still fits the short form as 4F, while
    // 300 gives n = 296 (0x128) and the bytes 51 28, followed by the value.
    size_t n = count - 4;
    if (n <= 15) {
        body_.push_back(static_cast<uint8_t>(0x40 | n));
    } else {
        body_.push_back(static_cast<uint8_t>(0x50 | n >> 8));
        body_.push_back(static_cast<uint8_t>(n & 0xFF));
    }
    body_.push_back(value);
}

const std::vector<uint8_t>& TokenBlockWriter::Finish() {
    if (body_.empty()) {
        body_ = {0x20, 0x00};
    }
    return body_;
}

// ---- bit-flag blocks

FlagBlockWriter::FlagBlockWriter() : body_{0x00, 0x00} {}

// Reserves a new flag word only when a bit is needed, so data bytes already put stay in front of
// it. Reserving it as soon as the old one fills up would change the byte order the decoder
// expects.
void FlagBlockWriter::PutBit(unsigned bit) {
    if (flagUsed_ == flagCapacity_) {
        flagPosition_ = body_.size();
        body_.push_back(0);
        body_.push_back(0);
        flagCapacity_ = 16;
        flagUsed_ = 0;
    }
    if (bit != 0) {
        // Bits fill each byte from the lowest up, so bit 9 of a 16-bit word lands in its second
        // byte as 0x02.
        body_[flagPosition_ + flagUsed_ / 8] |= static_cast<uint8_t>(1u << (flagUsed_ % 8));
    }
    ++flagUsed_;
}

void FlagBlockWriter::PutBits(unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        PutBit(value >> i & 1);
    }
}

void FlagBlockWriter::PutLength(size_t length) {
    assert(length >= 2 && length <= 269);
    if (length <= 5) {
        PutBits(1, static_cast<int>(length) - 1);  // 1, 01, 001, 0001
    } else if (length <= 13) {
        // Lengths 6 to 13 are 00001 and three bits of length less 6: 9 gives 00001 011.
        PutBits(1, 5);
        PutBits(static_cast<unsigned>(length - 6), 3);
    } else {
        // Five zero bits announce a whole byte of length less 14, so 20 is stored as 6 and 269 as
        // 255.
        PutBits(0, 5);
        body_.push_back(static_cast<uint8_t>(length - 14));
    }
}

void FlagBlockWriter::Literal(uint8_t value) {
    // The flag comes before the data byte because PutBit may first append a flag word, which must
    // precede the literal.
    PutBit(0);
    body_.push_back(value);
}

void FlagBlockWriter::Match(size_t distance, size_t length) {
    if (distance > 255) {
        LongMatch(distance, length);
        return;
    }
    assert(distance >= 1);
    PutBit(1);
    PutBit(0);
    body_.push_back(static_cast<uint8_t>(distance));
    PutLength(length);
}

void FlagBlockWriter::LongMatch(size_t distance, size_t length) {
    // Distances 0 and 1 can't be used in this form: with the same seven flag bits, a data byte of
    // 0 is the end code and 1 starts a fill.
    assert(distance >= 2 && distance <= 8191);
    PutBit(1);
    PutBit(1);
    PutBits(static_cast<unsigned>(distance >> 8), 5);
    body_.push_back(static_cast<uint8_t>(distance & 0xFF));
    PutLength(length);
}

void FlagBlockWriter::Fill(size_t count, uint8_t value) {
    assert(count >= 14 && count <= 4109);
    PutBit(1);
    PutBit(1);
    PutBits(0, 5);
    body_.push_back(1);
    size_t n = count - 14;
    // The extra bit tells the forms apart. Count 20 gives n = 6, written as 0 0110; count 300
    // gives n = 286 (0x11E), written as 1 0001 with the data byte 1E. The fill value follows in
    // both.
    if (n <= 15) {
        PutBit(0);
        PutBits(static_cast<unsigned>(n), 4);
    } else {
        PutBit(1);
        PutBits(static_cast<unsigned>(n >> 8), 4);
        body_.push_back(static_cast<uint8_t>(n & 0xFF));
    }
    body_.push_back(value);
}

const std::vector<uint8_t>& FlagBlockWriter::End() {
    PutBit(1);
    PutBit(1);
    PutBits(0, 5);
    body_.push_back(0);
    return body_;
}

// ---- streams

void StreamWriter::AddBlock(std::span<const uint8_t> body) {
    // The 2 covers the length field itself; the body must not exceed kMaxBlockBody or the cast
    // would cut the length.
    AddBlockWithLength(body, static_cast<uint16_t>(body.size() + 2));
}

void StreamWriter::AddBlockWithLength(std::span<const uint8_t> body, uint16_t blockLength) {
    std::vector<uint8_t> block{static_cast<uint8_t>(blockLength & 0xFF),
                               static_cast<uint8_t>(blockLength >> 8)};
    block.insert(block.end(), body.begin(), body.end());
    blocks_.push_back(std::move(block));
}

// With no blocks the stream is empty, without even a closing 0 byte.
std::vector<uint8_t> StreamWriter::Finish(uint8_t more) const {
    std::vector<uint8_t> stream;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        stream.insert(stream.end(), blocks_[i].begin(), blocks_[i].end());
        stream.push_back(i + 1 < blocks_.size() ? more : 0);
    }
    return stream;
}

// ---- compression

namespace {

constexpr size_t kWindow = 8191;
// 1991: 7 bytes in the token and 64 extension bytes of 31, which bounds a match to 66 bytes of
// output.
constexpr size_t kTokenMaxMatch = 7 + 31 * 64;
constexpr size_t kTokenMaxFill = 4099;
constexpr size_t kTokenMaxLiterals = 8191;
constexpr size_t kFlagMaxMatch = 269;
constexpr size_t kFlagMinFill = 14;
constexpr size_t kFlagMaxFill = 4109;

// Hash chains over 3-byte prefixes, searched up to a fixed depth inside the 8191-byte window.
class MatchFinder {
public:
    struct Found {
        size_t length = 0;
        size_t distance = 0;
    };

    // head_ holds the newest position for a hash and previous_ links each position to the next
    // older one; -1 ends a chain.
    explicit MatchFinder(std::span<const uint8_t> data)
        : data_(data), head_(kHashSize, -1), previous_(data.size(), -1) {}

    // Enters the positions before `position` but not that position itself, so Find can't match it
    // with itself. The last two positions of the input have no 3-byte prefix and are left out.
    void InsertUpTo(size_t position) {
        for (; inserted_ < position && inserted_ + 2 < data_.size(); ++inserted_) {
            size_t hash = Hash(inserted_);
            previous_[inserted_] = head_[hash];
            head_[hash] = static_cast<int32_t>(inserted_);
        }
        inserted_ = std::max(inserted_, position);
    }

    // The caller must keep maxLength within the data left after `position`. A match may run past
    // `position` into the bytes it is producing, so a short pattern can repeat itself. On equal
    // lengths the nearest candidate wins, since it comes first.
    Found Find(size_t position, size_t maxLength) const {
        Found best;
        if (position + 2 >= data_.size() || maxLength < 3) {
            return best;
        }
        int32_t candidate = head_[Hash(position)];
        for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
            size_t from = static_cast<size_t>(candidate);
            // Candidates only get older along the chain, so the first one outside the window ends
            // the search.
            if (position - from > kWindow) {
                break;
            }
            size_t length = 0;
            while (length < maxLength && data_[from + length] == data_[position + length]) {
                ++length;
            }
            if (length > best.length) {
                best = {length, position - from};
                if (length == maxLength) {
                    break;
                }
            }
            candidate = previous_[from];
        }
        return best;
    }

private:
    static constexpr size_t kHashBits = 15;
    static constexpr size_t kHashSize = size_t{1} << kHashBits;
    static constexpr int kMaxChain = 64;

    size_t Hash(size_t position) const {
        uint32_t v = static_cast<uint32_t>(data_[position]) << 16 |
                     static_cast<uint32_t>(data_[position + 1]) << 8 | data_[position + 2];
        // Different prefixes can share a hash, which is why Find compares the bytes and may return
        // a length below 3.
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    std::span<const uint8_t> data_;
    std::vector<int32_t> head_;
    std::vector<int32_t> previous_;
    size_t inserted_ = 0;
};

class Encoder {
public:
    explicit Encoder(std::span<const uint8_t> data) : data_(data), finder_(data) {}

    void EncodeToken(size_t end) {
        TokenBlockWriter block;
        size_t literalStart = position_;
        while (position_ < end) {
            size_t left = end - position_;
            size_t run = RunLength(std::min(left, kTokenMaxFill));
            finder_.InsertUpTo(position_);
            auto match = finder_.Find(position_, std::min(left, kTokenMaxMatch));
            // On a tie the fill wins: it takes at most 3 bytes whatever its length.
            bool fill = run >= 4 && run >= match.length;
            if (!fill && match.length < 4) {
                // Literals aren't written one by one; literalStart stays behind until a match, a
                // fill or the end flushes the whole stretch.
                ++position_;
                continue;
            }
            FlushLiterals(block, literalStart, position_);
            size_t length = fill ? run : match.length;
            size_t cost = fill ? 3 : TokenBlockWriter::MatchCost(length);
            // Tested after the literals are flushed, since they may have filled the block. The
            // cost must fit as a whole because a token can't be split between blocks.
            if (block.Size() + cost > kMaxBlockBody) {
                CloseTokenBlock(block);
            }
            if (fill) {
                block.Fill(run, data_[position_]);
            } else {
                block.Match(match.distance, length);
            }
            position_ += length;
            literalStart = position_;
        }
        FlushLiterals(block, literalStart, end);
        // Closes a block even when nothing was put in it, so empty input still gives a valid
        // stream: 04 00 20 00 00.
        CloseTokenBlock(block);
    }

    void EncodeFlag(size_t end) {
        FlagBlockWriter block;
        while (position_ < end) {
            // The 8 bytes also leave room for the end code: a long fill takes up to 5 with a fresh
            // flag word, and End() up to 3 more.
            if (block.Size() + FlagBlockWriter::kMaxCodeBytes > kMaxBlockBody) {
                stream_.AddBlock(block.End());
                block = FlagBlockWriter();
            }
            size_t left = end - position_;
            size_t run = RunLength(std::min(left, kFlagMaxFill));
            finder_.InsertUpTo(position_);
            auto match = finder_.Find(position_, std::min(left, kFlagMaxMatch));
            size_t length = 1;
            if (run >= kFlagMinFill && run >= match.length) {
                block.Fill(run, data_[position_]);
                length = run;
            } else if (match.length >= 3) {
                block.Match(match.distance, match.length);
                length = match.length;
            } else {
                block.Literal(data_[position_]);
            }
            position_ += length;
        }
        stream_.AddBlock(block.End());
    }

    std::vector<uint8_t> Finish() { return stream_.Finish(); }

private:
    size_t RunLength(size_t limit) const {
        size_t run = 1;
        while (run < limit && data_[position_ + run] == data_[position_]) {
            ++run;
        }
        return run;
    }

    void FlushLiterals(TokenBlockWriter& block, size_t from, size_t to) {
        while (from < to) {
            // Room for the long form's two bytes and at least one literal.
            if (block.Size() + 3 > kMaxBlockBody) {
                CloseTokenBlock(block);
            }
            // The test above guarantees at least one byte of room, so the loop moves on each time.
            // A stretch of 10000 literals in an empty block is written as 8191 and 1809.
            size_t room = kMaxBlockBody - block.Size() - 2;
            size_t count = std::min({to - from, kTokenMaxLiterals, room});
            block.Literals(data_.data() + from, count);
            from += count;
        }
    }

    void CloseTokenBlock(TokenBlockWriter& block) {
        stream_.AddBlock(block.Finish());
        block.Clear();
    }

    // A view, not a copy: the caller's data must outlive the encoder.
    std::span<const uint8_t> data_;
    MatchFinder finder_;
    StreamWriter stream_;
    size_t position_ = 0;
};

}  // namespace

std::vector<uint8_t> Pack(std::span<const uint8_t> data, PackMethod method) {
    PackPiece whole{data.size(), method};
    return PackChain(data, std::span<const PackPiece>(&whole, 1));
}

std::vector<uint8_t> PackChain(std::span<const uint8_t> data, std::span<const PackPiece> pieces) {
    Encoder encoder(data);
    size_t start = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The last piece runs to the end of the data whatever its size says: 100 bytes with pieces
        // of 30 and 20 end at 30 and 100. The min keeps earlier pieces inside the data.
        size_t end = i + 1 == pieces.size() ? data.size() : std::min(data.size(), start + pieces[i].size);
        if (pieces[i].method == PackMethod::Token) {
            encoder.EncodeToken(end);
        } else {
            encoder.EncodeFlag(end);
        }
        start = end;
    }
    // Without pieces there is no method to take, so the whole input goes out as byte tokens.
    if (pieces.empty()) {
        encoder.EncodeToken(data.size());
    }
    return encoder.Finish();
}

}  // namespace datakit
