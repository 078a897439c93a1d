// Opcodes of field objects and actors: placing, changing, moving, testing, spawning and removing
// objects, the actors' states and facings, the boss gauge and healing. Object, actor, member,
// type and spawn numbers come from scenario scripts: one outside its table skips the effect
// (the operands are still read, so the script goes on at the right word) and answers 0 or -1.
#include <algorithm>
#include <cstdlib>

#include "field/Actor.h"
#include "field/Combat.h"
#include "field/FieldMap.h"
#include "field/FieldParty.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/MapLoadPending.h"
#include "field/ObjectBank.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptLog.h"
#include "sound/SoundEffects.h"

namespace {

constexpr int kSeDies = 7;
constexpr int kDyingState = 6;
constexpr int kTimedFrames = 64;
constexpr int kGaugeFull = 250;
constexpr int kGaugePanelOff = 640;
constexpr uint16_t kKindPresentBit = 0x0400;
constexpr uint16_t kNoMoreSpawns = 0x8000;
constexpr uint16_t kNoStun = 0xFFFF;
constexpr int kLeaderMiddle = 1;

// Object o of an operand; -1 (logged) outside the table.
int ObjectOperand(uint16_t o, const char* opcode) {
    // The operand is unsigned, so this one comparison also refuses a script's -1, which arrives as
    // 65535. Callers test the answer for a negative value before they index a table with it.
    if (o < kObjectCount) return o;
    ScriptFault("%s names field object %u, which does not exist", opcode, o);
    return -1;
}

// Actors of all kinds share one table: party members sit at its start, as ActorTable[0] for the
// leader shows, and field object o sits at kObjectActorBase + o. The index must already have
// passed ObjectOperand or lie in 0..kObjectCount - 1.
Actor& ObjectActor(int o) { return ActorTable[kObjectActorBase + o]; }

int CurrentActorIndex() {
    if (CurrentActor == nullptr) return -1;
    const std::ptrdiff_t index = CurrentActor - ActorTable;
    return index >= 0 && index < kActorCount ? static_cast<int>(index) : -1;
}

// Handlers use the pointer and the index side by side, so both must be good before either is
// touched.
bool CurrentObjectValid() { return CurrentObject != nullptr && CurrentObjectIndex >= 0 && CurrentObjectIndex < kObjectCount; }

void StartTimedState(Actor& a, int state) {
    a.stateTimer = kTimedFrames;
    a.hitStun = kTimedFrames;
    a.state = state;
}

bool InVisibleList(int actor) {
    return std::find(VisibleActors, VisibleActors + VisibleActorCount, actor) != VisibleActors + VisibleActorCount;
}

// The boss gauge's fill target for the current total: 250 when the maximum is too small to
// divide, 0 when there is nothing left.
int32_t FillTarget() {
    if (BossPool <= 0) return 0;
    if (BossTotal < kGaugeFull) return kGaugeFull;
    // Dividing the total first gives the HP per gauge step: with a total of 1000 and 500 left,
    // 1000 / 250 = 4 and 500 / 4 = 125, half the gauge. The division rounds down, so a total of
    // 600 gives 2 a step and a full pool would reach 300; the minimum holds it at 250.
    return std::min(kGaugeFull, BossPool / (BossTotal / kGaugeFull));
}

}  // namespace

