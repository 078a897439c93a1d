/*
 * Turns a member's chosen item, or the sword skill, into live spell instances. CastSpell checks
 * the item, takes its cost, fills SpellSpawnParams and calls SpawnKind, which picks a behaviour
 * and a placement pattern; SpecialAttack fills the same block and places its one blow directly.
 * All placements end in SpawnSpellInstance, which copies the block into a free record and takes
 * one unit of the caster's quota. The block keeps its values between spawns, so a change must come
 * before the spawn it is meant for. Position and facing come from CurrentActor, the quota from
 * CurrentCharacter.
 */
#include "field/SpellCasting.h"

#include <algorithm>
#include <cstring>

#include "engine/Palette.h"
#include "engine/Random.h"
#include "field/Actor.h"
#include "field/FieldParty.h"
#include "field/FieldPending.h"
#include "field/SpellBehaviours.h"
#include "field/SpellBursts.h"
#include "field/SpellEffects.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"

namespace {

constexpr uint16_t kSpellActorFlags = kActorMagicSheet;
constexpr int kFacingRight = 4;
constexpr int kFacingLeft = 0;
constexpr uint32_t kUnable = kStatusFrozen | kStatusStoned | kStatusDead;
constexpr uint32_t kStruckWithMagic = 2;  // fight-style bit
constexpr int kSpecialPower = 10;
constexpr int kSwordBlowEffect = kEffectSwordBlow;
constexpr int kSwordBlowClasses = 31;
constexpr int kSwordBlowFrames = 15;

int Speed() { return SpellSpeed(); }
Actor& Caster() { return *CurrentActor; }
bool FacingRight() { return (Caster().pose & kPoseFacingLeft) == 0; }
int RosterIndex() { return CurrentCharacter != nullptr ? static_cast<int>(CurrentCharacter->rosterIndex) : -1; }
// Gives 0 when no character is set or its roster index lies outside the quota table, so the
// patterns that ask for a minimum then place nothing.
int Quota() {
    const int r = RosterIndex();
    return r >= 0 && r < kCasterSlots ? CasterQuota[r] : 0;
}
bool Mirrorable(int visual) {
    const SpellVisual* v = FindSpellVisual(visual);
    return v != nullptr && v->mirrorable != 0;
}
int Width(int visual) { return GameSpellEffects != nullptr ? GameSpellEffects->GetEffectWidth(visual) : 0; }
int PartyCount() { return static_cast<int>(std::min<uint32_t>(Saved.partyCount, kPartySlots)); }

// Wipes the whole block, so delays, offsets and a to d from the last cast do not leak into this
// one. What a kind does not set afterwards is zero.
void ResetParams(int target) {
    SpellSpawnParams = SpellSpawnParamBlock{};
    SpellSpawnParams.flags = kSpellActorFlags;
    SpellSpawnParams.target = target;
    SpellSpawnParams.classMask = 0xFF;
}

void SetLife(int behaviour, int lifeBase) {
    SpellSpawnParams.behaviour = behaviour;
    SpellSpawnParams.lifeBase = lifeBase;
}

// An instance on a member's body: it follows that member (its target) and lies just above it.
void SpawnOnMember(int slot, int x, int y, int visual) {
    // The target must be in the block before the spawn copies it. The priority is corrected
    // afterwards, because SpawnSpellInstance derives it from CurrentActor, who may be another
    // member.
    SpellSpawnParams.target = static_cast<int>(Saved.party[slot].rosterIndex);
    const int actor = SpawnSpellInstance(x, y, visual);
    if (actor != 0) ActorTable[actor].priority = ActorTable[slot].priority + 1;
}

void SpawnLeft(int col, int row, int visual) {
    if (Mirrorable(visual)) SpellSpawnParams.flags |= kActorMirrored;
    SpawnSpellInstance((col - Width(visual)) * 16, row * 16, visual);
}

void SpawnRight(int col, int row, int visual) { SpawnSpellInstance((col + 2) * 16, row * 16, visual); }

// Kinds 8 and 28: one in front, one behind, the one in the caster's facing first.
void SpawnFrontAndBack(int col, int row, int visual) {
    const int w = Width(visual);
    const auto right = [&]() { SpawnSpellInstance((col + 2) * 16, (row - 2) * 16, visual); };
    const auto left = [&]() {
        if (Mirrorable(visual)) SpellSpawnParams.flags |= kActorMirrored;
        SpawnSpellInstance((col - w) * 16, (row - 2) * 16, visual);
    };
    // Flags and direction carry over from the first spawn to the second. The XOR turns 4 into 0
    // and back; on the left-first path the mirrored flag has to be cleared or the right-hand
    // picture would be mirrored too.
    if (FacingRight()) {
        right();
        SpellSpawnParams.direction ^= 4;
        left();
    } else {
        left();
        SpellSpawnParams.flags &= ~kActorMirrored;
        SpellSpawnParams.direction ^= 4;
        right();
    }
}

// Kind 10: a column of spinning shots ahead, every third row upward, and one more in front.
void SpawnSpinningColumn(int col, int row, int visual) {
    int k = 0;
    // Nine here plus the last spawn make ten at most, the number that kind 10 asks the quota for.
    // From row 10 the loop uses rows 5, 2 and -1 with visuals +1, +0 and +1; the next row, -4, is
    // past the limit.
    for (int r = row - 5; k < 9 && r >= -2; r -= 3, ++k) SpawnSpellAhead(col, r, k % 2 == 0 ? visual + 1 : visual);
    SpawnSpellAhead(col, row - 2, visual + 2);
}

// Kind 14: a cluster ahead that rises with the caster while the view scrolls by itself.
void SpawnScrollCluster(int col, int row, int visual) {
    const int s = FacingRight() ? 2 : -2;
    SpellSpawnParams.startDelay = 1;
    SpawnSpellAhead(col + 2 * s, row - 1, visual + 1);
    for (int delay : {1, 3, 5}) {
        SpellSpawnParams.startDelay = delay;
        SpawnSpellAhead(col + s, row - 1, visual + 2);
    }
    SpellSpawnParams.startDelay = 5;
    SpawnSpellAhead(col, row - 1, visual);
}

// Kind 29: a fan of fifteen on each side.
void SpawnFan(int col, int row, int visual) {
    int s = FacingRight() ? 2 : -2;
    int t = FacingRight() ? 1 : -1;
    const int speed = Speed();
    // Each pass places 2 + 6 * 2 + 1 = 15 instances, so both sides use the 30 units that kind 29
    // checks. The second pass goes against the caster's facing, so the side has to come from
    // direction, as the Alt placement does it.
    for (int side = 0; side < 2; ++side) {
        SpellSpawnParams.startDelay = 1;
        SpawnSpellAheadAlt(col + 2 * s, row - 1, visual + 1);
        SpawnSpellAheadAlt(col + s, row - 1, visual + 2);
        for (int k = 0; k < 6; ++k) {
            // Pairs appear speed + 1 updates apart: at speed 2 the delays are 2, 5, 8, 11, 14 and
            // 17. Even pairs lie 3 and 1 columns out, odd pairs 4 and 2, so neighbouring pairs
            // interleave.
            SpellSpawnParams.startDelay = (speed + 1) * k + 2;
            if (k % 2 == 0) {
                SpawnSpellAheadAlt(col + t + s, row - 1, visual + 2);
                SpawnSpellAheadAlt(col + t, row - 1, visual + 2);
            } else {
                SpawnSpellAheadAlt(col + 2 * s, row - 1, visual + 2);
                SpawnSpellAheadAlt(col + s, row - 1, visual + 2);
            }
        }
        SpellSpawnParams.startDelay = 5 * speed + 7;
        SpawnSpellAheadAlt(col, row - 1, visual);
        s = -s;
        t = -t;
        SpellSpawnParams.direction ^= 4;
    }
}

void SpawnOnEveryMember(uint32_t skip, int dx, int visual) {
    for (int slot = 0; slot < PartyCount(); ++slot) {
        if ((Saved.party[slot].status & skip) != 0) continue;
        const Actor& member = ActorTable[slot];
        SpawnOnMember(slot, member.col * 16 + dx, member.row * 16, visual);
    }
}

// Spawns the instances of spell kind `kind` from the caster at (col, row).
void SpawnKind(int kind, int e, bool mirrorable) {
    const int col = Caster().col;
    const int row = Caster().row;
    const int speed = Speed();
    SpellSpawnParamBlock& p = SpellSpawnParams;
    // A kind sets its own fields over what CastSpell filled in, then spawns. Only some patterns
    // check the quota first; the others place instances until it runs out. A life base of 0 means
    // no time limit: the countdown in UpdateInstance goes from 0 to -1 and misses its end test, so
    // a hit or the behaviour has to end the instance.
    switch (kind) {
        case 1:
            SetLife(kBehaviourStraight, 0);
            p.startDelay = 1;
            SpawnSpellRow(col, row - 1, e);
            break;
        case 2:
            SetLife(mirrorable ? kBehaviourFacing : kBehaviourStraight, 10);
            SpawnHomingVolley(e);
            break;
        case 3:
            SetLife(mirrorable ? kBehaviourHomingFacing : kBehaviourHoming, 50);
            SpawnHomingVolley(e);
            break;
        case 4:
        case 6:
            SetLife(kind == 4 ? kBehaviourOrbit : kBehaviourWideOrbit, kind == 4 ? 50 : 80);
            // All eight start at one point and differ only in direction: 0 to 231 in steps of 33,
            // or 0 to 469 in steps of 67.
            for (int k = 0; k < 8; ++k) {
                p.direction = k * (kind == 4 ? 33 : 67);
                SpawnSpellInstance(col * 16 + 8, row * 16 - 16, e);
            }
            break;
        case 5:
            SetLife(kBehaviourShield, 4);
            p.piercing = 1;
            SpawnSpellAhead(col, row - 1, e);
            break;
        case 7:
            SetLife(kBehaviourTrail, 40);
            p.children = 4;
            p.startDelay = 1;
            p.c = 2 * speed + 2;
            for (int b : {0, 1}) {
                p.b = b;
                SpawnSpellAhead(col, row - 1, e);
            }
            break;
        case 8:
        case 28:
            SetLife(kind == 8 ? kBehaviourBack : kBehaviourAccelerating, 20);
            if (kind == 28) {
                p.a = 0;
                p.c = 0;
                p.d = 2;
            }
            SpawnFrontAndBack(col, row, e);
            break;
        case 9:
            PlaySe(kSeSpellFlash);
            FlashWhite(2);
            break;
        case 10:
            if (Quota() < 10) break;
            SetLife(kBehaviourSpinning, 20);
            p.piercing = 1;
            p.startDelay = 1;
            p.c = 4;
            SpawnSpinningColumn(col, row, e);
            break;
        case 11:
            SetLife(kBehaviourFrontGuard, 60);
            p.piercing = 1;
            SpawnSpellInstance(col * 16, row * 16, e);
            // The first instance already holds its copy of the block, so these changes touch the
            // second alone.
            p.behaviour = kBehaviourRearGuard;
            p.flags |= kActorMirrored;
            SpawnSpellInstance(col * 16, row * 16, e);
            break;
        case 12:
        case 33:
            SetLife(kind == 12 ? kBehaviourFourWay : kBehaviourTwoWay, kind == 12 ? 8 : 16);
            p.children = 1;
            p.startDelay = 1;
            SpawnSpellAhead(col, kind == 12 ? row - 1 : row - 2, e);
            break;
        case 13:
            SetLife(kBehaviourBobbing, 24);
            p.startDelay = 1;
            // As the speed value grows, b shrinks while c and d grow: 3 gives 4, 12 and 12; the
            // maximum of 9 gives 1, 30 and 30, so b never reaches 0.
            p.b = 16 / (speed + 1);
            p.c = p.d = 3 * (speed + 1);
            SpawnSpellAhead(col, row - 2, e);
            break;
        case 14:
            if (Quota() < 20) break;
            SetLife(kBehaviourScrollShot, 0);
            p.piercing = 1;
            SpawnScrollCluster(col, row, e);
            break;
        case 15:
            SetLife(kBehaviourRain, 48);
            SpawnSpellInstance(col * 16, 0, e);
            break;
        case 16:
            SetLife(kBehaviourThreeWay, 6);
            // Replaces the facing value in direction; SpawnSpellAhead still chooses the side by
            // the caster's pose.
            p.direction = 2;
            SpawnSpellAhead(col, row - 2, e);
            break;
        case 18:
        case 24:
        case 25:
            p.piercing = 1;
            SpawnSpellBurst(kind == 18 ? 0 : kind == 24 ? 1 : 2);
            break;
        case 19:
            SetLife(kBehaviourLob, 64);
            p.piercing = 1;
            p.startDelay = 1;
            p.a = 16 / (speed + 1);
            p.b = -20 / (speed + 1);
            p.c = 0;
            p.d = speed + 2;
            SpawnSpellAhead(col, row - 2, e);
            break;
        case 20:
        case 32:
            SetLife(kBehaviourBoomerang, 16);
            p.startDelay = 1;
            // One less than half the life: at speed 3 the life is 16 * 4 = 64 and c is 31.
            p.c = 8 * (speed + 1) - 1;
            if (kind == 20) {
                SpawnSpellRow(col, row - 1, e);
            } else {
                SpawnSpellAhead(col, row - 1, e);
            }
            break;
        case 21:
        case 22:
        case 27:
        case 31:
            SetLife(kind == 21 ? kBehaviourDiagonal : kind == 22 ? kBehaviourRoller : kind == 27 ? kBehaviourShell : kBehaviourStraight,
                    kind == 21 ? 10 : kind == 22 ? 20 : kind == 27 ? 10 : 0);
            p.startDelay = kind == 27 ? 0 : 1;
            SpawnSpellAhead(col, row - 1, e);
            break;
        case 23:
            SetLife(kBehaviourOnMember, 60);
            p.piercing = 1;
            SpawnOnEveryMember(kUnable, -16, e);
            break;
        case 26:
            SetLife(kBehaviourMeteorRain, 48);
            SpawnSpellAhead(col, 0, e);
            break;
        case 29:
            if (Quota() < 30) break;
            SetLife(kBehaviourStraight, 0);
            p.piercing = 1;
            SpawnFan(col, row, e);
            break;
        case 30:
            SetLife(kBehaviourHeadings, 50);
            p.a = -1;
            SpawnHomingVolley(e);
            break;
        case 34:
            SetLife(kBehaviourAboveMember, 0);
            p.piercing = 1;
            p.c = 30;
            SpawnSpellInstance(col * 16, (row - 6) * 16, e);
            PlaySe(kSeSpellFlash);
            FlashWhite(1);
            break;
        case 35:
            SetLife(kBehaviourOnEveryMember, 0);
            p.piercing = 1;
            p.c = 30;
            SpawnOnEveryMember(kStatusDead, 0, e);
            PlaySe(kSeBlessing);
            break;
        default: break;  // 17 and kinds outside the table: the cost is paid, nothing is spawned
    }
}

// A used special item vanishes unless the herb refill technique pays for it with one of each herb
// that the item names.
void UseUpSpecialItem(CharacterRecord& member, ItemRecord& item) {
    // The choice is cleared even when the herbs pay and the item stays, so CastSpell refuses until
    // a slot is chosen again.
    member.magicSlot = -1;
    // For a special item this field is a bit mask of herb kinds, not a cost: 5 asks for kinds 0
    // and 2. With the technique, a mask of 0 keeps the item for free.
    const uint8_t herbs = item.spellMpCost;
    bool refill = (member.flags & kFlagHerbs) != 0;
    // All kinds are checked before one is taken, so a shortage of the second herb does not cost
    // the first.
    for (uint32_t k = 0; k < kHerbKinds && refill; ++k) {
        if ((herbs & (1u << k)) != 0 && member.herbs[k] == 0) refill = false;
    }
    if (!refill) {
        std::memset(&item, 0, sizeof item);
        return;
    }
    for (uint32_t k = 0; k < kHerbKinds; ++k) {
        if ((herbs & (1u << k)) != 0) --member.herbs[k];
    }
}

}  // namespace

