/*
 * Starts a scenario from its archive and moves the party from one map to the next. A start reads
 * and parses the start member and the first map into local buffers, then applies them to the
 * shared globals (Saved, NextMapRequest, CurrentScenario) and ends in LoadMap. Later map changes
 * come through LoadRequestedMap and LoadScenario, which either enter the town or parse a map
 * member and hand it to the same LoadMap. LoadMap depends on its order: area limits come before
 * the leader's cell, that cell before the scroll, and the scroll before the backdrop.
 * ScenarioCanStart makes the same checks as a trial and puts the current archive back.
 */
#include "script/ScenarioLoader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

#include "engine/BlockLock.h"
#include "engine/Cursor.h"
#include "engine/DataArchive.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Log.h"
#include "engine/Palette.h"
#include "engine/Random.h"
#include "field/Actor.h"
#include "field/FieldMap.h"
#include "field/Combat.h"
#include "field/FieldPending.h"
#include "field/Doors.h"
#include "field/FieldParty.h"
#include "field/FieldPlay.h"
#include "field/FrameSteps.h"
#include "field/FieldScene.h"
#include "field/FieldState.h"
#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "field/MessageWindow.h"
#include "field/MapFiles.h"
#include "field/MapLoadPending.h"
#include "field/ObjectBank.h"
#include "field/Sheets.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "platform/Clock.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMarks.h"
#include "sound/BgmTable.h"

// Rewritten by CopyMapRecords at each map load. Triggers, doors, path points and behaviour entries
// past their counts may be left from an earlier map, so readers must stop at the count.
MapRecords CurrentMap{};
ScenarioRecords CurrentScenario{};

