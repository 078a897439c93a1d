#pragma once
// The parameter block of a scenario map: its widths, its scene, the names of the fourteen files
// it is built from, and its music. Map loading copies it out of the map's member; scripts rewrite
// name slots. A file is read again only when its slot names another member than last time.
#include <cstddef>
#include <cstdint>

constexpr int kAreaNameSlots = 14;
constexpr size_t kAreaNameSize = 13;  // at most 12 characters and the terminating zero

// The name slots.
enum AreaSlot : uint8_t {
    kSlotTileSheetLow = 0,
    kSlotTileSheetHigh = 1,
    kSlotFrontMetatileMap = 2,
    kSlotBackMetatileMap = 3,
    kSlotFrontMetatileDefs = 4,
    kSlotBackMetatileDefs = 5,
    kSlotFrontAnimDefs = 6,
    kSlotBackAnimDefs = 7,
    kSlotObjectSheetLow = 8,
    kSlotObjectSheetHigh = 9,
    kSlotMapPalette = 10,
    kSlotObjectPalette = 11,
    kSlotPatternTable = 12,
    kSlotObjectData = 13,
};

struct AreaParams {
    uint8_t width;          // map width in metatiles
    uint8_t backWidth;      // back-layer width in metatiles
    uint8_t sceneKind;
    uint8_t sceneVariant;
    char names[kAreaNameSlots][kAreaNameSize];
    uint16_t music;         // music table entry; 0xFFFF stops the music
};
static_assert(sizeof(AreaParams) == 188);
static_assert(offsetof(AreaParams, names) == 4);
static_assert(offsetof(AreaParams, music) == 186);

// The parameters of the current map.
extern AreaParams CurrentAreaParams;
// Per slot, the member last loaded into it; empty after a scenario starts anew.
extern char LoadedNames[kAreaNameSlots][kAreaNameSize];

// "NULL" names an empty file.
bool IsNullName(const char* name);
// The slot's name, cut to its 12 characters even when the block lacks the terminating zero.
void AreaSlotName(int slot, char out[kAreaNameSize]);
