/*
 * Turns the files an area names into the data its field map is drawn from, and keeps the animated
 * tiles moving. Each slot's name is compared with LoadedNames; a changed file is read and checked
 * before it replaces a block, sheet half or palette. The loaders must run before BuildFieldMaps,
 * which derives tile flags, animation records, cells and shade tables from the definitions, maps,
 * foreground sheet and master palette as they then stand. After that, UpdateTileAnimations copies
 * the records' current frames into the cells near the view and moves the records on. A failure
 * returns 0 and leaves earlier changes in place.
 */
#include "field/MapFiles.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/BlockLock.h"
#include "engine/DataArchive.h"
#include "engine/Log.h"
#include "engine/Palette.h"
#include "field/AreaParams.h"
#include "field/FieldMap.h"
#include "field/FieldView.h"
#include "field/Sheets.h"

namespace {

// Palette index of a see-through pixel; a sheet half named NULL is filled with it.
constexpr uint8_t kTransparent = 248;
constexpr size_t kCellMapBytes = kMapColumns * kMapRows * sizeof(MapCell);
constexpr size_t kAnimRecordBytes = kAnimRecordsPerLayer * sizeof(TileAnimRecord);
constexpr size_t kTileFlagBytes = kTileCount * sizeof(uint16_t);
// Flag of a tile that has at least one opaque pixel on the foreground sheet.
constexpr uint16_t kForegroundTile = 0x80;
// As the duration of a later frame this ends the sequence early: an animation of three frames has
// it in the fourth.
constexpr uint16_t kNoFrame = 0xFFFF;
// Columns of each layer whose animated cells follow their animation: the view and one either side.
constexpr int kRefreshColumns = 42;

// The slot's name as the area names it, cut to 12 characters.
std::string SlotName(int slot) {
    char name[kAreaNameSize];
    AreaSlotName(slot, name);
    return name;
}

// A forgotten name reads as empty and so differs even from "NULL", which makes a NULL file get
// filled in again after ForgetLoadedNames.
bool SlotChanged(int slot, const std::string& name) {
    return std::strncmp(name.c_str(), LoadedNames[slot], kAreaNameSize) != 0;
}

// Clearing the slot first and copying at most kAreaNameSize - 1 characters keeps the stored name
// terminated and free of the tail of a longer predecessor.
void RememberName(int slot, const std::string& name) {
    std::memset(LoadedNames[slot], 0, kAreaNameSize);
    std::memcpy(LoadedNames[slot], name.data(), std::min(name.size(), kAreaNameSize - 1));
}

// Reads a member of exactly `size` bytes into `out`; a member missing, shorter or longer counts
// as missing, so nothing is written past or short of the block it goes to.
bool ReadExact(const std::string& name, size_t size, std::vector<uint8_t>& out) {
    out.assign(size, 0);
    size_t loaded = 0;
    if (!LoadArchiveFile(name.c_str(), out.data(), size, &loaded)) {
        LogFault(LogChannel::Map, name, "missing from the scenario archive or larger than " +
                                            std::to_string(size) + " bytes");
        return false;
    }
    // A member shorter than the buffer loads without error, so its length has to be compared here.
    if (loaded != size) {
        LogFault(LogChannel::Map, name, "holds " + std::to_string(loaded) + " bytes, not " +
                                            std::to_string(size));
        return false;
    }
    return true;
}

// An animation block of a NULL file: every frame has corner words 0 and duration and reserved
// word 0xFFFF, so no metatile is animated.
void FillEmptyAnimations(uint8_t* block) {
    std::memset(block, 0, kAnimDefFileSize);
    // The 3072 bytes hold 256 frames of 12 bytes; bytes 8 to 11 of each are the duration and
    // reserved words, behind the four corner words.
    for (size_t frame = 0; frame < kAnimDefFileSize / kAnimDefFrameBytes; ++frame) {
        std::memset(block + frame * kAnimDefFrameBytes + 8, 0xFF, 4);
    }
}

// One file that is copied unchanged into a field block. The size is both the exact length demanded
// of the file and the length locked in the block; the animation flag selects the filling used for
// a NULL name.
struct MapFileSlot {
    int slot;
    FieldBlock block;
    size_t size;
    bool animation;
};

// The order in which the files are loaded.
constexpr MapFileSlot kMapFileSlots[] = {
    {kSlotFrontMetatileDefs, FieldBlock::FrontMetatileDefs, kMetatileDefFileSize, false},
    {kSlotBackMetatileDefs, FieldBlock::BackMetatileDefs, kMetatileDefFileSize, false},
    {kSlotFrontMetatileMap, FieldBlock::FrontMetatileMap, kMetatileMapFileSize, false},
    {kSlotBackMetatileMap, FieldBlock::BackMetatileMap, kMetatileMapFileSize, false},
    {kSlotFrontAnimDefs, FieldBlock::FrontAnimDefs, kAnimDefFileSize, true},
    {kSlotBackAnimDefs, FieldBlock::BackAnimDefs, kAnimDefFileSize, true},
};

// A sheet half (slots 0, 1, 8, 9): the member, or all transparent for NULL, installed.
bool LoadSheetHalf(int slot, const std::string& name) {
    const bool tiles = slot == kSlotTileSheetLow || slot == kSlotTileSheetHigh;
    const int half = (slot == kSlotTileSheetLow || slot == kSlotObjectSheetLow) ? 0 : 1;
    std::vector<uint8_t> pixels;
    if (IsNullName(name.c_str())) {
        pixels.assign(kSheetHalfBytes, kTransparent);
    } else if (!ReadExact(name, kSheetHalfBytes, pixels)) {
        return false;
    }
    if (tiles) {
        InstallTileSheet(pixels.data(), half);
    } else {
        InstallObjectSheet(pixels.data(), half);
    }
    // The name is stored only after the half is installed, so a failed read is tried again at the
    // next load.
    RememberName(slot, name);
    return true;
}

// A palette (slots 10, 11): NULL keeps the colours there are. A file holds whole 4-byte entries,
// at most the map palette's 80; entries it lacks are black.
bool LoadPaletteSlot(int slot, const std::string& name) {
    // The name is deliberately not remembered: LoadedNames keeps the palette whose colours are
    // still in place, so going from one palette to NULL and back to the same one needs no reload.
    if (IsNullName(name.c_str())) return true;
    PaletteEntry entries[kMapPaletteEntries] = {};
    size_t loaded = 0;
    if (!LoadArchiveFile(name.c_str(), entries, sizeof entries, &loaded)) {
        LogFault(LogChannel::Map, name, "missing from the scenario archive or longer than " +
                                            std::to_string(kMapPaletteEntries) + " palette entries");
        return false;
    }
    if (loaded % sizeof(PaletteEntry) != 0) {
        LogFault(LogChannel::Map, name, "is not a whole number of palette entries");
        return false;
    }
    if (slot == kSlotMapPalette) {
        SetMasterPalette(kMapPaletteFirst, kMapPaletteEntries, entries);
    } else {
        // The buffer and the length check are those of the larger map palette; of a longer file
        // only the first 48 entries are used here.
        SetMasterPalette(kObjectPaletteFirst, kObjectPaletteEntries, entries);
    }
    RememberName(slot, name);
    return true;
}

// Marks each tile whose 16 x 16 pixels are not all transparent. Flags are only set, never cleared,
// so the caller must zero the table first.
void BuildForegroundFlags(const uint8_t* foregroundSheet, uint16_t* flags) {
    for (int t = 0; t < kTileCount; ++t) {
        // The sheet is 16 tiles wide: tile 35 is in tile row 2, column 3, so its first pixel is at
        // 32 * kSheetWidth + 48.
        const uint8_t* cell = foregroundSheet + (t / 16) * 16 * kSheetWidth + (t % 16) * 16;
        bool drawn = false;
        for (int y = 0; y < 16 && !drawn; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (cell[y * kSheetWidth + x] != kTransparent) {
                    drawn = true;
                    break;
                }
            }
        }
        if (drawn) flags[t] = kForegroundTile;
    }
}

