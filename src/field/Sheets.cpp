#include "field/Sheets.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/DataArchive.h"
#include "engine/Log.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "field/Actor.h"
#include "field/AreaParams.h"
#include "engine/BlockLock.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/SavedState.h"

const PanelPiece PanelPieces[kPanelPieceCount] = {
    {0, 0, 0, 128, 128},        // command-bar buttons, selection markers, cursor shapes
    {16384, 128, 0, 128, 128},  // more buttons and cursor shapes
    {32768, 0, 128, 16, 128},   // the gauge label, the dash icons, the field-window glyph
    {34816, 0, 144, 16, 256},   // the gauge bar
    {38912, 0, 160, 16, 256},   // the command-bar strip, left part: digits
    {43008, 0, 176, 64, 256},   // the border tiles
    {59392, 0, 240, 16, 256},   // the message window's marker glyphs
    {63488, 128, 128, 16, 128}, // the command-bar strip, middle part
    {65536, 0, 256, 64, 128},   // cursor shapes while dashing or over the leader
    {73728, 128, 256, 128, 128},
    {90112, 0, 320, 16, 128},   // the command-bar strip, right part: sword icons
    {92160, 0, 384, 16, 256},   // the 16x16 pictures of glyph codes 0xE000 and up
};

char PartySheetNames[kPartySheetSlots][kSheetNameSize] = {};
uint32_t PartyStatusShown[kPartySheetSlots] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
uint32_t GuestSlot = 0;
uint32_t GuestPresent = 0;

namespace {

constexpr size_t kCharacterBlockBytes = kSheetWidth * 256;
constexpr size_t kMagicBlockBytes = 2 * kMagicHalfBytes;
constexpr size_t kFieldSheetBytes = 2 * kSheetHalfBytes;  // tile, foreground and object sheets
constexpr size_t kPanelPiecesEnd = 92160 + 256 * 16;
constexpr uint8_t kTransparent = 248;
constexpr int kDeadStatus = 0x20;

// Pixels staged for the object-sheet dissolve. They have a buffer of their own: the dissolve
// runs after other loads may have reused LoadBlock.
uint8_t StagedObjectPixels[kStagedObjectSheetBytes];
char LoadedStatSheetName[kSheetNameSize] = {};

GlobalBlock* FieldSheetBlock(FieldBlock which) {
    return GameFieldMap != nullptr ? GameFieldMap->Block(which) : nullptr;
}

// Reads a member of exactly `size` bytes into LoadBlock; anything else counts as missing.
bool ReadSheetMember(const char* name, size_t size, const BlockLock& load) {
    size_t loaded = 0;
    return load && LoadArchiveFile(name, load.Data(), load.Size(), &loaded) &&
           loaded == size;
}

uint8_t MoveCharacterColour(uint8_t c, int slot) {
    return (c >= 16 && c <= 31) ? static_cast<uint8_t>(c + slot * 16) : c;
}

uint8_t MoveMagicColour(uint8_t c) { return c < 128 ? static_cast<uint8_t>(c - 64) : c; }

uint8_t MoveObjectColour(uint8_t c) { return (c >= 16 && c <= 63) ? c + 64 : c; }

uint8_t MoveStatusColour(uint8_t c) {
    if (c >= 16 && c <= 31) c = static_cast<uint8_t>(c - 32);
    return c == 255 ? 238 : c;
}

uint8_t MoveStatColour(uint8_t c) { return (c >= 16 && c <= 31) ? c - 15 : c; }

bool InstallMagicHalf(const uint8_t* pixels, int half) {
    BlockLock sheet(FieldSheetBlock(FieldBlock::MagicSheet), kMagicBlockBytes);
    if (!sheet) return false;
    uint8_t* target = sheet.Data() + half * kMagicHalfBytes;
    for (size_t i = 0; i < kMagicHalfBytes; ++i) target[i] = MoveMagicColour(pixels[i]);
    return true;
}

const CharacterRecord& PartyMember(int member) { return Saved.party[member]; }

int PartyCount() {
    return Saved.partyCount < kPartySize ? static_cast<int>(Saved.partyCount)
                                         : static_cast<int>(kPartySize);
}

bool IsGuest(const CharacterRecord& record) { return record.rosterIndex == kGuestRosterIndex; }

// The sheet slot that member's actor draws from, or -1 when its image names no slot.
int MemberSheetSlot(int member) {
    int32_t slot = ActorTable[member].image;
    return (slot >= 0 && slot < kPartySheetSlots) ? slot : -1;
}

// Step 2 of loading the party's sprites: each non-guest member's file, into the sheet slot that
// `slotOf` gives, when it is not the file loaded for that member last time.
template <typename SlotOf>
void LoadChangedMemberSheets(SlotOf slotOf) {
    bool archiveOpened = false;
    for (int i = 0; i < PartyCount(); ++i) {
        const CharacterRecord& record = PartyMember(i);
        if (IsGuest(record)) continue;
        char name[kSheetNameSize];
        int slot = slotOf(i);
        if (slot < 0 || !CharacterFileName(record.portrait, name)) continue;
        if (std::strcmp(name, PartySheetNames[i]) == 0) continue;
        if (!archiveOpened) {
            OpenTownArchive();
            archiveOpened = true;
        }
        if (LoadCharacterSprites(name, slot, i) == 1) std::strcpy(PartySheetNames[i], name);
    }
}

}  // namespace

