/*
 * Runs the field objects: each slot pairs a FieldObject record with the actor at kObjectActorBase
 * plus its index, and a word of pending changes links the two. InitObjects fills the slots from a
 * map's list and spawning takes free ones, both reading the pattern and type tables, which must be
 * in place first. Each frame Update selects the objects in turn, and their behaviours move the
 * selected one and leave change bits. A second pass turns those bits into frames and positions,
 * rebuilds the part actors and settles who falls next.
 */
#include "field/ObjectBank.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/BlockLock.h"
#include "engine/DataArchive.h"
#include "engine/GameGlobals.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "field/Actor.h"
#include "field/AreaParams.h"
#include "field/Combat.h"
#include "field/FieldCommandBar.h"
#include "field/FieldMap.h"
#include "field/FieldParty.h"
#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "field/RunLists.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"

ObjectBank* GameObjectBank = nullptr;
FieldObject FieldObjects[kObjectCount] = {};
// Pending work per object: a setter that changes one side of the pattern or position marks here
// what ApplyChanges has to derive from it.
uint16_t ObjectChangeBits[kObjectCount] = {};
// Non-empty records counted by InitObjects; the search for a spawn slot starts at this index.
int32_t UsedObjects = 0;
// The object that the Move calls act on, set together with CurrentActor and CurrentObjectIndex by
// SelectObject. While it is null, moves do nothing and return 0.
FieldObject* CurrentObject = nullptr;
// While non-zero, Update passes over objects that have neither the every-frame nor the fresh flag.
uint32_t ObjectHalfRate = 0;

namespace {

constexpr int kCellPixels = 16;
constexpr int kMonsterPriority = 1;
constexpr int kMaxPriority = 10;
constexpr int kDefaultAnimPeriod = 10;
constexpr int kSpawnMoves = 120;
// A monster whose row reaches this falls on without any ground test, and is freed once it reaches
// kFreedRow.
constexpr int kFallingOutRow = 29;
constexpr int kFreedRow = 34;
constexpr int kLastStepRow = 31;
constexpr int kAnchorSpan = 16;  // cells a multi-part object's parts are mirrored across
// Kinds from here on are scripts: kind 16 runs entry 0 of the map's behaviour table, kind 18 entry
// 2.
constexpr uint32_t kBehaviourScriptKind = 16;
constexpr uint8_t kPathEnd = 255;
constexpr uint32_t kNoScript = 0xFFFFFFFF;
// Four steps over three patterns, there and back, so the middle pattern shows twice in a round.
constexpr int kCycleTable[4] = {0, 1, 2, 1};
constexpr uint32_t kActsEveryFrame = kObjectEveryFrame | kObjectFresh;

bool Free(const Actor& a) { return (a.flags & kActorFree) != 0; }
bool Dying(const Actor& a) { return (a.flags & kActorDying) != 0; }
bool ActiveMonster(const Actor& a) { return (a.flags & kActorMonster) != 0; }
Actor& ActorOf(int object) { return ActorTable[kObjectActorBase + object]; }
int Sign(int v) { return (v > 0) - (v < 0); }

// A freed actor keeps nothing of what it was: every search passes it over.
void FreeActor(Actor& a) {
    // Plain assignment, not a set bit: the part, monster and dying flags must go too, or tests on
    // those flags would still match the slot.
    a.flags = kActorFree;
    a.link = kNoLink;
}

bool SameName(const char* name, int slot) { return std::strncmp(name, LoadedNames[slot], kAreaNameSize) == 0; }

void RememberName(int slot, const char* name) {
    // Clearing the slot first and copying at most kAreaNameSize - 1 bytes keeps the stored name
    // terminated, whatever its length.
    std::memset(LoadedNames[slot], 0, kAreaNameSize);
    std::memcpy(LoadedNames[slot], name, strnlen(name, kAreaNameSize - 1));
}

// Reads a member of exactly `size` bytes; false (logged) when it is missing or of another size.
bool ReadMember(const char* name, size_t size, std::vector<uint8_t>& out) {
    // The buffer has one byte more than wanted, so a longer member cut to the buffer still reports
    // a length other than `size` and is refused.
    out.assign(size + 1, 0);
    size_t loaded = 0;
    if (!LoadArchiveFile(name, out.data(), out.size(), &loaded) || loaded != size) {
        LogFault(LogChannel::Map, name, "missing from the scenario archive or not " + std::to_string(size) + " bytes");
        return false;
    }
    out.resize(size);
    return true;
}

// The frame's image, size, run list and masks onto the actor; mirrored masks when it faces right.
void ShowFrame(Actor& a, const SpriteFrame& f) {
    // The mirrored flag must be settled before this call, as it picks the masks. The position is
    // not touched, though y depends on the height set here.
    const bool mirrored = (a.flags & kActorMirrored) != 0;
    a.image = f.image;
    a.width = f.width;
    a.height = f.height;
    a.runList = f.runList;
    a.hitMask = mirrored ? f.hitMaskMirrored : f.hitMask;
    a.targetMask = mirrored ? f.targetMaskMirrored : f.targetMask;
}

bool InVisibleList(int actor) {
    for (int i = 0; i < VisibleActorCount; ++i) {
        if (VisibleActors[i] == actor) return true;
    }
    return false;
}

int AnimCycle(const Actor& a) { return a.flags & kActorAnimCycle; }

// One step of the object's animation cycle; the pattern for cycle 8 and the plain cycles.
void AdvanceAnimation(FieldObject& o, const Actor& a, int object) {
    // The step comes on the call that finds the countdown at zero, so a period of 10 gives one
    // step in every 11 calls.
    if (o.animCountdown > 0) {
        --o.animCountdown;
        return;
    }
    switch (AnimCycle(a)) {
        case 1: o.animStep ^= 1; o.pattern = o.basePattern + o.animStep; break;
        case 2: o.animStep = o.animStep + 1 == 3 ? 0 : o.animStep + 1; o.pattern = o.basePattern + o.animStep; break;
        case 4: o.animStep = (o.animStep + 1) & 3; o.pattern = o.basePattern + o.animStep; break;
        // The step itself runs 0 to 3 and the table turns it into the pattern offset; Animate
        // repeats the same lookup.
        case 8: o.animStep = (o.animStep + 1) & 3; o.pattern = o.basePattern + kCycleTable[o.animStep]; break;
        default: break;
    }
    o.animCountdown = o.animPeriod;
    ObjectChangeBits[object] |= kChangePattern;
}

bool Animates(const FieldObject& o, const Actor& a) {
    return (a.flags & kActorFacesByMirror) == 0 && (o.flags & kObjectTalking) == 0 && (o.state & kObjectPaused) == 0;
}

// Kind 1: the animation, with the facing shown by mirroring or by the patterns after the cycle.
void Animate(FieldObject& o, Actor& a, int object) {
    // The advance writes a pattern without regard to facing; the lines below work it out again
    // with the facing included.
    if (Animates(o, a)) AdvanceAnimation(o, a, object);
    const int cycle = AnimCycle(a);
    const int step = cycle == 8 ? kCycleTable[o.animStep & 3] : o.animStep;
    // Right-facing patterns start 2 after the base for cycle 1 and 4 after it for the longer
    // cycles. With base 40, cycle 8, step 3 and facing right, the pattern is 40 + 1 + 4 = 45.
    const int offset = cycle == 1 ? 2 : (cycle == 2 || cycle == 4 || cycle == 8) ? 4 : 0;
    // Set even when the cycle did not step, because a turn alone changes the pattern or the
    // mirrored masks.
    ObjectChangeBits[object] |= kChangePattern;
    if ((a.flags & kActorFacesByMirror) != 0) {
        if (o.facing != 0) {
            a.flags |= kActorMirrored;
        } else {
            a.flags &= ~kActorMirrored;
        }
        o.pattern = o.basePattern + step;
    } else {
        o.pattern = o.basePattern + step + (o.facing != 0 ? offset : 0);
    }
}

// Parts are not kept between frames: they are all dropped here and placed again from their
// parents. The next free part actor goes back to the top of the range, from which PlaceParts hands
// them out downwards.
void FreeAllParts(int& nextPart) {
    for (int i = kObjectActorBase; i < kFirstPartActor; ++i) {
        if ((ActorTable[i].flags & kActorPart) != 0) FreeActor(ActorTable[i]);
    }
    for (int i = kFirstPartActor; i <= kLastPartActor; ++i) FreeActor(ActorTable[i]);
    nextPart = kLastPartActor;
}

}  // namespace

