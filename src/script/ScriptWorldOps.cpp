// Opcodes that change the map while it is played (metatiles, resource files, reloads), test map
// cells, steer the view and the scene, fade and flash the palette, and leave the map through a
// door or into the ending.
#include <algorithm>
#include <cstring>

#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/AreaParams.h"
#include "field/FieldMap.h"
#include "field/FieldPlay.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/FrameSteps.h"
#include "field/MapFiles.h"
#include "field/MapLoadPending.h"
#include "field/MessageWindow.h"
#include "field/ObjectBank.h"
#include "field/Sheets.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptLog.h"
#include "script/ScriptMarks.h"
#include "sound/BgmTable.h"
#include "sound/SoundEffects.h"

// Acts on the running map through GameFieldMap and the shared view, palette and area globals,
// taking operands in script order and leaving test answers in R[kResultRegister]. Resource changes
// take two stages: the name opcodes fill slots of CurrentAreaParams, and OpReloadResources or a
// palette fade later loads what those slots name. ScriptMarks holds the field flags from before
// the first option change until RestoreSavedOptions uses them. OpExit and OpStartEnding also end
// the script.
ScriptMarkState ScriptMarks;

namespace {

constexpr int kCellPixels = 16;
constexpr int kNameWords = 8;
constexpr int kPartyActors = 4;
constexpr int kPairedActors = 4;
// OpExit adds a picture number from 0 to 7, so the top halves take metatiles 207 to 214 and the
// bottom halves 215 to 222.
constexpr int kDoorTopMetatile = 207;
constexpr int kDoorBottomMetatile = 215;
constexpr int kSeHeavyDoor = 60;
constexpr int kSeDoor = 10;
constexpr uint16_t kAutoScrollOff = 256;
constexpr uint16_t kCommandBarShown = 0x2000;
constexpr uint16_t kKeptOptionBits = 0x1000 | 0x2000;
constexpr int kFlashCap = 16;  // more flashes than this would hold the game for minutes
constexpr int kHitStunPerSpeed = 50;
constexpr int kExitParkColumn = 0;
constexpr int kExitParkRow = 40;
constexpr int kPaletteFileEntries = 80;

StartEndingHook g_startEnding = nullptr;

uint16_t SpeedValue() { return (FieldFlags >> 7) & 15; }
int16_t Signed(uint16_t word) { return static_cast<int16_t>(word); }
// The cap keeps the party loops inside Saved.party when the saved count is larger than kPartySize.
uint32_t PartyCount() { return std::min<uint32_t>(Saved.partyCount, kPartySize); }

// A step of (dx, dy) from (column, row) takes the current actor off the map: past its left or
// right edge, above row 0 with its height, or below the rows under the map.
bool StepLeavesMap(int column, int row, int dx, int dy) {
    // Without a current actor the step is judged for a body two cells wide and three high. The
    // column is its left edge and the row its lowest: on a map 100 cells wide, column 98 still
    // fits and 99 does not.
    const int width = CurrentActor != nullptr ? CurrentActor->width : 2;
    const int height = CurrentActor != nullptr ? CurrentActor->height : 3;
    return column + dx < 0 || column + dx + width > MapWidthCells() || row + dy - height + 1 < 0 ||
           row + 2 * dy > kMapRows + 1;
}

int CurrentWidth() { return CurrentActor != nullptr ? CurrentActor->width : 2; }

void KeepOptionsOnce() {
    // A second change before the restore must not take a new snapshot, or the saved flags would be
    // the changed ones. Callers run this before they touch an option.
    if (ScriptMarks.optionsSaved != 0) return;
    ScriptMarks.optionsSaved = 1;
    ScriptMarks.savedFieldFlags = FieldFlags;
}

// A palette member of a name slot, for the cross-fades: entries it lacks are black; false when
// it cannot be read.
bool LoadSlotPalette(int slot, PaletteEntry (&entries)[kPaletteFileEntries]) {
    char name[kAreaNameSize];
    AreaSlotName(slot, name);
    size_t loaded = 0;
    // A short file passes if it holds whole entries; the callers zero the array beforehand, which
    // is what makes the missing ones black.
    if (IsNullName(name) || !LoadArchiveFile(name, entries, sizeof entries, &loaded) ||
        loaded % sizeof(PaletteEntry) != 0) {
        ScriptFault("the palette \"%s\" of name slot %d cannot be read; the colours stay", name, slot);
        return false;
    }
    return true;
}

void SetFrontMetatile(int column, int row, int metatile) {
    if (GameFieldMap != nullptr) GameFieldMap->SetFrontMetatile(column, row, metatile);
}

}  // namespace

