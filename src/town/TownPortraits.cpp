// The status portraits: four sets of twelve 32x48 figures kept in the portrait picture with
// their colours, and the framed portrait of a party slot that menu items show row by row.
#include <cstdio>
#include <cstring>

#include "engine/DataArchive.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "engine/BlockLock.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "ui/FontBuffers.h"
#include "ui/MenuItem.h"
#include "ui/TownWindows.h"

namespace {

constexpr int kSets = 4;
constexpr int kCellsPerSet = 12;
constexpr int kCellW = 32;
constexpr int kCellH = 48;
// The figures fill only the left 192 pixels of each 256-pixel sheet row; the other 64 are not
// copied.
constexpr int kSheetW = 256;
constexpr int kStripW = 6 * kCellW;  // 192
constexpr size_t kEntryBytes = 4;
constexpr size_t kSetPaletteBytes = kCellsPerSet * 16 * kEntryBytes;  // 768
// 24576 is 256 * 96, two strips of 48 rows, so the colours start right behind the pixels.
constexpr size_t kSheetPaletteOffset = 24576;
constexpr size_t kSheetMemberSize = kSheetPaletteOffset + kSetPaletteBytes;
constexpr int kPortraitW = static_cast<int>(kPortraitWidth);
constexpr int kPortraitH = static_cast<int>(kPortraitHeight);

struct BoxPlace {
    int x, y;
};
// Twelve cells of 32 pixels end at column 384, so a portrait drawn in one of these boxes lands
// right of the stored figures and does not spoil a source cell.
constexpr BoxPlace kSlotBoxes[4] = {{384, 0}, {448, 0}, {384, 80}, {448, 80}};

uint8_t* PortraitPicture(BlockLock& lock) {
    return lock ? lock.Data() : nullptr;
}

GlobalBlock* PortraitBlock() {
    FontBuffers* fonts = FontBuffers::Current();
    return fonts != nullptr ? fonts->portraits : nullptr;
}

// Kind 0 holds the normal colours and kind 1 the alternative ones. A cell takes 64 bytes: for set
// 2, k = 3 fills cell 27 from byte 192.
void StorePalettes(int kind, int set, const uint8_t* bytes) {
    for (int k = 0; k < kCellsPerSet; ++k) {
        std::memcpy(PortraitPalettes[kind][set * kCellsPerSet + k], bytes + k * 16 * kEntryBytes, 16 * kEntryBytes);
    }
}

}  // namespace

bool LoadStatusPictures() {
    bool all = true;
    for (int set = 0; set < kSets; ++set) {
        char name[16];
        std::snprintf(name, sizeof(name), "C_STATP%d.DAT", set);
        // The call stands before "&& all" so that a set is still read after an earlier one failed.
        all = LoadStatusPicture(name, set) == 1 && all;
    }
    for (int set = 0; set < kSets; ++set) {
        char name[16];
        std::snprintf(name, sizeof(name), "C_STAP%d_.RGB", set);
        uint8_t bytes[kSetPaletteBytes];
        size_t size = 0;
        if (LoadArchiveFile(name, bytes, sizeof(bytes), &size) && size == kSetPaletteBytes) {
            StorePalettes(1, set, bytes);
        } else {
            all = false;
        }
    }
    return all;
}

int LoadStatusPicture(const char* name, int set) {
    BlockLock load(LoadBlock);
    size_t size = 0;
    if (!load || !LoadArchiveFile(name, load.Data(), load.Size(), &size) || size < kSheetMemberSize) {
        return 0;
    }
    // This step also refuses a set outside 0..3, so it must come before StorePalettes, which uses
    // the set as an index unchecked.
    if (CopyPortraitPair(load.Data(), set) == 0) {
        return 0;
    }
    StorePalettes(0, set, load.Data() + kSheetPaletteOffset);
    return 1;
}

int CopyPortraitPair(uint8_t* sheet, int set) {
    BlockLock lock(PortraitBlock(), kPortraitBytes);
    uint8_t* picture = PortraitPicture(lock);
    if (picture == nullptr || set < 0 || set >= kSets) {
        return 0;
    }
    // Works on the sheet in place. Pixels keep only their colour number 0..15 (0x35 becomes 5),
    // because DrawSpriteCell adds the palette base itself; the transparent index must survive
    // unchanged.
    for (int row = 0; row < 2 * kCellH; ++row) {
        uint8_t* line = sheet + row * kSheetW;
        for (int x = 0; x < kStripW; ++x) {
            if (line[x] != kTransparentIndex) line[x] &= 0x0F;
        }
    }
    // The lower strip goes to the right of the upper one, so a set becomes one row of twelve
    // cells: sheet rows 48..95 land in columns 192..383. Set 2 starts at picture row 96.
    for (int row = 0; row < kCellH; ++row) {
        uint8_t* target = picture + (kCellH * set + row) * kPortraitW;
        std::memcpy(target, sheet + row * kSheetW, kStripW);
        std::memcpy(target + kStripW, sheet + (kCellH + row) * kSheetW, kStripW);
    }
    return 1;
}

void DrawSpriteCell(int cell, int x, int y, int paletteBlock) {
    BlockLock lock(PortraitBlock(), kPortraitBytes);
    uint8_t* picture = PortraitPicture(lock);
    const int left = x + 16, top = y + 16;
    // A cell outside the four sets (such as a guest's) or a place outside the picture shows
    // nothing.
    if (picture == nullptr || cell < 0 || cell >= kPortraitCells || left < 0 || top < 0 ||
        left + kCellW > kPortraitW || top + kCellH > kPortraitH) {
        return;
    }
    // Cell 27 is column 3 of set 2, so its source starts at (96, 96).
    const int sourceX = (cell % kCellsPerSet) * kCellW;
    const int sourceY = (cell / kCellsPerSet) * kCellH;
    // Block 0 draws with colours 160..175 and block 3 with 208..223.
    const int base = (paletteBlock + 10) * 16;
    for (int row = 0; row < kCellH; ++row) {
        const uint8_t* source = picture + (sourceY + row) * kPortraitW + sourceX;
        uint8_t* target = picture + (top + row) * kPortraitW + left;
        for (int c = 0; c < kCellW; ++c) {
            if (source[c] != kTransparentIndex) {
                target[c] = static_cast<uint8_t>((base + source[c]) & 0xFF);
            }
        }
    }
}

void DrawMemberPortrait(int cell, int slot, bool alternative) {
    if (slot < 0 || slot >= 4) {
        return;
    }
    const BoxPlace box = kSlotBoxes[slot];
    // The frame comes before the cell check, so a member without a stored portrait still gets a
    // box.
    DrawFrameBox(box.x, box.y, 2, 3);
    if (cell < 0 || cell >= kPortraitCells) {
        return;
    }
    DrawSpriteCell(cell, box.x, box.y, slot);
    // This changes only the master palette; the flag below makes TownScreen::Frame apply it once
    // the windows are drawn.
    SetMasterPalette(PortraitSlotPaletteFirst(slot), 16, PortraitPalettes[alternative ? 1 : 0][cell]);
    PalettePending = 1;
}
