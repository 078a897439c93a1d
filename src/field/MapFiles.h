#pragma once
// The files a scenario map is built from, named by the fourteen slots of its AreaParams: the
// metatile maps and definitions and the tile animations (FieldMap::LoadMapFiles), the tile and
// object sheets and the two palettes (LoadMapGraphics), then the build of both layers
// (FieldMap::BuildFieldMaps). A slot's file is read only when its name changed since the last
// load; "NULL" names an empty file.
#include <cstddef>
#include <cstdint>

// File sizes, which are the sizes of their blocks.
constexpr size_t kMetatileMapFileSize = 1920;   // 128 x 15 metatile numbers, column by column
constexpr size_t kMetatileDefFileSize = 2048;   // 256 records of four corner words
constexpr size_t kAnimDefFileSize = 3072;       // 32 records of 8 frames of 12 bytes
constexpr size_t kAnimDefFrameBytes = 12;
constexpr size_t kAnimDefRecordBytes = 8 * kAnimDefFrameBytes;
constexpr int kMapPaletteEntries = 80;          // into master entries 128..207
constexpr int kObjectPaletteEntries = 48;       // into master entries 80..127
constexpr int kMapPaletteFirst = 128;
constexpr int kObjectPaletteFirst = 80;

// The shade tables: three tables of 256 bytes indexed by a palette entry.
constexpr size_t kShadeTableBytes = 256;

// Loads the changed files of slots 0, 1, 8, 9 (tile and object sheet halves) and 10, 11 (map and
// object palettes), then rebuilds the tint tables. 1 when all were loaded; 0 at the first member
// missing or of the wrong size.
int LoadMapGraphics();

// Forgets every loaded name, so that the next map load reads every file it names.
void ForgetLoadedNames();

// The shade entry of a colour: v = 2 R + 4 G + B gives 233 + v / 596, 236 + v / 596 and
// min(v / 224, 4) in tables 0, 1 and 2.
uint8_t ShadeOf(int table, uint8_t r, uint8_t g, uint8_t b);

// The scenario frame's tile animation step (FieldMap::UpdateTileAnimations of the field map).
void FieldUpdateTileAnimations();