// Joins two bytes, low byte first, so the definitions may be read at any alignment and on any byte
// order.
uint16_t DefWord(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// Spreads each animated metatile over four records, one for each corner: corner c of metatile k
// goes to record 4 * k + c, so metatile 5 fills records 20 to 23. The foreground flags must be
// complete by now, because they are merged into every frame here and not looked up again when the
// animation runs.
void BuildAnimRecords(const uint8_t* defs, const uint16_t* foreground, const uint16_t* second,
                      TileAnimRecord* records) {
    for (int k = 0; k < kAnimatedMetatiles; ++k) {
        const uint8_t* record = defs + k * kAnimDefRecordBytes;
        // The duration and reserved words of the first frame decide for the whole metatile; both
        // must be 0xFFFF for it to count as not animated.
        const bool animated = !(DefWord(record + 8) == 0xFFFF && DefWord(record + 10) == 0xFFFF);
        for (int c = 0; c < 4; ++c) {
            TileAnimRecord& out = records[4 * k + c];
            out.frame = animated ? 0 : kAnimInactive;
            out.timer = 0;
            for (int j = 0; j < kAnimFrames; ++j) {
                const uint8_t* frame = record + j * kAnimDefFrameBytes;
                const uint16_t corner = DefWord(frame + 2 * c);
                // The low 10 bits are the tile and the upper 6 its flags: 0x0C05 is tile 5 with
                // flags 3.
                const uint32_t tile = corner & 0x3FF;
                out.frames[j].tile = tile;
                out.frames[j].flags = static_cast<uint32_t>(corner >> 10) | foreground[tile] | second[tile];
                out.frames[j].duration = DefWord(frame + 8);
            }
        }
    }
}

// Works from the master palette as it is at this moment, so the map's palettes have to be loaded
// before. The three tables lie one after another, 256 bytes each.
void BuildShadeTables(uint8_t* shades) {
    PaletteEntry palette[kPaletteEntries];
    GetMasterPalette(0, kPaletteEntries, palette);
    for (int i = 0; i < kPaletteEntries; ++i) {
        for (int t = 0; t < 3; ++t) {
            shades[t * kShadeTableBytes + i] = ShadeOf(t, palette[i].r, palette[i].g, palette[i].b);
        }
    }
    // The transparent index gets fixed shades in place of those worked out from whatever colour
    // its palette entry holds.
    shades[kTransparent] = 235;
    shades[kShadeTableBytes + kTransparent] = 238;
    shades[2 * kShadeTableBytes + kTransparent] = 2;
}

// The first column of a layer whose cells follow their animation: one left of the view.
int RefreshStart(int pixels) { return pixels < 16 ? 0 : pixels / 16 - 1; }

// Brings the cells from firstColumn on up to date with their records. Cells are stored column by
// column, so one run of columns * kMapRows cells covers the whole stretch; the minimum stops it at
// the right edge of the map.
void RefreshAnimatedCells(MapCell* cells, const TileAnimRecord* records, int firstColumn) {
    const int columns = std::min(kRefreshColumns, kMapColumns - firstColumn);
    MapCell* cell = cells + CellIndex(firstColumn, 0);
    for (int i = 0; i < columns * kMapRows; ++i, ++cell) {
        // An animation number outside the layer's records means the cell is still and keeps its
        // tile.
        if (cell->animation >= static_cast<uint32_t>(kAnimRecordsPerLayer)) continue;
        const TileAnimRecord& record = records[cell->animation];
        if (record.frame >= static_cast<uint32_t>(kAnimFrames)) continue;
        const TileAnimFrame& frame = record.frames[record.frame];
        cell->tile = frame.tile;
        // All flags come from the frame except the hidden bit, which belongs to the cell and would
        // be lost at the next refresh if it were not carried over.
        cell->flags = frame.flags | (cell->flags & kCellHidden);
    }
}

// Moves every running record of a layer on by one tick, whether or not its cells are near the
// view, so equal animations stay in step across the map.
void AdvanceAnimations(TileAnimRecord* records) {
    for (int i = 0; i < kAnimRecordsPerLayer; ++i) {
        TileAnimRecord& record = records[i];
        if (record.frame >= static_cast<uint32_t>(kAnimFrames)) continue;
        ++record.timer;
        // The frame changes when the timer exceeds the duration, so a duration of 3 shows the
        // frame for four ticks: the timer reaches 1, 2, 3, and at 4 the next frame starts.
        if (record.timer <= record.frames[record.frame].duration) continue;
        const uint32_t next = record.frame + 1;
        // The sequence starts over after the last possible frame or before the first unused one;
        // the bound is tested first so that frames[next] is not read past its end.
        record.frame = (next == static_cast<uint32_t>(kAnimFrames) || record.frames[next].duration == kNoFrame) ? 0 : next;
        record.timer = 0;
    }
}

}  // namespace

