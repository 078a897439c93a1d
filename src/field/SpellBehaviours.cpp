/*
 * Moves the current spell instance by one step of its behaviour. RunSpellBehaviour picks a routine
 * by the instance's behaviour number, and the routine works on two shared pointers, the spell and
 * its actor, which must both be set beforehand. Pixel positions are changed first and the map cell
 * is then derived from them. The instance's small counters are reused with a different meaning by
 * each behaviour. A routine may end the instance, spawn children through the shared spawn
 * parameters, or write a new behaviour number that takes over at the next call.
 */
#include "field/SpellBehaviours.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "engine/Random.h"
#include "field/Actor.h"
#include "field/FieldMap.h"
#include "field/FieldParty.h"
#include "field/ObjectBank.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/SpellEffects.h"
#include "field/SpellPaths.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"

namespace {

constexpr uint32_t kUnable = kStatusFrozen | kStatusStoned | kStatusDead;
constexpr int kDropEndRow = 40;   // drops and meteors that fall this far are gone
// Rows 40 to 49 end a falling piece. A row of 50 or more is not taken as fallen out, and the piece
// lives on.
constexpr int kDropLimitRow = 50;
// Upper limit, in pixels per call, of the fall speed a lobbed shot can build up.
constexpr int kMaxLobFall = 16;

SpellInstance& Spell() { return *CurrentSpell; }
Actor& Self() { return *CurrentActor; }
// Ask this after any move that may have ended the instance, before touching its fields or its
// actor again.
bool Alive() { return CurrentSpell != nullptr && CurrentSpell->actor != 0; }
int Step() { return SpeedStep[SpellSpeed()]; }
// The saved count is capped so that loops over the party stay inside its slots.
int PartyCount() { return static_cast<int>(std::min<uint32_t>(Saved.partyCount, kPartySlots)); }
bool MemberAble(int slot) { return (Saved.party[slot].status & kUnable) == 0; }
int Sign(int v) { return (v > 0) - (v < 0); }

// Spells name their caster and target by roster index, not by party slot, so the slot is looked up
// afresh for each use.
int SlotOfRosterIndex(int roster) {
    for (int slot = 0; slot < PartyCount(); ++slot) {
        if (static_cast<int>(Saved.party[slot].rosterIndex) == roster) return slot;
    }
    return -1;
}

Actor& CasterActor() { return ActorTable[FindCasterSlot()]; }

// The test comes before the move, so a spell that leaves the screen with this move is ended only
// by the next call. Callers that go on afterwards must check Alive first.
void MoveSpellChecked(int row) {
    if (IsSpellOffScreen()) {
        EndCurrentSpell();
        return;
    }
    MoveSpellInDirection(row);
}

// Direction decides only the sideways drift; the fall is two steps per call for all of them. There
// is no screen test here, so the caller has to end the instance itself.
void MoveSpellFalling() {
    Actor& a = Self();
    a.x += FallDrift[Spell().direction & 7] * Step();
    a.y += 2 * Step();
    RecomputeSpellCell();
}

void SetSpellFacing() {
    const int d = Spell().direction;
    if (d >= 2 && d <= 5) {
        Self().flags &= ~kActorMirrored;
    } else {
        Self().flags |= kActorMirrored;
    }
}

// Counter d runs down the current half of the swing, c reloads it and a holds the side. With b = 2
// and c = d = 5, starting at a = 0, the spell sinks 10 pixels in five calls and rises 10 in the
// next five.
void BobSpellVertical() {
    SpellInstance& s = Spell();
    Self().y += s.a != 0 ? -s.b : s.b;
    RecomputeSpellCell();
    if (--s.d == 0) {
        s.d = s.c;
        s.a ^= 1;
    }
}

// Takes a visual's look without touching the animation's timing.
void TakeVisualLook(int visual) {
    const SpellVisual* v = FindSpellVisual(visual);
    // An unknown visual leaves the old look standing, and the callers carry on with the rest of
    // their change.
    if (v == nullptr) return;
    SpellInstance& s = Spell();
    s.frameTable = v->frameTable;
    s.firstFrame = s.frame = v->firstFrame;
    s.frameCount = v->frameCount;
}

// Hands the frame chosen in the instance to its actor; needed after a behaviour has changed frame
// or frame table by hand.
void TakeFrame() {
    if (GameSpellEffects != nullptr) GameSpellEffects->SetActorFrame(Spell().frame, Spell().frameTable, Self());
}

// Sets pixels only; the caller must recompute the cell once its own offset is added.
void AnchorToCaster() {
    const Actor& caster = CasterActor();
    Self().x = caster.x;
    Self().y = caster.y;
}

// The able member furthest ahead (front) or furthest behind (rear); -1 none.
int OutermostMember(bool front) {
    int best = -1;
    for (int slot = 0; slot < PartyCount(); ++slot) {
        if (!MemberAble(slot)) continue;
        const int col = ActorTable[slot].col;
        // Members at the edge columns do not count: column 0 when seeking the front, column 255
        // when seeking the rear.
        if (front ? col <= 0 : col >= 255) continue;
        // The strict comparison lets the lower slot win a tie: columns 10, 14, 14 give slot 1 as
        // the front.
        if (best < 0 || (front ? col > ActorTable[best].col : col < ActorTable[best].col)) best = slot;
    }
    return best;
}

// The height comes from the caster and only x from the outermost member. When no member is able,
// the guard stays at the caster's own position.
void AnchorToOutermostMember(bool front) {
    AnchorToCaster();
    const int slot = OutermostMember(front);
    if (slot >= 0) Self().x = ActorTable[slot].x + (front ? 32 : -16);
    RecomputeSpellCell();
}

// A target that is no longer in the party falls back to slot 0, so the index into the actor table
// is never negative.
Actor& TargetMemberActor() {
    const int slot = SlotOfRosterIndex(Spell().target);
    return ActorTable[slot < 0 ? 0 : slot];
}

void AnchorToTargetMember(int offset) {
    const Actor& member = TargetMemberActor();
    Self().x = member.x;
    Self().y = member.y + offset;
    RecomputeSpellCell();
}

void AnchorBesideTargetMember() {
    const Actor& member = TargetMemberActor();
    Actor& a = Self();
    a.x = member.x + (Spell().direction == 0 ? -48 : 48);
    a.y = member.y + 16;
    // The cell is set by hand, with the row one below the top cell whatever the actor's height: a
    // member at y = 100 gives y = 116 and row 7 + 1 = 8.
    a.col = a.x / 16;
    a.row = a.y / 16 + 1;
}

// Counts c down; the instance ends when it reaches 0.
void CountDownToEnd() {
    // Decrements before testing, so a count of 1 ends the instance on this very call.
    if (--Spell().c <= 0) EndCurrentSpell();
}

// Here direction is not a heading but the index of a point on the orbit trace, advanced after each
// placement. The position is rebuilt from the caster every call, so the orbit follows the caster
// and no error builds up.
void Orbit(bool wide) {
    SpellInstance& s = Spell();
    const int points = wide ? kOrbit96Points : kOrbit48Points;
    const PathPoint16* trace = wide ? Orbit96() : Orbit48();
    // The double remainder brings a negative start index into range too: -5 on 48 points becomes
    // 43.
    const int index = ((s.direction % points) + points) % points;
    int ox = trace[index].x;
    int oy = trace[index].y;
    if (!wide) {
        // The narrow orbit breathes: the pulse scales the offset in 32nds, so a pulse of 16 turns
        // an offset of 40 into 60. Counter a is the phase and runs from 0 to 63.
        const int pulse = OrbitPulse(s.a);
        ox += pulse * ox / 32;
        oy += pulse * oy / 32;
    }
    const Actor& caster = CasterActor();
    Self().x = caster.x + ox;
    Self().y = caster.y + 8 + oy;
    RecomputeSpellCell();
    s.direction += wide ? WideOrbitStep[SpellSpeed()] : Step();
    if (s.direction > points - 1) s.direction -= points;
    if (!wide && ++s.a > 63) s.a = 0;
}

// Reads the caster's facing on every call, so the shield changes sides when the caster turns. On
// the left its own width is subtracted to make it touch the caster: two cells wide at caster x =
// 200, it covers 168 to 199.
void Shield() {
    const Actor& caster = CasterActor();
    Actor& a = Self();
    if ((caster.pose & kPoseFacingLeft) == 0) {
        a.flags &= ~kActorMirrored;
        a.x = caster.x + 32;
    } else {
        a.flags |= kActorMirrored;
        a.x = caster.x - 16 * a.width;
    }
    a.y = caster.y + 8;
    RecomputeSpellCell();
}

// Each pair gives the child's sideways step b and the number d of calls it spreads. Behaviour,
// direction, life and delay must already be in the shared spawn parameters.
void SpawnChildren(std::initializer_list<std::pair<int, int>> bd) {
    for (const auto& [b, d] : bd) {
        SpellSpawnParams.b = b;
        SpellSpawnParams.d = d;
        // Makes SpreadChild close up again at the end of the parent's remaining life. With life 60
        // and d = 8, c is 52: a child living just as long moves out in calls 1 to 8 and back in
        // calls 53 to 60.
        SpellSpawnParams.c = Spell().life - d;
        GameSpellEffects->SpawnChild(Self().x, Self().y);
    }
}

void Trail() {
    SpellInstance& s = Spell();
    // The child count doubles as a mark for the first run: it is cleared after spawning, so the
    // followers are made once.
    if (s.children != 0 && GameSpellEffects != nullptr) {
        SpellSpawnParams.lifeBase = 40;
        SpellSpawnParams.direction = s.direction;
        SpellSpawnParams.d = s.d;
        SpellSpawnParams.behaviour = s.b == 0 ? kBehaviourFollowA : kBehaviourFollowB;
        for (int k = 1; k <= s.children; ++k) {
            // Followers start at even intervals behind the leader: with c = 4 the delays are 4, 8
            // and 12.
            SpellSpawnParams.startDelay = s.c * k;
            GameSpellEffects->SpawnChild(Self().x, Self().y);
        }
        s.children = 0;
    }
    if (GameSpellEffects == nullptr) return;
    if (s.b != 0) {
        GameSpellEffects->FollowPathB();
    } else {
        GameSpellEffects->FollowPathA();
    }
}

void SpreadParent(int childBehaviour, bool fourWay) {
    SpellInstance& s = Spell();
    if (s.children != 0 && GameSpellEffects != nullptr) {
        const int speed = SpellSpeed();
        const int S = Step();
        SpellSpawnParams.lifeBase = 0;
        SpellSpawnParams.direction = s.direction;
        SpellSpawnParams.behaviour = childBehaviour;
        SpellSpawnParams.startDelay = 0;
        if (fourWay) {
            // An inner and an outer pair, the outer spreading twice as long. At speed 2 they
            // spread for 3 and 6 calls, each call moving one step to either side.
            SpawnChildren({{-S, speed + 1}, {S, speed + 1}, {-S, 2 * speed + 2}, {S, 2 * speed + 2}});
        } else {
            // The two-way children spread for 3 x (speed + 1) calls and then keep their distance.
            // Their c is not set here because TwoWayChild does not read it.
            const int d = 3 * speed + 3;
            for (int b : {-S, S}) {
                SpellSpawnParams.b = b;
                SpellSpawnParams.d = d;
                GameSpellEffects->SpawnChild(Self().x, Self().y);
            }
        }
        s.children = 0;
    }
    MoveSpellChecked(2);
}

// Both counters run from the first call. While d lasts the child moves outwards; once c has run
// out it moves back by the same step.
void SpreadChild() {
    SpellInstance& s = Spell();
    MoveSpellChecked(2);
    if (!Alive()) return;
    if (s.d != 0) {
        Self().y += s.b;
        RecomputeSpellCell();
        --s.d;
    }
    if (s.c != 0) {
        --s.c;
    } else {
        Self().y -= s.b;
        RecomputeSpellCell();
    }
}

void TwoWayChild() {
    SpellInstance& s = Spell();
    MoveSpellChecked(2);
    if (!Alive() || s.d == 0) return;
    Self().y += s.b;
    RecomputeSpellCell();
    --s.d;
}

void Emitter(bool meteors) {
    SpellInstance& s = Spell();
    // The emitter itself is never seen; it only drops children for as long as it lives.
    Self().flags |= kActorHidden;
    // Outside the half-rate calls that are skipped, a coin toss lets through about one call in
    // two.
    if (ObjectHalfRate != 0 || (Random() & 1) != 0 || GameSpellEffects == nullptr) return;
    SpellSpawnParams.lifeBase = 255;
    if (meteors) {
        SpellSpawnParams.behaviour = kBehaviourMeteor;
        SpellSpawnParams.direction = s.direction;
    } else {
        SpellSpawnParams.behaviour = kBehaviourDrop;
        SpellSpawnParams.direction = Random() & 7;
    }
    SpellSpawnParams.startDelay = 0;
    // Any of the 40 cell columns that span the 640-pixel screen, counted from the scroll position.
    const int column = Random() % 40 + ScrollColumn;
    GameSpellEffects->SpawnChild(column * 16, 0);
}

// The hidden flag also marks the first call. The piece is lifted by its full height so that it
// falls in from above the edge: two cells high at y = 0, it starts at -32.
void Reveal() {
    Actor& a = Self();
    if (a.flags & kActorHidden) {
        a.flags &= ~kActorHidden;
        a.y -= 16 * a.height;
    }
}

void Drop() {
    Reveal();
    MoveSpellInDirection(5);
    if (Self().row < kDropLimitRow && (IsSpellOffScreen() || Self().row >= kDropEndRow)) EndCurrentSpell();
}

void Meteor() {
    SpellInstance& s = Spell();
    Actor& a = Self();
    if (a.flags & kActorHidden) {
        Reveal();
        // Starts half a screen to one side, on the first call only, since Reveal has just cleared
        // the hidden flag.
        a.x += s.direction == 0 ? 320 : -320;
    }
    MoveSpellFalling();
    if (a.row >= kDropLimitRow) return;
    if (a.row >= kDropEndRow) {
        EndCurrentSpell();
        return;
    }
    // Ground above the row of the first party slot is ignored, so the meteor falls through higher
    // platforms until it is level with that member.
    if (ActorTable[0].row > a.row || IsStepOffMap(a.col, a.row, 0, 1)) return;
    if (GameFieldMap == nullptr || GameFieldMap->IsRunSolid(a.col, a.row + 1, a.width) == 0) return;
    // From the next call on Blast runs instead. Pauses of c = 3 and d = 3 pictures give 3 x 4 = 12
    // calls before the end.
    s.behaviour = kBehaviourBlast;
    s.a = 0;
    s.c = 3;
    s.d = 3;
    if (s.frameTable == 7) {
        s.frameTable = 13;
        s.firstFrame = s.frame = 24;
    } else {
        TakeVisualLook(kVisualMeteorBlast);
    }
    // Must follow TakeVisualLook, which sets the count; Blast steps the pictures itself.
    s.frameCount = 0;
    s.piercing = 1;
    TakeFrame();
    // The inverse of RecomputeSpellCell, resting the actor on the bottom of its row: row 20 at
    // height 3 gives y = 288, and 288 / 16 + 3 - 1 is 20 again.
    a.y = (a.row - a.height + 1) * 16;
    PlaySe(kSeMeteorLands);
}

// Flies by its motion row; in its last frame it bursts into pieces of the next visual.
void Burst(int row, int childBehaviour, int lifeBase, std::initializer_list<int> directions, int sound) {
    SpellInstance& s = Spell();
    MoveSpellInDirection(row);
    // The pieces must be spawned before the instance ends, as they take its position and visual
    // number.
    if (s.life != 1) return;
    SpellSpawnParams.behaviour = childBehaviour;
    SpellSpawnParams.lifeBase = lifeBase;
    SpellSpawnParams.startDelay = 0;
    if (GameSpellEffects != nullptr) {
        for (int d : directions) {
            SpellSpawnParams.direction = d;
            GameSpellEffects->SpawnEffect(Self().x, Self().y, s.visual + 1);
        }
    }
    EndCurrentSpell();
    if (sound != 0) PlaySe(sound);
}

// First c calls of hiding, then d calls shown in the first picture. With c = 2 and d = 3 the spell
// appears in call 3 and changes its picture in call 5.
void DelayedReveal() {
    SpellInstance& s = Spell();
    if (s.c > 0) {
        --s.c;
        return;
    }
    Self().flags &= ~kActorHidden;
    if (s.d != 0) --s.d;
    if (s.d != 0) return;
    // The frame after each of these is not in the list, so the step happens only once.
    if (s.frame == 0 || s.frame == 5 || s.frame == 21) {
        ++s.frame;
        TakeFrame();
    }
}

void Lob() {
    SpellInstance& s = Spell();
    Actor& a = Self();
    // Every d calls the fall speed b grows by a. From b = -4 with a = 1 and d = 3, it reaches 3 in
    // call 21.
    if (++s.c == s.d) {
        s.b = std::min(s.b + s.a, kMaxLobFall);
        s.c = 0;
    }
    // Landing needs a fall speed of at least 3, so a shot that is rising or near its peak passes
    // the ground test by.
    const bool onGround = s.b >= 3 && !IsStepOffMap(a.col, a.row, 0, 1) && GameFieldMap != nullptr &&
                          GameFieldMap->IsRunSolid(a.col, a.row + 2, a.width) != 0;
    if (!onGround) {
        a.y += s.b;
        MoveSpellChecked(0);
        return;
    }
    s.behaviour = kBehaviourLanded;
    s.piercing = 1;
    TakeVisualLook(kVisualLobLanding);
    TakeFrame();
    a.x -= 16;
    a.col = a.x / 16;
    // The solid run was found two rows down, so one row lower stands directly on it. The row is
    // set first because y is derived from it.
    a.row += 1;
    a.y = (a.row - a.height + 1) * 16;
    PlaySe(kSeLobLands);
}

// While the screen scrolls by itself, positions are relative to the screen, so the scroll movement
// is taken off to keep the spot fixed to the ground.
void Landed() {
    if (AutoScroll == 0) return;
    Self().x -= MoveStep.pixelMoveX;
    Self().col = Self().x / 16;
}

// Counter c runs down on the way out and up on the way back. From c = 20 and b = 0 the turn comes
// in call 21; after that c only grows and no second turn follows.
void Boomerang() {
    SpellInstance& s = Spell();
    if (s.c == 0) {
        s.direction ^= 4;
        Self().flags ^= kActorMirrored;
        s.b ^= 1;
    }
    // Motion row 1 is used near the turn and row 2 farther away; at speed 1 the change lies at c =
    // 6.
    MoveSpellInDirection(s.c < 3 * (SpellSpeed() + 1) ? 1 : 2);
    s.c += s.b == 0 ? -1 : 1;
}

void Roller() {
    Actor& a = Self();
    if (!IsStepOffMap(a.col, a.row, 0, 1) && GameFieldMap != nullptr) {
        if (GameFieldMap->IsRunBlocked(a.col, a.row + 1, a.width) == 0) {
            a.y += Step();
            RecomputeSpellCell();
        }
        // Tested after the fall step, with the row as it now is; running into something solid
        // above the bottom row ends the roller.
        if (GameFieldMap->IsRunSolid(a.col, a.row - 1, a.width) != 0) {
            EndCurrentSpell();
            return;
        }
    }
    MoveSpellChecked(0);
}

void OnMember() {
    const int slot = FindTargetSlot();
    // A dead target ends the spell, while a target not in the party is replaced by slot 0.
    if (slot < 0) {
        EndCurrentSpell();
        return;
    }
    Self().x = ActorTable[slot].x - 16;
    Self().y = ActorTable[slot].y;
    RecomputeSpellCell();
}

// Each picture stays for c + 1 calls, and d counts the pictures left; the instance ends in place
// of showing one more.
void Blast() {
    SpellInstance& s = Spell();
    if (s.a != s.c) {
        ++s.a;
        return;
    }
    s.a = 0;
    if (--s.d != 0) {
        ++s.frame;
        TakeFrame();
    } else {
        EndCurrentSpell();
    }
}

// Counter a is both the stage and the motion row, and each stage lasts d + 1 calls: with d = 4,
// full speed is reached after 15.
void Accelerating() {
    SpellInstance& s = Spell();
    if (s.a >= 3 || s.a < 0) {
        MoveSpellInDirection(2);
        return;
    }
    MoveSpellInDirection(s.a);
    if (s.c != s.d) {
        ++s.c;
        return;
    }
    s.c = 0;
    ++s.frame;
    // The new look replaces the frame just stepped to, so it has to be taken after the increment.
    if (++s.a == 3) TakeVisualLook(kVisualFullSpeedShot);
    TakeFrame();
}

void Headings() {
    SpellInstance& s = Spell();
    SteerTowardMonster();
    MoveSpellChecked(2);
    // Counter a keeps the heading last drawn, so the picture is changed only when steering has
    // turned the spell.
    if (!Alive() || s.a == s.direction) return;
    // The sprite of each heading; left and the left-hand diagonals are drawn mirrored.
    static constexpr int kVisuals[8] = {kVisualHeadingSide,     kVisualHeadingDiagonal, kVisualHeadingUp,
                                        kVisualHeadingDiagonal, kVisualHeadingSide,     kVisualHeadingDiagonal,
                                        kVisualHeadingDown,     kVisualHeadingDiagonal};
    static constexpr bool kMirrored[8] = {true, false, false, true, false, false, false, true};
    const int d = s.direction & 7;
    Self().flags &= ~kActorMirrored;
    if (kMirrored[d]) Self().flags |= kActorMirrored;
    TakeVisualLook(kVisuals[d]);
    TakeFrame();
    s.a = s.direction;
}

// A turn of four phases, each lasting c calls. Starting from phase 0 with frame 7, it shows 7
// mirrored, 8 plain, 8 mirrored and 7 plain.
void Spinning() {
    SpellInstance& s = Spell();
    MoveSpellChecked(2);
    if (!Alive() || ++s.a != s.c) return;
    switch (s.d) {
        case 1:
            Self().flags &= ~kActorMirrored;
            ++s.frame;
            break;
        case 3:
            Self().flags &= ~kActorMirrored;
            --s.frame;
            break;
        default:
            Self().flags |= kActorMirrored;
            break;
    }
    s.a = 0;
    s.d = (s.d + 1) % 4;
    TakeFrame();
}

}  // namespace