// ---- masks and lookups

uint16_t MirrorMask(uint16_t mask, int width) {
    // The mask holds four rows of four bits, and in each row bit 8 is the leftmost column. Only
    // the first `width` columns swap: for width 3, a row of 0xC (columns 0 and 1) becomes 0x6
    // (columns 1 and 2). Other widths than 2 to 4 return the mask unchanged.
    if (width <= 1 || width > 4) return mask;
    uint16_t out = 0;
    for (int row = 0; row < 4; ++row) {
        const int nibble = (mask >> (4 * row)) & 0xF;
        int mirrored = 0;
        for (int c = 0; c < width; ++c) {
            if ((nibble & (8 >> c)) != 0) mirrored |= 8 >> (width - 1 - c);
        }
        out |= static_cast<uint16_t>(mirrored << (4 * row));
    }
    return out;
}

// A part answers with the object that owns it, so whatever touches a part reaches the parent's
// record. Any other actor is matched by its position in the table, and -1 means that no object
// stands behind it.
int ObjectOfActor(int actor) {
    if (actor < kObjectActorBase || actor >= kActorCount) return -1;
    const Actor& a = ActorTable[actor];
    const int object = (a.flags & kActorPart) != 0 ? a.object : actor - kObjectActorBase;
    return object >= 0 && object < kObjectCount ? object : -1;
}

// The index is not checked here, so the caller must pass one from 0 to kObjectCount - 1. The three
// globals have to change together, since Move reads all of them.
void SelectObject(int object) {
    CurrentObjectIndex = object;
    CurrentObject = &FieldObjects[object];
    CurrentActor = &ActorOf(object);
}

// Only the records and their pending bits are cleared; the actors keep their contents.
void ResetFieldObjects() {
    std::memset(FieldObjects, 0, sizeof FieldObjects);
    std::memset(ObjectChangeBits, 0, sizeof ObjectChangeBits);
    UsedObjects = 0;
    CurrentObject = nullptr;
}

// ---- the bank's files

bool ObjectBank::Create() {
    // The balloon tails point the way the objects face.
    SetObjectFacingSource([](int object) { return FieldObjects[object].facing != 0; });
    // This only reserves the two blocks; the setters below fill them. If the first allocation
    // fails, the second is not tried.
    return patterns_.Allocate(kPatternTableBytes) && objectData_.Allocate(sizeof(ObjectDataFile));
}