// ---- rules

int StatusPaletteVariant(uint32_t status) {
    if (status & kStatusStoned) return kVariantPetrified;
    if (status & kStatusFrozen) return kVariantFrozen;
    if (status & kStatusInvisible) return kVariantTransparent;
    if (status & kStatusCursed) return kVariantCursed;
    if (status & kStatusPoisoned) return kVariantPoisoned;
    return kVariantNormal;
}

bool CharacterFileName(uint32_t portrait, char out[kSheetNameSize]) {
    uint32_t number = (portrait / 6) * 10 + portrait % 6;
    char name[32];
    std::snprintf(name, sizeof name, "C_PLAY%02u.DAT", static_cast<unsigned>(number));
    if (std::strlen(name) >= kSheetNameSize) return false;
    std::strcpy(out, name);
    return true;
}

// ---- installers

bool InstallCharacterSheet(const uint8_t* pixels, int slot) {
    if (slot < 0 || slot >= kPartySheetSlots) return false;
    BlockLock sheet(FieldSheetBlock(FieldBlock::CharacterSheets), kCharacterBlockBytes);
    if (!sheet) return false;
    uint8_t* block = sheet.Data();
    // Eight 32 x 48 poses side by side, in block rows 48 s .. 48 s + 47.
    for (int row = 0; row < 48; ++row) {
        uint8_t* target = block + (48 * slot + row) * kSheetWidth;
        const uint8_t* source = pixels + row * kSheetWidth;
        for (int x = 0; x < kSheetWidth; ++x) target[x] = MoveCharacterColour(source[x], slot);
    }
    // The two 16 x 16 sword pieces, in block rows 192..207 at columns 32 s .. 32 s + 31.
    for (int row = 48; row < kCharacterFileRows; ++row) {
        uint8_t* target = block + (192 + row - 48) * kSheetWidth + 32 * slot;
        const uint8_t* source = pixels + row * kSheetWidth;
        for (int x = 0; x < 32; ++x) target[x] = MoveCharacterColour(source[x], slot);
    }
    return true;
}

bool InstallMagicSheetLow(const uint8_t* pixels) { return InstallMagicHalf(pixels, 0); }

bool InstallMagicSheetHigh(const uint8_t* pixels) { return InstallMagicHalf(pixels, 1); }

