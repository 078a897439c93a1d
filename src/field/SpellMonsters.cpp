/*
 * Turns an effect number into changes to one monster's object and actor records.
 * ApplyMonsterEffect masks the number, narrows it for bosses, and then either edits the fields
 * itself or hands the blow to the damage and kill routines. The damaging effects first fill
 * CurrentSpellStrike, the shared record that describes the striking spell. MagicalBeingsFlee walks
 * the visible actors and starts the flight directly, so the boss restriction plays no part there.
 */
#include "field/SpellMonsters.h"

#include <algorithm>

#include "field/Actor.h"
#include "field/Combat.h"
#include "field/FieldParty.h"
#include "field/SpellEffects.h"
#include "field/SpellPaths.h"
#include "script/ScenarioState.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"

namespace {

enum MonsterEffect : int {
    kMonsterNone = 0,
    kMonsterHpDoubles = 1,
    kMonsterStunned = 2,
    kMonsterDamage = 3,
    kMonsterKilled = 4,
    kMonsterDisarmed = 5,
    kMonsterAttackEighth = 6,
    kMonsterAttackHalved = 7,
    kMonsterSlowed = 8,
    kMonsterLongPause = 9,
    kMonsterPacified = 10,
    kMonsterFacesLeader = 11,
    kMonsterFlees = 12,
    kMonsterHeld = 13,
    kMonsterKilledAny = 14,
    kMonsterDoubleDamage = 15,
    kMonsterBound = 16,
    kMonsterIntDamage = 17,
    kMonsterBoundFast = 18,
    kMonsterSwordBlow = 20,
};

constexpr int kStunFrames = 5;
constexpr int kLongPauseFrames = 240;
constexpr int kFleeMoves = 255;
constexpr uint32_t kPausedByHold = 2;
constexpr uint32_t kPausedFacing = 4;
constexpr uint32_t kFleeClears = 0x2C;
constexpr uint32_t kFleeSets = 0x111;
constexpr uint32_t kBoundClears = 0x1C;

bool Valid(int object) { return object >= 0 && object < kObjectCount; }
int ActorIndex(int object) { return kObjectActorBase + object; }

// What the damage routine reads of the striking spell: the projectile being updated, or the
// cast that strikes every monster at once.
void PrepareStrike() {
    if (CurrentSpell != nullptr) {
        CurrentSpellStrike = {CurrentSpell->power, CurrentSpell->d, CurrentSpell->caster};
    } else {
        // A cast that strikes at once has no instance: its power comes from the spawn parameters,
        // the middle value is 0, and the target field takes the caster's place.
        CurrentSpellStrike = {SpellSpawnParams.power, 0, SpellSpawnParams.target};
    }
}

// The strike record is shared, so it is refilled before the blow; otherwise MonsterTouched would
// work from an earlier spell's values.
void Hurt(int object, Blow blow) {
    PrepareStrike();
    MonsterTouched(object, blow);
}

// Turns a monster toward the leader, or away from it.
void Face(FieldObject& o, const Actor& a, bool towardLeader) {
    // Compares the leader with the monster's middle column: at column 20 and width 4, a leader at
    // column 22 or beyond counts as right. Facing away simply inverts the result.
    const bool leaderRight = ActorTable[0].col >= a.col + a.width / 2;
    o.facing = leaderRight == towardLeader ? kObjectFacingRight : kObjectFacingLeft;
    // The index comes from pointer subtraction, so `o` must be an element of FieldObjects, not a
    // copy.
    ObjectChangeBits[&o - FieldObjects] |= kChangePattern;
}

// State 1 is final here: a later bind of either kind returns at once, without sound or reaction.
// State 2 can still be replaced by 1. `a` must lie inside ActorTable, as its index is taken from
// its address.
void Bind(FieldObject& o, Actor& a, int state) {
    if (a.state == 1) return;
    a.state = state;
    o.param1 = 0;
    o.kind = 0;
    o.flags &= ~kBoundClears;
    a.flags |= kActorSpawned;
    PlaySe(kSePetrified);
    MemberHitReaction(static_cast<int>(&a - ActorTable));
}

void Flee(FieldObject& o, const Actor& a) {
    const int s = SpeedStep[SpellSpeed()];
    o.kind = 4;
    o.moveCountdown = kFleeMoves;
    // The steps scale with the speed setting: at setting 0 they are 48 and -48, at setting 3 they
    // are 12 and -12. The horizontal step is positive whichever way the monster faces.
    o.stepX = 3 * s;
    o.stepY = -3 * s;
    o.flags = (o.flags & ~kFleeClears) | kFleeSets;
    Face(o, a, false);
}

}  // namespace