namespace {

constexpr const char* kStartMemberName = "SCENINIT.SIN";
constexpr const char* kTownName = "TOWN";
constexpr int32_t kFadeStep = 16;
constexpr int32_t kQuickFadeStep = 4;
constexpr uint16_t kFaceRight = 4;
constexpr uint16_t kCommandBarShown = 0x2000;
constexpr uint16_t kSecondPanelLayout = 0x4000;
// Worked through in LoadMap: old flags 0x4600 lose 0x0600 and gain 0x2180, giving 0x6180. The
// panel layout bit 0x4000 is in neither mask and so carries over from map to map.
constexpr uint16_t kFlagsClearedAtLoad = 0x1000 | 0x400 | 0x200;
constexpr uint16_t kFlagsSetAtLoad = 0x2000 | 0x100 | 0x80;
constexpr uint16_t kFlagsWordSpawnState = 14;
constexpr uint16_t kFlagsWordMapState = 15;
constexpr uint16_t kAlternativeMusicBit = 0x400;
constexpr uint16_t kSpawnedBit = 0x200;
// Any one of these bits counts the member as out of action in ResetPartyStatus.
constexpr uint32_t kGoneStatus = kStatusFrozen | kStatusStoned | kStatusDead;
constexpr int kPartyActors = 4;
constexpr uint16_t kLeaderFacingLeftPose = 2;
// 40 columns of 16 pixels make the 640 that ApplyAreaParams subtracts from the backdrop's width.
constexpr int kViewColumns = 40;

EnterTownHook g_enterTown = nullptr;

// The saved count is capped at the size of the party array, so that loops over Saved.party stay
// inside it whatever the save holds.
uint32_t PartyCount() { return std::min<uint32_t>(Saved.partyCount, kPartySize); }

// A member of the current archive, read whole into `bytes`; false (logged) when missing or larger.
bool ReadMember(const char* name, size_t capacity, std::vector<uint8_t>& bytes) {
    // The buffer starts at full capacity for the archive read and is then cut to the loaded
    // length, because the parsers check their offsets against bytes.size().
    bytes.assign(capacity, 0);
    size_t loaded = 0;
    if (!LoadArchiveFile(name, bytes.data(), capacity, &loaded)) {
        LogFault(LogChannel::Script, name, "missing from the scenario archive or larger than " +
                                               std::to_string(capacity) + " bytes");
        return false;
    }
    bytes.resize(loaded);
    return true;
}

// The view holds offsets into `bytes`, not copies of the records, so the caller must keep the
// buffer unchanged for as long as it uses the view.
bool ReadMapMember(const char* name, std::vector<uint8_t>& bytes, MapMemberView& view) {
    if (!ReadMember(name, kMapMemberBytes, bytes)) return false;
    std::string reason;
    if (!ParseMapMember(bytes.data(), bytes.size(), view, reason)) {
        LogFault(LogChannel::Map, name, reason);
        return false;
    }
    return true;
}

// Cuts a long name to outSize - 1 characters and zeroes the rest, so the result is always ended.
// outSize must be at least 1, and `out` must not overlap `name`, which the zeroing would wipe
// before it is read.
void CopyName(char* out, size_t outSize, const char* name) {
    std::memset(out, 0, outSize);
    std::memcpy(out, name, strnlen(name, outSize - 1));
}

// ---- map loading, in the order of its steps

void CopyMapRecords(const char* name, const std::vector<uint8_t>& member, const MapMemberView& view) {
    // The copies below check nothing themselves: counts and offsets must come from a view that
    // ParseMapMember accepted, or they would run past the member or the fixed arrays of
    // CurrentMap.
    const uint32_t* o = view.offsets;
    CurrentMap.triggerCount = view.triggerCount;
    std::memcpy(CurrentMap.triggers, member.data() + o[kMapTriggers], view.triggerCount * sizeof(AreaTrigger));
    CurrentMap.doorCount = view.doorCount;
    std::memcpy(CurrentMap.doors, member.data() + o[kMapDoors], view.doorCount * sizeof(DoorRecord));
    CurrentMap.pathCount = view.pathCount;
    std::memcpy(CurrentMap.path, member.data() + o[kMapPath], view.pathCount * sizeof(PathPoint));
    BehaviourScriptTable* tables[2] = {&CurrentMap.behavioursA, &CurrentMap.behavioursB};
    for (int t = 0; t < 2; ++t) {
        tables[t]->count = view.behaviourCount[t];
        // The entries begin two bytes into each behaviour section and take four bytes each; the
        // count comes from the view.
        std::memcpy(tables[t]->entries, member.data() + o[kMapBehavioursA + t] + 2, view.behaviourCount[t] * 4);
    }
    std::memcpy(CurrentMap.objectInits, member.data() + o[kMapObjects], sizeof CurrentMap.objectInits);
    // An object of a type past the scenario's 64, or of a part group past 255, would lead the
    // object bank outside its tables: its slot is left empty.
    for (size_t i = 0; i < kMapObjectCount; ++i) {
        uint8_t* init = CurrentMap.objectInits + i * kObjectInitBytes;
        // The link is stored low byte first: bytes 0x2C 0x01 read as 300 and empty the slot, while
        // 0xFFFF passes beside 0 to 255.
        const uint16_t link = static_cast<uint16_t>(init[4] | init[5] << 8);
        if (init[3] < kObjectTypeCount && (link <= 255 || link == 0xFFFF)) continue;
        LogFault(LogChannel::Map, name, "field object " + std::to_string(i) + " names type " +
                                                       std::to_string(init[3]) + " or part group " +
                                                       std::to_string(link) + "; its slot is left empty");
        std::memset(init, 0, kObjectInitBytes);
        init[6] = 0x10;  // actor flags 0x8210: an empty slot
        init[7] = 0x82;
        std::memset(init + 12, 0xFF, 4);  // no script
    }
}

// The view's limits from the area's widths. A map narrower than the screen cannot scroll and
// one wider than the 256 columns of the field map stops there.
void ApplyAreaParams(const AreaParams& area) {
    CurrentAreaParams = area;
    // The area's width counts pairs of columns. A width of 50 gives 100 columns and a last scroll
    // column of 60; a width of 15 gives 30 columns, and the negative difference becomes 0.
    const int columns = std::min(2 * area.width, kMapColumns);
    LastScrollColumn = static_cast<uint8_t>(std::max(0, columns - kViewColumns));
    // The backdrop's width is in units of 32 pixels: 30 units are 960 pixels, which leaves 320
    // beyond the 640 of the screen. At 20 units or fewer the limit is 0.
    SceneFrameLimit = static_cast<uint16_t>(std::max(0, 32 * area.backWidth - 640));
    SceneKind = area.sceneKind;
    // A variant of 0 would divide the scene's scroll by nothing: it counts as 1.
    SceneVariant = area.sceneVariant == 0 ? 1 : area.sceneVariant;
}

// A frozen, stoned or dead member enters the new map with the dead bit alone, its other status
// bits dropped and its actor's flags untouched. The others have their actor flags replaced by the
// hidden bit, which ShowNewMap lifts once the map is ready.
void ResetPartyStatus() {
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        CharacterRecord& member = Saved.party[i];
        if (member.status & kGoneStatus) {
            member.status = kStatusDead;
        } else {
            ActorTable[i].flags = kActorHidden;
        }
        member.status &= ~kStatusInvisible;
        if (ScriptMarks.restoreHp != 0) member.hp = member.maxHp;
        member.fightMarks = 0;
    }
    // The request to restore hit points holds for one map load; it is cleared after the loop so
    // that it reaches each member first.
    ScriptMarks.restoreHp = 0;
    ResetPartySpellStates();
    RedrawStatusPanel();
}