// Turns the file's records into ready frames, working out the mirrored masks and run lists once
// here so that showing a frame is a plain copy. A file of any other size is refused before
// anything changes.
bool ObjectBank::SetPatternTable(const uint8_t* file, size_t size) {
    if (file == nullptr || size != kPatternFileBytes) return false;
    BlockLock lock(&patterns_, kPatternTableBytes);
    if (!lock) return false;
    // Each map's object sprites start where the spell graphics ended.
    RunListCursor = RunListMark;
    RunListBatch runs;
    SpriteFrame* frames = lock.As<SpriteFrame>();
    // Every entry is written anew, because the run lists held by the old ones belong to the space
    // given back by moving the cursor.
    for (int p = 0; p < kPatternCount; ++p) {
        PatternRecord r;
        std::memcpy(&r, file + p * sizeof r, sizeof r);
        SpriteFrame& f = frames[p];
        f = SpriteFrame{};
        f.image = r.image;
        f.hitMask = r.hitMask;
        f.targetMask = r.targetMask;
        f.hitMaskMirrored = MirrorMask(r.hitMask, r.width);
        f.targetMaskMirrored = MirrorMask(r.targetMask, r.width);
        f.width = r.width;
        f.height = r.height;
        f.runList = kNoRunList;
        // A pattern without an image, or one set while there is no field map, keeps kNoRunList.
        if (r.image != kNoImage && GameFieldMap != nullptr) f.runList = runs.Object(r.image, r.width, r.height);
    }
    return true;
}

bool ObjectBank::SetObjectData(const uint8_t* file, size_t size) {
    if (file == nullptr || size != sizeof(ObjectDataFile)) return false;
    BlockLock lock(&objectData_, sizeof(ObjectDataFile));
    if (!lock) return false;
    std::memcpy(lock.Data(), file, size);
    return true;
}

// Returns 1 also when there is nothing to do: the area names no table, or names the one already
// loaded. Returns 0 when the read or the conversion fails.
int ObjectBank::LoadPatternTable() {
    char name[kAreaNameSize];
    AreaSlotName(kSlotPatternTable, name);
    if (IsNullName(name) || SameName(name, kSlotPatternTable)) return 1;
    std::vector<uint8_t> file;
    if (!ReadMember(name, kPatternFileBytes, file) || !SetPatternTable(file.data(), file.size())) return 0;
    // Remembered only after success, so a failed load is tried again the next time instead of
    // passing as loaded.
    RememberName(kSlotPatternTable, name);
    return 1;
}

// Follows the same rules as LoadPatternTable, for the file of part groups and parts.
int ObjectBank::LoadObjectData() {
    char name[kAreaNameSize];
    AreaSlotName(kSlotObjectData, name);
    if (IsNullName(name) || SameName(name, kSlotObjectData)) return 1;
    std::vector<uint8_t> file;
    if (!ReadMember(name, sizeof(ObjectDataFile), file) || !SetObjectData(file.data(), file.size())) return 0;
    RememberName(kSlotObjectData, name);
    return 1;
}

// Returns a copy, since the block is locked only during the call. A bad pattern number or a failed
// lock gives an empty frame with no image and no size.
SpriteFrame ObjectBank::Frame(int pattern) const {
    SpriteFrame f{};
    f.image = kNoImage;
    f.runList = kNoRunList;
    if (pattern < 0 || pattern >= kPatternCount) return f;
    BlockLock lock(const_cast<GlobalBlock*>(&patterns_), kPatternTableBytes);
    if (lock) f = lock.As<SpriteFrame>()[pattern];
    return f;
}

bool ObjectBank::Group(int group, uint32_t& first, uint32_t& count) const {
    if (group < 0 || group >= kPartGroups) return false;
    BlockLock lock(const_cast<GlobalBlock*>(&objectData_), sizeof(ObjectDataFile));
    if (!lock) return false;
    const ObjectDataFile& d = *lock.As<ObjectDataFile>();
    first = d.firstPart[group];
    count = d.partCount[group];
    // A group reaching past the part table keeps only the parts inside it.
    if (first >= kMaxObjectParts) count = 0;
    // The inner minimum keeps the subtraction from wrapping below zero. A group that starts two
    // parts before the end of the table and claims five is cut to two.
    count = std::min<uint32_t>(count, kMaxObjectParts - std::min<uint32_t>(first, kMaxObjectParts));
    return true;
}

bool ObjectBank::Part(int index, ObjectPart& part) const {
    if (index < 0 || index >= kMaxObjectParts) return false;
    BlockLock lock(const_cast<GlobalBlock*>(&objectData_), sizeof(ObjectDataFile));
    if (!lock) return false;
    part = lock.As<ObjectDataFile>()->parts[index];
    return true;
}

// ---- object types, kept with the scenario's records

void ObjectBank::SetTypeTable(const uint8_t* table) {
    // Copies the whole table, so `table` must point to at least as many bytes as objectTypes
    // holds.
    std::memcpy(CurrentScenario.objectTypes, table, sizeof CurrentScenario.objectTypes);
}

// Returns a copy of the record; changes to it reach the scenario only through SetType. A type out
// of range reads as all zeros with no knowledge entry.
ObjectType ObjectBank::Type(int type) const {
    ObjectType t{};
    if (type < 0 || type >= static_cast<int>(kObjectTypeCount)) {
        t.knowledge = kNoKnowledge;
        return t;
    }
    std::memcpy(&t, CurrentScenario.objectTypes + type * sizeof t, sizeof t);
    return t;
}

uint32_t ObjectBank::GetTypeInfoEntry(int type) const { return Type(type).knowledge; }

void ObjectBank::SetType(int type, uint8_t hp, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t reward,
                         uint8_t interval, uint8_t period) {
    if (type < 0 || type >= static_cast<int>(kObjectTypeCount)) return;
    // Read first and then written back whole, so the fields without a parameter, such as the
    // steps, type flags and spawn pattern, survive. Objects already set up keep the values they
    // copied from the old record.
    ObjectType t = Type(type);
    t.hp = hp;
    t.param1 = p1;
    t.param2 = p2;
    t.param3 = p3;
    t.reward = reward;
    t.interval = interval;
    t.animPeriod = period;
    std::memcpy(CurrentScenario.objectTypes + type * sizeof t, &t, sizeof t);
}

uint8_t GetObjectTypeByte(int type) {
    return GameObjectBank != nullptr ? GameObjectBank->Type(type).interval : 0;
}

