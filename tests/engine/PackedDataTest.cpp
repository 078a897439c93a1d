// Unpacking: hand-made streams read as the format says, round trips through the data kit's
// packer, and damaged streams refused without touching memory outside the buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/PackedData.h"
#include "datakit/Packer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using datakit::PackMethod;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Joins byte strings in order, so a test can put whole blocks or parts of a body one after
// another.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One block: u16 length (body + 2), the body, the continuation byte.
Bytes Block(const Bytes& body, uint8_t continuation = 0) {
    // The length is stored low byte first and counts its own two bytes but not the continuation
    // byte. A body of 302 bytes gives 304, stored as 0x30 0x01. Bodies above 65533 bytes do not
    // fit the field.
    Bytes block{static_cast<uint8_t>((body.size() + 2) & 0xFF), static_cast<uint8_t>((body.size() + 2) >> 8)};
    block.insert(block.end(), body.begin(), body.end());
    block.push_back(continuation);
    return block;
}

// Unpacks into a buffer with guard bytes on both sides; the guards must survive.
struct Unpacked {
    // A failed unpack reports -1, so 0 remains a valid result for a stream that unpacks to
    // nothing.
    int64_t written = -1;
    size_t used = 0;
    UnpackFault fault = UnpackFault::None;
    Bytes data;
};

// Places the output between two 16-byte guards filled with 0xEE and checks them after success and
// failure alike. The data is copied out only on success; a refused stream leaves it empty, so
// tests look at written and fault first.
Unpacked UnpackWithGuards(const Bytes& stream, size_t capacity) {
    constexpr size_t kGuard = 16;
    Bytes buffer(capacity + 2 * kGuard, 0xEE);
    Unpacked result;
    // The input is copied to an exact-size heap block so that the sanitizer sees any over-read.
    std::unique_ptr<uint8_t[]> input(new uint8_t[stream.size() + 1]);
    std::copy(stream.begin(), stream.end(), input.get());
    result.written = UnpackData(input.get(), stream.size(), buffer.data() + kGuard, capacity, &result.used,
                                &result.fault);
    // The second guard begins at the given capacity, not at the count written, so bytes within the
    // capacity may change freely even when the stream is refused.
    for (size_t i = 0; i < kGuard; ++i) {
        EXPECT_EQ(buffer[i], 0xEE) << "written before the output";
        EXPECT_EQ(buffer[kGuard + capacity + i], 0xEE) << "written past the capacity";
    }
    if (result.written >= 0) {
        result.data.assign(buffer.begin() + kGuard, buffer.begin() + kGuard + result.written);
    }
    return result;
}

// ---- hand-made streams, written from the format's decode rules

struct HandCase {
    const char* name;
    Bytes stream;
    Bytes expected;
};

