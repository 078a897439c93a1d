#pragma once
// Frame tables as the game reads them: the spells' C_MAGIC0.MON .. C_MAGICE.MON (and the maps'
// pattern tables, which share the format): 256 records of 8 bytes, no header.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datakit {

constexpr int kFrameTableFrames = 256;
constexpr uint16_t kEmptyFrameImage = 0xFFFF;

struct FrameRecord {
    uint16_t image = kEmptyFrameImage;  // cell of the sheet (16 a row); kEmptyFrameImage none
    uint16_t hitMask = 0;               // 4x4 cells, nibble 0 the lowest row, bit 3 the left column
    uint16_t targetMask = 0;
    uint8_t width = 0;                  // in cells
    uint8_t height = 0;
};

// The file of up to 256 frames; the frames not given are empty.
std::vector<uint8_t> FrameTableFile(std::span<const FrameRecord> frames);
// The member name of the spells' frame table t (0..14): "C_MAGIC" + 0..9 or A..E + ".MON".
std::string SpellFrameTableName(int table);

}  // namespace datakit