// ---- setting the objects up

namespace {

// The values an object takes from its type, at a map load and when spawned.
void TakeType(FieldObject& o, const ObjectType& t) {
    // The record's `flags` are left alone, so the caller must start from a cleared record.
    o.stepX = t.stepX;
    o.stepY = t.stepY;
    o.hp = o.maxHp = t.hp;
    o.param1 = t.param1;
    o.param2 = t.param2;
    o.param3 = t.param3;
    o.typeFlags = t.typeFlags;
    o.reward = t.reward;
    o.behaviourCountdown = o.behaviourInterval = t.interval;
    o.animStep = 0;
    std::fill(std::begin(o.work), std::end(o.work), 0);
    o.riseCount = 0;
    o.spare = 0;
    o.state = 0;
}

// A floating type floats and is marked by its mark bit, and its own type flags take the mark.
bool TakeFloating(FieldObject& o, const ObjectType& t) {
    // Call this after TakeType, which overwrites typeFlags, and after any plain assignment to
    // `flags`, since the bits are only added here.
    if ((t.typeFlags & kTypeFloats) == 0) return false;
    o.flags |= kObjectFloats | ((t.typeFlags & kTypeMarked) != 0 ? kObjectMarked : 0);
    o.typeFlags |= kTypeMarked;
    return true;
}

bool EmptyRecord(const ObjectInit& r) {
    return r.column == 0 && r.row == 0 && r.kind == 0 && r.actorFlags == kEmptySlotFlags;
}

}  // namespace

// `list` must hold kObjectCount records, one for each slot, as empty slots are read too.
void ObjectBank::InitObjects(const ObjectInit* list) {
    UsedObjects = 0;
    for (int i = 0; i < kObjectCount; ++i) {
        ObjectInit r = list[i];
        // A type outside the scenario's table gives an empty slot.
        if (r.type >= kObjectTypeCount) r = ObjectInit{0, 0, 0, 0, kNoLink, kEmptySlotFlags, 0, 0, 0, 0, kNoScript};
        const ObjectType t = Type(r.type);
        Actor& a = ActorOf(i);
        a = Actor{};
        a.link = r.link;
        a.object = i;
        a.flags = r.actorFlags;
        FieldObject& o = FieldObjects[i];
        o = FieldObject{};
        TakeType(o, t);
        o.actor = kObjectActorBase + i;
        o.basePattern = o.pattern = r.pattern;
        o.type = r.type;
        o.kind = r.kind;
        o.facing = r.facing;
        o.messageFlag = r.messageFlag;
        o.script = r.script;
        // Comes after the actor flags, which choose the masks, and before SetObjectCell, which
        // needs the frame's height to find y.
        ShowFrame(a, Frame(r.pattern));
        TakeFloating(o, t);
        if ((r.options & kInitEveryFrame) != 0) o.flags |= kObjectEveryFrame;
        if ((r.options & kInitFloats) != 0) o.flags |= kObjectFloats;
        if ((r.options & kInitCollides) != 0) o.flags |= kObjectCollides;
        SetObjectCell(r.column, r.row, i);
        // Only monsters animate at their type's own period; the others share the default one and
        // get the lowest priority set here.
        if (!ActiveMonster(a)) {
            o.animCountdown = 0;
            o.animPeriod = kDefaultAnimPeriod;
            a.priority = 0;
        } else {
            o.animCountdown = o.animPeriod = t.animPeriod;
            a.priority = kMonsterPriority;
        }
        // Frame and position were both set directly above, so nothing is left pending from the
        // slot's former object.
        ObjectChangeBits[i] = 0;
        if (!EmptyRecord(r)) ++UsedObjects;
    }
}

void ObjectBank::SetObjectPattern(int pattern, int object) {
    if (object < 0 || object >= kObjectCount) return;
    FieldObject& o = FieldObjects[object];
    o.pattern = pattern;
    // An animated object builds its pattern from the base, so without this the next step would
    // bring the old picture back.
    if ((ActorOf(object).flags & kActorAnimCycle) != 0) o.basePattern = pattern;
    ObjectChangeBits[object] |= kChangePattern;
}

void ObjectBank::SetObjectCell(int column, int row, int object) {
    if (object < 0 || object >= kObjectCount) return;
    Actor& a = ActorOf(object);
    a.col = column;
    a.row = row;
    a.x = column * kCellPixels;
    // `row` is the bottom row of the object and y its top edge. With row 20 and height 3 the top
    // row is 18, so y is 288.
    a.y = (row - a.height + 1) * kCellPixels;
}

void ObjectBank::SetObjectPixelPos(int x, int y, int object) {
    if (object < 0 || object >= kObjectCount) return;
    Actor& a = ActorOf(object);
    a.x = x;
    a.y = y;
    a.col = x / kCellPixels;
    // The reverse of SetObjectCell: y 288 with height 3 gives row 18 + 3 - 1 = 20.
    a.row = y / kCellPixels + a.height - 1;
}

void ObjectBank::ApplyChanges(int object) {
    // The pattern goes first, because the new frame's height enters into y and row. Pixels are
    // then derived from cells before cells from pixels, so if both bits are set for one axis, the
    // cell decides. A pattern out of range keeps the old frame.
    const uint16_t bits = ObjectChangeBits[object];
    ObjectChangeBits[object] = 0;
    Actor& a = ActorOf(object);
    if ((bits & kChangePattern) != 0) {
        const int pattern = FieldObjects[object].pattern;
        if (pattern >= 0 && pattern < kPatternCount) ShowFrame(a, Frame(pattern));
    }
    if ((bits & kChangePixelX) != 0) a.x = a.col * kCellPixels;
    if ((bits & kChangePixelY) != 0) a.y = (a.row - a.height + 1) * kCellPixels;
    if ((bits & kChangeColumn) != 0) a.col = a.x / kCellPixels;
    if ((bits & kChangeRow) != 0) a.row = a.y / kCellPixels + a.height - 1;
}