// The index is the opcode number in a script. OpActorMove is entered for ten of them and tells
// them apart by `opcode`, so a new move needs both an entry here and a case there.
void ScriptEngine::InstallObjectHandlers(Handler* t) {
    t[123] = &ScriptEngine::OpSetObjPos;
    t[126] = &ScriptEngine::OpSetObjFacing;
    t[127] = &ScriptEngine::OpSetObjKind;
    t[128] = &ScriptEngine::OpStartObjPath;
    t[133] = &ScriptEngine::OpSetObjPattern;
    t[134] = &ScriptEngine::OpOrActorFlags;
    t[135] = &ScriptEngine::OpAndActorFlags;
    t[136] = &ScriptEngine::OpPlaceFromCell;
    t[137] = &ScriptEngine::OpSpawnMonsters;
    for (int op = 142; op <= 147; ++op) t[op] = &ScriptEngine::OpActorMove;
    t[150] = &ScriptEngine::OpPlaceFromPixel;
    t[153] = &ScriptEngine::OpFindTouching;
    t[154] = &ScriptEngine::OpFindTouchedMember;
    t[159] = &ScriptEngine::OpBossGauge;
    t[160] = &ScriptEngine::OpSpawnObj;
    t[161] = &ScriptEngine::OpIsObjOffScreen;
    t[165] = &ScriptEngine::OpOrObjFlags;
    t[166] = &ScriptEngine::OpAndObjFlags;
    for (int op = 167; op <= 170; ++op) t[op] = &ScriptEngine::OpActorMove;
    t[171] = &ScriptEngine::OpActorState4;
    t[172] = &ScriptEngine::OpActorState5;
    t[173] = &ScriptEngine::OpIsActorTimerRunning;
    t[174] = &ScriptEngine::OpLiftObject;
    t[175] = &ScriptEngine::OpRiseCurrent;
    t[176] = &ScriptEngine::OpSetObjAnimPeriod;
    t[178] = &ScriptEngine::OpGetFacingTowardLeader;
    t[193] = &ScriptEngine::OpDistToPlayer;
    t[199] = &ScriptEngine::OpSetActorHitStun;
    t[208] = &ScriptEngine::OpHealObj;
    t[209] = &ScriptEngine::OpApplyObjFacing;
    t[214] = &ScriptEngine::OpActorDie;
    t[217] = &ScriptEngine::OpIsObjPathDone;
    t[221] = &ScriptEngine::OpStartScriptedWalk;
    t[224] = &ScriptEngine::OpResetSpells;
    t[225] = &ScriptEngine::OpRemoveFlaggedMonsters;
    t[234] = &ScriptEngine::OpDefineObjType;
    t[238] = &ScriptEngine::OpSetActorFacing;
}

// ---- placing and changing objects

void ScriptEngine::OpSetObjPos() {
    // Each read advances the main PC, so the operands are taken in separate statements, in script
    // order. As arguments of one call they could be read in any order.
    const int o = ObjectOperand(ReadValue(), "SetObjPos");
    const int16_t c = static_cast<int16_t>(ReadValue());
    const int16_t r = static_cast<int16_t>(ReadValue());
    if (o >= 0 && GameObjectBank != nullptr) GameObjectBank->SetObjectCell(c, r, o);
}

// Only stores the facing; the picture turns when OpApplyObjFacing carries it over into the actor's
// mirror flag.
void ScriptEngine::OpSetObjFacing() {
    const int o = ObjectOperand(ReadValue(), "SetObjFacing");
    const uint16_t f = ReadValue();
    if (o >= 0) FieldObjects[o].facing = static_cast<int16_t>(f);
}

void ScriptEngine::OpSetObjKind() {
    const int o = ObjectOperand(ReadValue(), "SetObjKind");
    const uint16_t k = ReadValue();
    if (o >= 0) FieldObjects[o].kind = static_cast<int16_t>(k);
}

void ScriptEngine::OpStartObjPath() {
    const int o = ObjectOperand(ReadValue(), "StartObjPath");
    const uint16_t p = FetchWord();
    if (o < 0) return;
    // This bit marks the walk as under way, and OpIsObjPathDone answers 0 for as long as it is
    // set.
    FieldObjects[o].state |= kObjectWalksPath;
    FieldObjects[o].work[0] = p;
}

void ScriptEngine::OpSetObjPattern() {
    const int o = ObjectOperand(ReadValue(), "SetObjPattern");
    const uint16_t p = ReadValue();
    if (o < 0 || GameObjectBank == nullptr) return;
    if (p >= kPatternCount) {
        ScriptFault("SetObjPattern names pattern %u, which does not exist", p);
        return;
    }
    GameObjectBank->SetObjectPattern(p, o);
}

void ScriptEngine::OpOrObjFlags() {
    const int o = ObjectOperand(ReadValue(), "OrObjFlags");
    const uint16_t m = FetchWord();
    if (o >= 0) FieldObjects[o].flags |= m;
}

