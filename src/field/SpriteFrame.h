#pragma once
// One frame of a frame table as actors take their look from it, and the 8-byte record that the
// frame-table files store per frame.
#include <cstddef>
#include <cstdint>

struct SpriteFrame {
    uint16_t image;               // kEmptyFrame: nothing to show
    uint16_t hitMask;
    uint16_t hitMaskMirrored;
    uint16_t targetMask;
    uint16_t targetMaskMirrored;
    uint16_t width;               // in cells
    uint16_t height;
    uint16_t pad;
    uint32_t runList;             // kNoRunList for an empty frame
};
static_assert(sizeof(SpriteFrame) == 20);
static_assert(offsetof(SpriteFrame, runList) == 16);

constexpr uint16_t kEmptyFrame = 0xFFFF;
constexpr int kFramesPerTable = 256;
constexpr size_t kFrameRecordBytes = 8;
constexpr size_t kFrameTableFileSize = kFramesPerTable * kFrameRecordBytes;  // 2,048

// A 4x4 hit mask drawn mirrored within `width` cells: each row's occupied columns are reversed
// inside the width; columns past the width fall away. Widths of 1 and above 4 keep the mask.
uint16_t MirrorMask(uint16_t mask, int width);
