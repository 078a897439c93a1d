/*
 * Builds graphics files in memory as pixels followed by palette bytes, and makes coded pictures
 * whose pixels can be traced back to their cell. The format functions share one size check and
 * return an empty vector when it fails. Status art can be drawn into a PanelImage first, then
 * StatusSheetFromPanel copies its pieces to their places on a Sheet, which StatusFile turns into
 * bytes. The piece table drives both the drawing and that copy, so the two agree on the layout.
 */
#include "datakit/SheetWriter.h"

#include <algorithm>

namespace datakit {

namespace {

// The pieces of the status sheet in the order and at the offsets the game keeps them.
constexpr PanelPieceLayout kPieces[] = {
    {0, 0, 0, 128, 128},      {16384, 128, 0, 128, 128}, {32768, 0, 128, 16, 128},
    {34816, 0, 144, 16, 256}, {38912, 0, 160, 16, 256},  {43008, 0, 176, 64, 256},
    {59392, 0, 240, 16, 256}, {63488, 128, 128, 16, 128}, {65536, 0, 256, 64, 128},
    {73728, 128, 256, 128, 128}, {90112, 0, 320, 16, 128}, {92160, 0, 384, 16, 256},
};

void AppendPalette(std::vector<uint8_t>& file, std::span<const PaletteEntry> entries) {
    for (const PaletteEntry& entry : entries) {
        file.push_back(entry.r);
        file.push_back(entry.g);
        file.push_back(entry.b);
        file.push_back(entry.flags);
    }
}

std::vector<uint8_t> SheetWithPalette(const Sheet& sheet, int rows,
                                      std::span<const PaletteEntry> palette, size_t entries) {
    // Callers have to test for an empty result, the only sign of a wrong size. The height stands
    // for the pixel count here, so `pixels` must keep the size the constructor gave it.
    if (sheet.height != rows || palette.size() != entries) return {};
    std::vector<uint8_t> file = sheet.pixels;
    AppendPalette(file, palette);
    return file;
}

}  // namespace

void Sheet::FillRect(int x, int y, int w, int h, uint8_t colour) {
    // Clipping the edges rather than the width keeps the visible part in place: x = -4 with w = 10
    // fills columns 0 to 5. A rectangle wholly outside leaves an empty range.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, kSheetWidth), y1 = std::min(y + h, height);
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column) At(column, row) = colour;
    }
}

std::vector<uint8_t> CharacterFile(const Sheet& sprites, std::span<const PaletteEntry> variants) {
    return SheetWithPalette(sprites, kCharacterRows, variants, kCharacterPaletteEntries);
}

std::vector<uint8_t> MagicFile(const Sheet& firstHalf, std::span<const PaletteEntry> palette) {
    return SheetWithPalette(firstHalf, kMagicHalfRows, palette, kMagicPaletteEntries);
}

std::vector<uint8_t> Magic2File(const Sheet& secondHalf) {
    return SheetWithPalette(secondHalf, kMagicHalfRows, {}, 0);
}

std::vector<uint8_t> StatusFile(const Sheet& sheet, std::span<const PaletteEntry> palette) {
    return SheetWithPalette(sheet, kStatusRows, palette, kStatusPaletteEntries);
}

std::vector<uint8_t> StatFile(const Sheet& sheet, std::span<const PaletteEntry> palette) {
    return SheetWithPalette(sheet, kStatRows, palette, kStatPaletteEntries);
}

std::vector<uint8_t> SheetHalfFile(const Sheet& half) {
    return SheetWithPalette(half, kHalfRows, {}, 0);
}

std::vector<uint8_t> PaletteFile(std::span<const PaletteEntry> entries) {
    // Takes any number of entries, so the caller must supply the count the format needs.
    std::vector<uint8_t> file;
    AppendPalette(file, entries);
    return file;
}

std::span<const PanelPieceLayout> PanelPieceLayouts() { return kPieces; }