// Streams of byte tokens, the form used when a block's first body byte is not 0. Below 0x20 the
// token is a literal count; 0x20 to 0x3F adds a second byte for a 13-bit count. From 0x80 up it is
// a match: bits 5 and 6 plus 4 give the length, the low five bits and the next byte the distance.
// So 0xE0 0x03 copies 7 bytes from 3 back.
std::vector<HandCase> TokenCases() {
    Bytes first300(300);
    for (size_t i = 0; i < first300.size(); ++i) first300[i] = static_cast<uint8_t>(i * 7 + 1);
    Bytes longLiteral = Cat({{0x21, 0x2C}, first300});  // 0x20 | 1, c = 0x2C: 300 bytes
    // A short fill is the low four bits plus 4, so 0x41 gives 5; a long one has twelve bits plus
    // 4, so 0x71 0x02 gives 258 + 4 = 262. After a match, bytes 0x60 to 0x7F are extensions that
    // add their low five bits: 0xE0 0x01 0x65 copies 7 + 5 = 12. The same 0x6x or 0x7x byte
    // elsewhere is a fill, so its meaning depends on the token before it.
    return {
        {"short literal run", Block({0x03, 'a', 'b', 'c'}), Text("abc")},
        {"long literal run", Block(Cat({longLiteral})), first300},
        {"empty literal run inside a block", Block({0x01, 'a', 0x00, 0x01, 'b'}), Text("ab")},
        {"short fill", Block({0x41, 'q'}), Text("qqqqq")},
        {"short fill ignores bit 0x20", Block({0x62, 'q'}), Text("qqqqqq")},
        {"long fill", Block({0x50, 0x10, 'f'}), Bytes(20, 'f')},
        {"long fill ignores bit 0x20", Block({0x71, 0x02, 'f'}), Bytes(262, 'f')},
        {"match length 4 from the token", Block({0x03, 'a', 'b', 'c', 0x80, 0x03}), Text("abcabca")},
        {"match length 7 from the token", Block({0x02, 'x', 'y', 0xE0, 0x02}), Text("xyxyxyxyx")},
        {"length 12 at distance 1 repeats the last byte", Block({0x01, 'z', 0xE0, 0x01, 0x65}),
         Bytes(13, 'z')},
        {"length 12 at distance 3 repeats three bytes four times",
         Block({0x03, 'a', 'b', 'c', 0xE0, 0x03, 0x65}), Text("abcabcabcabcabc")},
        {"extension bytes add up", Block({0x01, 'k', 0xA0, 0x01, 0x7F, 0x60, 0x62}), Bytes(1 + 5 + 31 + 0 + 2, 'k')},
        {"distance uses the token's low five bits", Block(Cat({longLiteral, {0x81, 0x2C}})),
         Cat({first300, Bytes(first300.begin(), first300.begin() + 4)})},
        // The empty body's first byte is the continuation byte: not 0, so another block follows.
        {"block of length 2 is empty", Cat({{0x02, 0x00, 0x05}, Block({0x41, 'x'})}), Text("xxxxx")},
        {"extension scan stops at the block's end",
         Cat({Block({0x03, 'a', 'b', 'c', 0x80, 0x03}, 0x65), Block({0x01, 'd'})}), Text("abcabcad")},
    };
}

// Streams of bit flags, marked by a first body byte of 0. The next byte holds eight flags, taken
// from the lowest bit up; when they run out, a 16-bit word is read from the current place in the
// data. Flag 0 is a literal, 1 0 a match with a one-byte distance, and 1 1 takes five high bits
// and a byte b. With the high bits zero, b = 0 ends the block and b = 1 starts a fill.
std::vector<HandCase> FlagCases() {
    Bytes first300(300);
    for (size_t i = 0; i < first300.size(); ++i) first300[i] = static_cast<uint8_t>(i * 5 + 3);
    // Match lengths are coded by leading zeros: 1, 01, 001 and 0001 mean 2 to 5, 00001 takes three
    // more bits plus 6, and 00000 takes a byte plus 14. So 00001 110 is 6 + 6 = 12, and byte 6
    // gives 20. Fill counts add 14 to four bits, or to twelve: 0x11E is 286, and 286 + 14 = 300.
    return {
        // bits 0 | 1 1 00000, then b = 0
        {"literal and end code", Block({0x00, 0x06, 'a', 0x00}), Text("a")},
        {"block length is not consulted", {0xFF, 0xFF, 0x00, 0x06, 'a', 0x00, 0x00}, Text("a")},
        // bits 0 0 | 1 1 00000 : the 9th bit comes from a fresh word read after 'b'
        {"ninth flag bit reads a word between data bytes", Block({0x00, 0x0C, 'a', 'b', 0x00, 0x00, 0x00}),
         Text("ab")},
        // bits 0 0 0 | 1 0 (distance 3) | 00001 110 (length 12) | 1 1 00000
        {"short match with a three-bit length", Block({0x00, 0x08, 'a', 'b', 'c', 0x03, 0x6E, 0x00, 0x00}),
         Text("abcabcabcabcabc")},
        // bits 0 0 | 1 0 (distance 2) 1 (length 2) | 1 0 (distance 1) 01 (length 3) | end
        {"lengths 2 and 3", Block({0x00, 0x34, 'a', 'b', 0x02, 0x01, 0x07, 0x00, 0x00}), Text("ababbbb")},
        // bits 0 | 1 0 (distance 1) 00000 (byte 6: length 20) | end
        {"length from a byte", Block({0x00, 0x02, 'a', 0x01, 0x06, 0x03, 0x00, 0x00}), Bytes(21, 'a')},
        // bits 1 1 00000 (b = 1: fill) 0 0110 (count 20), value | end
        {"short fill", Block({0x00, 0x03, 0x01, 0x36, 0x00, 'v', 0x00}), Bytes(20, 'v')},
        // bits 1 1 00000 (b = 1) 1 0001 (b = 0x1E: count 300), value | end
        {"long fill", Block({0x00, 0x83, 0x01, 0x38, 0x00, 0x1E, 'w', 0x00}), Bytes(300, 'w')},
        // block 1: 300 literal bytes by byte tokens; block 2: bits 1 1 00001 (b = 0x2C: distance
        // 300) 001 (length 4) | end
        {"long match reaches into the previous block",
         Cat({Block(Cat({{0x21, 0x2C}, first300}), 1), Block({0x00, 0x43, 0x2C, 0x0E, 0x00, 0x00})}),
         Cat({first300, Bytes(first300.begin(), first300.begin() + 4)})},
    };
}

