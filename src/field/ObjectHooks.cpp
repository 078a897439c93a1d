// What map loading, the scenario frame, the script variables and the leader's talk test ask of
// the field objects.
#include <algorithm>

#include "field/Actor.h"
#include "field/FieldParty.h"
#include "field/ObjectBank.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHooks.h"
#include "script/ScriptLog.h"

namespace {

constexpr int kSpeedShift = 7;
constexpr uint16_t kSpeedBits = 0x0F;
constexpr int32_t kNoScript = -1;
constexpr int kPatternVar = 52;

// Script variables are 16 bits wide and the object fields 32, so the sign is extended: 0xFFFF is
// stored as -1, not 65535.
int32_t Signed(uint16_t value) { return static_cast<int16_t>(value); }

// Reading and writing share this table, so a variable listed here behaves alike both ways. Null
// sends the caller on to its own switch, for fields that are narrower, unsigned or range-checked.
int32_t* WordField(FieldObject& o, int variable) {
    switch (variable) {
        case 30: return &o.kind;
        case 31: return &o.facing;
        case 33: return &o.moveCountdown;
        case 34: return &o.param1;
        case 35: return &o.param2;
        case 36: return &o.param3;
        case 37: return &o.behaviourCountdown;
        case 38: return &o.behaviourInterval;
        case 39: return &o.typeFlags;
        case 53: return &o.spare;
        case 56: return &o.stepX;
        case 57: return &o.stepY;
        case 63: return &o.reward;
        case 64: return &o.riseCount;
        default: break;
    }
    if (variable >= 40 && variable <= 43) return &o.work[variable - 40];
    // The eight work words lie in two number ranges: 40..43 reach work 0..3, and 65..68 reach work
    // 4..7 (65 - 61 = 4).
    if (variable >= 65 && variable <= 68) return &o.work[variable - 61];
    return nullptr;
}

}  // namespace

// ---- map loading and the frame

int LoadPatternTable() { return GameObjectBank != nullptr ? GameObjectBank->LoadPatternTable() : 0; }
int LoadObjectData() { return GameObjectBank != nullptr ? GameObjectBank->LoadObjectData() : 0; }

void InitFieldObjects(const uint8_t* objectInits) {
    if (GameObjectBank == nullptr) return;
    ObjectInit list[kObjectCount];
    // Copies a fixed 1024 bytes (64 records of 16), so the caller must supply a full list even
    // when few objects are in use.
    std::copy_n(objectInits, sizeof list, reinterpret_cast<uint8_t*>(list));
    GameObjectBank->InitObjects(list);
}

void ApplyObjectChanges() {
    if (GameObjectBank != nullptr) GameObjectBank->RefreshObjects();
}

// Yields 0..15; flags of 0x0180, for example, give 3.
void StartObjectHalfRate(uint16_t fieldFlags) { ObjectHalfRate = (fieldFlags >> kSpeedShift) & kSpeedBits; }

// A start value of 3 runs 3, 2, 1, 0 and then alternates 1, 0, so the long wait happens only once
// after a map load.
void FieldHalfRateStep() { ObjectHalfRate = ObjectHalfRate == 0 ? 1 : ObjectHalfRate - 1; }

// ---- script variables

uint16_t ReadObjectVariable(int object, int variable) {
    if (object < 0 || object >= kObjectCount) return 0;
    FieldObject& o = FieldObjects[object];
    // Only the low 16 bits are returned; a field holding -1 reads as 0xFFFF.
    if (int32_t* field = WordField(o, variable)) return static_cast<uint16_t>(*field);
    switch (variable) {
        case 32: return static_cast<uint16_t>(o.flags);
        case 44: return o.hp;
        case kPatternVar: return static_cast<uint16_t>(o.pattern);
        case 54: return static_cast<uint16_t>(o.type);
        case 61: return static_cast<uint16_t>(o.actor);
        default: return 0;
    }
}