void RestoreSavedOptions() {
    if (ScriptMarks.optionsSaved != 0) {
        // Two bits come from the snapshot and the rest from the present flags, so other changes
        // made since then stay: 0x2000 saved and 0x0180 now give 0x2180. The status panel is not
        // part of the snapshot and is shown below in either case.
        FieldFlags = static_cast<uint16_t>((FieldFlags & ~kKeptOptionBits) | (ScriptMarks.savedFieldFlags & kKeptOptionBits));
        ScriptMarks.optionsSaved = 0;
    }
    StatusPanelShown = 1;
}

void SetStartEndingHook(StartEndingHook hook) { g_startEnding = hook; }

// --- Metatiles and cells ------------------------------------------------------------------

void ScriptEngine::OpPutTile() {
    // The operands are read in separate statements because C++ does not fix the order in which
    // call arguments are evaluated. A metatile covers two by two cells, with rows offset by one:
    // cell (10, 7) becomes metatile (5, 3).
    const int c = Signed(ReadValue());
    const int r = Signed(ReadValue());
    const int t = ReadValue();
    SetFrontMetatile(c / 2, (r - 1) / 2, t & 0xFF);
}

void ScriptEngine::PutTileBlock(bool back) {
    const int c = Signed(ReadValue());
    const int r = Signed(ReadValue());
    const int w = ReadValue();
    const int h = ReadValue();
    // The block's words were bounded by the instruction check; writes off the map are dropped.
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Read even when there is no map, so that the script still gets past the w * h values
            // of the block.
            const int t = ReadValue() & 0xFF;
            if (GameFieldMap == nullptr) continue;
            if (back) {
                GameFieldMap->SetBackMetatile(c / 2 + i, (r - 1) / 2 + j, t);
            } else {
                GameFieldMap->SetFrontMetatile(c / 2 + i, (r - 1) / 2 + j, t);
            }
        }
    }
}

void ScriptEngine::OpPutTiles() { PutTileBlock(false); }
void ScriptEngine::OpPutBackTiles() { PutTileBlock(true); }

// Positions and sizes count metatiles here, not cells as in OpPutTile, and the source is doubled
// to get cells for GetMetatileAttr. The six operands are read before the map test, so they are
// consumed with or without a map.
void ScriptEngine::OpCopyTiles() {
    const int sx = Signed(ReadValue());
    const int sy = Signed(ReadValue());
    // Nothing wider or taller than the metatile map can land on it.
    const int w = std::min<int>(ReadValue(), kMetatileColumns);
    const int h = std::min<int>(ReadValue(), kMetatileRows);
    const int dx = Signed(ReadValue());
    const int dy = Signed(ReadValue());
    if (GameFieldMap == nullptr) return;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const uint32_t attr = GameFieldMap->GetMetatileAttr(2 * (sx + i), 2 * (sy + j));
            GameFieldMap->SetFrontMetatile(dx + i, dy + j, static_cast<int>(attr));
        }
    }
}

void ScriptEngine::OpGetCellFlags() {
    const int c = Signed(ReadValue());
    const int r = Signed(ReadValue());
    R[kResultRegister] = GameFieldMap != nullptr ? static_cast<uint16_t>(GameFieldMap->GetCellFlags(c, r)) : 0;
}

void ScriptEngine::OpGetMetatileAttr() {
    const int c = Signed(ReadValue());
    const int r = Signed(ReadValue());
    R[kResultRegister] = GameFieldMap != nullptr ? static_cast<uint16_t>(GameFieldMap->GetMetatileAttr(c, r)) : 0;
}

void ScriptEngine::OpTestGround() {
    const int c = Signed(ReadValue());
    const int r = Signed(ReadValue());
    // Off the map, or without one, the ground counts as blocked. Otherwise the row below the given
    // one is tested: cell (4, 9) asks about row 10, from column 4 over the actor's width.
    if (StepLeavesMap(c, r, 0, 1) || GameFieldMap == nullptr) {
        R[kResultRegister] = 1;
        return;
    }
    R[kResultRegister] = static_cast<uint16_t>(GameFieldMap->IsRunBlocked(c, r + 1, CurrentWidth()));
}

