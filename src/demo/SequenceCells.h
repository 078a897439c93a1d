#pragma once
// What the title intro and the ending share: the star table, the maps of changed 8x8 cells (one
// per display page) and the 16x24 picture font of their English texts. Both sequences draw in
// software into the work buffer over a background kept in the archive's staging buffer and
// present only the cells that changed.
#include <cstddef>
#include <cstdint>

#include "demo/DemoState.h"

constexpr int kSequenceCell = 8;
// Bit 1: drawn this frame (present it); bit 2: restore it from the background before drawing.
enum : uint8_t { kCellDrawn = 1, kCellRestore = 2, kCellBoth = 3 };

// The map of the page being composed.
uint8_t (*CurrentCellMap())[kCellColumns];
void ClearCellMaps();
// Sets `value` in both maps for every cell the pixel rectangle touches (clipped to the screen).
void SetCellsBoth(int x, int y, int width, int height, uint8_t value);
// Ors bit `bits` into one map for every cell the rectangle touches.
void MarkCells(uint8_t (*map)[kCellColumns], int x, int y, int width, int height, uint8_t bits);
bool AnyCellHas(uint8_t (*map)[kCellColumns], int x, int y, int width, int height, uint8_t bits);

// The picture font: 16 x 24 glyphs of the codes 32..159 in a 256 x 256 sheet.
constexpr int kGlyphWidth = 16;
constexpr int kGlyphHeight = 24;
constexpr size_t kPictureFontBytes = 65536;
// Draws the glyph of character c at (x, y) of a 640 x 480 picture, colour 248 skipped; codes
// outside the font draw nothing.
void DrawPictureGlyph(uint8_t* picture, const uint8_t* font, uint8_t c, int x, int y);

// Copies one 8 x 8 cell between two 640 x 480 pictures.
void CopyCell(uint8_t* target, const uint8_t* source, int column, int row);

// Groups of stars from the first record on: each group's stars wait firstDelay, firstDelay + step,
// ... frames before they first show, and twinkle in phases 0, 1, 2, 3, 0, ...; positions 0.
struct StarGroup {
    int count;
    uint32_t layer, firstDelay, step;
};
void InitStarGroups(const StarGroup* groups, int groupCount);

// The picture font (SFONTM1.DAT) into FontSheetBlock, its colours 16..31 moved to 208..223;
// false when the block or the member is missing.
bool LoadPictureFontSheet();
// STAR.DAT into LoadBlock and the star sheet at `sheetOffset` into StarSheetBlock, its colours
// 16..31 moved to 224..239; `palettes` receives `paletteBytes` from `paletteOffset`. False when a
// block or the member is missing.
bool LoadStarFile(size_t sheetOffset, size_t paletteOffset, void* palettes, size_t paletteBytes);

// The stars' 8 x 8 images lie side by side in a 256-pixel-wide sheet: image phase + 4 x layer.
constexpr int kStarSize = 8;
constexpr int kStarSheetWidth = 256;
constexpr size_t kStarSheetBytes = 4096;
// Clips a moving star to the screen and notes its source rectangle; false when nothing shows.
bool ClipStar(StarRecord& s);
// Draws a clipped star into a 640 x 480 picture, colour 248 skipped.
void DrawStar(uint8_t* work, const uint8_t* sheet, const StarRecord& s);

// The ending's 16-pixel bands at the left, right and bottom edges, presented on every frame.
bool InEdgeBand(int column, int row);
// Copies the cells of the map that changed (and the edge bands when asked) from the picture to
// the back page and ages the map: a cell drawn this frame is restored next time, a restored one
// is done. Nothing when the back page cannot be locked.
void PresentCells(const uint8_t* work, uint8_t (*map)[kCellColumns], bool edgeBands);
