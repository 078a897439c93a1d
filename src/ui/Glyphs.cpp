/*
 * Turns Shift-JIS text and signed numbers into arrays of 16-bit glyph codes. Both writers clip to
 * the caller's capacity and return the count without the end mark; GlyphStringLength measures an
 * ended string by scanning for that mark.
 */
#include "ui/Glyphs.h"

#include <cstdio>

namespace {

bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }
bool IsTrail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

uint16_t SjisPairToGlyph(uint8_t lead, uint8_t trail) {
    if (!IsLead(lead) || !IsTrail(trail)) {
        return kGlyphSpace;
    }
    // Leads 0x81..0x9F give rows 0..30 and 0xE0..0xEF continue at 31..46. Trail 0x7F does not
    // occur, so trails from 0x80 subtract one more and columns run 0..187 without a gap. The pair
    // 0x82 0x4F is row 1, column 15: 188 + 15 = 203, kGlyphDigitZero.
    const uint32_t row = lead < 0xC0 ? lead - 0x81u : lead - 0xC1u;
    const uint32_t column = trail < 0x80 ? trail - 0x40u : trail - 0x41u;
    return static_cast<uint16_t>(row * 188 + column);
}

uint32_t SjisToGlyphs(const char* text, size_t textLength, uint16_t* out, size_t outCapacity) {
    if (out == nullptr || outCapacity == 0) {
        return 0;
    }
    size_t bytes = 0;
    if (text != nullptr) {
        while (bytes < textLength && text[bytes] != '\0') {
            ++bytes;
        }
    }
    size_t n = bytes / 2;
    if (n > outCapacity - 1) {
        n = outCapacity - 1;
    }
    for (size_t i = 0; i < n; ++i) {
        out[i] = SjisPairToGlyph(static_cast<uint8_t>(text[2 * i]), static_cast<uint8_t>(text[2 * i + 1]));
    }
    out[n] = kGlyphEnd;
    return static_cast<uint32_t>(n);
}

uint32_t NumberToGlyphs(uint16_t* out, size_t outCapacity, int32_t value, int32_t width,
                        bool signCell, uint16_t pad) {
    if (out == nullptr || outCapacity == 0) {
        return 0;
    }
    char digits[16];
    const int len = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    // With a sign cell the end mark always needs its place.
    const size_t room = signCell ? outCapacity - 1 : outCapacity;
    size_t n = 0;
    auto put = [&](uint16_t code) {
        if (n < room) {
            out[n++] = code;
        }
    };
    if (len < width) {
        for (int i = 0; i < width - len; ++i) {
            put(pad);
        }
    } else if (len == width && value < 0) {
        // With a sign cell, -12 at width 3 gives blank, minus, 1, 2: four codes, as many as 123
        // gives behind its blank sign cell.
        put(kGlyphSpace);
    }
    const char* s = digits;
    if (signCell) {
        put(value < 0 ? kGlyphMinus : kGlyphSpace);
        if (*s == '-') {
            ++s;
        }
    }
    for (; *s != '\0'; ++s) {
        // Adding 155 maps '0' (48) to 203 and '-' (45) to 200, kGlyphHyphen.
        put(static_cast<uint16_t>(static_cast<uint8_t>(*s) + 155));
    }
    if (signCell) {
        out[n] = kGlyphEnd;
    }
    return static_cast<uint32_t>(n);
}

uint32_t GlyphStringLength(const uint16_t* glyphs, size_t capacity) {
    uint32_t n = 0;
    while (n < capacity && glyphs[n] != kGlyphEnd) {
        ++n;
    }
    return n;
}