uint32_t MonsterTypeFlags(int object) {
    return Valid(object) ? static_cast<uint32_t>(FieldObjects[object].typeFlags) : 0;
}

uint32_t MonsterContactFlags(int object) { return Valid(object) ? FieldObjects[object].flags : 0; }

void ApplyMonsterEffect(int object, int effect) {
    if (!Valid(object)) return;
    FieldObject& o = FieldObjects[object];
    const int index = ActorIndex(object);
    Actor& a = ActorTable[index];
    // Drops the strike-all bit 0x80 but keeps 0x20, which is tested before the number is cut to
    // five bits.
    int e = effect & 0x3F;
    if (a.link != kNoLink) {
        // A boss takes only damage and death, and death only as damage.
        if (e == kMonsterKilled || e == kMonsterKilledAny || e == kMonsterDamage) {
            e = kMonsterDamage;
        } else if (e != kMonsterIntDamage && e != kMonsterSwordBlow) {
            // Effects 17 and 20 pass with their own kind of blow. All others end here, 0x20
            // included, so a boss yields no party effect.
            return;
        }
    }
    // Matches only when the low five bits are zero, so the party effect that follows the damage is
    // number 0, regeneration.
    if (e == kEffectPartyBit) {
        Hurt(object, Blow::Spell);
        ApplyPartySpell(effect);
        return;
    }
    switch (e & 0x1F) {
        case kMonsterHpDoubles: o.hp = static_cast<uint16_t>(std::min(o.hp * 2, 255)); break;
        case kMonsterStunned:
            o.behaviourCountdown = kStunFrames;
            o.state |= kObjectPaused;
            a.hitStun = kStunFrames;
            return;
        case kMonsterDamage: Hurt(object, Blow::Spell); return;
        case kMonsterKilled:
        case kMonsterKilledAny: KillMonster(index); return;
        case kMonsterDisarmed: o.param1 = 0; break;
        case kMonsterAttackEighth: o.param1 /= 8; break;
        case kMonsterAttackHalved: o.param1 /= 2; break;
        case kMonsterSlowed:
            // Slows a monster once: an interval of 10 becomes 20, and a second hit finds 20
            // unequal to the type's 10 and changes nothing. An interval of 0 becomes 1, since
            // doubling would leave it at 0.
            if (o.behaviourInterval == GetObjectTypeByte(o.type)) {
                o.behaviourInterval = std::min(o.behaviourInterval == 0 ? 1 : o.behaviourInterval * 2, 255);
                o.flags &= ~kObjectEveryFrame;
            }
            break;
        case kMonsterLongPause:
            o.behaviourCountdown = kLongPauseFrames;
            o.state |= kObjectPaused;
            break;
        case kMonsterPacified:
            o.param1 = 0;
            o.kind = 0;
            o.flags |= kObjectFloats;
            break;
        case kMonsterFacesLeader:
            o.state |= kPausedFacing;
            Face(o, a, true);
            break;
        case kMonsterFlees: Flee(o, a); break;
        case kMonsterHeld: o.state |= kPausedByHold; break;
        case kMonsterDoubleDamage:
            PrepareStrike();
            SpellHitsMonster(object);
            return;
        case kMonsterBound: Bind(o, a, 1); return;
        case kMonsterIntDamage: Hurt(object, Blow::CasterInt); return;
        case kMonsterBoundFast: Bind(o, a, 2); return;
        case kMonsterSwordBlow: Hurt(object, Blow::SpellBlow); return;
        default: break;
    }
    // Reached by the cases that break, unknown numbers included. The cases that return either skip
    // this reaction, as the stun does, or leave it to the routine they called.
    MemberHitReaction(index);
}

void MagicalBeingsFlee() {
    for (int k = 0; k < VisibleActorCount && k < kActorCount; ++k) {
        const int index = VisibleActors[k];
        const Actor& a = ActorTable[index];
        // One comparison demands the monster bit and the absence of both other bits.
        if ((a.flags & (kActorMonster | kActorUnstrikable | kActorFree)) != kActorMonster) continue;
        const int object = ObjectOfActor(index);
        if (object < 0 || (FieldObjects[object].typeFlags & kTypeMagicalBeing) == 0) continue;
        // Flight and reaction go to the object's own actor, kObjectActorBase + object, whichever
        // visible actor led to it.
        Flee(FieldObjects[object], ActorTable[ActorIndex(object)]);
        MemberHitReaction(ActorIndex(object));
    }
}