void WriteObjectVariable(int object, int variable, uint16_t value) {
    if (object < 0 || object >= kObjectCount) return;
    FieldObject& o = FieldObjects[object];
    if (int32_t* field = WordField(o, variable)) {
        *field = Signed(value);
        return;
    }
    switch (variable) {
        // Sign extension also fills the upper half: 0x8000 is stored as 0xFFFF8000, and reading
        // gives back 0x8000.
        case 32: o.flags = static_cast<uint32_t>(Signed(value)); return;
        case 44: o.hp = value; return;
        default: break;
    }
    // The pattern, the type and the actor index name table entries: a value outside its table
    // is refused and the old one kept.
    if (variable == kPatternVar && value < kPatternCount) {
        if (GameObjectBank != nullptr) GameObjectBank->SetObjectPattern(value, object);
    } else if (variable == 54 && value < kObjectTypeCount) {
        // Only the number changes; hp, the parameters and the other fields of the object stay as
        // they were.
        o.type = value;
    } else if (variable == 61 && value < kActorCount) {
        o.actor = value;
    } else {
        // Variable numbers that no branch above handles end here too, not just values out of
        // range.
        ScriptFault("object variable %d cannot hold %u; it keeps its value", variable, value);
    }
}

void MarkObjectChange(int object, uint32_t bits) {
    // Bits accumulate until RefreshObjects applies and clears them, so several marks in one frame
    // combine.
    if (object >= 0 && object < kObjectCount) ObjectChangeBits[object] |= static_cast<uint16_t>(bits);
}

void ClearObjectTalking(int object) {
    if (object >= 0 && object < kObjectCount) FieldObjects[object].flags &= ~kObjectTalking;
}

// ---- talking

namespace {

// The first object that can be talked to whose hit mask meets the leader's standing at `column`.
int FindTalkPartner(int column) {
    // A copy of the leader's actor, so the test can try another column without moving the leader.
    Actor tester = ActorTable[0];
    tester.col = column;
    for (int i = 0; i < VisibleActorCount; ++i) {
        const int actor = VisibleActors[i];
        if (actor < kObjectActorBase) continue;
        const Actor& a = ActorTable[actor];
        if ((a.flags & kActorTalkable) == 0 || (a.flags & (kActorMonster | kActorFree)) != 0) continue;
        // A part of a multi-part object leads to the object that owns it, so touching any talkable
        // part reaches the whole.
        const int object = ObjectOfActor(actor);
        if (object < 0) continue;
        if (ActorsTouch(tester, a, tester.hitMask, a.hitMask)) return object;
    }
    return -1;
}

}  // namespace

uint32_t TalkToActor() {
    const int ahead = Saved.leader.facing != 0 ? 1 : -1;
    // The leader's own column is tried first, then the one ahead, so an overlapping object wins
    // over one in front.
    int object = FindTalkPartner(ActorTable[0].col);
    if (object < 0) object = FindTalkPartner(ActorTable[0].col + ahead);
    // Leaves before anything is changed, so a failed talk marks no object and starts no event.
    if (object < 0 || GameScriptEngine == nullptr) return 0;
    FieldObject& o = FieldObjects[object];
    GameScriptEngine->speaker = static_cast<uint32_t>(object + 1);
    o.flags |= kObjectTalking;
    o.facing = GetFacingTowardLeader(kObjectActorBase + object);
    // A stored 0xFFFFFFFF turns into -1 here and so matches kNoScript.
    const int32_t script = static_cast<int32_t>(o.script);
    ScriptRun.eventInProgress = 1;
    // A message script only sets messagePc, and the main script then runs from its present
    // position. Any other script replaces mainPc, even when it is kNoScript.
    if (o.messageFlag != 0) {
        ScriptRun.messagePc = script;
        return ScriptRun.mainPc == kNoScript ? 1 : GameScriptEngine->Run(ScriptRun.mainPc);
    }
    ScriptRun.mainPc = script;
    return script == kNoScript ? 1 : GameScriptEngine->Run(script);
}