// The weighted sum runs from 0 to 1785, so the results span 233 to 235, 236 to 238 and 0 to 4.
// Grey 100, 100, 100 gives v = 700 and the shades 234, 237 and 3.
uint8_t ShadeOf(int table, uint8_t r, uint8_t g, uint8_t b) {
    const int v = 2 * r + 4 * g + b;
    switch (table) {
        case 0: return static_cast<uint8_t>(233 + v / 596);
        case 1: return static_cast<uint8_t>(236 + v / 596);
        default: return static_cast<uint8_t>(std::min(v / 224, 4));
    }
}

void ForgetLoadedNames() { std::memset(LoadedNames, 0, sizeof LoadedNames); }

// Handles the slots one at a time and stops at the first failure. Slots already done keep their
// new contents and names, while the failing one keeps its old name and is tried again at the next
// call.
int FieldMap::LoadMapFiles() {
    for (const MapFileSlot& file : kMapFileSlots) {
        const std::string name = SlotName(file.slot);
        if (!SlotChanged(file.slot, name)) continue;
        GlobalBlock* block = Block(file.block);
        if (block == nullptr || !block->Allocated()) return 0;
        // The file is read into a buffer of its own, so a missing or wrongly sized member leaves
        // the block as it was.
        std::vector<uint8_t> bytes;
        if (IsNullName(name.c_str())) {
            bytes.assign(file.size, 0);
            if (file.animation) FillEmptyAnimations(bytes.data());
        } else if (!ReadExact(name, file.size, bytes)) {
            return 0;
        }
        BlockLock target(block, file.size);
        if (!target) return 0;
        std::memcpy(target.Data(), bytes.data(), file.size);
        RememberName(file.slot, name);
    }
    return 1;
}