// The row is that of the actor's bottom cell: y = 100 at height 3 gives 6 + 3 - 1 = 8. Call it
// after every change of x or y, as the map tests use the cell.
void RecomputeSpellCell() {
    Actor& a = Self();
    a.col = a.x / 16;
    a.row = a.y / 16 + a.height - 1;
}

bool IsSpellOffScreen() {
    const Actor& a = Self();
    if (a.flags & kActorFree) return true;
    // With automatic scrolling x already counts from the screen edge; otherwise the scroll
    // position has to be included.
    const int left = AutoScroll != 0 ? 0 : ScrollPos;
    return a.x + 16 * a.width < left || a.x >= left + 640 || a.y + 16 * a.height < 0 || a.y >= 480;
}

void MoveSpellInDirection(int row) {
    // An invalid motion row leaves both the position and the cell unchanged.
    if (row < 0 || row >= 7) return;
    const MotionUnit m = MotionRows[row][Spell().direction & 7];
    Self().x += m.dx * Step();
    Self().y += m.dy * Step();
    RecomputeSpellCell();
}

int FindCasterSlot() {
    const int slot = SlotOfRosterIndex(Spell().caster);
    return slot < 0 ? 0 : slot;
}

// Three outcomes: the slot of a living target, -1 for a dead one, and 0 when the target is not in
// the party.
int FindTargetSlot() {
    const int slot = SlotOfRosterIndex(Spell().target);
    if (slot < 0) return 0;
    return Saved.party[slot].Dead() ? -1 : slot;
}