int SpawnSpellInstance(int x, int y, int visual) {
    const int caster = RosterIndex();
    // The checks come before a record is touched, so a refused spawn costs no quota and leaves the
    // pool as it was.
    if (!CasterHasQuota(caster) || FindSpellVisual(visual) == nullptr || CurrentActor == nullptr) return 0;
    int i = 0;
    while (i < kSpellInstances && SpellInstances[i].actor != 0) ++i;
    if (i == kSpellInstances) return 0;
    const SpellSpawnParamBlock& p = SpellSpawnParams;
    SpellInstance& s = SpellInstances[i];
    // This clears the record and sets its actor index, so it must come before the other fields.
    // The visual in turn must be set before PlaceSpellActor, which reads the frame for the actor's
    // size and row.
    StartSpellRecord(s);
    s.power = p.power;
    s.piercing = p.piercing;
    s.classMask = p.classMask;
    s.monsterEffect = p.monsterEffect;
    s.life = (Speed() + 1) * p.lifeBase;
    s.children = p.children;
    s.caster = caster;
    SetSpellVisual(s, visual);
    PlaceSpellActor(s, p.flags, CurrentActor->priority + 1, x + p.offsetX, y + p.offsetY);
    --CasterQuota[caster];
    const int sound = FindSpellVisual(visual)->sound;
    if (sound != 0) PlaySe(sound);
    return s.actor;
}