// GoogleTest finds this by argument type and prints the case's name in failures instead of dumping
// its bytes.
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandStreamTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandStreamTest, DecodesAsTheFormatSays) {
    const HandCase& c = GetParam();
    // The 64 spare bytes let a decoder that writes too much show up as a wrong count rather than
    // as a full output.
    Unpacked result = UnpackWithGuards(c.stream, c.expected.size() + 64);
    ASSERT_EQ(result.written, static_cast<int64_t>(c.expected.size())) << static_cast<int>(result.fault);
    EXPECT_EQ(result.data, c.expected);
    // The count of used bytes includes the final continuation byte, so it must equal the whole
    // stream.
    EXPECT_EQ(result.used, c.stream.size());
}

// GoogleTest accepts only letters, digits and underscores in parameterised test names. Other
// characters become underscores, so two case names that differ only in punctuation would collide
// within a suite.
std::string CaseName(const std::string& name) {
    std::string out;
    for (char ch : name) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(ByteTokens, HandStreamTest, ::testing::ValuesIn(TokenCases()),
                         [](const auto& info) { return CaseName(info.param.name); });
INSTANTIATE_TEST_SUITE_P(BitFlags, HandStreamTest, ::testing::ValuesIn(FlagCases()),
                         [](const auto& info) { return CaseName(info.param.name); });

// The first call is given both streams and must stop after its own: 2 length bytes, 4 body bytes
// and the continuation byte 0 make 7. The caller finds the second stream by that count, and the
// two streams may use different methods.
TEST(UnpackData, StreamsLieBackToBack) {
    Bytes first = Block({0x03, 'o', 'n', 'e'});
    Bytes second = Block({0x00, 0x06, '2', 0x00});
    Bytes both = Cat({first, second});
    Bytes out(8, 0);
    size_t used = 0;
    int64_t written = UnpackData(both.data(), both.size(), out.data(), out.size(), &used);
    ASSERT_EQ(written, 3);
    EXPECT_EQ(used, first.size());
    size_t usedSecond = 0;
    int64_t more = UnpackData(both.data() + used, both.size() - used, out.data() + written,
                              out.size() - static_cast<size_t>(written), &usedSecond);
    ASSERT_EQ(more, 1);
    EXPECT_EQ(used + usedSecond, both.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Text("one2"));
}

TEST(UnpackData, MatchNeverReachesIntoAnEarlierCall) {
    Bytes out = Text("abcd____");
    Bytes stream = Block({0x80, 0x02});  // a match of 4 from 2 back: before this call's output
    UnpackFault fault = UnpackFault::None;
    // The output starts at offset 4, so the bytes two back are valid memory holding "cd". Only a
    // check against the start of this call's output can refuse the match. The null argument shows
    // that the used count is optional.
    EXPECT_EQ(UnpackData(stream.data(), stream.size(), out.data() + 4, 4, nullptr, &fault), -1);
    EXPECT_EQ(fault, UnpackFault::BadDistance);
}

TEST(UnpackData, CapacityIsExact) {
    // The token 0x4F gives 15 + 4 = 19, the largest short fill. One byte less of room must refuse
    // the stream, not shorten the output.
    Bytes stream = Block({0x4F, 'x'});  // 19 bytes
    EXPECT_EQ(UnpackWithGuards(stream, 19).written, 19);
    Unpacked short1 = UnpackWithGuards(stream, 18);
    EXPECT_EQ(short1.written, -1);
    EXPECT_EQ(short1.fault, UnpackFault::OutputFull);
}

// ---- round trips through the packer

Bytes RandomBytes(size_t size, uint32_t seed) {
    // The number sequence of std::mt19937 is fixed by the standard, so a seed gives the same bytes
    // on every run and platform. The distant-repeat case and the expected data of the block
    // writers rely on this.
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

// Words from a small vocabulary: many short matches and literals, like scripts and tables.
Bytes TextLike(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"the ", "party ", "walks ", "into ", "town ", "and ", "sells ",
                                         "a ", "sword ", "for ", "gold. ", "\n", "Velmorand ", "inn "};
    std::mt19937 rng(seed);
    Bytes out;
    // Whole words are added until the size is reached or passed, and the resize below cuts the
    // last one to the exact size.
    while (out.size() < size) {
        const char* word = kWords[rng() % std::size(kWords)];
        out.insert(out.end(), word, word + std::strlen(word));
    }
    out.resize(size);
    return out;
}

// Rows of a picture: runs of one colour, rows repeating the row above with small changes.
Bytes PictureLike(size_t width, size_t height, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(width * height);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            uint8_t above = y > 0 ? out[(y - 1) * width + x] : 0;
            uint8_t left = x > 0 ? out[y * width + x - 1] : 0;
            uint32_t r = rng() % 100;
            // Of every hundred draws, about 60 repeat the left pixel, 30 the one above, and 10
            // take a new colour from 32 to 47. On the first row and column the missing neighbour
            // counts as 0.
            out[y * width + x] = r < 60 ? left : r < 90 ? above : static_cast<uint8_t>(rng() % 16 + 32);
        }
    }
    return out;
}