void AnchorAboveCaster() {
    Self().row = CasterActor().row - 1;
    Self().y = Self().row * 16;
}

// Without a target, the call only picks one and turning begins with the next call. Otherwise it
// turns by at most one eighth; moving is left to the caller.
void SteerTowardMonster() {
    SpellInstance& s = Spell();
    Actor& self = Self();
    if (s.target == -1) {
        int rowPick = -1;
        int colPick = -1;
        int rowBest = 255;
        int colBest = 255;
        for (int k = 0; k < VisibleActorCount && k < kActorCount; ++k) {
            const int index = VisibleActors[k];
            const Actor& m = ActorTable[index];
            // Only monsters in use, not stunned by a hit and in state 0 can be picked.
            if ((m.flags & (kActorMonster | kActorFree)) != kActorMonster || m.hitStun != 0 || m.state != 0) continue;
            const int rowDistance = std::abs(m.row - self.row);
            const int colDistance = std::abs(m.col - self.col);
            if (rowDistance < rowBest) {
                rowBest = rowDistance;
                rowPick = index;
            }
            if (colDistance < colBest) {
                colBest = colDistance;
                colPick = index;
            }
        }
        if (rowPick < 0 && colPick < 0) return;
        // The nearest by row and the nearest by column are found separately; if they differ, the
        // lower actor index wins, not the shorter distance.
        s.target = rowPick < 0 ? colPick : colPick < 0 ? rowPick : std::min(rowPick, colPick);
        // For this many calls the target is kept even if it is hit or changes state: 24 at speed
        // 2.
        s.c = SpellSpeed() * 8 + 8;
        return;
    }
    const bool listed = s.target >= 0 && s.target < kActorCount &&
                        std::find(VisibleActors, VisibleActors + std::clamp(VisibleActorCount, 0, kActorCount),
                                  static_cast<uint8_t>(s.target)) != VisibleActors + std::clamp(VisibleActorCount, 0, kActorCount);
    // A target that has left the visible list or whose slot was freed is dropped at once, even
    // within the holding time.
    if (!listed || (ActorTable[s.target].flags & kActorFree) != 0) {
        s.target = -1;
        return;
    }
    const Actor& target = ActorTable[s.target];
    if (s.c == 0) {
        if (target.hitStun != 0 || target.state != 0) {
            s.target = -1;
            return;
        }
    } else {
        --s.c;
    }
    const int dx = Sign(target.col - self.col);
    const int dy = Sign(target.row - self.row);
    int k = kNoDirection;
    for (int code = 0; code < kNoDirection; ++code) {
        if (DirectionDx[code] == dx && DirectionDy[code] == dy) k = code;
    }
    if (k == s.direction) return;
    // Turns the shorter way round the eight headings: from 6 towards 1 it passes 7 and 0. An exact
    // reversal turns downwards, from 4 to 3 for a goal of 0.
    s.direction = (((k - s.direction) & 4) == 0 ? s.direction + 1 : s.direction - 1) & 7;
}