void PlaceLeader() {
    Actor& leader = ActorTable[0];
    // The arrival cell comes from doors, scripts and saves: it is kept on the map.
    const int maxColumn = std::max(0, std::min(2 * CurrentAreaParams.width, kMapColumns) - 2);
    leader.col = std::min<int32_t>(NextMapRequest.column, maxColumn);
    leader.row = std::clamp<int32_t>(NextMapRequest.row, 2, kMapRows - 1);
    leader.x = leader.col * 16;
    // `row` is the lowest of the leader's three rows and y is the top of the figure. The minimum
    // row of 2 therefore gives y = 0, never a negative value.
    leader.y = (leader.row - 2) * 16;
    // Both the pose bit and the saved facing stay as they were; the branches below change the two
    // together so that they agree.
    if (NextMapRequest.facing == kKeepFacing) return;
    if (NextMapRequest.facing == 0) {
        leader.pose |= kLeaderFacingLeftPose;
        Saved.leader.facing = 0;
    } else {
        leader.pose &= ~kLeaderFacingLeftPose;
        Saved.leader.facing = kFaceRight;
    }
}

void ScrollToLeader() {
    // Puts the leader near the middle of the 40 visible columns: column 50 scrolls to 30, and
    // ScrollPos becomes 480 pixels. It needs LastScrollColumn from ApplyAreaParams and the cell
    // from PlaceLeader.
    ScrollColumn = static_cast<uint8_t>(std::clamp<int32_t>(ActorTable[0].col - 20, 0, LastScrollColumn));
    ScrollPos = static_cast<uint16_t>(ScrollColumn * 16);
}

// The kinds whose first frame is derived from the scroll position; SetUpScene starts the others at
// frame 0.
bool SceneFollowsScroll(uint16_t kind) {
    return kind == 0 || kind == 4 || kind == 5 || kind == 9 || kind == 10 || kind == 11;
}