int SpawnSpellAhead(int col, int row, int visual) {
    if (FacingRight()) return SpawnSpellInstance((col + 2) * 16, row * 16, visual);
    if (Mirrorable(visual)) SpellSpawnParams.flags |= kActorMirrored;
    return SpawnSpellInstance((col - Width(visual)) * 16, row * 16, visual);
}

int SpawnSpellAheadAlt(int col, int row, int visual) {
    // Any direction other than 0 counts as right. The flag is cleared on this side because an
    // earlier spawn to the left may have set it.
    if (SpellSpawnParams.direction != kFacingLeft) {
        if (Mirrorable(visual)) SpellSpawnParams.flags &= ~kActorMirrored;
        return SpawnSpellInstance((col + 2) * 16, row * 16, visual);
    }
    if (Mirrorable(visual)) SpellSpawnParams.flags |= kActorMirrored;
    return SpawnSpellInstance((col - Width(visual)) * 16, row * 16, visual);
}

void SpawnSpellRow(int col, int row, int visual) {
    if (Quota() <= 2) return;
    const int w = Width(visual);
    // The farthest is spawned first on both sides. With width 2 and column 10 the cells are 16,
    // 14, 12 to the right and 4, 6, 8 to the left; the extra + w on the left undoes the width that
    // SpawnLeft subtracts.
    if (FacingRight()) {
        for (int k : {2, 1, 0}) SpawnRight(col + k * w, row, visual);
    } else {
        for (int k : {3, 2, 1}) SpawnLeft(col - k * w + w, row, visual);
    }
}