// Opcodes 140 and 141: a cell off the map counts, else the run test of the current actor's width.
uint16_t ScriptEngine::TestCellRun(int (FieldMap::*test)(int, int, int)) {
    const int c = Signed(ReadValue());
    const int r = Signed(ReadValue());
    // A step of (0, 0) judges the cell itself. The bounds come first, so the run test is not
    // called for a position off the map.
    if (StepLeavesMap(c, r, 0, 0) || GameFieldMap == nullptr) return 1;
    return static_cast<uint16_t>((GameFieldMap->*test)(c, r, CurrentWidth()));
}

void ScriptEngine::OpTestSolid() { R[kResultRegister] = TestCellRun(&FieldMap::IsRunSolidOrBelow); }
void ScriptEngine::OpTestFlag2() { R[kResultRegister] = TestCellRun(&FieldMap::IsRunFlag2); }

void ScriptEngine::OpTestBounds() {
    const int c = Signed(ReadValue());
    const int r = Signed(ReadValue());
    const int dx = Signed(FetchWord());
    const int dy = Signed(FetchWord());
    R[kResultRegister] = StepLeavesMap(c, r, dx, dy) ? 1 : 0;
}

// --- Map resource names and reloading ---------------------------------------------------------

// One name operand into a slot of the area's names: at most 12 characters, always ended.
void ScriptEngine::FetchSlotName(int slot) {
    // Eight words fill 16 bytes and the seventeenth stays zero, so strlen stops even when the
    // operand has no end of its own.
    char name[2 * kNameWords + 1] = {};
    FetchWords(name, kNameWords);
    if (std::strlen(name) >= kAreaNameSize) {
        ScriptFault("the file name \"%s\" for name slot %d is cut to 12 characters", name, slot);
    }
    // Clearing the slot first removes the tail of a longer old name and supplies the closing zero,
    // since the copy stops at least one byte short of the slot's size.
    std::memset(CurrentAreaParams.names[slot], 0, kAreaNameSize);
    std::memcpy(CurrentAreaParams.names[slot], name, strnlen(name, kAreaNameSize - 1));
}

void ScriptEngine::SetNamePair(int first, bool changesMap) {
    FetchSlotName(first);
    FetchSlotName(first + 1);
    // OpReloadResources rebuilds the field maps and resets the message window when this mark is
    // set. The object sheets and the single-name opcodes leave it alone, so a reload after them
    // skips that work.
    if (changesMap) resourcesChanged = 1;
}

void ScriptEngine::OpSetTileSheets() { SetNamePair(kSlotTileSheetLow, true); }
void ScriptEngine::OpSetMetatileMaps() { SetNamePair(kSlotFrontMetatileMap, true); }
void ScriptEngine::OpSetMetatileDefs() { SetNamePair(kSlotFrontMetatileDefs, true); }
void ScriptEngine::OpSetAnimDefs() { SetNamePair(kSlotFrontAnimDefs, true); }
void ScriptEngine::OpSetObjectSheets() { SetNamePair(kSlotObjectSheetLow, false); }
void ScriptEngine::OpSetMapPaletteName() { FetchSlotName(kSlotMapPalette); }
void ScriptEngine::OpSetObjectPaletteName() { FetchSlotName(kSlotObjectPalette); }
void ScriptEngine::OpSetPatternTableName() { FetchSlotName(kSlotPatternTable); }
void ScriptEngine::OpSetObjectDataName() { FetchSlotName(kSlotObjectData); }

void ScriptEngine::OpReloadResources() {
    // A failed load is reported and the later steps still run. The field maps are rebuilt after
    // the loads, and the mark is then cleared, so another reload without new map names does not
    // rebuild them.
    if (GameFieldMap != nullptr && GameFieldMap->LoadMapFiles() == 0) {
        ScriptFault("a map file named by the script could not be loaded");
    }
    if (LoadMapGraphics() == 0) ScriptFault("a sheet or palette named by the script could not be loaded");
    LoadPatternTable();
    LoadObjectData();
    if (resourcesChanged != 0) {
        if (GameFieldMap != nullptr) GameFieldMap->BuildFieldMaps();
        ResetMessageWindow();
        resourcesChanged = 0;
    }
}

void ScriptEngine::OpStageObjectSheet() { LoadStagedObjectSheet(); }

void ScriptEngine::OpDissolveObjectSheet() {
    if (GameFieldMap != nullptr) GameFieldMap->DissolveObjectSheet();
}