bool InstallTileSheet(const uint8_t* pixels, int half) {
    if (half < 0 || half > 1) return false;
    BlockLock tiles(FieldSheetBlock(FieldBlock::TileSheet), kFieldSheetBytes);
    BlockLock foreground(FieldSheetBlock(FieldBlock::ForegroundSheet), kFieldSheetBytes);
    if (!tiles || !foreground) return false;
    uint8_t* tile = tiles.Data() + half * kSheetHalfBytes;
    uint8_t* front = foreground.Data() + half * kSheetHalfBytes;
    for (size_t i = 0; i < kSheetHalfBytes; ++i) {
        uint8_t c = pixels[i];
        tile[i] = c;
        front[i] = kTransparent;
        if (c < 128) {
            tile[i] = static_cast<uint8_t>(c + 112);
        } else if (c <= 239) {
            // Pixels drawn over sprites: in both sheets, with the same colour.
            tile[i] = front[i] = static_cast<uint8_t>(c - 16);
        }
    }
    return true;
}

bool InstallObjectSheet(const uint8_t* pixels, int half) {
    if (half < 0 || half > 1) return false;
    BlockLock sheet(FieldSheetBlock(FieldBlock::ObjectSheet), kFieldSheetBytes);
    if (!sheet) return false;
    uint8_t* target = sheet.Data() + half * kSheetHalfBytes;
    for (size_t i = 0; i < kSheetHalfBytes; ++i) target[i] = MoveObjectColour(pixels[i]);
    return true;
}

bool InstallStatusSheet(const uint8_t* pixels) {
    BlockLock panel(PanelSheetBlock, kPanelPiecesEnd);
    if (!panel) return false;
    for (const PanelPiece& piece : PanelPieces) {
        uint8_t* target = panel.Data() + piece.offset;
        for (int row = 0; row < piece.rows; ++row) {
            const uint8_t* source = pixels + (piece.firstRow + row) * kSheetWidth + piece.sourceX;
            for (int x = 0; x < piece.width; ++x) *target++ = MoveStatusColour(source[x]);
        }
    }
    return true;
}

bool InstallStatSheet(const uint8_t* pixels) {
    BlockLock font(FontSheetBlock, kStatSheetBytes);
    if (!font) return false;
    for (size_t i = 0; i < kStatSheetBytes; ++i) font.Data()[i] = MoveStatColour(pixels[i]);
    return true;
}

// ---- loaders

int LoadCharacterSprites(const char* name, int slot, int member) {
    if (slot < 0 || slot >= kPartySheetSlots || member < 0 || member >= kPartySheetSlots) return 0;
    BlockLock load(LoadBlock, kCharacterFileSize);
    if (!ReadSheetMember(name, kCharacterFileSize, load)) return 0;
    if (!InstallCharacterSheet(load.Data(), slot)) return 0;
    std::memcpy(StatusPaletteVariants[slot], load.Data() + kCharacterSheetBytes,
                sizeof StatusPaletteVariants[slot]);
    uint32_t status = PartyMember(member).status;
    PartyStatusShown[member] = status;
    SetMasterPalette(CharacterSlotPaletteFirst(slot), 16,
                     StatusPaletteVariants[slot][StatusPaletteVariant(status)]);
    return 1;
}

int LoadGuestSprites(const char* name, int slot) { return LoadCharacterSprites(name, slot, slot); }

int LoadPartySprites() {
    int count = PartyCount();
    GuestSlot = count == kPartySheetSlots ? 3 : static_cast<uint32_t>(count);
    GuestPresent = 0;
    for (int i = 0; i < count; ++i) {
        if (!IsGuest(PartyMember(i))) continue;
        // The guest's file comes from the scenario archive, loaded by the scenario start.
        GuestSlot = static_cast<uint32_t>(i);
        std::strcpy(PartySheetNames[i], kGuestSheetName);
        GuestPresent = 1;
    }
    LoadChangedMemberSheets([](int member) { return member; });
    return 1;
}

bool GuestSlotTaken() {
    const int slot = static_cast<int>(GuestSlot);
    return slot < PartyCount() && !IsGuest(PartyMember(slot));
}

int ReloadPartySprites() {
    LoadChangedMemberSheets(MemberSheetSlot);
    return 1;
}