// The mask names the bits to keep, not those to clear: 0xFFFE clears bit 0 and leaves the other
// fifteen low bits as they are.
void ScriptEngine::OpAndObjFlags() {
    const int o = ObjectOperand(ReadValue(), "AndObjFlags");
    const uint16_t m = FetchWord();
    if (o >= 0) FieldObjects[o].flags &= m;
}

void ScriptEngine::OpOrActorFlags() {
    const int o = ObjectOperand(ReadValue(), "OrActorFlags");
    const uint16_t m = FetchWord();
    if (o < 0) return;
    ObjectActor(o).flags |= m;
    // The pattern shown at this moment becomes the base of the animation cycle, so a script that
    // wants another base sets the pattern first.
    if ((m & kActorAnimCycle) != 0) FieldObjects[o].basePattern = FieldObjects[o].pattern;
    if (m == kActorMirrored) ObjectChangeBits[o] |= kChangePattern;
}

void ScriptEngine::OpAndActorFlags() {
    const int o = ObjectOperand(ReadValue(), "AndActorFlags");
    const uint16_t m = FetchWord();
    if (o >= 0) ObjectActor(o).flags &= m;
}

// The cell is the master here: the change bits ask for both pixel coordinates to be worked out
// from it. OpPlaceFromPixel is the reverse, for an object whose pixel position was set.
void ScriptEngine::OpPlaceFromCell() {
    if (CurrentObjectValid()) ObjectChangeBits[CurrentObjectIndex] |= kChangePixelX | kChangePixelY;
}

void ScriptEngine::OpPlaceFromPixel() {
    if (CurrentObjectValid()) ObjectChangeBits[CurrentObjectIndex] |= kChangeColumn | kChangeRow;
}

void ScriptEngine::OpApplyObjFacing() {
    const int o = ObjectOperand(ReadValue(), "ApplyObjFacing");
    if (o < 0) return;
    // The pattern is marked as changed along with the flag, since mirroring alters the picture
    // though the pattern number stays the same.
    ObjectChangeBits[o] |= kChangePattern;
    if (FieldObjects[o].facing != 0) {
        ObjectActor(o).flags |= kActorMirrored;
    } else {
        ObjectActor(o).flags &= ~kActorMirrored;
    }
}

void ScriptEngine::OpRiseCurrent() {
    // Fetched before the test, so that the PC passes the operand even when nothing rises. An
    // object already falling or rising keeps its motion and its old count.
    const uint16_t n = FetchWord();
    if (!CurrentObjectValid() || (CurrentObject->flags & (kObjectFalling | kObjectRising)) != 0) return;
    CurrentObject->riseCount = n;
    CurrentObject->flags |= kObjectRising;
}

void ScriptEngine::OpSetObjAnimPeriod() {
    const int o = ObjectOperand(ReadValue(), "SetObjAnimPeriod");
    const int16_t v = static_cast<int16_t>(ReadValue());
    if (o < 0) return;
    FieldObjects[o].animCountdown = v;
    // The operand is divided by the frame time: 320 with a FrameTime of 16 gives 20. The lower
    // bound of 1 prevents a division by zero, and the signed cast keeps a negative operand
    // negative, which an unsigned division would turn into a huge number.
    FieldObjects[o].animPeriod = v / static_cast<int32_t>(std::max<uint32_t>(FrameTime, 1));
}

void ScriptEngine::OpLiftObject() {
    const int o = ObjectOperand(ReadValue(), "LiftObject");
    if (o < 0 || GameFieldMap == nullptr) return;
    Actor& a = ObjectActor(o);
    // Searches from the object's own row towards row 0 and takes the first row where its whole
    // width is free. An object that is already free keeps its row, and one with no free row above
    // it, or with a row outside the map, is left alone. The column never changes, so only pixel y
    // has to follow.
    for (int row = a.row; row >= 0 && row < kMapRows; --row) {
        if (GameFieldMap->IsRunSolidOrBelow(a.col, row, a.width) == 0) {
            a.row = row;
            ObjectChangeBits[o] |= kChangePixelY;
            return;
        }
    }
}