int LoadMapGraphics() {
    int result = 1;
    for (int slot : {kSlotTileSheetLow, kSlotTileSheetHigh, kSlotObjectSheetLow, kSlotObjectSheetHigh,
                     kSlotMapPalette, kSlotObjectPalette}) {
        const std::string name = SlotName(slot);
        if (!SlotChanged(slot, name)) continue;
        const bool loaded = (slot == kSlotMapPalette || slot == kSlotObjectPalette) ? LoadPaletteSlot(slot, name)
                                                                                    : LoadSheetHalf(slot, name);
        if (!loaded) {
            result = 0;
            break;
        }
    }
    // Runs after a failure too, since a sheet half or palette may already have been replaced
    // before it.
    BuildTintTables();
    return result;
}

// Rebuilds both layers from the loaded blocks. All blocks are checked before the first write, so
// an unallocated one fails the build with nothing changed.
int FieldMap::BuildFieldMaps() {
    for (FieldBlock needed :
         {FieldBlock::FrontCells, FieldBlock::BackCells, FieldBlock::FrontMetatileDefs, FieldBlock::BackMetatileDefs,
          FieldBlock::FrontAnimDefs, FieldBlock::BackAnimDefs, FieldBlock::FrontAnimRecords,
          FieldBlock::BackAnimRecords, FieldBlock::WindowOwnerMask, FieldBlock::ForegroundFlags,
          FieldBlock::SecondTileFlags, FieldBlock::ShadeTables, FieldBlock::FrontMetatileMap,
          FieldBlock::BackMetatileMap, FieldBlock::ForegroundSheet}) {
        GlobalBlock* block = Block(needed);
        if (block == nullptr || !block->Allocated()) return 0;
    }
    {
        // These locks end with the scope, before the screen masks are reset and the metatiles are
        // set.
        BlockLock front(Block(FieldBlock::FrontCells), kCellMapBytes);
        BlockLock back(Block(FieldBlock::BackCells), kCellMapBytes);
        BlockLock frontAnims(Block(FieldBlock::FrontAnimRecords), kAnimRecordBytes);
        BlockLock backAnims(Block(FieldBlock::BackAnimRecords), kAnimRecordBytes);
        BlockLock owners(Block(FieldBlock::WindowOwnerMask));
        BlockLock foreground(Block(FieldBlock::ForegroundFlags), kTileFlagBytes);
        BlockLock second(Block(FieldBlock::SecondTileFlags), kTileFlagBytes);
        BlockLock sheet(Block(FieldBlock::ForegroundSheet), 2 * kSheetHalfBytes);
        BlockLock frontDefs(Block(FieldBlock::FrontAnimDefs), kAnimDefFileSize);
        BlockLock backDefs(Block(FieldBlock::BackAnimDefs), kAnimDefFileSize);
        if (!front || !back || !frontAnims || !backAnims || !owners || !foreground || !second || !sheet ||
            !frontDefs || !backDefs) {
            return 0;
        }
        std::memset(front.Data(), 0, kCellMapBytes);
        std::memset(back.Data(), 0, kCellMapBytes);
        std::memset(frontAnims.Data(), 0, kAnimRecordBytes);
        std::memset(backAnims.Data(), 0, kAnimRecordBytes);
        std::fill_n(owners.As<uint16_t>(), owners.Size() / sizeof(uint16_t), kNoWindow);
        std::memset(foreground.Data(), 0, kTileFlagBytes);
        std::memset(second.Data(), 0, kTileFlagBytes);
        // The flags come first because both calls below copy them into the animation frames.
        BuildForegroundFlags(sheet.Data(), foreground.As<uint16_t>());
        BuildAnimRecords(frontDefs.Data(), foreground.As<uint16_t>(), second.As<uint16_t>(),
                         frontAnims.As<TileAnimRecord>());
        BuildAnimRecords(backDefs.Data(), foreground.As<uint16_t>(), second.As<uint16_t>(),
                         backAnims.As<TileAnimRecord>());
    }
    ResetScreenMasks();
    // The maps are copied out so that their blocks are not locked while the metatiles are being
    // set.
    std::vector<uint8_t> frontMap(kMetatileMapFileSize), backMap(kMetatileMapFileSize);
    {
        BlockLock front(Block(FieldBlock::FrontMetatileMap), kMetatileMapFileSize);
        BlockLock back(Block(FieldBlock::BackMetatileMap), kMetatileMapFileSize);
        if (!front || !back) return 0;
        std::memcpy(frontMap.data(), front.Data(), kMetatileMapFileSize);
        std::memcpy(backMap.data(), back.Data(), kMetatileMapFileSize);
    }
    for (int mc = 0; mc < kMetatileColumns; ++mc) {
        for (int mr = 0; mr < kMetatileRows; ++mr) {
            // The maps run column by column with 15 rows each: column 2, row 3 is byte 33.
            SetFrontMetatile(mc, mr, frontMap[mc * kMetatileRows + mr]);
            SetBackMetatile(mc, mr, backMap[mc * kMetatileRows + mr]);
        }
    }
    {
        // The back layer takes no collision or drawing flags from the build.
        BlockLock back(Block(FieldBlock::BackCells), kCellMapBytes);
        if (!back) return 0;
        MapCell* cells = back.As<MapCell>();
        for (int i = 0; i < kMapColumns * kMapRows; ++i) cells[i].flags = 0;
    }
    {
        BlockLock shades(Block(FieldBlock::ShadeTables), 3 * kShadeTableBytes);
        if (!shades) return 0;
        BuildShadeTables(shades.Data());
    }
    PaintCommandBarBase();
    PaintFieldBorders();
    return 1;
}

