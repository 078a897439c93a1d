/*
 * Composes moving stars and text in memory and sends the changed 8x8 cells to the display. A frame
 * marks what it will draw in the map of the current page, copies back the cells due for restoring,
 * draws, and ends with PresentCells, which turns the marks into the next round's work. There are
 * two maps because each page still shows its own older frame, so a change to the background itself
 * has to go into both, through SetCellsBoth.
 */
#include "demo/SequenceCells.h"

#include <algorithm>
#include <cstring>

#include "engine/BlockLock.h"
#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/MemoryBlocks.h"
#include "engine/FramePacing.h"
#include "engine/Palette.h"
#include "platform/Display.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kFontSheetWidth = 256;
constexpr int kFontColumns = 16;
constexpr int kFontRowPitch = 32;
constexpr uint8_t kFirstCode = 32;
constexpr uint8_t kLastCode = 159;
constexpr uint8_t kClear = 248;
constexpr size_t kStarFileSize = 8512;

// Shifts just the colours 16..31, so the transparent 248 keeps its index. The cast wraps, which
// lets a negative shift work: with -64, colour 16 becomes -48, stored as 208.
void MoveColours(uint8_t* pixels, size_t count, int shift) {
    for (size_t i = 0; i < count; ++i) {
        if (pixels[i] >= 16 && pixels[i] <= 31) pixels[i] = static_cast<uint8_t>(pixels[i] + shift);
    }
}

struct CellSpan {
    int left, top, right, bottom;  // inclusive cell bounds; empty when right < left
};

// Clips first, then divides: x = -4 with width 16 covers pixels 0..11, hence cells 0..1. The right
// and bottom edges are exclusive, so 1 comes off before dividing. A rectangle fully off the screen
// gives right = -1, and loops over the span do not run.
CellSpan CellsOf(int x, int y, int width, int height) {
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, kScreenW), bottom = std::min(y + height, kScreenH);
    if (right <= left || bottom <= top) {
        return {0, 0, -1, -1};
    }
    return {left / kSequenceCell, top / kSequenceCell, (right - 1) / kSequenceCell, (bottom - 1) / kSequenceCell};
}

}  // namespace

uint8_t (*CurrentCellMap())[kCellColumns] { return SequenceCellMaps[PageFlag & 1]; }

void ClearCellMaps() { std::memset(SequenceCellMaps, 0, sizeof(SequenceCellMaps)); }

// Assigns the value rather than adding bits, so marks pending in these cells are replaced.
void SetCellsBoth(int x, int y, int width, int height, uint8_t value) {
    const CellSpan s = CellsOf(x, y, width, height);
    for (int row = s.top; row <= s.bottom; ++row) {
        for (int column = s.left; column <= s.right; ++column) {
            SequenceCellMaps[0][row][column] = value;
            SequenceCellMaps[1][row][column] = value;
        }
    }
}

void MarkCells(uint8_t (*map)[kCellColumns], int x, int y, int width, int height, uint8_t bits) {
    const CellSpan s = CellsOf(x, y, width, height);
    for (int row = s.top; row <= s.bottom; ++row) {
        for (int column = s.left; column <= s.right; ++column) {
            map[row][column] |= bits;
        }
    }
}

bool AnyCellHas(uint8_t (*map)[kCellColumns], int x, int y, int width, int height, uint8_t bits) {
    const CellSpan s = CellsOf(x, y, width, height);
    for (int row = s.top; row <= s.bottom; ++row) {
        for (int column = s.left; column <= s.right; ++column) {
            if (map[row][column] & bits) return true;
        }
    }
    return false;
}

void DrawPictureGlyph(uint8_t* picture, const uint8_t* font, uint8_t c, int x, int y) {
    if (c < kFirstCode || c > kLastCode) {
        return;
    }
    // 'A' is 65, so index 33: column 1 and row 2, at (16, 64) in the sheet. Rows lie 32 lines
    // apart though a glyph is 24 high.
    const int sourceX = kGlyphWidth * ((c - kFirstCode) % kFontColumns);
    const int sourceY = kFontRowPitch * ((c - kFirstCode) / kFontColumns);
    for (int row = 0; row < kGlyphHeight; ++row) {
        const int py = y + row;
        if (py < 0 || py >= kScreenH) continue;
        const uint8_t* source = font + (sourceY + row) * kFontSheetWidth + sourceX;
        for (int column = 0; column < kGlyphWidth; ++column) {
            const int px = x + column;
            if (px >= 0 && px < kScreenW && source[column] != kClear) {
                picture[py * kScreenW + px] = source[column];
            }
        }
    }
}

