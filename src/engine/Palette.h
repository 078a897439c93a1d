#pragma once
// The palette service. Every picture is 8-bit indices into one shared 256-entry palette; each
// loader writes its colours into its own range of the master copy, and the display shows the
// master copy at a brightness level, so fades never lose colours. Also the tint tables through
// which the field draws tinted sprites, and the half-brightness table of the town's help line.
#include <cstddef>
#include <cstdint>

// One palette entry as pictures carry it and as the display takes it.
struct PaletteEntry {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t flags = 0;  // 0 in every loaded colour; passed to the display unchanged
};
static_assert(sizeof(PaletteEntry) == 4);

constexpr int kPaletteEntries = 256;
// The transparent index of every sprite, sheet, cursor and colour-keyed surface; never a
// visible colour.
constexpr uint8_t kTransparentIndex = 248;
constexpr int32_t kFullBrightness = 256;

// ---- the ranges each kind of picture writes (a loader touches only its own range)
enum class PaletteUser : uint8_t {
    FieldStatSheet,        // 1..15
    FieldCharacters,       // 16..79: 16 colours per party slot, see CharacterSlotPaletteFirst
    FieldObjectSheet,      // 80..127
    FieldMapTiles,         // 128..207
    FieldMagicSheet,       // 208..232
    FieldStatusExtra,      // 233..239: the status sheet's 7 extra colours
    FieldStatusSheet,      // 240..255: also the text colours 241..247 and shades 252..254
    TownPictures,          // 16..111: the town background and menu pictures
    TownKeeperPictures,    // 112..159: shop keepers and scenario pictures
    TownPortraits,         // 160..223: see PortraitSlotPaletteFirst
    TitlePicturesA,        // 16..95
    TitlePicturesB,        // 96..127
    TitlePicturesC,        // 128..175
    PictureFont,           // 208..223: the picture font of the title and the ending
    Stars,                 // 224..239: the stars of the title and the ending
    EndingPicture,         // 16..207
    EndingCredits,         // 208..239
    Count
};

struct PaletteRange {
    PaletteUser user;
    uint16_t first;
    uint16_t count;
};

inline constexpr PaletteRange PaletteRanges[] = {
    {PaletteUser::FieldStatSheet, 1, 15},
    {PaletteUser::FieldCharacters, 16, 64},
    {PaletteUser::FieldObjectSheet, 80, 48},
    {PaletteUser::FieldMapTiles, 128, 80},
    {PaletteUser::FieldMagicSheet, 208, 25},
    {PaletteUser::FieldStatusExtra, 233, 7},
    {PaletteUser::FieldStatusSheet, 240, 16},
    {PaletteUser::TownPictures, 16, 96},
    {PaletteUser::TownKeeperPictures, 112, 48},
    {PaletteUser::TownPortraits, 160, 64},
    {PaletteUser::TitlePicturesA, 16, 80},
    {PaletteUser::TitlePicturesB, 96, 32},
    {PaletteUser::TitlePicturesC, 128, 48},
    {PaletteUser::PictureFont, 208, 16},
    {PaletteUser::Stars, 224, 16},
    {PaletteUser::EndingPicture, 16, 192},
    {PaletteUser::EndingCredits, 208, 32},
};
static_assert(sizeof(PaletteRanges) / sizeof(PaletteRanges[0]) ==
              static_cast<size_t>(PaletteUser::Count));

constexpr PaletteRange PaletteRangeOf(PaletteUser user) {
    return PaletteRanges[static_cast<size_t>(user)];
}
// The 16 colours of a field character slot 0..3 (a guest takes its slot's range).
constexpr int CharacterSlotPaletteFirst(int slot) { return (slot + 1) * 16; }
// The 16 colours of a town member portrait slot 0..3.
constexpr int PortraitSlotPaletteFirst(int slot) { return (slot + 10) * 16; }

// ---- state (MasterPalette, PaletteLevel, PaletteWhiteMode, StatusPaletteVariants, TintTables,
// TintOffsets and HalfTable live in the engine's state, engine/EngineState.h)

// The status palettes of the party's character slots, in the order of PaletteVariant; the
// character sprite loader fills a slot from its file, SetSlotPalette reads it.
enum PaletteVariant : uint8_t {
    kVariantNormal = 0,
    kVariantFrozen = 1,
    kVariantPoisoned = 2,
    kVariantPetrified = 3,
    kVariantCursed = 4,
    kVariantTransparent = 5,
};
constexpr int kCharacterSlots = 4;
constexpr int kPaletteVariants = 6;

constexpr int kTintTableCount = 26;
constexpr int kIdentityTint = 25;

// ---- operations (all do nothing to the display while no display palette exists)
void CreateDisplayPalette();
// Copies R, G and B of count 4-byte entries into the master palette from `first`; the
// display changes only at the next apply.
void SetMasterPalette(int first, int count, const void* source);
void GetMasterPalette(int first, int count, void* destination);
// level -1 keeps the current level.
void ApplyPalette(int32_t level);
// Entries 16..111 only (the town's inner picture area), normal rule.
void ApplyPalettePartial(int32_t level);
// Fades from the current level to the target, one vertical blank per level. A step of 0 or
// less goes to the target at once.
void FadeOut(int32_t step, int32_t target);
void FadeIn(int32_t step, int32_t target);
void FadeOutPartial(int32_t step, int32_t target);
void FadeInPartial(int32_t step, int32_t target);
void WaitVerticalBlank();
// Copies the slot's status palette into its 16 master entries; in field play the display
// shows them at once at full brightness.
void SetSlotPalette(int slot, int variant);
void CrossFadePalette(int32_t step, int first, int count, const void* colours);
// Shows the range mixed t/255 toward the colours; the master palette is unchanged.
void BlendPaletteRange(int t, int first, int count, const void* colours);
void FlashWhite(int n);
void ResetPalette();
void BuildTintTables();
void RebuildTintSlot(int slot);
void BuildHalfTable();
const uint8_t* GetTintTables();
const uint32_t* GetTintAux();
const uint8_t* GetHalfTable();

// The values named above live in the engine's state; it needs this file's types first.
#include "engine/EngineState.h"