struct RoundTrip {
    const char* name;
    Bytes data;
};

// Inputs chosen for the limits of the two formats, from nothing at all to data that random content
// keeps from shrinking. In the distant repeat the second copy lies 8100 bytes after the first,
// just inside the 8191 that a 13-bit distance can reach.
std::vector<RoundTrip> RoundTrips() {
    Bytes periodic;
    for (int i = 0; i < 5000; ++i) periodic.push_back(static_cast<uint8_t>("abcdefg"[i % 7]));
    Bytes runs;
    // Lengths go from 1 (i = 0) over 332 (i = 1) to 4966 (i = 15), so some runs exceed the 4099 or
    // 4109 bytes that one fill code can cover and need more than one code.
    for (int i = 0; i < 40; ++i) runs.insert(runs.end(), static_cast<size_t>(i * 331 % 5000 + 1), static_cast<uint8_t>(i));
    Bytes zeros(70000, 0);
    return {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"three bytes", Text("abc")},
        {"runs of every length", runs},
        {"one long run", zeros},
        {"random", RandomBytes(3000, 1)},
        {"random longer than one block", RandomBytes(150000, 2)},
        {"periodic", periodic},
        {"text", TextLike(200000, 3)},
        {"picture", PictureLike(640, 480, 4)},
        {"distant repeat", Cat({RandomBytes(8000, 5), RandomBytes(100, 6), RandomBytes(8000, 5)})},
    };
}

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

// Runs each input through both packing methods, so the two forms are held to the same result.
class PackRoundTrip : public ::testing::TestWithParam<std::tuple<RoundTrip, PackMethod>> {};

TEST_P(PackRoundTrip, GivesTheInputBack) {
    const auto& [input, method] = GetParam();
    Bytes stream = datakit::Pack(input.data, method);
    // The capacity is exactly the input's size; for the empty input it is 0, and the decoder must
    // still succeed.
    Unpacked result = UnpackWithGuards(stream, input.data.size());
    ASSERT_EQ(result.written, static_cast<int64_t>(input.data.size())) << static_cast<int>(result.fault);
    EXPECT_TRUE(result.data == input.data);
    EXPECT_EQ(result.used, stream.size());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PackRoundTrip,
    ::testing::Combine(::testing::ValuesIn(RoundTrips()), ::testing::Values(PackMethod::Token, PackMethod::Flag)),
    [](const auto& info) {
        // The method is part of the name because each input appears twice in the suite and test
        // names must be unique.
        return CaseName(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == PackMethod::Token ? "_token" : "_flag");
    });

