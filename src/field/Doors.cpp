/*
 * Tests the leader's cell and direction against the current map's trigger and door tables, and
 * acts on the first entry that fits. A trigger hands its script offset to the script engine
 * through RunEvent. A door may first demand enough VIT, then fills in the request for the next map
 * and raises the flags that announce the change. DirectionMatches is the shared direction test,
 * and ArrivalGuard carries over from one entered door to later calls.
 */
#include "field/Doors.h"

#include <algorithm>
#include <cstring>

#include "field/Actor.h"
#include "field/FieldMap.h"
#include "field/FieldParty.h"
#include "field/FieldPending.h"
#include "script/MessageEngine.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "sound/SoundEffects.h"

namespace {

constexpr uint32_t kDirectionMask = 0x0F;
constexpr uint32_t kAheadMask = 0xF0;  // triggers: test the cell ahead; doors: a door to open
constexpr uint8_t kKeepCell = 255;
constexpr int kSeHeavyDoor = 60;
constexpr int kSeDoor = 10;
constexpr int kDoorTopMetatile = 207;
constexpr int kDoorBottomMetatile = 215;
constexpr int kVitPerStrength = 5;

// Right and bottom edges are exclusive. The sums are made as int, so left 250 with width 10
// reaches 260 instead of wrapping at 256.
bool Inside(int col, int row, uint8_t left, uint8_t top, uint8_t width, uint8_t height) {
    return col >= left && col < left + width && row >= top && row < top + height;
}

// The scripts a trigger or a talk starts: the main script at its offset, or the message script
// beside the main script where it stands.
uint32_t RunEvent(bool messageScript, uint32_t offset) {
    ScriptRun.eventInProgress = 1;
    if (messageScript) {
        ScriptRun.messagePc = static_cast<int32_t>(offset);
        // The message position is stored even when no main script stands ready to run; the event
        // then counts as started and the result is 1.
        if (ScriptRun.mainPc == -1 || GameScriptEngine == nullptr) return 1;
        return GameScriptEngine->Run(ScriptRun.mainPc);
    }
    ScriptRun.mainPc = static_cast<int32_t>(offset);
    if (offset == kNoScriptOffset || GameScriptEngine == nullptr) return 1;
    return GameScriptEngine->Run(static_cast<int32_t>(offset));
}

void RefuseDoor() {
    // The pieces form one sentence around the first party member's name, so their order matters.
    ShowFieldMessage("この扉は、", 246, true, 3);
    ShowFieldGlyphs(Saved.party[0].name, 245);
    ShowFieldMessage("の", 246, false, 0);
    ShowFieldMessage("ＶＩＴ", 245, true, 0);
    ShowFieldMessage("では開くことが出来ない。", 246, false, 0);
    DoorRefused = 1;
}

void OpenDoorPicture(const DoorRecord& door) {
    PlaySe((door.flags & 0x80) != 0 ? kSeHeavyDoor : kSeDoor);
    if (GameFieldMap == nullptr) return;
    // Bits 4 to 6 choose the picture and bit 7 the sound. Flags 0x90 mean the heavy sound and
    // picture 1, which is metatile 208 above 216.
    const int picture = (door.flags >> 4) & 7;
    // A metatile is two cells wide and high. For a door at row 9 the halves go to metatile rows 3
    // and 4.
    GameFieldMap->SetFrontMetatile(door.column / 2, (door.row - 3) / 2, kDoorTopMetatile + picture);
    GameFieldMap->SetFrontMetatile(door.column / 2, (door.row - 1) / 2, kDoorBottomMetatile + picture);
}

}  // namespace

bool DirectionMatches(int code, uint32_t bits) {
    // Codes run clockwise from left, with diagonals carrying two bits: code 3 is right and up, so
    // it matches a mask of 4, of 8 or of both. Code 8 has no bits and fits only an empty mask.
    static constexpr uint8_t kCodeBits[9] = {2, 2 | 8, 8, 4 | 8, 4, 4 | 1, 1, 1 | 2, 0};
    bits &= kDirectionMask;
    if (bits == 0) return true;
    if (code < 0 || code > 8) return false;
    return (kCodeBits[code] & bits) != 0;
}

uint32_t CheckAreaTrigger(int code, int col, int row) {
    const uint32_t count = std::min<uint32_t>(CurrentMap.triggerCount, kMaxTriggers);
    // The clamp keeps the table index valid for codes out of range.
    const int aheadCode = std::clamp(code, 0, kNoDirection);
    for (uint32_t i = 0; i < count; ++i) {
        const AreaTrigger& trigger = CurrentMap.triggers[i];
        const bool ahead = (trigger.flags & kAheadMask) != 0;
        const int testCol = ahead ? col + DirectionDx[aheadCode] : col;
        const int testRow = ahead ? row + DirectionDy[aheadCode] : row;
        if (!Inside(testCol, testRow, trigger.column, trigger.row, trigger.width, trigger.height)) continue;
        // Triggers that test the cell ahead skip this check, since the direction has already
        // chosen the cell.
        if (!ahead && !DirectionMatches(code, trigger.flags)) continue;
        return RunEvent(trigger.kind == kMessageScriptKind, trigger.script);
    }
    return 0;
}

uint32_t EnterDoor(int code, int col, int row) {
    const uint32_t count = std::min<uint32_t>(CurrentMap.doorCount, kMaxDoors);
    for (uint32_t i = 0; i < count; ++i) {
        const DoorRecord& door = CurrentMap.doors[i];
        if (!Inside(col, row, door.column, door.row, door.width, door.height)) continue;
        // Codes 1 to 3 are the ones with the up bit. The door is passed over, and the search goes
        // on with the next.
        if (ArrivalGuard != 0 && code >= 1 && code <= 3) continue;
        if (!DirectionMatches(code, door.flags)) continue;
        if ((door.flags & kAheadMask) != 0) {
            const int32_t vit = Saved.party[0].stats[kStatVit];
            // A strength of 4 asks for a VIT of 20. A refusal ends the search, so no later door is
            // tried.
            if (vit < 0 || vit < static_cast<int32_t>(CurrentScenario.doorStrength) * kVitPerStrength) {
                RefuseDoor();
                return 0;
            }
            OpenDoorPicture(door);
        }
        EndRewardPause();
        ScenarioChange.mapTransition = 1;
        MapExitFlag = 1;
        std::memset(NextMapRequest.name, 0, sizeof NextMapRequest.name);
        // Copying at most size - 1 bytes into the zeroed buffer keeps the name terminated even
        // when the target fills its field.
        std::memcpy(NextMapRequest.name, door.target, std::min(sizeof door.target, sizeof NextMapRequest.name - 1));
        NextMapRequest.column = door.targetColumn == kKeepCell ? static_cast<uint8_t>(col) : door.targetColumn;
        NextMapRequest.row = door.targetRow == kKeepCell ? static_cast<uint8_t>(row) : door.targetRow;
        NextMapRequest.facing = kKeepFacing;
        if (GameFieldMap != nullptr) GameFieldMap->ResetOverlayMask();
        ArrivalGuard = 1;
        return 1;
    }
    return 0;
}