// The spells' pictures are read once per departure or load; one that is missing or of another
// size leaves the sheet as it was, and says so.
bool ReadMagicMember(const char* name, size_t size, const BlockLock& load) {
    if (ReadSheetMember(name, size, load)) return true;
    LogFault(LogChannel::Sheets, name,
             "missing or not " + std::to_string(size) + " bytes; the spells keep the pictures they had");
    return false;
}

int LoadMagicGraphics() {
    BlockLock load(LoadBlock, kMagicFileSize);
    if (!ReadMagicMember("C_MAGIC.DAT", kMagicFileSize, load)) return 0;
    if (!InstallMagicSheetLow(load.Data())) return 0;
    SetMasterPalette(208, kMagicPaletteEntries, load.Data() + kMagicHalfBytes);
    if (!ReadMagicMember("C_MAGIC2.DAT", kMagic2FileSize, load)) return 0;
    return InstallMagicSheetHigh(load.Data()) ? 1 : 0;
}

int LoadStatusGraphics() {
    BlockLock load(LoadBlock, kStatusFileSize);
    if (!ReadSheetMember("C_STATBAF.DAT", kStatusFileSize, load)) return 0;
    if (!InstallStatusSheet(load.Data())) return 0;
    const uint8_t* palette = load.Data() + kStatusSheetBytes;
    SetMasterPalette(240, 16, palette);
    SetMasterPalette(233, 7, palette + 25 * kPaletteEntryBytes);
    return 1;
}

int LoadStatGraphics(int n) {
    if (n < 0 || n > 99) return 0;
    char name[kSheetNameSize];
    std::snprintf(name, sizeof name, "C_STAT%02d.DAT", n);
    if (std::strcmp(name, LoadedStatSheetName) == 0) return 1;
    OpenTownArchive();
    BlockLock load(LoadBlock, kStatFileSize);
    if (!ReadSheetMember(name, kStatFileSize, load)) return 0;
    if (!InstallStatSheet(load.Data())) return 0;
    SetMasterPalette(1, kStatPaletteEntries, load.Data() + kStatSheetBytes);
    std::strcpy(LoadedStatSheetName, name);
    return 1;
}

void ForgetStatGraphics() { LoadedStatSheetName[0] = '\0'; }

int LoadStagedObjectSheet() {
    const int slots[2] = {kSlotObjectSheetLow, kSlotObjectSheetHigh};
    for (int half = 0; half < 2; ++half) {
        uint8_t* staged = StagedObjectPixels + half * kSheetHalfBytes;
        char name[kAreaNameSize];
        AreaSlotName(slots[half], name);
        if (std::strcmp(name, LoadedNames[slots[half]]) == 0 || IsNullName(name)) {
            // Nothing new for this half: transparent, so the dissolve keeps what is there.
            std::memset(staged, kTransparent, kSheetHalfBytes);
        } else {
            size_t loaded = 0;
            if (!LoadArchiveFile(name, staged, kSheetHalfBytes, &loaded) ||
                loaded != kSheetHalfBytes) {
                std::memset(staged, kTransparent, kSheetHalfBytes);
                return 0;
            }
        }
        if (std::strcmp(name, LoadedNames[slots[half]]) != 0) {
            std::strcpy(LoadedNames[slots[half]], name);
        }
    }
    for (uint8_t& pixel : StagedObjectPixels) pixel = MoveObjectColour(pixel);
    return 1;
}

const uint8_t* StagedObjectSheet() { return StagedObjectPixels; }

void RefreshPartyPalettes() {
    for (int i = 0; i < PartyCount(); ++i) {
        const CharacterRecord& record = PartyMember(i);
        uint32_t status = record.status;
        if (status == PartyStatusShown[i] || (status & kDeadStatus) != 0) continue;
        int slot = MemberSheetSlot(i);
        if (slot < 0) continue;
        PartyStatusShown[i] = status;
        SetSlotPalette(slot, StatusPaletteVariant(status));
        RebuildTintSlot(slot);
        // At most one member besides the guest changes per frame; the others follow.
        if (!IsGuest(record)) return;
    }
}