void SetUpScene() {
    const uint16_t kind = SceneKind;
    // The map's own variant: 0 is a band of its own for kind 7.
    const int variant = CurrentAreaParams.sceneVariant;
    // For these kinds the map's variant serves as a row base, and SceneVariant is then replaced by
    // a fixed value, which the frame calculation at the end uses.
    if (kind == 4 || kind == 7 || kind == 9) SceneCounters.rowBase = static_cast<uint8_t>(variant);
    if (kind == 4 || kind == 7) SceneVariant = 2;
    if (kind == 9) SceneVariant = 4;
    std::fill(std::begin(BackRowOffsets), std::end(BackRowOffsets), 0);
    std::fill(std::begin(BackRowSpeeds), std::end(BackRowSpeeds), 0);
    if (kind == 7) {
        // Rows below the variant's band slide faster the lower they lie; no band is left when the
        // variant reaches 26.
        const int n = 416 - 16 * variant;
        if (n > 0) {
            // With variant 20, n is 96 and s is 682: entry 320 gets speed 0 and entry 415 gets 95
            // * 682 = 64790. The second loop condition keeps the writes inside the table.
            const int32_t s = 65536 / n;
            for (int k = 0; k < n && 16 * variant + k < kBackRowEntries; ++k) BackRowSpeeds[16 * variant + k] = k * s;
        }
    } else if (kind == 8) {
        // Two fans of speeds with opposite signs. The first is centred on entry 9, which stays 0,
        // and reaches 58977 at entry 0 and -58977 at entry 18. The second has no still entry: 47
        // gets 2621 and 48 gets -2621, growing outwards to entries 40 and 55.
        for (int k = 1; k <= 9; ++k) {
            BackRowSpeeds[9 + k] = -6553 * k;
            BackRowSpeeds[9 - k] = 6553 * k;
        }
        for (int k = 1; k <= 8; ++k) {
            BackRowSpeeds[47 + k] = -2621 * k;
            BackRowSpeeds[48 - k] = 2621 * k;
        }
    } else if (kind == 11) {
        static const int32_t kBob[16] = {655,   1310,  2621,  5242,  10485, 10485, 15728, 20971,
                                         20971, 15728, 10485, 10485, 5242,  2621,  1310,  655};
        // The sixteen values are laid down twice, filling entries 0 to 31.
        for (int i = 0; i < 16; ++i) BackRowSpeeds[i] = BackRowSpeeds[16 + i] = kBob[i];
    }
    SceneCounters.step = 0;
    SceneCounters.cycle = 0;
    // The division is in whole numbers: variant 2 gives 8 frames a column, so scroll column 30
    // starts at frame 240. The variant must not be 0, which ApplyAreaParams sees to, and
    // ScrollColumn must already be that of the new map.
    SceneFrame = SceneFollowsScroll(kind) ? static_cast<uint16_t>((16 / SceneVariant) * ScrollColumn) : 0;
}

void MarkCommandBarRow() {
    if ((FieldFlags & kCommandBarShown) != 0) SetBottomRowMask();
}

void LoadMapContents() {
    // Without a field map the whole step is skipped, including the graphics, patterns and object
    // data.
    if (GameFieldMap == nullptr) return;
    // A file that cannot be read leaves what its block held; the map is built all the same.
    if (GameFieldMap->LoadMapFiles() == 0) LogFault(LogChannel::Map, Saved.mapMember, "a map file could not be loaded");
    if (LoadMapGraphics() == 0) LogFault(LogChannel::Map, Saved.mapMember, "a sheet or palette could not be loaded");
    LoadPatternTable();
    LoadObjectData();
    GameFieldMap->BuildFieldMaps();
}

void PointerToLeader() {
    if (MouseMode == 0) return;
    const Actor& leader = ActorTable[0];
    // Aims at the half of the leader on the side it faces. At column 50 with the view at 30, x is
    // 328 facing left and 344 facing right. At row 10, y is 152, the middle of a figure 48 pixels
    // high whose top is at 128.
    int x = (leader.col - ScrollColumn) * 16 + 8;
    if (Saved.leader.facing != 0) x += 16;
    SetMousePos(x, leader.row * 16 - 8);
}

void ShowNewMap() {
    // On an ordinary load the visible columns are hidden before the fade, and the wipe-in
    // requested at the end uncovers them. A quick load skips both and ends the transition here, so
    // its flag must keep its value until the second test.
    if (ScenarioChange.quickLoad == 0 && GameFieldMap != nullptr) {
        GameFieldMap->ResetOverlayMask();
        GameFieldMap->SetColumnsHidden(ScrollColumn, ScrollColumn + kViewColumns - 1, true);
    }
    for (int i = 0; i < kPartyActors; ++i) ActorTable[i].flags &= ~kActorHidden;
    ClearScriptedWalks();
    ClearCursorSaveMarks();
    EndFrame();
    CopyFrontToBack();
    if (ScenarioChange.quickLoad != 0) {
        FadeIn(kQuickFadeStep, kFullBrightness);
        NextMapRequest.transition = 0;
        ScenarioChange.mapTransition = 0;
        MapExitFlag = 0;
        ScenarioChange.quickLoad = 0;
    } else {
        FadeIn(kFadeStep, kFullBrightness);
        NextMapRequest.transition = kTransitionWipeIn;
    }
}

