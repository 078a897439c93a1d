#pragma once
// The graphics sheets and palettes of the field and the town screens, as the game reads them:
// 8-bit sheets 256 pixels wide, rows top-down, colour 248 transparent, each followed by its
// palette entries (R, G, B, flags) where the format has them. Colours are written as stored in
// the files (the game moves them into their palette ranges when it installs a sheet).
//
// For tests: coded sheets whose pixels say which cell they came from, and coded palettes whose
// entries say which file and index they came from.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Palette.h"

namespace datakit {

constexpr int kSheetWidth = 256;
constexpr uint8_t kTransparent = 248;

// One sheet: 256 pixels a row.
struct Sheet {
    explicit Sheet(int rows, uint8_t fill = kTransparent)
        : height(rows), pixels(static_cast<size_t>(kSheetWidth) * rows, fill) {}
    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * kSheetWidth + x]; }
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * kSheetWidth + x]; }
    // Clipped to the sheet.
    void FillRect(int x, int y, int w, int h, uint8_t colour);

    int height;
    std::vector<uint8_t> pixels;
};

// ---- formats (each returns the file's bytes; empty when the sheet or palette has the wrong size)
// Character file (C_PLAYnn.DAT, P_NPC.DAT): 256 x 64 sprites (rows 0..47 eight 32 x 48 poses,
// rows 48..63 columns 0..31 two 16 x 16 sword pieces), colours 16..31; then the six 16-entry
// status palettes: normal, frozen, poisoned, petrified, cursed, transparent (96 entries).
constexpr int kCharacterRows = 64;
constexpr size_t kCharacterPaletteEntries = 96;
std::vector<uint8_t> CharacterFile(const Sheet& sprites, std::span<const PaletteEntry> variants);
// C_MAGIC.DAT: the magic sheet's first half (256 x 1,024, colours 16..40 and the tint codes
// 224..232) and 25 palette entries. C_MAGIC2.DAT: the second half alone.
constexpr int kMagicHalfRows = 1024;
constexpr size_t kMagicPaletteEntries = 25;
std::vector<uint8_t> MagicFile(const Sheet& firstHalf, std::span<const PaletteEntry> palette);
std::vector<uint8_t> Magic2File(const Sheet& secondHalf);
// C_STATBAF.DAT: the status sheet (256 x 512, colours 16..31) and 32 palette entries; entries
// 0..15 and 25..31 are used.
constexpr int kStatusRows = 512;
constexpr size_t kStatusPaletteEntries = 32;
std::vector<uint8_t> StatusFile(const Sheet& sheet, std::span<const PaletteEntry> palette);
// C_STATnn.DAT: the stat sheet (256 x 96, colours 16..31: window frame tiles, arrows) and 15
// palette entries.
constexpr int kStatRows = 96;
constexpr size_t kStatPaletteEntries = 15;
std::vector<uint8_t> StatFile(const Sheet& sheet, std::span<const PaletteEntry> palette);
// A half of the tile sheet (colours below 128 ordinary, 128..239 drawn over sprites) or of the
// object sheet (colours 16..63): 256 x 512, 16 x 16 cells, 16 a row.
constexpr int kHalfRows = 512;
std::vector<uint8_t> SheetHalfFile(const Sheet& half);
// A headerless palette file: the map palette (80 entries), the object palette (48).
constexpr size_t kMapPaletteEntries = 80;
constexpr size_t kObjectPaletteEntries = 48;
std::vector<uint8_t> PaletteFile(std::span<const PaletteEntry> entries);

// ---- the status sheet as the game keeps it
// The game keeps twelve pieces of the status sheet in its panel block, each stored row after row
// with its own width; the users address them by block offset. Fixtures and placeholder art are
// easiest to draw in that layout and turned into the file sheet afterwards.
struct PanelPieceLayout {
    uint32_t offset;
    int sourceX;
    int firstRow;
    int rows;
    int width;
};
constexpr size_t kPanelBlockBytes = 131072;
std::span<const PanelPieceLayout> PanelPieceLayouts();
// A picture in the panel block's layout (all transparent at first).
struct PanelImage {
    PanelImage() : bytes(kPanelBlockBytes, kTransparent) {}
    // Pixel (x, y) of the piece at `offset`, with the piece's width as row length. Writes outside
    // the piece are dropped.
    void Set(uint32_t offset, int x, int y, uint8_t colour);
    void FillRect(uint32_t offset, int x, int y, int w, int h, uint8_t colour);
    // The panel read as one picture `width` pixels wide (the cursor shapes take it 128 wide).
    void SetFlat(int width, int x, int y, uint8_t colour);

    std::vector<uint8_t> bytes;
};
// The 256 x 512 file sheet whose pieces are the image's; the rest of the sheet transparent.
Sheet StatusSheetFromPanel(const PanelImage& panel);

// ---- coded fixtures
// Cells of cellWidth x cellHeight pixels, numbered row by row across the 256-pixel sheet. A cell
// carries its number in its first three pixels as base-`count` digits (most significant first)
// of the colours first .. first + count - 1, its bottom-right pixel is transparent, and the rest
// follow (x + y) mod count.
struct CellCoding {
    int cellWidth = 16;
    int cellHeight = 16;
    uint8_t first = 16;
    int count = 16;
};
uint8_t CodedPixel(const CellCoding& coding, int x, int y);
// Fills rows [firstRow, firstRow + rows) of the sheet (whole cells) with the code.
void FillCoded(Sheet& sheet, const CellCoding& coding, int firstRow, int rows);
// The cell number written at `topLeft` (its first three pixels), or -1 when they are no code.
int DecodeCell(const uint8_t* topLeft, const CellCoding& coding);
// `count` entries whose colours name their file and index: R = tag, G = index, B = 255 - index.
std::vector<PaletteEntry> TaggedPalette(size_t count, uint8_t tag);

}  // namespace datakit