void ScriptEngine::OpDefineObjType() {
    uint16_t w[8];
    for (uint16_t& word : w) word = FetchWord();
    if (w[0] >= kObjectTypeCount) {
        ScriptFault("DefineObjType names type %u, which does not exist", w[0]);
        return;
    }
    if (GameObjectBank != nullptr) {
        // Every parameter is kept as its low byte, so a script word of 0x0120 is stored as 0x20.
        GameObjectBank->SetType(w[0], static_cast<uint8_t>(w[1]), static_cast<uint8_t>(w[2]), static_cast<uint8_t>(w[3]),
                                static_cast<uint8_t>(w[4]), static_cast<uint8_t>(w[5]), static_cast<uint8_t>(w[6]),
                                static_cast<uint8_t>(w[7]));
    }
}

// ---- moving and testing

void ScriptEngine::OpActorMove() {
    // These opcodes have no operands, so leaving early cannot put the PC on a wrong word. The
    // script reads the outcome of the move from the result register.
    if (GameObjectBank == nullptr) {
        R[kResultRegister] = 0;
        return;
    }
    ObjectBank& bank = *GameObjectBank;
    int blocked = 0;
    switch (opcode) {
        case 142: blocked = bank.MoveCellX(); break;
        case 143: blocked = bank.MoveCellY(); break;
        case 144: blocked = bank.MovePixelX(); break;
        case 145: blocked = bank.MovePixelY(); break;
        case 146: blocked = bank.MoveCellForward(); break;
        case 147: blocked = bank.MovePixelForward(); break;
        case 167: blocked = bank.MoveCellXY(); break;
        case 168: blocked = bank.MovePixelXY(); break;
        case 169: blocked = bank.MoveCellForwardXY(); break;
        // Opcode 170 lands here, the last of those that InstallObjectHandlers gives to this
        // method.
        default: blocked = bank.MovePixelForwardXY(); break;
    }
    R[kResultRegister] = static_cast<uint16_t>(blocked);
}

void ScriptEngine::OpFindTouching() {
    R[kResultRegister] = static_cast<uint16_t>(FindMonsterTouchingActor(CurrentActorIndex()));
}

void ScriptEngine::OpFindTouchedMember() {
    const uint16_t v = FetchWord();
    const int member = FindMemberTouchedByObject();
    // A stun operand of 0xFFFF only asks who was touched and leaves the member's stun alone. The
    // member number indexes the actor table directly; a negative one sets no stun and reaches the
    // script as a large unsigned word, -1 as 65535.
    if (member >= 0 && v != kNoStun) ActorTable[member].hitStun = static_cast<int16_t>(v);
    R[kResultRegister] = static_cast<uint16_t>(member);
}

void ScriptEngine::OpIsObjOffScreen() {
    // A fresh object counts as on screen even when the visible list does not hold it. Without a
    // valid current object the answer is 1, off screen.
    const bool shown = CurrentObjectValid() &&
                       ((CurrentObject->flags & kObjectFresh) != 0 || InVisibleList(kObjectActorBase + CurrentObjectIndex));
    R[kResultRegister] = shown ? 0 : 1;
}

void ScriptEngine::OpIsActorTimerRunning() {
    R[kResultRegister] = CurrentActor != nullptr && CurrentActor->stateTimer != 0 ? 1 : 0;
}

void ScriptEngine::OpGetFacingTowardLeader() {
    const int actor = CurrentActorIndex();
    R[kResultRegister] = actor >= 0 ? static_cast<uint16_t>(GetFacingTowardLeader(actor)) : 0;
}

void ScriptEngine::OpDistToPlayer() {
    if (CurrentActor == nullptr) {
        R[kResultRegister] = 0;
        return;
    }
    const Actor& a = *CurrentActor;
    // The distance is in columns between the two middles; rows play no part. With the leader at
    // column 20 the middle is 21; an unlinked actor at column 30 with width 4 has its middle at
    // 32, so the answer is 11. A linked actor uses a fixed half width of 8 instead of its own.
    const int middle = a.link != kNoLink ? a.col + 8 : a.col + a.width / 2;
    R[kResultRegister] = static_cast<uint16_t>(std::abs(ActorTable[0].col + kLeaderMiddle - middle));
}