// Reached through LoadScenario only, since StartScenario and ScenarioCanStart refuse the town. It
// returns 1 even without a hook, so LoadRequestedMap takes the request as done. The transition
// state is cleared before the hook runs.
uint32_t EnterTown() {
    // The adventure ends well: a backup a script took in it must not undo a later one.
    PartyBackup.kept = 0;
    FadeOut(kFadeStep, 0);
    GameMode = kModeTransition;
    ScenarioChange.mapTransition = 0;
    MapExitFlag = 0;
    ScenarioChange.quickLoad = 0;
    NextMapRequest.transition = 0;
    ResetFieldForTownEntry();
    if (g_enterTown != nullptr) g_enterTown();
    return 1;
}

uint32_t LoadMap(const char* name, const std::vector<uint8_t>& member, const MapMemberView& view) {
    ScriptBases bases;
    bases.scriptBase = view.offsets[kMapScriptBase];
    bases.idleEntry = view.offsets[kMapIdleEntry];
    bases.messageBase = view.offsets[kMapMessageBase];
    // The step that can refuse the map comes first: past this point LoadMap has no failing return,
    // and the resets below discard the old map's state.
    if (GameScriptEngine == nullptr || !GameScriptEngine->InstallScenarioData(member.data(), member.size(), bases)) {
        LogFault(LogChannel::Script, name, "the scenario data block cannot take it");
        return 0;
    }
    // Nothing of the old map outlives it: its actors, spells, windows, waits and counters.
    ResetFieldForMapLoad();
    ResetScriptForMapLoad();
    RestoreSavedOptions();
    // Kept because FieldFlags is rebuilt from this value further down; changes the steps in
    // between make to FieldFlags are overwritten there.
    const uint16_t oldFlags = FieldFlags;
    ApplyAreaParams(view.area);
    CopyMapRecords(name, member, view);
    ResetPartyStatus();
    PlaceLeader();
    StartObjectHalfRate(oldFlags);
    ScrollToLeader();
    SetUpScene();
    MarkCommandBarRow();
    SeedRandomFromClock();
    LoadMapContents();
    // Cleared before the initial script, while RequestScenarioBgm reads the word after it, so a
    // value the script sets there counts for the choice of music.
    Saved.scriptFlags[kFlagsWordSpawnState] &= ~kAlternativeMusicBit;
    FieldFlags = static_cast<uint16_t>((oldFlags & ~kFlagsClearedAtLoad) | kFlagsSetAtLoad);
    InitFieldObjects(CurrentMap.objectInits);
    // Cleared only after InitFieldObjects, which therefore still finds the bit as it stood.
    Saved.scriptFlags[kFlagsWordSpawnState] &= ~kSpawnedBit;
    Saved.scriptFlags[kFlagsWordMapState] = 0;
    CopyName(Saved.mapMember, sizeof Saved.mapMember, name);
    GameScriptEngine->depth = 0;
    GameScriptEngine->RunInitialScript();
    // These steps follow the initial script so that they work from the positions and objects it
    // leaves.
    FillFollowTrail();
    ApplyObjectChanges();
    PointerToLeader();
    ShowNewMap();
    // The initial script cannot leave anything suspended: the map's first step runs its idle entry.
    ScriptRun.eventInProgress = 0;
    ScriptRun.messagePc = -1;
    ScriptRun.mainPc = -1;
    ScriptRun.knowledgeRequested = 0;
    GameScriptEngine->depth = 0;
    // One tick value, taken after the script and the fade-in, goes to all timers, so time spent
    // loading does not count towards them.
    std::fill(std::begin(GameScriptEngine->timers), std::end(GameScriptEngine->timers), platform::Ticks());
    RequestScenarioBgm(CurrentAreaParams.music, Saved.scriptFlags[kFlagsWordSpawnState],
                       Saved.scriptFlags[kFlagsWordClearedMusic]);
    return 1;
}

// ---- scenario start

struct StartFiles {
    // The views index into the buffers beside them, so each pair must stay together. `init` stays
    // empty when the start member is not read, and its view must not be applied then.
    std::vector<uint8_t> init;
    ScenInitView initView;
    std::vector<uint8_t> map;
    MapMemberView mapView;
    char mapName[kMemberNameBytes] = {};
};