void ScriptEngine::OpPlayBgm() {
    const uint16_t n = FetchWord();
    // The stop value is recognised before the table check, so it is accepted whatever the table's
    // length. It leaves the area's music entry unchanged.
    if (n == kBgmStopAll) {
        StopAllBgm();
        return;
    }
    if (n >= BgmCount) {
        ScriptFault("music entry %u is past the music table; nothing changes", n);
        return;
    }
    CurrentAreaParams.music = n;
    RequestScriptBgm(n, CurrentAreaParams.music, Saved.scriptFlags[kFlagsWordSpawns],
                     Saved.scriptFlags[kFlagsWordClearedMusic]);
}

// --- View and scene ---------------------------------------------------------------------------

void ScriptEngine::OpSetCameraTarget() { CameraTarget = static_cast<uint16_t>(FetchWord() * kCellPixels); }

void ScriptEngine::OpScrollBy() {
    const int d = Signed(FetchWord());
    // The view column wraps within a byte: 250 moved by 10 becomes 4, position 64. The follow
    // trail and the party's columns move by the same d but are clamped instead of wrapped.
    ScrollColumn = static_cast<uint8_t>((ScrollColumn + d) & 255);
    ScrollPos = static_cast<uint16_t>(ScrollColumn * kCellPixels);
    const uint16_t kind = SceneKind;
    const bool follows = kind == 0 || kind == 4 || kind == 5 || kind == 9 || kind == 10 || kind == 11;
    if (follows && SceneVariant != 0) SceneFrame = static_cast<uint16_t>((16 / SceneVariant) * ScrollColumn);
    // A script that scrolls in a loop would otherwise carry the party's columns past what a pixel
    // position can hold; no map is anywhere near this wide.
    static constexpr int32_t kColumnReach = 1 << 20;
    // At the limit of 1,048,576 columns, x is 16,777,216, which still fits in 32 bits.
    const auto shifted = [d](int32_t column) { return std::clamp(column + d, -kColumnReach, kColumnReach); };
    for (FollowPoint& point : Saved.followTrail) point.column = shifted(point.column);
    for (int i = 0; i < kPartyActors; ++i) {
        ActorTable[i].col = shifted(ActorTable[i].col);
        ActorTable[i].x = ActorTable[i].col * kCellPixels;
    }
}

void ScriptEngine::OpAutoScroll() {
    const int s = Signed(FetchWord());
    if (s == kAutoScrollOff) {
        AutoScroll = 0;
        AutoScrollSpeed = 0;
        return;
    }
    // Any other value turns it on, a speed of 0 (or 1 halved) too.
    AutoScroll = 1;
    // The halving drops its remainder towards zero: 5 becomes 2 and -5 becomes -2.
    AutoScrollSpeed = SpeedValue() != 0 ? s / 2 : s;
}

void ScriptEngine::OpGetDrawTime() { R[kResultRegister] = static_cast<uint16_t>(Pacing.drawingTime); }

void ScriptEngine::OpSetWallsIgnored() {
    if (FetchWord() != 0) {
        FieldFlags |= kFieldWallsIgnored;
    } else {
        FieldFlags &= static_cast<uint16_t>(~kFieldWallsIgnored);
    }
}

void ScriptEngine::OpSetPanelShown() {
    const uint16_t w = FetchWord();
    KeepOptionsOnce();
    StatusPanelShown = w != 0 ? 1 : 0;
}

void ScriptEngine::OpSetCommandBar() {
    const uint16_t w = FetchWord();
    KeepOptionsOnce();
    // Bit 0 of the operand decides, so 2 hides the bar, whereas OpSetPanelShown takes any nonzero
    // word as shown.
    FieldFlags = static_cast<uint16_t>((FieldFlags & ~kCommandBarShown) | ((w & 1) != 0 ? kCommandBarShown : 0));
    MouseMode = 0;
    if (GameFieldMap != nullptr) GameFieldMap->ResetScreenMasks();
}

// --- Palette -----------------------------------------------------------------------------------

void ScriptEngine::OpFadeIn() { FadeIn(FetchWord(), kFullBrightness); }
void ScriptEngine::OpFadeOut() { FadeOut(FetchWord(), 0); }
void ScriptEngine::OpFlashWhite() { FlashWhite(std::min<int>(FetchWord(), kFlashCap)); }

