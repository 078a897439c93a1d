/*
 * Checks how Shift-JIS text and integers become glyph numbers of the font. Two-byte codes are
 * tested from both sides: against iconv for the cells it can map, and over all 65,536 byte pairs,
 * where the valid ones must fill the font's numbers without gap or overlap. The number tests rest
 * on the same numbering, in which 0 is the space and 203 to 212 are the full-width digits. Buffers
 * filled with 0x1234 beforehand show which cells a call left alone.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>
#include <vector>

#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace {

// The CP932 pair of a JIS X 0208 cell (ku, ten), through iconv; empty when iconv has none.
std::string Cp932OfJis(int ku, int ten) {
    iconv_t cd = iconv_open("CP932", "EUC-JP");
    // EUC-JP holds a cell as the bytes 0xA0 + ku and 0xA0 + ten. For example ku 16, ten 1 is B0
    // A1, which CP932 writes as 88 9F, glyph 15 x 94 = 1410.
    char in[2] = {static_cast<char>(0xA0 + ku), static_cast<char>(0xA0 + ten)};
    char out[8] = {};
    char* src = in;
    char* dst = out;
    size_t srcLeft = 2, dstLeft = sizeof out;
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return {};
    return std::string(out, sizeof out - dstLeft);
}

uint16_t One(const std::string& pair) {
    uint16_t out[2];
    EXPECT_EQ(SjisToGlyphs(pair.data(), pair.size(), out, 2), 1u);
    return out[0];
}

TEST(SjisToGlyphs, EveryJisCellThatIconvMapsLandsOnItsRowAndCell) {
    int checked = 0;
    for (int ku = 1; ku <= 94; ++ku) {
        for (int ten = 1; ten <= 94; ++ten) {
            const std::string pair = Cp932OfJis(ku, ten);
            if (pair.size() != 2) continue;
            ASSERT_EQ(One(pair), (ku - 1) * 94 + (ten - 1)) << "ku " << ku << " ten " << ten;
            ++checked;
        }
    }
    // Cells without a mapping are skipped, so this bound keeps the test from passing when iconv
    // maps few or none.
    EXPECT_GT(checked, 6800);  // JIS X 0208 assigns 6,879 cells
}

TEST(SjisToGlyphs, TheShiftJisRangesFillTheFontExactly) {
    std::set<uint16_t> seen;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const bool inRange = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) &&
                                 ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
            const uint16_t g = SjisPairToGlyph(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            if (inRange) {
                ASSERT_LT(g, kFontGlyphCount);
                seen.insert(g);
            } else {
                // Bytes outside Shift-JIS never turn into pictures or indices past the font.
                ASSERT_EQ(g, kGlyphSpace) << std::hex << lead << " " << trail;
            }
        }
    }
    // The ranges hold 47 lead bytes by 188 trail bytes, 8,836 pairs. As many distinct numbers,
    // each below the glyph count, means that no two pairs share a glyph.
    EXPECT_EQ(seen.size(), kFontGlyphCount);
}

TEST(SjisToGlyphs, KnownCodes) {
    // A number is 188 per lead byte, counted without the gap between 9F and E0, plus the trail's
    // place: 82 4F is 188 + 15 = 203, and E0 40 is 31 x 188 = 5828.
    const struct { uint8_t lead, trail; uint16_t glyph; } cases[] = {
        {0x81, 0x40, 0}, {0x81, 0x7C, 60}, {0x82, 0x4F, 203}, {0x88, 0x9F, 1410},
        {0xE0, 0x40, 5828}, {0xEF, 0xFC, 8835},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SjisPairToGlyph(c.lead, c.trail), c.glyph);
    }
}

TEST(SjisToGlyphs, LengthsCapacityAndTerminator) {
    uint16_t out[8];
    std::fill(std::begin(out), std::end(out), 0x1234);
    EXPECT_EQ(SjisToGlyphs("", 0, out, 8), 0u);
    EXPECT_EQ(out[0], kGlyphEnd);
    EXPECT_EQ(SjisToGlyphs("\x82", 1, out, 8), 0u);  // one byte: only the end mark
    EXPECT_EQ(out[0], kGlyphEnd);
    EXPECT_EQ(SjisToGlyphs("\x82\x4F\x82", 3, out, 8), 1u);  // the last odd byte is ignored
    EXPECT_EQ(out[0], 203);
    EXPECT_EQ(out[1], kGlyphEnd);
    // A zero byte ends the text before its length.
    EXPECT_EQ(SjisToGlyphs("\x82\x4F\0\x82\x50", 5, out, 8), 1u);
    // The output capacity holds the end mark; longer texts are cut.
    const std::string text = Sjis("０１２３４５６７８９");
    std::fill(std::begin(out), std::end(out), 0x1234);
    EXPECT_EQ(SjisToGlyphs(text.data(), text.size(), out, 4), 3u);
    EXPECT_EQ(out[3], kGlyphEnd);
    EXPECT_EQ(out[4], 0x1234);
    // With no capacity nothing is written, not even the end mark, so the first digit from the call
    // before is still there.
    EXPECT_EQ(SjisToGlyphs(text.data(), text.size(), out, 0), 0u);
    EXPECT_EQ(out[0], 203);
}

TEST(Sjis, ConvertsOnceAndKeepsThePointer) {
    const char* a = Sjis("はい");
    EXPECT_STREQ(a, "\x82\xCD\x82\xA2");
    EXPECT_EQ(Sjis("はい"), a);
    std::string back;
    EXPECT_TRUE(SjisToUtf8(a, back));
    EXPECT_EQ(back, "はい");
}

TEST(NumberToGlyphs, Table) {
    // The width is a minimum: 123 in width 2 keeps its three digits. With a sign cell the field is
    // one cell wider, the minus (60) stands right before the digits and an end mark follows.
    // Without one the minus is glyph 200 and takes a cell of the width, as with -5.
    const struct {
        int32_t value, width;
        bool sign;
        uint16_t pad;
        std::vector<uint16_t> want;  // with signCell the end mark is included
    } cases[] = {
        {7, 2, false, 203, {203, 210}},
        {123, 2, false, 203, {204, 205, 206}},
        {-5, 2, true, 0, {0, 60, 208, kGlyphEnd}},
        {5, 2, true, 0, {0, 0, 208, kGlyphEnd}},
        {12, 2, true, 0, {0, 204, 205, kGlyphEnd}},
        {-12, 2, true, 0, {60, 204, 205, kGlyphEnd}},
        {-5, 2, false, 0, {0, 200, 208}},
        {0, 3, false, 0, {0, 0, 203}},
        {-2147483647 - 1, 1, false, 0, {200, 205, 204, 207, 210, 207, 211, 206, 209, 207, 211}},
    };
    for (const auto& c : cases) {
        uint16_t out[16];
        std::fill(std::begin(out), std::end(out), 0x1234);
        const uint32_t n = NumberToGlyphs(out, 16, c.value, c.width, c.sign, c.pad);
        const size_t written = c.want.size();
        EXPECT_EQ(n, c.sign ? written - 1 : written) << c.value;
        EXPECT_EQ(std::vector<uint16_t>(out, out + written), c.want) << c.value;
        EXPECT_EQ(out[written], 0x1234) << "no end mark without a sign cell";
    }
}

TEST(NumberToGlyphs, StaysWithinTheCapacity) {
    uint16_t out[4] = {1, 1, 1, 0x1234};
    // With a sign cell the end mark counts towards the capacity: 3 holds two glyphs and the mark,
    // while the plain form below fills all three with glyphs.
    EXPECT_EQ(NumberToGlyphs(out, 3, 12345, 8, true, 0), 2u);
    EXPECT_EQ(out[2], kGlyphEnd);
    EXPECT_EQ(out[3], 0x1234);
    EXPECT_EQ(NumberToGlyphs(out, 3, 12345, 0, false, 0), 3u);
    EXPECT_EQ(out[3], 0x1234);
}

}  // namespace
