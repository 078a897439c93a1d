/*
 * Builds three fixed-size binary tables: patterns, objects made of parts, and object types. Each
 * starts as a zeroed buffer and is filled at computed offsets in little-endian order, so input
 * beyond a table's capacity is dropped and the size never changes.
 */
#include "datakit/ObjectWriter.h"

namespace datakit {

namespace {

void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    PutU16(b, at, static_cast<uint16_t>(v));
    PutU16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::vector<uint8_t> FrameTableFile(const std::vector<PatternSpec>& patterns) {
    std::vector<uint8_t> file(kFrameTableBytes, 0);
    for (size_t p = 0; p < kFramePatterns; ++p) {
        // Patterns not given are written with PatternSpec's defaults rather than left as zeros.
        const PatternSpec spec = p < patterns.size() ? patterns[p] : PatternSpec{};
        const size_t at = p * 8;
        PutU16(file, at, spec.image);
        PutU16(file, at + 2, spec.hitMask);
        PutU16(file, at + 4, spec.targetMask);
        file[at + 6] = spec.width;
        file[at + 7] = spec.height;
    }
    return file;
}

std::vector<uint8_t> ObjectDataFile(const std::vector<std::vector<PartSpec>>& groups) {
    std::vector<uint8_t> file(kObjectDataBytes, 0);
    // After four bytes left zero come an array of part counts, an array of first-part indexes, and
    // the 12-byte parts of all groups in one run.
    constexpr size_t kCounts = 4;
    constexpr size_t kFirsts = kCounts + 4 * kPartGroupCount;
    constexpr size_t kParts = kFirsts + 4 * kPartGroupCount;
    // Index of the next free part, shared by all groups: groups of 3 and 2 parts get firsts 0 and
    // 3.
    size_t next = 0;
    for (size_t g = 0; g < groups.size() && g < kPartGroupCount; ++g) {
        size_t count = 0;
        for (const PartSpec& part : groups[g]) {
            // When the part area is full the group is cut short; its count covers only the parts
            // written, and later groups get count 0.
            if (next + count >= kObjectPartLimit) break;
            const size_t at = kParts + (next + count) * 12;
            PutU32(file, at, part.pattern);
            // Negative offsets keep their two's complement bits: -1 is stored as FFFFFFFF.
            PutU32(file, at + 4, static_cast<uint32_t>(part.dx));
            PutU32(file, at + 8, static_cast<uint32_t>(part.dy));
            ++count;
        }
        PutU32(file, kCounts + 4 * g, static_cast<uint32_t>(count));
        PutU32(file, kFirsts + 4 * g, static_cast<uint32_t>(next));
        next += count;
    }
    return file;
}

std::vector<uint8_t> ObjectTypesTable(const std::vector<ObjectTypeSpec>& types) {
    constexpr size_t kTypes = 64;
    std::vector<uint8_t> table(kTypes * 16, 0);
    for (size_t t = 0; t < types.size() && t < kTypes; ++t) {
        const ObjectTypeSpec& s = types[t];
        const size_t at = t * 16;
        PutU16(table, at, s.hp);
        table[at + 2] = s.attack;
        table[at + 3] = s.defence;
        table[at + 4] = s.magicDefence;
        table[at + 5] = s.stepX;
        table[at + 6] = static_cast<uint8_t>(s.stepY);
        table[at + 7] = s.reward;
        table[at + 8] = s.interval;
        table[at + 9] = s.animPeriod;
        table[at + 10] = s.spawnPattern;
        table[at + 11] = s.typeFlags;
        PutU32(table, at + 12, s.knowledge);
    }
    // Types not given stay zero except for the knowledge field, which gets all bits set; with 64
    // or more types the loop does nothing.
    for (size_t t = types.size(); t < kTypes; ++t) PutU32(table, t * 16 + 12, 0xFFFFFFFF);
    return table;
}

}  // namespace datakit
