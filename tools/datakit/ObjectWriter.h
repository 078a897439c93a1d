#pragma once
// The object files of a scenario map and the frame tables: the pattern table (name slot 12) and
// the .MON frame tables share one format, 256 eight-byte patterns; the object data (name slot
// 13) lists the parts of multi-part monsters by group; object types are the 16-byte records of
// SCENINIT.SIN's section 4.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datakit {

constexpr size_t kFramePatterns = 256;
constexpr size_t kFrameTableBytes = kFramePatterns * 8;
constexpr size_t kObjectDataBytes = 174084;
constexpr size_t kPartGroupCount = 256;
constexpr size_t kObjectPartLimit = 14336;
constexpr uint16_t kNoFrameImage = 0xFFFF;

struct PatternSpec {
    uint16_t image = kNoFrameImage;  // first object-sheet cell
    uint16_t hitMask = 0;            // 4 x 4 cells, nibble 0 the lowest row, bit 3 the left column
    uint16_t targetMask = 0;
    uint8_t width = 1;
    uint8_t height = 1;
};

// 2,048 bytes: the given patterns first, the rest show nothing.
std::vector<uint8_t> FrameTableFile(const std::vector<PatternSpec>& patterns);

struct PartSpec {
    uint32_t pattern = 0;
    int32_t dx = 0;  // pixels from the parent's top-left corner
    int32_t dy = 0;
};
// 174,084 bytes: group g holds groups[g]'s parts, laid one group after the other.
std::vector<uint8_t> ObjectDataFile(const std::vector<std::vector<PartSpec>>& groups);

struct ObjectTypeSpec {
    uint16_t hp = 0;
    uint8_t attack = 0, defence = 0, magicDefence = 0;
    uint8_t stepX = 0;
    int8_t stepY = 0;
    uint8_t reward = 0;
    uint8_t interval = 0;
    uint8_t animPeriod = 0;
    uint8_t spawnPattern = 0;
    uint8_t typeFlags = 0;
    uint32_t knowledge = 0xFFFFFFFF;  // byte offset of the knowledge text; all bits set: none
};
// 64 x 16 bytes for ScenInit::objectTypes: the given types first, the rest all zero.
std::vector<uint8_t> ObjectTypesTable(const std::vector<ObjectTypeSpec>& types);

}  // namespace datakit