void TurnShellIntoBlast() {
    SpellInstance& s = Spell();
    Actor& a = Self();
    s.behaviour = kBehaviourBlast;
    s.a = 0;
    // At speed 3 this gives c = 5, so two pictures of 6 calls each.
    s.c = SpellSpeed() / 3 + 4;
    s.d = 2;
    TakeVisualLook(kVisualShellBlast);
    s.frameCount = 0;
    s.piercing = 1;
    a.x += s.direction == 0 ? -8 : 8;
    a.y -= 7;
    RecomputeSpellCell();
    TakeFrame();
}

void RunSpellBehaviour() {
    SpellInstance& s = Spell();
    switch (s.behaviour) {
        case kBehaviourStraight:
        case kBehaviourShell: MoveSpellChecked(2); break;
        case kBehaviourHoming:
            SteerTowardMonster();
            MoveSpellChecked(2);
            break;
        case kBehaviourOrbit: Orbit(false); break;
        case kBehaviourShield: Shield(); break;
        case kBehaviourBack: MoveSpellChecked(0); break;
        case kBehaviourWideOrbit: Orbit(true); break;
        case kBehaviourTrail: Trail(); break;
        case kBehaviourFollowA:
            if (GameSpellEffects != nullptr) GameSpellEffects->FollowPathA();
            break;
        case kBehaviourFollowB:
            if (GameSpellEffects != nullptr) GameSpellEffects->FollowPathB();
            break;
        case kBehaviourFrontGuard: AnchorToOutermostMember(true); break;
        case kBehaviourRearGuard: AnchorToOutermostMember(false); break;
        case kBehaviourFourWay: SpreadParent(kBehaviourSpreadChild, true); break;
        case kBehaviourBobbing:
            MoveSpellChecked(1);
            if (Alive()) BobSpellVertical();
            break;
        // The move may have ended the instance, and bobbing would then write to an actor already
        // given up.
        case kBehaviourFallingSpread:
            MoveSpellInDirection(5);
            if (Self().row >= kDropEndRow && Self().row < kDropLimitRow) EndCurrentSpell();
            break;
        case kBehaviourRain: Emitter(false); break;
        // Two generations: three pieces, each of which later bursts into five falling ones, 15 in
        // all.
        case kBehaviourThreeWay: Burst(2, kBehaviourFiveWay, 4, {0, 5, 6}, kSeSpellBurst); break;
        case kBehaviourFiveWay: Burst(5, kBehaviourFallingSpread, 255, {0, 1, 2, 3, 4}, 0); break;
        case kBehaviourReveal: DelayedReveal(); break;
        case kBehaviourLob: Lob(); break;
        case kBehaviourBoomerang: Boomerang(); break;
        case kBehaviourLanded: Landed(); break;
        case kBehaviourRoller: Roller(); break;
        case kBehaviourDiagonal: MoveSpellChecked(1); break;
        case kBehaviourOnMember: OnMember(); break;
        case kBehaviourSpreadChild: SpreadChild(); break;
        case kBehaviourHomingFacing:
            SteerTowardMonster();
            // Comes after steering so that the mirroring matches the new direction.
            SetSpellFacing();
            MoveSpellChecked(2);
            break;
        case kBehaviourFacing:
            SetSpellFacing();
            MoveSpellChecked(2);
            break;
        case kBehaviourDrop: Drop(); break;
        case kBehaviourMeteorRain: Emitter(true); break;
        case kBehaviourMeteor: Meteor(); break;
        case kBehaviourBlast: Blast(); break;
        case kBehaviourAccelerating: Accelerating(); break;
        case kBehaviourHeadings: Headings(); break;
        case kBehaviourTwoWay: SpreadParent(kBehaviourTwoWayChild, false); break;
        case kBehaviourTwoWayChild: TwoWayChild(); break;
        case kBehaviourAboveMember:
            AnchorToTargetMember(-16 * Self().height);
            CountDownToEnd();
            break;
        case kBehaviourSpinning: Spinning(); break;
        case kBehaviourOnEveryMember:
            AnchorToTargetMember(8);
            CountDownToEnd();
            break;
        case kBehaviourScrollShot:
            // Under automatic scrolling the shot is put back on the row above its caster before
            // every move, so it follows the caster up and down.
            if (AutoScroll != 0) AnchorAboveCaster();
            MoveSpellChecked(6);
            break;
        case kBehaviourSwordBlow:
            AnchorBesideTargetMember();
            CountDownToEnd();
            break;
        default: break;  // 13, 18 and unknown numbers stand still
    }
}