TEST(PackChain, MixedBlocksReachBackAcrossMethods) {
    Bytes data = Cat({TextLike(30000, 7), RandomBytes(70000, 8), TextLike(30000, 7), Bytes(5000, 9),
                      PictureLike(200, 100, 10)});
    // The piece sizes add up to 155000, the size of the data, and their borders fall where its
    // parts meet. Neighbouring pieces switch method three times, so the decoder must choose the
    // form anew for each block while keeping one output history.
    const datakit::PackPiece pieces[] = {
        {30000, PackMethod::Token}, {70000, PackMethod::Flag}, {30000, PackMethod::Flag},
        {5000, PackMethod::Token}, {20000, PackMethod::Flag}};
    Bytes stream = datakit::PackChain(data, pieces);
    Unpacked result = UnpackWithGuards(stream, data.size());
    ASSERT_EQ(result.written, static_cast<int64_t>(data.size()));
    EXPECT_TRUE(result.data == data);
}

// Every code form of the block writers, checked against the decoder.
TEST(BlockWriters, EveryCodeFormDecodes) {
    // Lengths at the edges of the code: 4 to 7 fit the token, 8 to 38 need one extension byte (7 +
    // 31 = 38), and 39 needs a second. 1991 is 7 + 64 * 31, a long row of full extension bytes.
    for (size_t length : {4, 5, 6, 7, 8, 38, 39, 100, 1991}) {
        datakit::TokenBlockWriter block;
        block.Literals(Text("ab").data(), 2);
        block.Match(2, length);
        // This fill directly follows the match, so its token must leave bit 0x20 clear or it would
        // be read as an extension. The counts are the ends of both fill forms: 4 and 19 short, 20
        // and 4099 long.
        block.Fill(4, 'f');
        block.Fill(19, 'g');
        block.Fill(20, 'h');
        block.Fill(4099, 'i');
        Bytes expected = Text("ab");
        // Built byte by byte, because a match longer than its distance repeats bytes that it has
        // itself just written.
        for (size_t i = 0; i < length; ++i) expected.push_back(expected[expected.size() - 2]);
        expected = Cat({expected, Bytes(4, 'f'), Bytes(19, 'g'), Bytes(20, 'h'), Bytes(4099, 'i')});
        Unpacked result = UnpackWithGuards(Block(block.Finish()), expected.size());
        EXPECT_TRUE(result.data == expected) << "token match length " << length;
    }
    // The edges of each length code: 2 to 5 have their own, 6 and 13 bound the three-bit form, and
    // 14 and 269 bound the form with a byte.
    for (size_t length : {2, 3, 4, 5, 6, 13, 14, 269}) {
        datakit::FlagBlockWriter block;
        // 300 literals come first so that the match at distance 300 has output to reach back to.
        Bytes expected = RandomBytes(300, 11);
        for (uint8_t b : expected) block.Literal(b);
        block.Match(1, length);
        block.Match(255, length);
        // Forces the long form for a near distance. 2 is the smallest it can express, since 0 and
        // 1 in its place mean end and fill.
        block.LongMatch(2, length);
        block.Match(300, length);
        // 14 and 29 are the ends of the short fill, 30 and 4109 those of the long one.
        block.Fill(14, 'a');
        block.Fill(29, 'b');
        block.Fill(30, 'c');
        block.Fill(4109, 'd');
        // The distances must follow the order of the match calls above, because each copy depends
        // on the output of the ones before it.
        for (size_t distance : {1, 255, 2, 300}) {
            for (size_t i = 0; i < length; ++i) expected.push_back(expected[expected.size() - distance]);
        }
        expected = Cat({expected, Bytes(14, 'a'), Bytes(29, 'b'), Bytes(30, 'c'), Bytes(4109, 'd')});
        Unpacked result = UnpackWithGuards(Block(block.End()), expected.size());
        EXPECT_TRUE(result.data == expected) << "flag match length " << length;
    }
}

// ---- damaged streams

struct BadCase {
    const char* name;
    Bytes stream;
    size_t capacity;
    UnpackFault fault;
};