// Cells are refreshed before the records advance, so a frame reached in this call shows at the
// next one. The front layer follows ScrollPos and the back layer SceneFrame, so each has its own
// stretch of columns. If a block cannot be locked, nothing moves and the two layers stay in step.
void FieldMap::UpdateTileAnimations() {
    BlockLock front(Block(FieldBlock::FrontCells), kCellMapBytes);
    BlockLock back(Block(FieldBlock::BackCells), kCellMapBytes);
    BlockLock frontAnims(Block(FieldBlock::FrontAnimRecords), kAnimRecordBytes);
    BlockLock backAnims(Block(FieldBlock::BackAnimRecords), kAnimRecordBytes);
    if (!front || !back || !frontAnims || !backAnims) return;
    RefreshAnimatedCells(front.As<MapCell>(), frontAnims.As<TileAnimRecord>(), RefreshStart(ScrollPos));
    RefreshAnimatedCells(back.As<MapCell>(), backAnims.As<TileAnimRecord>(), RefreshStart(SceneFrame));
    AdvanceAnimations(frontAnims.As<TileAnimRecord>());
    AdvanceAnimations(backAnims.As<TileAnimRecord>());
}

void FieldUpdateTileAnimations() {
    if (GameFieldMap != nullptr) GameFieldMap->UpdateTileAnimations();
}