void ObjectBank::PlaceParts(int object) {
    const Actor& parent = ActorOf(object);
    uint32_t first = 0;
    uint32_t count = 0;
    // The actor's link is its part group; an object without one is a single sprite and gets no
    // parts.
    if (parent.link == kNoLink || !Group(static_cast<int>(parent.link), first, count)) return;
    const bool mirrored = (parent.flags & kActorMirrored) != 0;
    for (uint32_t k = 0; k < count; ++k) {
        // The spare actors run out: the parts beyond them are not shown.
        if (nextPartActor_ < kFirstPartActor) return;
        ObjectPart part{};
        // A part that cannot be shown is skipped before an actor is taken, so it uses none up.
        if (!Part(static_cast<int>(first + k), part) || part.pattern >= kPatternCount) continue;
        const SpriteFrame f = Frame(static_cast<int>(part.pattern));
        Actor& s = ActorTable[nextPartActor_--];
        s = Actor{};
        // Parts copy the parent's flags and hit state as they stand now, so it must be up to date
        // first. The mirrored bit comes along and makes ShowFrame choose the matching masks.
        s.flags = parent.flags | kActorPart;
        s.link = kNoLink;
        s.priority = parent.priority;
        s.object = object;
        s.state = parent.state;
        s.stateTimer = parent.stateTimer;
        s.hitStun = parent.hitStun;
        ShowFrame(s, f);
        // A mirrored offset is measured from the far side of the 16-cell span. With the parent at
        // x 100, dx 32 and a part 2 cells wide, the part is at 132 unmirrored and at 100 + 14 * 16
        // - 32 = 292 mirrored.
        s.x = mirrored ? parent.x + (kAnchorSpan - s.width) * kCellPixels - part.dx : parent.x + part.dx;
        s.y = parent.y + part.dy;
        s.col = s.x / kCellPixels;
        s.row = s.y / kCellPixels + s.height - 1;
    }
}

void ObjectBank::RefreshObjects() {
    // Brings the screen up to date without running behaviours. Each object's changes are applied
    // before its parts are placed, as those take their position from it.
    FreeAllParts(nextPartActor_);
    for (int i = 0; i < kObjectCount; ++i) {
        ApplyChanges(i);
        const Actor& a = ActorOf(i);
        if (!Free(a) && a.link != kNoLink) PlaceParts(i);
    }
}

// ---- spawning

int FindFreeFieldObject() {
    // Slots below UsedObjects are not searched, so one freed there is not given to a spawned
    // object. Returns -1 when no slot is left.
    for (int i = std::max(0, UsedObjects); i < kObjectCount; ++i) {
        if (Free(ActorOf(i))) return i;
    }
    return -1;
}

namespace {

// A spawned object's record and actor, before it is placed.
void StartSpawned(ObjectBank& bank, int index, const ObjectType& t, int type, int kind, int priority) {
    FieldObject& o = FieldObjects[index];
    o = FieldObject{};
    TakeType(o, t);
    o.actor = kObjectActorBase + index;
    o.kind = kind;
    o.type = type;
    o.basePattern = o.pattern = t.spawnPattern;
    // Replaces the interval that TakeType put here, so the object acts the first time Update
    // reaches it.
    o.behaviourCountdown = 0;
    o.animCountdown = o.animPeriod = t.animPeriod;
    o.script = kNoScript;
    // Assigned rather than added, so it must stand before TakeFloating below, which adds the
    // floating bits.
    o.flags = kObjectFresh;
    Actor& a = ActorOf(index);
    a = Actor{};
    a.flags = kActorMonster | kActorFacesByMirror;
    a.link = kNoLink;
    a.object = index;
    a.priority = priority;
    if (TakeFloating(o, t)) a.priority = std::min(priority + 1, kMaxPriority);
    ShowFrame(a, bank.Frame(t.spawnPattern));
    ObjectChangeBits[index] = 0;
}

}  // namespace

int ObjectBank::SpawnObject(int type, int dx, int dy, int kind) {
    if (type < 0 || type >= static_cast<int>(kObjectTypeCount)) return -1;
    const int index = FindFreeFieldObject();
    if (index < 0) return -1;
    // Taken as copies before the slot is cleared, since a spawner that has already been freed may
    // get its own slot back. Without a spawner, default values stand in.
    const Actor spawner = CurrentActor != nullptr ? *CurrentActor : Actor{};
    const FieldObject parent = CurrentObject != nullptr ? *CurrentObject : FieldObject{};
    StartSpawned(*this, index, Type(type), type, kind, spawner.priority);
    FieldObject& o = FieldObjects[index];
    o.facing = parent.facing;
    // A spawner that no kind counts (-1) passes that on: it must not count for kind 0.
    o.killIndex = parent.killIndex >= 0 && parent.killIndex < kKillKinds ? parent.killIndex : -1;
    // Move refuses once this count is zero. Update takes one off for each behaviour run that tried
    // to move, unless the object is of the kind that vanishes off screen.
    o.moveCountdown = kSpawnMoves;
    Actor& a = ActorOf(index);
    a.x = spawner.x + dx;
    a.y = spawner.y + dy;
    if ((spawner.flags & kActorMirrored) != 0) {
        a.flags |= kActorMirrored;
        // StartSpawned showed the frame before the mirrored flag was set, so it is shown again for
        // the mirrored masks.
        ShowFrame(a, Frame(o.pattern));
        // Only a multi-part spawner mirrors the offset, across the same span as its parts; a
        // single sprite uses dx as given.
        if (spawner.link != kNoLink) a.x = spawner.x + (kAnchorSpan - a.width) * kCellPixels - dx;
    }
    a.col = a.x / kCellPixels;
    a.row = a.y / kCellPixels + a.height - 1;
    return index;
}