// Reads and checks without touching the game's records, so StartScenario can still give up after
// it. A new start needs readInit to be true, because its map name comes from the start member; the
// other modes take theirs from the save.
bool ReadStartFiles(uint32_t mode, bool readInit, StartFiles& files) {
    if (readInit) {
        if (!ReadMember(kStartMemberName, ScriptEngine::kStartMemberBytes, files.init)) return false;
        std::string reason;
        if (!ParseScenInit(files.init.data(), files.init.size(), files.initView, reason)) {
            LogFault(LogChannel::Script, kStartMemberName, reason);
            return false;
        }
    }
    if (mode == kStartNew) {
        CopyName(files.mapName, sizeof files.mapName, files.initView.firstMap);
    } else {
        std::memcpy(files.mapName, Saved.mapMember, sizeof files.mapName);
        // The saved name may fill its field without an ending zero, so the last character is given
        // up for one.
        files.mapName[sizeof files.mapName - 1] = '\0';
    }
    // A game saved in a scenario, or a script's change of scenario, goes on on a map of it: the
    // town is no place to start one.
    if (strcasecmp(files.mapName, kTownName) == 0) {
        LogFault(LogChannel::Script, files.mapName, "a scenario cannot start in the town");
        return false;
    }
    return ReadMapMember(files.mapName, files.map, files.mapView);
}

void ApplyStartMember(uint32_t mode, const StartFiles& files) {
    const std::vector<uint8_t>& init = files.init;
    const uint32_t* o = files.initView.offsets;
    {
        BlockLock start(&GameScriptEngine->startMember, ScriptEngine::kStartMemberBytes);
        if (start) {
            std::memset(start.Data(), 0, ScriptEngine::kStartMemberBytes);
            std::memcpy(start.Data(), init.data(), init.size());
        }
        BlockLock texts(&GameScriptEngine->texts, ScriptEngine::kTextBytes);
        // The text block runs from the title to the items, taking in the description and the
        // knowledge section. A title at offset 28 and items at 3028 make 3000 bytes.
        CurrentScenario.textBytes = o[kSectionItems] - o[kSectionTitle];
        if (texts) {
            std::memset(texts.Data(), 0, ScriptEngine::kTextBytes);
            std::memcpy(texts.Data(), init.data() + o[kSectionTitle], CurrentScenario.textBytes);
        }
    }
    // An offset of 0 means the scenario has no guest. The record then keeps its earlier contents,
    // so readers must test hasGuest first.
    CurrentScenario.hasGuest = o[kSectionGuest] != 0 ? 1 : 0;
    if (CurrentScenario.hasGuest) {
        std::memcpy(&CurrentScenario.guest, init.data() + o[kSectionGuest], sizeof(CharacterRecord));
        // The guest's name always ends within its twelve codes.
        CurrentScenario.guest.name[kNameGlyphs - 1] = 0xFFFF;
        if (GuestSlotTaken()) {
            LogFault(LogChannel::Script, kStartMemberName, "the guest finds no place in a party of four and does not join");
        } else if (GuestSlot < static_cast<uint32_t>(kPartySheetSlots) &&
                   LoadGuestSprites(kGuestSheetName, static_cast<int>(GuestSlot)) == 1) {
            std::strcpy(PartySheetNames[GuestSlot], kGuestSheetName);
        }
    }
    std::memcpy(CurrentScenario.foundItems, init.data() + o[kSectionItems], sizeof CurrentScenario.foundItems);
    std::memcpy(CurrentScenario.objectTypes, init.data() + o[kSectionObjectTypes], sizeof CurrentScenario.objectTypes);
    // Only the low three bits are kept: start flags of 0x83 give a strength of 3, without the
    // sequel bit.
    CurrentScenario.doorStrength = files.initView.startFlags & kStartDoorStrength;
    // The rest applies to a departure alone. A resumed or changed scenario keeps its script flags
    // and takes its position and earnings from the save in ResumePosition.
    if (mode != kStartNew) return;
    CopyName(NextMapRequest.name, sizeof NextMapRequest.name, files.initView.firstMap);
    NextMapRequest.column = files.initView.startColumn;
    NextMapRequest.row = files.initView.startRow;
    NextMapRequest.facing = kFaceRight;
    ScenarioEarned = ScenarioEarnings{};
    ForgetLoadedNames();
    std::memset(Saved.scriptFlags, 0, sizeof Saved.scriptFlags);
}

