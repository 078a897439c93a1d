#pragma once
// The nine shared memory blocks, created once at start-up after the long-lived objects and
// freed at shutdown. Each is owned through one global pointer (null while it does not exist).
#include <cstddef>
#include <cstdint>

#include "engine/GlobalBlock.h"

extern GlobalBlock* BackgroundBlock;  // a full-screen background: town, title, ending picture
extern GlobalBlock* ZoomBlock;        // the town picture zoom and the title intro
extern GlobalBlock* WorkBuffer;       // the 640x480 picture composed in software, row length 640
extern GlobalBlock* CaptureBlock;     // a second 640x480 capture (the ending's picture reveal)
extern GlobalBlock* FontSheetBlock;   // status sheet, window frame tiles, picture fonts
extern GlobalBlock* CursorSaveBlock;  // what lies under the software cursor, per page
extern GlobalBlock* PanelSheetBlock;  // the status panel, the command bar and the cursor shapes
extern GlobalBlock* LoadBlock;        // where archive members are read before conversion
extern GlobalBlock* StarSheetBlock;   // the stars of the title intro and the ending

constexpr size_t kBackgroundBlockSize = 307200;
constexpr size_t kZoomBlockSize = 65536;
constexpr size_t kWorkBufferSize = 307200;
constexpr size_t kCaptureBlockSize = 307200;
constexpr size_t kFontSheetBlockSize = 65536;
constexpr size_t kCursorSaveBlockSize = 4096;
constexpr size_t kPanelSheetBlockSize = 131072;
constexpr size_t kLoadBlockSize = 327680;
constexpr size_t kStarSheetBlockSize = 4096;

// Row length of the work buffer and the capture block.
constexpr int kWorkBufferPitch = 640;

struct MemoryBlockInfo {
    GlobalBlock** block;
    const char* name;
    size_t size;
};
constexpr int kMemoryBlockCount = 9;
// The blocks in their order of creation.
extern const MemoryBlockInfo MemoryBlocks[kMemoryBlockCount];

// In order: create each block object and allocate its memory, zero-filled. Stops with false at
// the first that fails; what exists stays until DestroyMemoryBlocks.
bool CreateMemoryBlocks();
// Frees and deletes every block that exists, in the same order, clearing each pointer.
void DestroyMemoryBlocks();