// One offset serves both pictures. Column and row are not clipped, so they must lie within the
// grid.
void CopyCell(uint8_t* target, const uint8_t* source, int column, int row) {
    const size_t first = static_cast<size_t>(row) * kSequenceCell * kScreenW + static_cast<size_t>(column) * kSequenceCell;
    for (int line = 0; line < kSequenceCell; ++line) {
        std::memcpy(target + first + line * kScreenW, source + first + line * kScreenW, kSequenceCell);
    }
}

// A star at x = -3 gets left = 3 and shows at screen x 0 from columns 3..7 of its image. Images
// start 16 pixels apart, so phase 1 of layer 2 is image 9 at column 144. The fields are written
// even when the result is false.
bool ClipStar(StarRecord& s) {
    const int image = static_cast<int>(s.phase % 4 + 4 * (s.layer % 3));
    const int left = s.x < 0 ? -s.x : 0;
    const int top = s.y < 0 ? -s.y : 0;
    const int right = s.x + kStarSize > kScreenW ? kScreenW - s.x : kStarSize;
    const int bottom = s.y + kStarSize > kScreenH ? kScreenH - s.y : kStarSize;
    s.sourceLeft = 16 * image + left;
    s.sourceTop = top;
    s.sourceRight = 16 * image + right;
    s.sourceBottom = bottom;
    s.screenX = s.x + left;
    s.screenY = s.y + top;
    return right > left && bottom > top;
}

void DrawStar(uint8_t* work, const uint8_t* sheet, const StarRecord& s) {
    for (int row = s.sourceTop; row < s.sourceBottom; ++row) {
        const uint8_t* source = sheet + row * kStarSheetWidth;
        uint8_t* target = work + (s.screenY + row - s.sourceTop) * kScreenW + s.screenX - s.sourceLeft;
        for (int x = s.sourceLeft; x < s.sourceRight; ++x) {
            if (source[x] != kTransparentIndex) target[x] = source[x];
        }
    }
}

bool InEdgeBand(int column, int row) {
    return column <= 1 || column >= kCellColumns - 2 || row >= kCellRows - 2;
}

void PresentCells(const uint8_t* work, uint8_t (*map)[kCellColumns], bool edgeBands) {
    platform::LockedSurface back;
    if (!platform::LockSurface(DisplaySurfaces.BackSurface, back)) {
        // Without the lock the map is left as it is, so the cells remain due.
        return;
    }
    for (int row = 0; row < kCellRows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            uint8_t& cell = map[row][column];
            if (cell == 0 && !(edgeBands && InEdgeBand(column, row))) continue;
            for (int line = 0; line < kSequenceCell; ++line) {
                const int y = row * kSequenceCell + line;
                std::memcpy(back.pixels + y * back.pitch + column * kSequenceCell,
                            work + y * kScreenW + column * kSequenceCell, kSequenceCell);
            }
            // 1 or 3 becomes 2, and 2 becomes 0.
            cell = (cell & kCellDrawn) ? kCellRestore : 0;
        }
    }
    platform::UnlockSurface(DisplaySurfaces.BackSurface);
}

void InitStarGroups(const StarGroup* groups, int groupCount) {
    int n = 0;
    for (int g = 0; g < groupCount; ++g) {
        // Stars beyond kStarCount are dropped, and records after the last group are left as they
        // were. With firstDelay 30 and step 10, star 5 gets delay 80 and phase 1.
        for (int i = 0; i < groups[g].count && n < kStarCount; ++i, ++n) {
            Stars[n] = StarRecord{};
            Stars[n].delay = groups[g].firstDelay + groups[g].step * static_cast<uint32_t>(i);
            Stars[n].layer = groups[g].layer;
            Stars[n].phase = static_cast<uint32_t>(i % 4);
        }
    }
}

bool LoadPictureFontSheet() {
    BlockLock font(FontSheetBlock, kPictureFontBytes);
    size_t size = 0;
    if (!font || !LoadArchiveFile("SFONTM1.DAT", font.Data(), font.Size(), &size) || size < kPictureFontBytes) {
        return false;
    }
    MoveColours(font.Data(), kPictureFontBytes, -64);
    return true;
}

bool LoadStarFile(size_t sheetOffset, size_t paletteOffset, void* palettes, size_t paletteBytes) {
    BlockLock load(LoadBlock, kStarFileSize);
    BlockLock sheet(StarSheetBlock, kStarSheetBytes);
    size_t size = 0;
    if (!load || !sheet || !LoadArchiveFile("STAR.DAT", load.Data(), load.Size(), &size) || size < kStarFileSize) {
        return false;
    }
    // LoadBlock is just a stopover here, so it can be filled with something else afterwards. Both
    // copied ranges must end within the 8512 bytes.
    std::memcpy(sheet.Data(), load.Data() + sheetOffset, kStarSheetBytes);
    MoveColours(sheet.Data(), kStarSheetBytes, 208);
    std::memcpy(palettes, load.Data() + paletteOffset, paletteBytes);
    return true;
}
