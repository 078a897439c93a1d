#pragma once
// The graphics sheets: 8-bit sheets 256 pixels wide, drawn from in 16-pixel cells, colour 248
// transparent. Each kind is stored with its colours in a small fixed range and moved into its own
// range of the master palette when it is installed: character sprites, the magic, tile and
// object sheets of the field map, the status sheet (panel, command bar, cursor shapes, pictures)
// and the stat sheet (window frame tiles). Also the party's status palettes, which change a
// member's colours while it is frozen, poisoned, petrified, cursed or transparent.
//
// Every loader reads its member of the current archive into LoadBlock and installs from there.
// A member missing, or not of its format's exact size, makes the loader return 0 and leaves the
// target block and the remembered name as they were.
#include <cstddef>
#include <cstdint>

#include "field/FieldMap.h"

// ---- file formats
constexpr size_t kPaletteEntryBytes = 4;  // R, G, B, flags
// Character file: 256 x 64 sprite sheet, then six 16-entry status palettes.
constexpr int kCharacterFileRows = 64;
constexpr size_t kCharacterSheetBytes = kSheetWidth * kCharacterFileRows;  // 16,384
constexpr size_t kCharacterFileSize = kCharacterSheetBytes + 6 * 16 * kPaletteEntryBytes;
// C_MAGIC.DAT: the first half of the magic sheet (256 x 1,024) and 25 palette entries;
// C_MAGIC2.DAT: the second half alone.
constexpr int kMagicHalfRows = 1024;
constexpr size_t kMagicHalfBytes = kSheetWidth * kMagicHalfRows;  // 262,144
constexpr int kMagicPaletteEntries = 25;
constexpr size_t kMagicFileSize = kMagicHalfBytes + kMagicPaletteEntries * kPaletteEntryBytes;
constexpr size_t kMagic2FileSize = kMagicHalfBytes;
// C_STATBAF.DAT: the status sheet 256 x 512 and 32 palette entries.
constexpr size_t kStatusSheetBytes = kSheetHalfBytes;
constexpr int kStatusPaletteEntries = 32;
constexpr size_t kStatusFileSize = kStatusSheetBytes + kStatusPaletteEntries * kPaletteEntryBytes;
// C_STATnn.DAT: the stat sheet 256 x 96 and 15 palette entries.
constexpr int kStatSheetRows = 96;
constexpr size_t kStatSheetBytes = kSheetWidth * kStatSheetRows;  // 24,576
constexpr int kStatPaletteEntries = 15;
constexpr size_t kStatFileSize = kStatSheetBytes + kStatPaletteEntries * kPaletteEntryBytes;
// Tile and object sheet halves: 256 x 512.
constexpr size_t kSheetHalfFileSize = kSheetHalfBytes;

constexpr size_t kSheetNameSize = 13;  // member names of at most 12 characters

// The status sheet is kept in PanelSheetBlock as twelve pieces, each stored row after row with
// its own width as the row length; the users address them by these block offsets.
struct PanelPiece {
    uint32_t offset;   // in PanelSheetBlock
    uint16_t sourceX;  // in the 256 x 512 file sheet
    uint16_t firstRow;
    uint16_t rows;
    uint16_t width;
};
constexpr int kPanelPieceCount = 12;
extern const PanelPiece PanelPieces[kPanelPieceCount];

// ---- party sprite state
constexpr int kPartySheetSlots = 4;
constexpr const char* kGuestSheetName = "P_NPC.DAT";
// The character file last loaded for each party member; emptied when a scenario starts anew.
extern char PartySheetNames[kPartySheetSlots][kSheetNameSize];
// Per party member, the status word whose palette is applied; all 0xFFFFFFFF at a scenario
// start that is not a re-entry.
extern uint32_t PartyStatusShown[kPartySheetSlots];
// Sheet slot of the party's guest; without one, the party count (3 when the party holds four).
extern uint32_t GuestSlot;
// 1 when the party holds the guest.
extern uint32_t GuestPresent;
// True when the guest slot is a member's own (a party of four without the guest): the guest's
// pictures have no place there, and the guest cannot join.
bool GuestSlotTaken();

// ---- installers: move the colours of pixels read into LoadBlock to their palette range and
// copy them into the target block. False, with nothing written, when the slot or half is out of
// range or the target block does not exist or is too small.
bool InstallCharacterSheet(const uint8_t* pixels, int slot);
bool InstallMagicSheetLow(const uint8_t* pixels);
bool InstallMagicSheetHigh(const uint8_t* pixels);
// Also writes the foreground sheet's half: the pixels stored as 128..239.
bool InstallTileSheet(const uint8_t* pixels, int half);
bool InstallObjectSheet(const uint8_t* pixels, int half);
bool InstallStatusSheet(const uint8_t* pixels);
bool InstallStatSheet(const uint8_t* pixels);

// ---- loaders: 1 when done, 0 when a member was missing
// Loads a character file into sheet slot 0..3 with its six status palettes, and shows the
// variant for the status of party member `member` (whose status it then remembers).
int LoadCharacterSprites(const char* name, int slot, int member);
// The same for the scenario's guest (P_NPC.DAT, from the scenario archive) at scenario start,
// when sheet slot and party position still agree.
int LoadGuestSprites(const char* name, int slot);
// At scenario start: every member's character file, unless it is the one loaded last.
int LoadPartySprites();
// After a member's looks changed: the same into each member's actor's sheet slot.
int ReloadPartySprites();
// At departure: C_MAGIC.DAT and C_MAGIC2.DAT.
int LoadMagicGraphics();
// Once, by the town screen: C_STATBAF.DAT.
int LoadStatusGraphics();
// The window-frame set n (0..99): C_STATnn.DAT, unless it is the one loaded last.
int LoadStatGraphics(int n);
// The town screen's reset: the next LoadStatGraphics reads its sheet again.
void ForgetStatGraphics();
// Stages the object sheet named by slots 8 and 9 of the area for the dissolve; the object sheet
// itself is not touched.
int LoadStagedObjectSheet();
// The staged object sheet (256 x 1,024, colours already moved); 248 wherever nothing new was
// staged, so that the dissolve keeps the old pixels there.
constexpr size_t kStagedObjectSheetBytes = 2 * kSheetHalfBytes;
const uint8_t* StagedObjectSheet();
// Once a field frame: applies the status palette of at most one changed member besides the guest.
void RefreshPartyPalettes();

// ---- rules
// The palette variant for a status word: petrified, frozen, transparent, cursed, poisoned, in
// that order of precedence; normal without any of them.
int StatusPaletteVariant(uint32_t status);
// The character file of a portrait value (race, sex, colour and age stage): "C_PLAY" and the
// two-digit number (portrait / 6) x 10 + portrait mod 6, ".DAT". False when it would not fit a
// 12-character member name.
bool CharacterFileName(uint32_t portrait, char out[kSheetNameSize]);