void ScriptEngine::OpIsObjPathDone() {
    const int o = ObjectOperand(ReadValue(), "IsObjPathDone");
    // An object number outside the table answers 1, as a finished walk does, so a script that
    // polls for the end goes on.
    R[kResultRegister] = o >= 0 && (FieldObjects[o].state & kObjectWalksPath) != 0 ? 0 : 1;
}

// ---- creating and removing

void ScriptEngine::OpSpawnObj() {
    const uint16_t t = FetchWord();
    const int16_t dx = static_cast<int16_t>(FetchWord());
    const int16_t dy = static_cast<int16_t>(FetchWord());
    const uint16_t k = FetchWord();
    const int index = GameObjectBank != nullptr ? GameObjectBank->SpawnObject(t, dx, dy, k) : -1;
    // A failed spawn, -1, reaches the script as 65535; index 0 is a valid object.
    R[kResultRegister] = static_cast<uint16_t>(index);
}

void ScriptEngine::OpSpawnMonsters() {
    const uint16_t t = FetchWord();
    const uint16_t n = FetchWord();
    const uint16_t k = FetchWord();
    const uint16_t id = FetchWord();
    if ((Saved.scriptFlags[kFlagsWordSpawns] & kNoMoreSpawns) != 0) return;
    // This check must stay ahead of the shifts below, since shifting a 32-bit value by 32 or more
    // is undefined.
    if (id >= kSpawnMarks) {
        ScriptFault("SpawnMonsters names spawn mark %u, which does not exist", id);
        return;
    }
    // Each mark spawns once for as long as its bit stays set: id 3 sets bit 8, and a second call
    // with id 3 finds it and returns without a log line.
    if ((KindRewards.spawnMarks & (1u << id)) != 0) return;
    KindRewards.spawnMarks |= 1u << id;
    KindRewards.trackingOn = 1;
    // Only the first eight marks have a kill counter; the others spawn untracked monsters.
    if (id < kKillKinds) {
        // The counter is cleared and switched on before the monsters appear, so that it starts
        // from zero for this group.
        KindRewards.killPoints[id] = 0;
        KindRewards.tracked[id] = 1;
    }
    if (GameObjectBank != nullptr) GameObjectBank->SpawnObjects(t, n, k, id < kKillKinds ? id : -1);
    Saved.scriptFlags[kFlagsWordSpawns] |= kKindPresentBit;
}

void ScriptEngine::OpActorDie() {
    const int o = ObjectOperand(ReadValue(), "ActorDie");
    if (o < 0) return;
    FieldObjects[o].hp = 0;
    Actor& a = ObjectActor(o);
    // The actor is not freed here: it enters the dying state with timer and stun at 64, and is
    // marked as dying.
    StartTimedState(a, kDyingState);
    a.flags |= kActorDying;
    PlaySe(kSeDies);
}

void ScriptEngine::OpActorState4() {
    const int o = ObjectOperand(ReadValue(), "ActorState4");
    if (o >= 0) StartTimedState(ObjectActor(o), 4);
}

void ScriptEngine::OpActorState5() {
    const int o = ObjectOperand(ReadValue(), "ActorState5");
    if (o >= 0) StartTimedState(ObjectActor(o), 5);
}

void ScriptEngine::OpResetSpells() {
    ResetSpellInstances();
    // The count comes from saved data, so it is capped at the size of the party array.
    // Invisibility is taken off here as well as the spell instances.
    for (uint32_t i = 0; i < std::min<uint32_t>(Saved.partyCount, kPartySize); ++i) {
        Saved.party[i].status &= ~kStatusInvisible;
    }
}

// Frees the actors of floating-type monsters at once, without the dying state or the sound of
// OpActorDie. Overwriting the whole flag word also drops the monster bit, and the link is reset so
// that the free slot refers to no other actor.
void ScriptEngine::OpRemoveFlaggedMonsters() {
    for (int o = 0; o < kObjectCount; ++o) {
        Actor& a = ObjectActor(o);
        if ((a.flags & kActorMonster) == 0 || (a.flags & kActorFree) != 0) continue;
        if ((FieldObjects[o].typeFlags & kTypeFloats) == 0) continue;
        a.flags = kActorFree;
        a.link = kNoLink;
    }
}

// ---- other actors