void ScriptEngine::OpFlashRestore() {
    FlashWhite(2);
    ScriptMarks.restoreHp = 1;
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        // The speed runs from 0 to 15, so the stun lies between 50 and 800; a speed of 3 gives
        // 200.
        ActorTable[i].hitStun = kHitStunPerSpeed * (SpeedValue() + 1);
    }
}

void ScriptEngine::OpFlashResetSpells() {
    FlashWhite(2);
    ResetSpellInstances();
    for (uint32_t i = 0; i < PartyCount(); ++i) Saved.party[i].status &= ~kStatusInvisible;
}

void ScriptEngine::OpSetPaletteMode() { PaletteWhiteMode = FetchWord(); }

void ScriptEngine::OpFadeToObjectPalette() {
    // Fetched before the load is tried, so the script is past its operand even when the palette
    // cannot be read.
    const uint16_t step = FetchWord();
    PaletteEntry entries[kPaletteFileEntries] = {};
    if (LoadSlotPalette(kSlotObjectPalette, entries)) {
        CrossFadePalette(step, kObjectPaletteFirst, kObjectPaletteEntries, entries);
    }
}

void ScriptEngine::OpFadeToMapPalette() {
    const uint16_t step = FetchWord();
    PaletteEntry entries[kPaletteFileEntries] = {};
    if (LoadSlotPalette(kSlotMapPalette, entries)) CrossFadePalette(step, kMapPaletteFirst, kMapPaletteEntries, entries);
}

// --- Leaving the map --------------------------------------------------------------------------

void ScriptEngine::OpExit() {
    const uint16_t column = FetchWord();
    const uint16_t row = FetchWord();
    // Zero means no door. Otherwise bits 0 to 2 choose the picture and bit 3 the sound: 11 plays
    // the heavy door and puts down metatiles 210 and 218.
    const uint16_t mode = FetchWord();
    char name[16];
    FetchMapName(name);
    Actor& leader = ActorTable[0];
    if (mode != 0) {
        PlaySe((mode & 8) != 0 ? kSeHeavyDoor : kSeDoor);
        const int picture = mode & 7;
        // Rows above the map's top have no door picture.
        if (leader.row >= 3) SetFrontMetatile(leader.col / 2, (leader.row - 3) / 2, kDoorTopMetatile + picture);
        // With the leader on row 10 the two halves land on metatile rows 3 and 4. On row 1 or 2
        // the bottom half is drawn alone.
        if (leader.row >= 1) SetFrontMetatile(leader.col / 2, (leader.row - 1) / 2, kDoorBottomMetatile + picture);
    }
    ScenarioChange.mapTransition = 1;
    MapExitFlag = 1;
    // This must run before the leader is parked below: a column or row given as kKeepPosition is
    // taken from ActorTable[0] and would otherwise become the parking cell (0, 40).
    RequestMapChange(column, row, name, false);
    if (GameFieldMap != nullptr) GameFieldMap->ResetOverlayMask();
    OpEnd();
    // Set after OpEnd, so 1 is what remains whatever OpEnd does with it.
    result = 1;
    // The party walks out behind the hidden leader; the wipe-out then asks for the load.
    leader.flags |= kActorHidden;
    ActorTable[kPairedActors].flags = kActorFree;
    // SetActorCell takes no actor and works on the current one, so the leader stands in for the
    // call and the script's own actor is put back straight after.
    Actor* const current = CurrentActor;
    CurrentActor = &leader;
    SetActorCell(kExitParkColumn, kExitParkRow);
    CurrentActor = current;
}

void ScriptEngine::OpStartEnding() {
    if (ShowFPS != 0) ShowFPS = 0;
    // The last field picture is frozen: presented, on both pages, in the work buffer, and the
    // map alone (back layer under front layer) in the capture block for the border dissolve.
    EndFrame();
    CopyFrontToBack();
    // The back page is captured after the copy, so it holds the frame just presented. The two
    // layer captures share one block, and the front layer has to come second to lie on top.
    CaptureSurface(kCaptureBack, kCaptureToWorkBuffer);
    CaptureSurface(kCaptureBackLayer, kCaptureToCaptureBlock);
    CaptureSurface(kCaptureFrontLayer, kCaptureToCaptureBlock);
    TownArchiveCurrent = 0;
    OpenTownArchive();
    // The hook is optional and stays null until SetStartEndingHook is called; the script ends
    // either way.
    if (g_startEnding != nullptr) g_startEnding();
    OpEnd();
}