// The new monsters get no position here, so the caller has to place them. When the slots run out,
// the rest are silently left out.
void ObjectBank::SpawnObjects(int type, int count, int kind, int killIndex) {
    if (type < 0 || type >= static_cast<int>(kObjectTypeCount)) return;
    for (int n = 0; n < count; ++n) {
        const int index = FindFreeFieldObject();
        if (index < 0) return;
        StartSpawned(*this, index, Type(type), type, kind, kMonsterPriority);
        // -1, a mark without a kill counter: no kind counts these monsters, kind 0 neither.
        FieldObjects[index].killIndex = killIndex >= 0 && killIndex < kKillKinds ? killIndex : -1;
        // Takes back the extra step of priority that StartSpawned gives to floating types.
        ActorOf(index).priority = kMonsterPriority;
    }
}

// ---- moving the current object

bool IsStepOffMap(int column, int row, int dx, int dy) {
    const int width = CurrentActor != nullptr ? CurrentActor->width : 1;
    const int height = CurrentActor != nullptr ? CurrentActor->height : 1;
    // The bottom test counts the downward step twice: from row 29 a step down passes (31), from
    // row 30 it does not (32). The top test uses the object's upper row, so a tall object stops
    // earlier.
    return column + dx < 0 || column + dx + width > MapWidthCells() || row + dy - height + 1 < 0 ||
           row + 2 * dy > kLastStepRow;
}

namespace {

int RunBlocked(int column, int row, int width) {
    // Without a field map nothing counts as blocked.
    return GameFieldMap != nullptr ? GameFieldMap->IsRunBlocked(column, row, width) : 0;
}
int RunSolidOrBelow(int column, int row, int width) {
    return GameFieldMap != nullptr ? GameFieldMap->IsRunSolidOrBelow(column, row, width) : 0;
}

}  // namespace

// Adjusts a monster's step to the ground. 1 means that dx and dy now hold the step to take; 0
// means that they are unchanged and the caller goes on with its own step.
int TryStepObject(int& dx, int& dy) {
    if (CurrentObject == nullptr || CurrentActor == nullptr) return 0;
    const Actor& a = *CurrentActor;
    auto open = [&](int tx, int ty) { return !IsStepOffMap(a.col, a.row, tx, ty) && !RunSolidOrBelow(a.col + tx, a.row + ty, a.width); };
    // In the air only the sideways part is tested, and dropped if it would hit something or leave
    // the map; dy stays as asked.
    if ((CurrentObject->flags & (kObjectFalling | kObjectRising)) != 0) {
        if (IsStepOffMap(a.col, a.row, dx, dy)) {
            dx = 0;
            return 1;
        }
        if (!RunBlocked(a.col + dx, a.row - 1, a.width)) return 0;
        dx = 0;
        return 1;
    }
    static constexpr int kTries[3] = {1, 0, -1};
    if (dx == 0) {
        for (int d : kTries) {
            if (open(d, dy)) {
                dx = d;
                return 1;
            }
        }
        return 0;
    }
    // Down is tried before level and up, so a walker follows the ground. On flat ground the row
    // below is blocked and level fits, so a level step stands; at a one-cell rise only -1 fits and
    // dy becomes -1. If nothing fits, it goes straight up one row.
    for (int e : kTries) {
        if (!IsStepOffMap(a.col, a.row, dx, e) && !RunBlocked(a.col + dx, a.row + e, a.width)) {
            if (e == dy) return 0;
            dy = e;
            return 1;
        }
    }
    dx = 0;
    dy = -1;
    return 1;
}

// Returns 1 only when the step was blocked. A move that was not tried, for want of a selected
// object or of moves left, returns 0 as a successful one does.
int ObjectBank::Move(int dx, int dy, bool pixels, uint16_t changeBits) {
    if (CurrentObject == nullptr || CurrentActor == nullptr || CurrentObjectIndex < 0 ||
        CurrentObjectIndex >= kObjectCount || CurrentObject->moveCountdown == 0) {
        return 0;
    }
    // Set before the collision tests, so a blocked attempt also uses up one of the object's moves.
    moved_ = true;
    FieldObject& o = *CurrentObject;
    Actor& a = *CurrentActor;
    uint16_t& bits = ObjectChangeBits[CurrentObjectIndex];
    // Pixel moves are tested one cell in the direction of their step.
    const int cx = pixels ? Sign(dx) : dx;
    const int cy = pixels ? Sign(dy) : dy;
    bool blocked = false;
    if ((o.flags & kObjectCollides) != 0) {
        if (ActiveMonster(a)) {
            int sx = cx;
            int sy = cy;
            if (TryStepObject(sx, sy) != 0) {
                // An adjusted step is taken in whole cells even if pixels were asked for, so both
                // pixel positions are derived anew and the caller's change bits are not used.
                a.col += sx;
                a.row += sy;
                bits |= kChangePixelX | kChangePixelY;
                return 0;
            }
        } else {
            blocked = IsStepOffMap(a.col, a.row, cx, cy) || RunSolidOrBelow(a.col + cx, a.row + cy, a.width) != 0;
        }
    } else if ((o.flags & (kObjectCountdownVanish | kObjectOffScreenVanish)) == 0) {
        blocked = IsStepOffMap(a.col, a.row, cx, cy);
    }
    if (blocked) return 1;
    if (pixels) {
        a.x += dx;
        a.y += dy;
    } else {
        a.col += dx;
        a.row += dy;
    }
    // Names the coordinates that the move did not write: cell moves leave the pixels to be
    // derived, pixel moves the cells.
    bits |= changeBits;
    return 0;
}