void ResumePosition(const StartFiles& files, bool reloaded) {
    NextMapRequest.facing = static_cast<uint8_t>(Saved.leader.facing);
    // The request holds bytes, so larger values stop at 255; a plain cast would turn column 300
    // into 44. PlaceLeader then fits the cell to the map.
    NextMapRequest.column = static_cast<uint8_t>(std::min<uint32_t>(Saved.party[0].FieldColumn(), 255));
    NextMapRequest.row = static_cast<uint8_t>(std::min<uint32_t>(Saved.party[0].FieldRow(), 255));
    CopyName(NextMapRequest.name, sizeof NextMapRequest.name, files.mapName);
    // The position is kept in the first member's record, but the scenario's gold and experience in
    // the second's.
    ScenarioEarned.gold = static_cast<uint16_t>(std::min<uint32_t>(Saved.party[1].ScenarioGold(), kMaxMoney));
    ScenarioEarned.experience = static_cast<uint16_t>(std::min<uint32_t>(Saved.party[1].ScenarioExp(), kMaxMoney));
    if (reloaded) ForgetLoadedNames();
}

// Adds each equipped item's values to the stats for good, so a second call would count them twice.
// StartScenario calls it for a new start only. An item with an empty name marks a free slot.
void AddEquipmentPlanets() {
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        CharacterRecord& member = Saved.party[i];
        for (uint32_t slot = 0; slot < kEquipmentSlots; ++slot) {
            const ItemRecord& item = member.items[slot];
            if (item.name[0] == '\0') continue;
            for (uint32_t k = 0; k < kStatCount; ++k) member.stats[k] += item.planets[k];
        }
    }
}

// The four party actors are two by three cells, with priority falling from the leader down. Each
// has a partner of one cell, four places further on in the table. The party stays hidden until
// ShowNewMap.
void PreparePartyActors() {
    static const int32_t kPriorities[kPartyActors] = {9, 7, 5, 3};
    for (int i = 0; i < kPartyActors; ++i) {
        Actor& actor = ActorTable[i];
        actor.width = 2;
        actor.height = 3;
        actor.flags = kActorHidden;
        actor.image = i;
        actor.pose = 0;
        actor.priority = kPriorities[i];
        actor.hitMask = 0x0CCC;
        Actor& paired = ActorTable[kPartyActors + i];
        paired.width = 1;
        paired.height = 1;
        paired.hitMask = 8;
    }
}

// The current archive as it stands, put back when a look into another archive is done.
class KeepCurrentArchive {
public:
    KeepCurrentArchive() : directory_(std::make_unique<ArchiveDirectoryTable>(ArchiveDirectory)) {
        std::memcpy(path_, ArchivePath, sizeof path_);
        std::memcpy(last_, LastScenarioArchive, sizeof last_);
    }
    KeepCurrentArchive(const KeepCurrentArchive&) = delete;
    KeepCurrentArchive& operator=(const KeepCurrentArchive&) = delete;
    // Runs on each way out of ScenarioCanStart, early failures included, so no return there needs
    // its own clean-up.
    ~KeepCurrentArchive() {
        ArchiveDirectory = *directory_;
        std::memcpy(ArchivePath, path_, sizeof path_);
        std::memcpy(LastScenarioArchive, last_, sizeof last_);
        TownArchiveCurrent = townCurrent_;
    }

private:
    std::unique_ptr<ArchiveDirectoryTable> directory_;
    char path_[kArchivePathSize];
    char last_[kArchivePathSize];
    // This initializer runs as part of construction, so the object must be created before another
    // archive is opened.
    uint32_t townCurrent_ = TownArchiveCurrent;
};

}  // namespace

bool ScenarioCanStart(const char* archive, const char* map) {
    if (strcasecmp(map, kTownName) == 0) {
        LogFault(LogChannel::Script, map, "a scenario cannot start in the town");
        return false;
    }
    KeepCurrentArchive keep;
    // Only these two results are failures; any other means the archive's members can be read.
    const ScenarioArchiveOpen opened = OpenScenarioArchive(archive);
    if (opened == ScenarioArchiveOpen::BadName || opened == ScenarioArchiveOpen::Unreadable) {
        LogFault(LogChannel::Archive, archive, "the scenario archive cannot be opened");
        return false;
    }
    std::vector<uint8_t> init;
    if (!ReadMember(kStartMemberName, ScriptEngine::kStartMemberBytes, init)) return false;
    ScenInitView initView;
    std::string reason;
    if (!ParseScenInit(init.data(), init.size(), initView, reason)) {
        LogFault(LogChannel::Script, kStartMemberName, reason);
        return false;
    }
    std::vector<uint8_t> member;
    MapMemberView view;
    return ReadMapMember(map, member, view);
}