void SpawnHomingVolley(int visual) {
    if (Quota() < 8) return;
    int targets[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int found = 0;
    for (int k = 0; k < VisibleActorCount && k < kActorCount && found < 8; ++k) {
        const int index = VisibleActors[k];
        if ((ActorTable[index].flags & (kActorMonster | kActorFree)) == kActorMonster) targets[found++] = index;
    }
    SpellSpawnParams.c = 0;
    const int col = Caster().col;
    const int row = Caster().row;
    const int x = FacingRight() ? (col + 2) * 16 : (col - Width(visual)) * 16;
    // Shots beyond the number of monsters found keep target -1: with three monsters, shots 3 to 7
    // have none. Direction is the shot's number here, not the facing.
    for (int k = 0; k < 8; ++k) {
        SpellSpawnParams.target = targets[k];
        SpellSpawnParams.direction = k;
        SpawnSpellInstance(x, row * 16 - 16, visual);
    }
}

void SpawnSpellBurst(int variant) {
    static constexpr int kNeeds[3] = {10, 30, 21};
    // The needs match the pattern sizes: 10, three waves of 10, and 21, so the quota does not cut
    // a burst short.
    if (variant < 0 || variant > 2 || Quota() < kNeeds[variant]) return;
    const int m = Speed() < 3 ? 1 : 2;
    // With the speed capped at 9 the base is at least 3. Speed 0 gives 12 updates, speed 3 gives 9
    // * 4 = 36 and speed 9 gives 3 * 10 = 30.
    SetLife(kBehaviourReveal, 12 - Speed());
    const auto spawn = [&](const BurstEntry& entry, int base) {
        // Assigned, not added, so a mirrored or hidden entry does not pass its flags on to the
        // next one.
        SpellSpawnParams.flags = static_cast<uint16_t>(entry.flags | kSpellActorFlags);
        SpellSpawnParams.c = entry.delay * m;
        SpellSpawnParams.d = m;
        SpawnSpellInstance(base + entry.x, entry.y, entry.visual);
    };
    const int casterX = Caster().col * 16;
    if (variant == 0) {
        for (const BurstEntry& entry : BurstSmallPatterns[Random() & 7].entries) spawn(entry, casterX);
    } else if (variant == 1) {
        // The first wave starts eight columns left of the caster, but not below 0: column 20 gives
        // bases 192, 320 and 448, column 5 gives 0, 128 and 256.
        int base = Caster().col < 8 ? 0 : (Caster().col - 8) * 16;
        for (int wave = 0; wave < kBurstWaves; ++wave, base += 128) {
            for (const BurstEntry& entry : BurstWavePatterns[BurstWaveList[Random() & 15]].entries) spawn(entry, base);
        }
    } else {
        for (const BurstEntry& entry : BurstLargePatterns[Random() & 3].entries) spawn(entry, casterX);
    }
}

void CastSpell(int member) {
    if (member < 0 || member >= kPartySlots || CurrentActor == nullptr) return;
    CharacterRecord& caster = Saved.party[member];
    CurrentCharacter = &caster;
    if (caster.magicSlot < 0 || caster.magicSlot >= static_cast<int32_t>(kItemSlots)) return;
    ItemRecord& item = caster.items[caster.magicSlot];
    // A visual beyond the table would draw from nowhere: such an item does not cast.
    if (item.Empty() || FindSpellVisual(item.spellVisual) == nullptr) return;
    const bool special = item.slotType == kSlotSpecial;
    int power = kSpecialPower;
    if (!special) {
        uint32_t cost = item.spellMpCost;
        if ((caster.flags & kSkillMpHalf) != 0) cost /= 2;
        // All refusals come before the points are taken. Halving rounds down, so a cost of 7
        // becomes 3 and a cost of 1 becomes 0. Special items skip this whole block: a curse or a
        // lack of points does not stop them.
        if (item.magic == 0 || (caster.status & kStatusCursed) != 0 || caster.stats[kStatInt] <= 0 || caster.mp < cost) return;
        caster.mp -= cost;
        caster.fightMarks |= kStruckWithMagic;
        power = caster.stats[kStatInt];
        // The panel shows the points that are left.
        DrawMemberMp(member);
    }
    // Copied now because UseUpSpecialItem may zero the item's record before these values are last
    // used.
    const int visual = item.spellVisual;
    const uint8_t effect = item.spellParam1;
    const uint8_t classes = item.spellParam2;
    const int kind = item.spellKind & 0x7F;
    ResetParams(static_cast<int>(caster.rosterIndex));
    SpellSpawnParams.visual = visual;
    SpellSpawnParams.classMask = classes;
    SpellSpawnParams.monsterEffect = effect;
    SpellSpawnParams.direction = FacingRight() ? kFacingRight : kFacingLeft;
    // The top bit of either byte makes the spell piercing; the low seven bits of spellKind are the
    // kind. 0x85 is kind 5 with piercing.
    SpellSpawnParams.piercing = (item.magic & 0x80) | (item.spellKind & 0x80);
    SpellSpawnParams.power = power;
    // Shifts each spawn half a cell up and left. The pointer needs no check, as the visual was
    // looked up before the cost was paid.
    if (FindSpellVisual(visual)->frameTable == kSecondHalfTable) SpellSpawnParams.offsetX = SpellSpawnParams.offsetY = -8;
    const bool mirrorable = Mirrorable(visual);
    if (special) UseUpSpecialItem(caster, item);
    // Strikes at once, before the instances exist; the kind is still spawned afterwards.
    if ((effect & kEffectStrikeAll) != 0 && GameSpellEffects != nullptr) GameSpellEffects->ApplyToAllMonsters(effect, classes);
    SpawnKind(kind, visual, mirrorable);
}

void SpecialAttack(int member, int kind) {
    if (kind != 0 || member < 0 || member >= kPartySlots || CurrentActor == nullptr) return;
    const CharacterRecord& m = Saved.party[member];
    CurrentCharacter = &Saved.party[member];
    ResetParams(static_cast<int>(m.rosterIndex));
    SpellSpawnParams.visual = kVisualSwordBlow;
    SpellSpawnParams.monsterEffect = kSwordBlowEffect;
    SpellSpawnParams.power = m.stats[kStatStr] / 2;
    SpellSpawnParams.classMask = kSwordBlowClasses;
    SpellSpawnParams.piercing = 1;
    SpellSpawnParams.behaviour = kBehaviourSwordBlow;
    SpellSpawnParams.c = kSwordBlowFrames;
    SpellSpawnParams.d = (m.flags & kSkillHardHit) != 0 ? 1 : 0;
    SpellSpawnParams.direction = FacingRight() ? kFacingRight : kFacingLeft;
    const int actor = SpawnSpellAhead(Caster().col, Caster().row, kVisualSwordBlow);
    // Measured from slot 0, whichever member strikes, in place of the priority taken from
    // CurrentActor.
    if (actor != 0) ActorTable[actor].priority = ActorTable[0].priority + 1;
}
