/*
 * Flattens palettes to four bytes an entry and compares colours without their flags.
 */
#include "support/GameSupport.h"

namespace testsupport {

std::vector<uint8_t> PaletteBytes(const std::vector<PaletteEntry>& palette) {
    std::vector<uint8_t> bytes;
    for (const PaletteEntry& e : palette) bytes.insert(bytes.end(), {e.r, e.g, e.b, e.flags});
    return bytes;
}

// Reads b.size() entries from a, which must hold that many; the first difference ends the
// comparison.
bool SameColours(const PaletteEntry* a, const std::vector<PaletteEntry>& b) {
    for (size_t i = 0; i < b.size(); ++i) {
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    }
    return true;
}

}  // namespace testsupport
