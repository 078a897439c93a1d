/*
 * Serialises frame records into a fixed table of 2,048 bytes, low byte first, and names the spell
 * tables.
 */
#include "FrameTableWriter.h"

namespace datakit {

std::vector<uint8_t> FrameTableFile(std::span<const FrameRecord> frames) {
    std::vector<uint8_t> file;
    file.reserve(kFrameTableFrames * 8);
    for (int i = 0; i < kFrameTableFrames; ++i) {
        // Frames past the 256th are dropped; missing ones take the FrameRecord defaults, so their
        // image is 0xFFFF.
        const FrameRecord f = i < static_cast<int>(frames.size()) ? frames[i] : FrameRecord{};
        for (uint16_t v : {f.image, f.hitMask, f.targetMask}) {
            file.push_back(static_cast<uint8_t>(v & 0xFF));
            file.push_back(static_cast<uint8_t>(v >> 8));
        }
        file.push_back(f.width);
        file.push_back(f.height);
    }
    return file;
}

std::string SpellFrameTableName(int table) {
    // Table 10 gives A, 14 gives E.
    const char digit = table < 10 ? static_cast<char>('0' + table) : static_cast<char>('A' + table - 10);
    return std::string("C_MAGIC") + digit + ".MON";
}

}  // namespace datakit