namespace {
// Forward is towards smaller columns when facing is 0, so stepX is negated there and taken as it
// is otherwise.
int Forward(const FieldObject* o) { return o != nullptr && o->facing == 0 ? -o->stepX : (o != nullptr ? o->stepX : 0); }
int StepX() { return CurrentObject != nullptr ? CurrentObject->stepX : 0; }
int StepY() { return CurrentObject != nullptr ? CurrentObject->stepY : 0; }
}  // namespace

int ObjectBank::MoveCellX() { return Move(StepX(), 0, false, kChangePixelX); }
int ObjectBank::MoveCellY() { return Move(0, StepY(), false, kChangePixelY); }
int ObjectBank::MovePixelX() { return Move(StepX(), 0, true, kChangeColumn); }
int ObjectBank::MovePixelY() { return Move(0, StepY(), true, kChangeRow); }
int ObjectBank::MoveCellForward() { return Move(Forward(CurrentObject), 0, false, kChangePixelX); }
int ObjectBank::MovePixelForward() { return Move(Forward(CurrentObject), 0, true, kChangeColumn); }
int ObjectBank::MoveCellXY() { return Move(StepX(), StepY(), false, kChangePixelX | kChangePixelY); }
int ObjectBank::MovePixelXY() { return Move(StepX(), StepY(), true, kChangeColumn | kChangeRow); }
int ObjectBank::MoveCellForwardXY() {
    return Move(Forward(CurrentObject), StepY(), false, kChangePixelX | kChangePixelY);
}
int ObjectBank::MovePixelForwardXY() {
    return Move(Forward(CurrentObject), StepY(), true, kChangeColumn | kChangeRow);
}

// ---- facing and totals

int GetFacingTowardLeader(int actor) {
    if (actor < 0 || actor >= kActorCount) return kObjectFacingLeft;
    const Actor& a = ActorTable[actor];
    const int object = ObjectOfActor(actor);
    const uint32_t state = object >= 0 ? FieldObjects[object].state : 0;
    // Half of the 16-cell span of a multi-part object; a single sprite uses half its own width
    // instead.
    int middle = a.col + 8;
    if (a.link == kNoLink) {
        if ((state & kObjectRandomFacing) != 0) return (Random() % 2) * kObjectFacingRight;
        middle = a.col + a.width / 2;
    }
    const int leader = ActorTable[0].col;
    if ((state & kObjectFacesAway) != 0) return leader < middle ? kObjectFacingRight : kObjectFacingLeft;
    // A leader exactly on the middle counts as being to the right. For column 18 and width 4 the
    // middle is 20, so a leader at 20 turns the object right, or left if it faces away.
    return leader >= middle ? kObjectFacingRight : kObjectFacingLeft;
}

void SumActiveMonsterHp() {
    int32_t sum = 0;
    for (int i = 0; i < kObjectCount; ++i) {
        const Actor& a = ActorOf(i);
        // Only multi-part monsters count. Both totals start equal, and a call during a fight would
        // set them level again.
        if (a.link != kNoLink && ActiveMonster(a) && !Free(a)) sum += FieldObjects[i].hp;
    }
    BossPool = BossTotal = sum;
}

// ---- the frame's update

void ObjectBank::FollowPath(int object) {
    FieldObject& o = FieldObjects[object];
    Actor& a = ActorOf(object);
    const uint32_t count = CurrentMap.pathCount;
    // work[0] holds the index of the point being walked to. It moves on by at most one point in a
    // run, when the object stands in that point's column.
    uint32_t p = static_cast<uint32_t>(o.work[0]);
    if (p < count && a.col == CurrentMap.path[p].column) o.work[0] = static_cast<int32_t>(++p);
    // A path that runs out of points without its end record ends there.
    if (p >= count || CurrentMap.path[p].column == kPathEnd) {
        // In the end record `value` is the final facing, while in the other points it is the
        // interval between steps.
        const bool right = p < count && CurrentMap.path[p].value != 0;
        o.state &= ~kObjectWalksPath;
        o.facing = right ? kObjectFacingRight : kObjectFacingLeft;
        // The walk showed the way by mirroring; the end shows the facing it leaves.
        if (right) {
            a.flags |= kActorMirrored;
        } else {
            a.flags &= ~kActorMirrored;
        }
        ObjectChangeBits[object] |= kChangePattern;
        return;
    }
    const PathPoint& point = CurrentMap.path[p];
    if (a.col > point.column) {
        o.facing = kObjectFacingLeft;
        a.flags &= ~kActorMirrored;
    } else {
        o.facing = kObjectFacingRight;
        a.flags |= kActorMirrored;
    }
    // Renewed on each run, because Update takes the move off again afterwards and Move would
    // refuse at zero.
    o.moveCountdown = 1;
    o.stepX = 1;
    // With this flag the walk goes through TryStepObject and follows the ground up and down, if
    // the object is a monster.
    o.flags |= kObjectCollides;
    o.behaviourInterval = point.value;
    MoveCellForward();
}

void ObjectBank::RunBehaviour(int object) {
    FieldObject& o = FieldObjects[object];
    Actor& a = ActorOf(object);
    // A path walk replaces the object's own behaviour until FollowPath clears the state.
    if ((o.state & kObjectWalksPath) != 0) {
        FollowPath(object);
        return;
    }
    switch (o.kind) {
        case 1: Animate(o, a, object); return;
        case 2: return;
        case 3:
            o.facing = GetFacingTowardLeader(kObjectActorBase + object);
            Animate(o, a, object);
            return;
        case 4: MovePixelForwardXY(); return;
        default: break;
    }
    if (o.kind < static_cast<int>(kBehaviourScriptKind) || GameScriptEngine == nullptr) return;
    const bool monster = ActiveMonster(a);
    const BehaviourScriptTable& table = monster ? CurrentMap.behavioursB : CurrentMap.behavioursA;
    const uint32_t entry = static_cast<uint32_t>(o.kind) - kBehaviourScriptKind;
    // A kind with no entry in its table has no behaviour.
    if (entry >= table.count || entry >= kMaxBehaviours || table.entries[entry] == kNoScript) return;
    // A behaviour that stops inside a call leaves no frames behind for the next run.
    const uint32_t depth = GameScriptEngine->depth;
    GameScriptEngine->Run(static_cast<int32_t>(table.entries[entry]));
    GameScriptEngine->depth = depth;
}