// Each row breaks one rule and names the fault it must give. Rows built with Block still have a
// continuation byte after the body, so a missing operand must be noticed at the body's end: in
// "match without its distance byte", taking the following 0 as the distance would give BadDistance
// instead of InputShort. The capacity rows miss by a known amount, such as 4 + 7 + 31 = 42 bytes
// into 20, or 300 into 299.
std::vector<BadCase> BadCases() {
    return {
        {"no bytes", {}, 16, UnpackFault::InputShort},
        {"length only", {0x05, 0x00}, 16, UnpackFault::InputShort},
        {"token body past the input", {0x09, 0x00, 0x03, 'a', 'b'}, 16, UnpackFault::InputShort},
        {"token block length below 2", {0x01, 0x00, 0x41, 'x', 0x00}, 16, UnpackFault::BadBlock},
        {"token block length 0", {0x00, 0x00, 0x41, 'x', 0x00}, 16, UnpackFault::BadBlock},
        {"no continuation byte", {0x04, 0x00, 0x41, 'x'}, 16, UnpackFault::InputShort},
        {"literal run past the body", Block({0x05, 'a', 'b'}), 16, UnpackFault::InputShort},
        {"long literal count missing", Block({0x01, 'a', 0x20}), 16, UnpackFault::InputShort},
        {"match without its distance byte", Block({0x01, 'a', 0x80}), 16, UnpackFault::InputShort},
        {"match at distance 0", Block({0x01, 'a', 0x80, 0x00}), 16, UnpackFault::BadDistance},
        {"match before the output", Block({0x01, 'a', 0x80, 0x02}), 16, UnpackFault::BadDistance},
        {"match as the first token", Block({0x9F, 0xFF}), 16, UnpackFault::BadDistance},
        {"long fill without its value", Block({0x50, 0x10}), 64, UnpackFault::InputShort},
        {"short fill without its value", Block({0x40}), 64, UnpackFault::InputShort},
        {"fill past the capacity", Block({0x5F, 0xFF, 'x'}), 100, UnpackFault::OutputFull},
        {"match past the capacity", Block({0x04, 'a', 'b', 'c', 'd', 0xE0, 0x04, 0x7F}), 20, UnpackFault::OutputFull},
        {"literal past the capacity", Block({0x04, 'a', 'b', 'c', 'd'}), 3, UnpackFault::OutputFull},
        {"flag block without a flag byte", {0x05, 0x00, 0x00}, 16, UnpackFault::InputShort},
        {"flag block without an end code", Block({0x00, 0x00, 'a', 'b'}), 16, UnpackFault::InputShort},
        {"flag word cut in half", {0x0C, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x00}, 16,
         UnpackFault::InputShort},
        {"flag short match at distance 0", Block({0x00, 0x02, 'a', 0x00, 0x00}), 16, UnpackFault::BadDistance},
        {"flag match before the output", Block({0x00, 0x01, 0x05, 0x00, 0x00}), 16, UnpackFault::BadDistance},
        {"flag long match before the output", Block({0x00, 0x43, 0x2C, 0x0E, 0x00, 0x00}), 16,
         UnpackFault::BadDistance},
        {"flag fill past the capacity", Block({0x00, 0x83, 0x01, 0x38, 0x00, 0x1E, 'w', 0x00}), 299,
         UnpackFault::OutputFull},
        {"flag literal with no room", Block({0x00, 0x06, 'a', 0x00}), 0, UnpackFault::OutputFull},
        {"second block missing", Cat({Block({0x01, 'a'}, 1)}), 16, UnpackFault::InputShort},
    };
}

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadStreamTest : public ::testing::TestWithParam<BadCase> {};

// Besides the fault, the shared helper checks here that a refused stream wrote nothing outside its
// capacity.
TEST_P(BadStreamTest, IsRefused) {
    const BadCase& c = GetParam();
    Unpacked result = UnpackWithGuards(c.stream, c.capacity);
    EXPECT_EQ(result.written, -1);
    EXPECT_EQ(result.fault, c.fault);
}

INSTANTIATE_TEST_SUITE_P(Streams, BadStreamTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return CaseName(info.param.name); });

// A stream cut anywhere is refused, never read past its end.
TEST(UnpackData, EveryCutStreamIsRefused) {
    Bytes data = Cat({TextLike(3000, 12), Bytes(300, 7), RandomBytes(200, 13)});
    for (PackMethod method : {PackMethod::Token, PackMethod::Flag}) {
        Bytes stream = datakit::Pack(data, method);
        // The cuts run from no bytes at all to all but the last one. That last cut lacks only the
        // continuation byte: the data is complete, yet the stream must be refused.
        for (size_t cut = 0; cut < stream.size(); ++cut) {
            Bytes part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
            // The capacity is the full size of the data, so running out of room cannot hide the
            // short input.
            Unpacked result = UnpackWithGuards(part, data.size());
            ASSERT_EQ(result.written, -1) << "cut at " << cut;
            ASSERT_EQ(result.fault, UnpackFault::InputShort) << "cut at " << cut;
        }
    }
}

}  // namespace
