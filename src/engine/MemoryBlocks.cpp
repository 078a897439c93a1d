/*
 * Defines the shared block pointers and the table that drives both their creation and their
 * destruction, so the two loops cover the same blocks in the same order.
 */
#include "engine/MemoryBlocks.h"

#include <new>

GlobalBlock* BackgroundBlock = nullptr;
GlobalBlock* ZoomBlock = nullptr;
GlobalBlock* WorkBuffer = nullptr;
GlobalBlock* CaptureBlock = nullptr;
GlobalBlock* FontSheetBlock = nullptr;
GlobalBlock* CursorSaveBlock = nullptr;
GlobalBlock* PanelSheetBlock = nullptr;
GlobalBlock* LoadBlock = nullptr;
GlobalBlock* StarSheetBlock = nullptr;

// Rows hold the address of the global pointer rather than its value, which lets the loops set and
// clear the global itself.
const MemoryBlockInfo MemoryBlocks[kMemoryBlockCount] = {
    {&BackgroundBlock, "BackgroundBlock", kBackgroundBlockSize},
    {&ZoomBlock, "ZoomBlock", kZoomBlockSize},
    {&WorkBuffer, "WorkBuffer", kWorkBufferSize},
    {&CaptureBlock, "CaptureBlock", kCaptureBlockSize},
    {&FontSheetBlock, "FontSheetBlock", kFontSheetBlockSize},
    {&CursorSaveBlock, "CursorSaveBlock", kCursorSaveBlockSize},
    {&PanelSheetBlock, "PanelSheetBlock", kPanelSheetBlockSize},
    {&LoadBlock, "LoadBlock", kLoadBlockSize},
    {&StarSheetBlock, "StarSheetBlock", kStarSheetBlockSize},
};

bool CreateMemoryBlocks() {
    for (const MemoryBlockInfo& info : MemoryBlocks) {
        *info.block = nullptr;
        auto* block = new (std::nothrow) GlobalBlock;
        if (block == nullptr) {
            return false;
        }
        *info.block = block;
        // The global already points to the object here, so after a failed allocation
        // DestroyMemoryBlocks still finds and deletes it.
        if (!block->Allocate(info.size)) {
            return false;
        }
    }
    return true;
}

void DestroyMemoryBlocks() {
    for (const MemoryBlockInfo& info : MemoryBlocks) {
        // Null entries are normal after a creation that stopped early.
        if (*info.block != nullptr) {
            (*info.block)->Free();
            delete *info.block;
            *info.block = nullptr;
        }
    }
}