// Nothing advances, timers included, while the field menu is open or the application is inactive.
void ObjectBank::Update() {
    if (FieldMenuOpen != 0 || !AppActive) return;
    // Behaviour scripts run in the same engine as the main script, so its position and event state
    // are saved here and put back at the end.
    const int32_t mainPc = ScriptRun.mainPc;
    const uint32_t eventActive = ScriptRun.eventInProgress;
    const bool held = eventActive != 0 || ScriptRun.keyWait != 0;
    ScriptRun.behaviourRun = 1;
    FreeAllParts(nextPartActor_);
    for (int i = 0; i < kObjectCount; ++i) {
        SelectObject(i);
        FieldObject& o = FieldObjects[i];
        Actor& a = ActorOf(i);
        if (a.hitStun > 0) --a.hitStun;
        if (a.stateTimer != 0) {
            // At least 1 is taken off, so the timer runs out even when the frame time is 0.
            a.stateTimer -= static_cast<int32_t>(std::max<uint32_t>(FrameTime, 1));
            if (a.stateTimer <= 0) {
                // The end of the timer decides the outcome: a dying actor frees its slot, and one
                // in state 5 or above is hidden but stays in use.
                if (Dying(a)) {
                    FreeActor(a);
                } else if (a.state >= 5) {
                    a.flags |= kActorHidden;
                    a.hitStun = 0;
                }
                a.stateTimer = 0;
                a.state = 0;
            }
        }
        // A dying actor comes no further than its timer above, so it neither acts nor falls.
        if (Free(a) || Dying(a)) continue;
        if (ObjectHalfRate != 0 && (o.flags & kActsEveryFrame) == 0) continue;
        const bool due = o.behaviourCountdown == 0 || (o.flags & kActsEveryFrame) != 0;
        if ((o.state & kObjectPaused) == 0 && due) {
            // Monsters' scripts wait while an event or a message holds the field.
            const bool scripted = o.kind >= static_cast<int>(kBehaviourScriptKind) && (o.state & kObjectWalksPath) == 0;
            if (!(scripted && ActiveMonster(a) && held)) {
                moved_ = false;
                RunBehaviour(i);
                if (moved_ && o.moveCountdown != 0 && (o.flags & kObjectOffScreenVanish) == 0) --o.moveCountdown;
            }
        }
        // The countdown is reloaded on the update that finds it at zero, so an interval of 3 lets
        // the object act on every fourth update. A pause ends when the countdown reaches zero.
        if (o.behaviourCountdown != 0) {
            if (--o.behaviourCountdown == 0) o.state &= ~kObjectPaused;
        } else {
            o.behaviourCountdown = o.behaviourInterval;
        }
        if ((o.flags & kObjectCountdownVanish) != 0 && o.moveCountdown == 0) {
            FreeActor(a);
        } else if ((o.flags & kObjectOffScreenVanish) != 0 && (o.flags & kObjectFresh) == 0 &&
                   !InVisibleList(kObjectActorBase + i)) {
            FreeActor(a);
        }
        if ((o.flags & kObjectFalling) != 0) {
            ++a.row;
            ObjectChangeBits[i] |= kChangePixelY;
        } else if ((o.flags & kObjectRising) != 0) {
            // Each pass lifts the object one row and the flag goes with the last one: a count of 3
            // gives three updates of rising.
            if (o.riseCount != 0) {
                --a.row;
                --o.riseCount;
                ObjectChangeBits[i] |= kChangePixelY;
            }
            if (o.riseCount == 0) o.flags &= ~kObjectRising;
        }
        // An object spawned into a later slot is still reached by this loop and loses the flag in
        // the same update; one in an earlier slot keeps it until the next.
        o.flags &= ~kObjectFresh;
    }
    // A separate pass, so that changes a behaviour made to another object, earlier or later in the
    // order, are shown in the same frame.
    for (int i = 0; i < kObjectCount; ++i) {
        SelectObject(i);
        FieldObject& o = FieldObjects[i];
        Actor& a = ActorOf(i);
        const bool skip = Free(a) || Dying(a) || (ActiveMonster(a) && held);
        // Kind 1 has its animation inside its behaviour and would otherwise step twice. The half
        // rate does not hold for this pass.
        if (!skip && Animates(o, a) && o.kind != 1) AdvanceAnimation(o, a, i);
        ApplyChanges(i);
        if (Free(a)) continue;
        if (a.link != kNoLink) {
            PlaceParts(i);
            continue;
        }
        // Rising, floating and dying objects skip the ground test, and so do multi-part ones
        // above.
        if ((o.flags & (kObjectRising | kObjectFloats)) != 0 || Dying(a)) continue;
        if (ActiveMonster(a) && a.row >= kFallingOutRow) {
            o.flags |= kObjectFalling;
            if (a.row >= kFreedRow) FreeActor(a);
        } else if (RunBlocked(a.col, a.row + 1, a.width) != 0) {
            o.flags &= ~kObjectFalling;
        } else {
            o.flags |= kObjectFalling;
        }
    }
    ScriptRun.mainPc = mainPc;
    ScriptRun.eventInProgress = eventActive;
    ScriptRun.behaviourRun = 0;
}