void PanelImage::Set(uint32_t offset, int x, int y, uint8_t colour) {
    for (const PanelPieceLayout& piece : kPieces) {
        // The offset must be the exact start of a piece; one that matches no piece draws nothing.
        if (piece.offset != offset) continue;
        if (x >= 0 && x < piece.width && y >= 0 && y < piece.rows) {
            // Rows are as long as the piece is wide: in the piece at 32768, 16 rows of 128, pixel
            // (3, 2) is byte 32768 + 2 * 128 + 3 = 33027.
            bytes[offset + static_cast<size_t>(y) * piece.width + x] = colour;
        }
        return;
    }
}

void PanelImage::FillRect(uint32_t offset, int x, int y, int w, int h, uint8_t colour) {
    for (int row = y; row < y + h; ++row) {
        // Set checks each pixel against the piece, so a rectangle that is too large is cut off and
        // can't spill into the next piece.
        for (int column = x; column < x + w; ++column) Set(offset, column, row, colour);
    }
}

void PanelImage::SetFlat(int width, int x, int y, uint8_t colour) {
    // An x beyond the width would land in a neighbouring row, so it is dropped here; y is limited
    // only by the block's size below.
    if (width <= 0 || x < 0 || x >= width || y < 0) return;
    size_t at = static_cast<size_t>(y) * width + x;
    if (at < bytes.size()) bytes[at] = colour;
}

Sheet StatusSheetFromPanel(const PanelImage& panel) {
    Sheet sheet(kStatusRows);
    for (const PanelPieceLayout& piece : kPieces) {
        // One running pointer is enough because a piece's rows are stored without gaps. The
        // table's pieces end at byte 96256, inside the block.
        const uint8_t* source = panel.bytes.data() + piece.offset;
        for (int row = 0; row < piece.rows; ++row) {
            for (int x = 0; x < piece.width; ++x) {
                sheet.At(piece.sourceX + x, piece.firstRow + row) = *source++;
            }
        }
    }
    return sheet;
}

// With the default coding, pixel (32, 16) is in cell 1 * 16 + 2 = 18, whose digits 0, 1, 2 give
// the colours 16, 17, 18. Cells must be at least three pixels wide to hold the digits, and numbers
// from count cubed upwards repeat.
uint8_t CodedPixel(const CellCoding& coding, int x, int y) {
    int cellsPerRow = kSheetWidth / coding.cellWidth;
    int cell = (y / coding.cellHeight) * cellsPerRow + x / coding.cellWidth;
    int cx = x % coding.cellWidth, cy = y % coding.cellHeight;
    if (cx == coding.cellWidth - 1 && cy == coding.cellHeight - 1) return kTransparent;
    if (cy == 0 && cx < 3) {
        int divisor = cx == 0 ? coding.count * coding.count : cx == 1 ? coding.count : 1;
        return static_cast<uint8_t>(coding.first + (cell / divisor) % coding.count);
    }
    return static_cast<uint8_t>(coding.first + (cx + cy) % coding.count);
}

void FillCoded(Sheet& sheet, const CellCoding& coding, int firstRow, int rows) {
    int end = std::min(firstRow + rows, sheet.height);
    for (int y = std::max(firstRow, 0); y < end; ++y) {
        // Cells are numbered from the top of the sheet, not from firstRow, so filling a sheet in
        // several calls gives the same codes as one call.
        for (int x = 0; x < kSheetWidth; ++x) sheet.At(x, y) = CodedPixel(coding, x, y);
    }
}

// Reverses the digits of CodedPixel: colours 16, 17, 18 give (0 * 16 + 1) * 16 + 2 = 18. The
// pointer needs three readable bytes, and the coding must be the one used for filling.
int DecodeCell(const uint8_t* topLeft, const CellCoding& coding) {
    int cell = 0;
    for (int i = 0; i < 3; ++i) {
        int digit = topLeft[i] - coding.first;
        if (digit < 0 || digit >= coding.count) return -1;
        cell = cell * coding.count + digit;
    }
    return cell;
}

std::vector<PaletteEntry> TaggedPalette(size_t count, uint8_t tag) {
    std::vector<PaletteEntry> entries(count);
    for (size_t i = 0; i < count; ++i) {
        entries[i].r = tag;
        // The index is kept to eight bits, so entry 256 has the same colours as entry 0.
        entries[i].g = static_cast<uint8_t>(i);
        entries[i].b = static_cast<uint8_t>(255 - i);
    }
    return entries;
}

}  // namespace datakit