void ScriptEngine::OpSetActorHitStun() {
    // This number counts in the whole actor table, party members included, unlike the field object
    // numbers most handlers here take.
    const uint16_t a = ReadValue();
    const uint16_t v = FetchWord();
    if (a < kActorCount) {
        ActorTable[a].hitStun = v;
    } else {
        ScriptFault("SetActorHitStun names actor %u, which does not exist", a);
    }
}

void ScriptEngine::OpStartScriptedWalk() {
    const uint16_t m = ReadValue();
    const uint16_t v = FetchWord();
    if (m >= std::min<uint32_t>(Saved.partyCount, kPartySlots)) {
        ScriptFault("StartScriptedWalk names party member %u, who is not in the party", m);
        return;
    }
    ScriptedWalkState& walk = ScriptedWalks[m];
    // Clearing the whole record first keeps progress of an earlier walk out of the new one.
    walk = ScriptedWalkState{};
    walk.active = 1;
    walk.pathIndex = v;
    Actor& a = ActorTable[m];
    // The walk starts from the pixel position of the member's cell, 16 pixels a cell with y taken
    // two rows higher: column 10, row 12 gives x = 160 and y = 160.
    a.x = a.col * 16;
    a.y = (a.row - 2) * 16;
}

void ScriptEngine::OpSetActorFacing() {
    const uint16_t a = FetchWord();
    const uint16_t f = FetchWord();
    if (a >= kActorCount) {
        ScriptFault("SetActorFacing names actor %u, which does not exist", a);
        return;
    }
    Actor& actor = ActorTable[a];
    // Only the walk frame survives from the old pose. An operand of 0 sets the facing-left bit,
    // and any other value leaves it clear.
    actor.pose = (actor.pose & kPoseWalkFrame) | (f == 0 ? kPoseFacingLeft : 0);
}

// ---- boss gauge and healing

void ScriptEngine::OpBossGauge() {
    const uint16_t on = FetchWord();
    if (on != 0) {
        BossGauge.state = kGaugeSlidingIn;
        SumActiveMonsterHp();
        Saved.scriptFlags[kFlagsWordSpawns] |= kKindPresentBit;
        // The gauge starts empty and at panel x 640, then slides in.
        BossGauge.value = 0;
        BossGauge.fillTarget = 0;
        BossGauge.panelX = kGaugePanelOff;
        KindRewards.killPoints[0] = 0;
        // Taking mark 0 and its kill counter for the boss means that a later SpawnMonsters with id
        // 0 is refused.
        KindRewards.spawnMarks |= 1;
        KindRewards.tracked[0] = 1;
        KindRewards.trackingOn = 1;
        return;
    }
    Saved.scriptFlags[kFlagsWordSpawns] &= static_cast<uint16_t>(~kKindPresentBit);
    KindRewards.trackingOn = 0;
    // A gauge that is already hidden stays so; setting it to slide out would start a movement for
    // nothing.
    if (BossGauge.state != kGaugeHidden) BossGauge.state = kGaugeSlidingOut;
}

void ScriptEngine::OpHealObj() {
    const int o = ObjectOperand(ReadValue(), "HealObj");
    const uint16_t p = ReadValue();
    if (o < 0) return;
    FieldObject& obj = FieldObjects[o];
    if (p < 100) {
        // Heals p whole hundredths of the maximum, rounded down: with a maximum of 1050 and p = 20
        // that is 10 * 20 = 200. The cap keeps the object from passing its maximum.
        obj.hp = static_cast<uint16_t>(std::min<int32_t>(obj.maxHp, obj.hp + (obj.maxHp / 100) * p));
        // The pool grows by the same percentage of the boss total, not by the HP this object
        // gained: a total of 2000 with 500 left and p = 20 gives 900, and FillTarget then answers
        // 900 / 8 = 112.
        BossPool = std::min(BossTotal, BossPool + (BossTotal / 100) * p);
        BossGauge.fillTarget = FillTarget();
    } else {
        // From 100 up the values are set outright, so no rounding leaves them short of full.
        obj.hp = obj.maxHp;
        BossPool = BossTotal;
        BossGauge.fillTarget = kGaugeFull;
    }
    // Any heal of a valid object brings the gauge in, even if it was hidden before.
    BossGauge.state = kGaugeSlidingIn;
}