void SetEnterTownHook(EnterTownHook hook) { g_enterTown = hook; }

// The leading :: is needed: without it the name would find the member function itself, which would
// call itself without end.
uint32_t ScriptEngine::StartScenario(uint32_t mode) { return ::StartScenario(mode); }
uint32_t ScriptEngine::LoadScenario(const char* mapName) { return ::LoadScenario(mapName); }

const char* CurrentMapName() { return Saved.mapMember; }

uint32_t LoadScenario(const char* name) {
    if (name == nullptr) return 0;
    char member[kMemberNameBytes];
    // Works on a copy because LoadMap rewrites Saved.mapMember, which the caller may have passed
    // as the name. The town is then tested on the shortened name.
    CopyName(member, sizeof member, name);
    if (strcasecmp(member, kTownName) == 0) return EnterTown();
    std::vector<uint8_t> bytes;
    MapMemberView view;
    if (!ReadMapMember(member, bytes, view)) return 0;
    return LoadMap(member, bytes, view);
}

void LoadRequestedMap() {
    // Entering the town also returns 1, so only a map that was refused goes on to the lines below.
    if (LoadScenario(NextMapRequest.name) != 0) return;
    // The map cannot be loaded: the request ends here, so that it is not tried every frame, and
    // the party is shown again where it was.
    NextMapRequest.transition = 0;
    ScenarioChange.mapTransition = 0;
    MapExitFlag = 0;
    ScenarioChange.quickLoad = 0;
    for (int i = 0; i < kPartyActors; ++i) ActorTable[i].flags &= ~kActorHidden;
    FadeIn(kFadeStep, kFullBrightness);
}

uint32_t StartScenario(uint32_t mode) {
    if (GameScriptEngine == nullptr) return 0;
    ResetScriptForScenarioStart(mode);
    ResetFieldForScenarioStart(mode);
    if (mode == kStartNew) LastScenarioArchive[0] = '\0';
    LoadPartySprites();
    // One byte longer than the saved field and zeroed, so a name that fills the whole field is
    // still ended.
    char archive[kArchiveNameBytes + 1] = {};
    std::memcpy(archive, Saved.scenarioArchive, kArchiveNameBytes);
    const ScenarioArchiveOpen opened = OpenSavedScenarioArchive(archive);
    if (opened == ScenarioArchiveOpen::BadName || opened == ScenarioArchiveOpen::Unreadable) {
        LogFault(LogChannel::Archive, archive, "the scenario archive cannot be opened");
        OpenTownArchive();
        return 0;
    }
    // A resumed game reads its start member again, so that its items, types and guest are the
    // scenario's own whatever archive was read last.
    const bool reload = opened == ScenarioArchiveOpen::Changed || mode != kStartAfterChange;
    StartFiles files;
    if (!ReadStartFiles(mode, reload, files)) {
        OpenTownArchive();
        return 0;
    }
    if (reload) ApplyStartMember(mode, files);
    if (mode != kStartNew) ResumePosition(files, reload);
    if (mode == kStartNew) AddEquipmentPlanets();
    LayOutStatusPanel();
    SetupFieldMessageWindow((FieldFlags & kSecondPanelLayout) != 0);
    PreparePartyActors();
    RefreshPartyPalettes();
    // The map transition flag: the renderer keeps the hidden columns black until the wipe-in.
    ScenarioChange.mapTransition = 1;
    MapExitFlag = 1;
    // Goes straight to LoadMap, as the member has already been read and checked. The name in the
    // request was set by ApplyStartMember for a new start and by ResumePosition otherwise.
    const uint32_t loaded = LoadMap(NextMapRequest.name, files.map, files.mapView);
    if (loaded == 0) OpenTownArchive();
    return loaded;
}
