/*
 * Builds the bytes of the game's font file, either as a test pattern or from a Unifont hex file.
 * For the latter, the lines are parsed into a map from code point to 16 rows; then each glyph
 * number is turned into its Shift-JIS pair, converted to a code point and looked up in that map.
 * Both ways end in PutRow, which checks no bounds, so the buffer must already have its full size.
 */
#include "datakit/FontWriter.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "datakit/HostFile.h"

namespace datakit {

namespace {

// Low byte first: row 3 of glyph 2 goes to bytes 70 and 71.
void PutRow(std::vector<uint8_t>& font, size_t glyph, int row, uint16_t bits) {
    const size_t at = glyph * kFontGlyphSize + static_cast<size_t>(row) * 2;
    font[at] = static_cast<uint8_t>(bits & 0xFF);
    font[at + 1] = static_cast<uint8_t>(bits >> 8);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One Unifont line "CODE:BITMAP" with a 32- or 64-digit bitmap, as 16 rows of 16 pixels.
bool ParseHexLine(const std::string& line, uint32_t& codePoint, uint16_t rows[16]) {
    const size_t colon = line.find(':');
    // At most eight hex digits, so the code point cannot overflow 32 bits.
    if (colon == std::string::npos || colon == 0 || colon > 8) return false;
    codePoint = 0;
    for (size_t i = 0; i < colon; ++i) {
        const int d = HexDigit(line[i]);
        if (d < 0) return false;
        codePoint = codePoint * 16 + static_cast<uint32_t>(d);
    }
    std::string bits = line.substr(colon + 1);
    while (!bits.empty() && (bits.back() == '\r' || bits.back() == ' ')) bits.pop_back();
    if (bits.size() != 32 && bits.size() != 64) return false;
    // 32 digits give two a row (8 pixels), 64 give four (16 pixels).
    const size_t digitsPerRow = bits.size() / 16;
    for (int r = 0; r < 16; ++r) {
        uint32_t v = 0;
        for (size_t i = 0; i < digitsPerRow; ++i) {
            const int d = HexDigit(bits[r * digitsPerRow + i]);
            if (d < 0) return false;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        // The shift by four leaves four blank pixels on either side: 0xFF becomes 0x0FF0.
        rows[r] = static_cast<uint16_t>(digitsPerRow == 2 ? v << 4 : v);  // half width: centred
    }
    return true;
}

// The Unicode code point of one Shift-JIS pair, 0 when CP932 has no character there.
uint32_t CodePointOf(iconv_t cd, uint8_t lead, uint8_t trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t srcLeft = 2, dstLeft = sizeof out;
    // Puts the converter back in its initial state, so a pair that failed before cannot affect
    // this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Exactly four bytes of UTF-32 means one code point; any other length counts as no character.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || sizeof out - dstLeft != 4) {
        return 0;
    }
    return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
}

}  // namespace

std::vector<uint8_t> CodedFont() {
    std::vector<uint8_t> font(kFontFileSize, 0);
    for (size_t g = 0; g < kFontGlyphs; ++g) {
        PutRow(font, g, kCodeRow, static_cast<uint16_t>(g));
        PutRow(font, g, kMarkRow, kMark);
    }
    return font;
}

void SetGlyph(std::vector<uint8_t>& font, size_t glyph, const uint16_t rows[16]) {
    // A buffer shorter than the whole font is also left alone, which keeps PutRow within its
    // bounds.
    if (glyph >= kFontGlyphs || font.size() < kFontFileSize) return;
    for (int r = 0; r < 16; ++r) PutRow(font, glyph, r, rows[r]);
}

bool FontFromUnifontHex(const std::string& hexPath, std::vector<uint8_t>& font, size_t* found,
                        std::string* error) {
    // Read as any other host file: a folder, a pipe or a device such as /dev/zero is refused,
    // not read line by line without an end.
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(hexPath, bytes, error)) return false;
    std::unordered_map<uint32_t, std::array<uint16_t, 16>> glyphs;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the end of the text; start then passes the size
        // and the loop stops.
        const size_t end = std::min(text.find('\n', start), text.size());
        uint32_t cp = 0;
        std::array<uint16_t, 16> rows{};
        // Lines that do not parse are skipped, and a later line for the same code point replaces
        // the earlier one.
        if (ParseHexLine(std::string(text.substr(start, end - start)), cp, rows.data())) glyphs[cp] = rows;
        start = end + 1;
    }
    if (glyphs.empty()) {
        if (error) *error = hexPath + ": no glyphs";
        return false;
    }
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (error) *error = "iconv has no CP932";
        return false;
    }
    // Reached only after every failure exit, so a failed call leaves the caller's font as it was.
    font.assign(kFontFileSize, 0);
    size_t count = 0;
    for (size_t g = 0; g < kFontGlyphs; ++g) {
        const size_t row = g / 188, column = g % 188;
        // Row 31 jumps from 0x9F to 0xE0, and column 63 below skips 0x7F.
        const auto lead = static_cast<uint8_t>(row < 31 ? 0x81 + row : 0xE0 + (row - 31));
        const auto trail = static_cast<uint8_t>(column < 63 ? 0x40 + column : 0x80 + (column - 63));
        const auto it = glyphs.find(CodePointOf(cd, lead, trail));
        // Zero is CodePointOf's answer for no character, so a U+0000 entry in the file must not
        // match it. Glyphs without a character stay blank.
        if (it == glyphs.end() || it->first == 0) continue;
        SetGlyph(font, g, it->second.data());
        ++count;
    }
    iconv_close(cd);
    if (found) *found = count;
    return true;
}

}  // namespace datakit
