/*
 * Moves and maintains the party on the field, frame by frame. UpdateLeader handles scripted walks,
 * doors, talk and damage, then turns input into one grid step and casts spells; UpdateParty sends
 * the followers along a trail of the leader's past cells and runs swords, the walk-out and
 * regeneration. Slot i of the actor table and of the saved party is the same member, and actor 4 +
 * i is its sword, so reordering must keep them matched. Many helpers act on CurrentActor, which
 * has to be set before they are called. MoveStep paces ordinary steps, while ScriptedWalks carries
 * its own counters.
 */
#include "field/FieldParty.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/Combat.h"
#include "field/Doors.h"
#include "field/FieldCommandBar.h"
#include "field/FieldFrame.h"
#include "field/FieldMap.h"
#include "field/FieldPending.h"
#include "field/SpellCasting.h"
#include "script/MessageEngine.h"
#include "field/MapLoadPending.h"
#include "field/ObjectBank.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/FrameSteps.h"
#include "field/Sheets.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHooks.h"
#include "script/ScriptMarks.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"

FieldParty* GameFieldParty = nullptr;

// One walk per slot: UpdateLeader advances slot 0 and UpdateParty the others.
ScriptedWalkState ScriptedWalks[kPartySlots] = {};

namespace {

constexpr int kPaired = 4;  // actor 4 + i shows member i's sword
constexpr int kFacingLeft = 0;
constexpr int kFacingRight = 4;
constexpr int kIdleFrames = 180;
constexpr int kRegenFrames = 30;
constexpr int kJumpSteps = 3;
constexpr int kCastCooldown = 5;
constexpr int kSwordCooldown = 5;
constexpr int kRotationCooldown = 10;
constexpr int kVisibleColumns = 39;
// Followers that reach this row during a walk-out are hidden. A leader that goes through a door is
// put at row 40, beyond it.
constexpr int kExitRow = 34;
constexpr uint32_t kGuestIndex = 10;
constexpr int kSeSword = 35;
// kUnable bars a member from acting. The narrower kStill also stops it from following, so a dead
// member still moves along the trail.
constexpr uint32_t kUnable = kStatusFrozen | kStatusStoned | kStatusDead;
constexpr uint32_t kStill = kStatusFrozen | kStatusStoned;
// Drawing priorities belong to the slot, not the member, and are set again after each reordering.
constexpr int32_t kPriorities[kPartySlots] = {9, 7, 5, 3};
constexpr int kPathEnd = 0xFF;

int Count() { return static_cast<int>(std::min<uint32_t>(Saved.partyCount, kPartySlots)); }
CharacterRecord& Member(int i) { return Saved.party[i]; }
bool Able(int i) { return (Member(i).status & kUnable) == 0; }
bool ScriptHold() { return ScriptRun.eventInProgress != 0; }
bool MessageWait() { return ScriptRun.keyWait != 0; }
bool Holding() { return ScriptHold() || MessageWait(); }
bool WallsIgnored() { return (FieldFlags & kFieldWallsIgnored) != 0; }

// A pointer direction counts here only together with the left button.
bool UpHeld() {
    return (InputButtons & kButtonUp) != 0 ||
           ((MouseInput & kButtonUp) != 0 && (MouseInput & kMouseLeft) != 0);
}
// The pointer's direction counts without a button where it only lengthens a jump or turns the
// leader; it is read in mouse mode only, where it is the pointer's of this frame.
uint8_t PointerBits() { return MouseMode != 0 ? MouseInput & 0x0F : 0; }
bool UpHeldOrPointed() { return ((InputButtons | PointerBits()) & kButtonUp) != 0; }
bool DownHeld() {
    return (InputButtons & kButtonDown) != 0 ||
           ((MouseInput & kButtonDown) != 0 && (MouseInput & kMouseLeft) != 0);
}

// Both globals must name the same member, since the helpers called afterwards may use either.
void SetCurrent(int member) {
    CurrentActor = &ActorTable[member];
    CurrentCharacter = &Member(member);
}

// The party is lost with this member: dead and faded out, or frozen or petrified.
bool MemberLost(int i) {
    const uint32_t status = Member(i).status;
    if ((status & kStill) != 0) return true;
    return (status & kStatusDead) != 0 && (ActorTable[i].flags & kActorFree) != 0;
}

// Normally the front member alone decides, whatever state the others are in. When record index 10
// is in front, losing the member behind it ends the game as well.
bool PartyWipedOut() {
    if (MemberLost(0)) return true;
    return Member(0).rosterIndex == kGuestIndex && Count() > 1 && MemberLost(1);
}

void ReportWipeOut() {
    // This flag makes both update methods return early from now on, so the loss is reported once.
    PartyLost = 1;
    LeaveRequest = 1;
    ShowFieldMessage("　", 241, true, 3);
    ShowFieldMessage("冒険に失敗しました。", 245, false, 0);
}

void ShiftTrail() {
    // Runs from the oldest entry so that each one is copied before it is overwritten. The stored
    // pose drops the sword bit, which would otherwise pass to the followers.
    for (int r = kFollowTrailLength - 1; r > 0; --r) Saved.followTrail[r] = Saved.followTrail[r - 1];
    const Actor& leader = ActorTable[0];
    Saved.followTrail[0] = {leader.col, leader.row, leader.pose & (kPoseWalkFrame | kPoseFacingLeft)};
}

// The cell beside member i where its sword shows: left of it when it faces left, else right.
void SwordCell(int i, int& col, int& row) {
    const Actor& member = ActorTable[i];
    // A member is two columns wide: at column 10 its sword is in column 9 when it faces left and
    // 12 when it faces right.
    col = (member.pose & kPoseFacingLeft) != 0 ? member.col - 1 : member.col + 2;
    row = member.row - 1;
}

bool SwordCellOpen(int i) {
    int col = 0;
    int row = 0;
    SwordCell(i, col, row);
    // The test is made with the sword as the current actor, and the caller's actor is put back
    // afterwards.
    Actor* saved = CurrentActor;
    CurrentActor = &ActorTable[kPaired + i];
    const bool solid = IsCellSolidForActor(col, row) != 0;
    CurrentActor = saved;
    return !solid;
}

// Replaces the sword's flags whole, so a freed slot comes into use again. The pixel position is
// the caller's, because a strike in the middle of a step must follow the member's pixels rather
// than its cell.
void PutSword(int i, int32_t x, int32_t y) {
    Actor& member = ActorTable[i];
    Actor& sword = ActorTable[kPaired + i];
    SwordCell(i, sword.col, sword.row);
    sword.flags = kActorSword;
    sword.image = member.image;
    sword.priority = member.priority;
    sword.state = member.state;
    sword.stateTimer = member.stateTimer;
    sword.x = x;
    sword.y = y;
    sword.pose = (member.pose & kPoseFacingLeft) != 0 ? 1 : 0;
    member.pose |= kPoseSwordOut;
}

void WithdrawSwords() {
    Saved.leader.swordsOut = 0;
    for (int i = 0; i < kPartySlots; ++i) {
        ActorTable[i].pose &= ~kPoseSwordOut;
        ActorTable[kPaired + i].flags = kActorFree;
    }
}

void Strike(int i) {
    // Only notes that the sword touched a monster; no damage is worked out here.
    if (FindTouchingMonster(kPaired + i) >= 0) Member(i).fightMarks |= 1;
}

// Swaps party slots k and k+1: actors, records and the per-member sprite state.
void SwapSlots(int k) {
    std::swap(ActorTable[k], ActorTable[k + 1]);
    std::swap(Saved.party[k], Saved.party[k + 1]);
    std::swap(PartySheetNames[k], PartySheetNames[k + 1]);
    std::swap(PartyStatusShown[k], PartyStatusShown[k + 1]);
}

// Moves member `from` backward past the members behind it; the positions on the field stay
// with their slots.
void BubbleBack(int from, bool force) {
    struct Spot {
        int32_t x, y, pose;
    } spots[kPartySlots];
    const int count = Count();
    // Swapping carries whole actors along, so the places are noted first and given back to the
    // slots below.
    for (int k = 0; k < count; ++k) spots[k] = {ActorTable[k].x, ActorTable[k].y, ActorTable[k].pose};
    for (int k = from; k < count - 1; ++k) {
        // Without force the member stops in front of the first one that cannot act: A, B, C and a
        // dead D become B, C, A, D.
        if (!force && !Able(k + 1)) break;
        SwapSlots(k);
    }
    for (int k = 0; k < count; ++k) ActorTable[k].priority = kPriorities[k];
    if (count < kPaired + 1) ActorTable[count].priority = kPriorities[kPartySlots - 1];
    for (int k = 0; k < count; ++k) {
        Actor& actor = ActorTable[k];
        actor.x = spots[k].x;
        actor.y = spots[k].y;
        actor.pose = spots[k].pose;
        actor.col = actor.x / 16;
        // The inverse of y = (row - 2) * 16: y 128 gives row 10.
        actor.row = (actor.y + 32) / 16;
    }
}

bool InView(int col) { return col >= ScrollColumn && col <= ScrollColumn + kVisibleColumns - 1; }

// A target column that leaves less than one cell between the leader and the map's side edge.
bool PastSideEdge(int targetCol, int dx) { return IsMoveOutOfMap(targetCol, 0, dx, 0); }

// Step 12 to 16 of the leader's control: the vertical motion, turning and the step itself.
void StepLeader(int code) {
    Actor& leader = ActorTable[0];
    LeaderState& state = Saved.leader;
    int dx = DirectionDx[code];
    int dy = DirectionDy[code];
    bool tryStep = true;
    bool mayTurn = true;
    // A running jump outranks falling, which outranks the wall and climbing cases. The step that
    // starts a jump rises one cell and the counter from 3 adds two more, then comes a level step.
    // Holding up at that moment turns it into another rise and restarts the counter once, for up
    // to six cells in total.
    if (state.jumpCounter > 0) {
        --state.jumpCounter;
        mayTurn = false;
        if (state.jumpCounter > 0) {
            dy = -1;
        } else {
            dy = 0;
            if (state.jumpExtended == 0 && UpHeldOrPointed()) {
                state.jumpCounter = kJumpSteps;
                state.jumpExtended = 1;
                dy = -1;
            }
        }
    } else if (state.falling != 0) {
        dy = 1;
        mayTurn = false;
    } else if (IsCellSolid(leader.col, leader.row - 1) && !WallsIgnored()) {
        // Standing inside a wall's top row: climb out of it.
        SetActorCell(leader.col, leader.row - 1);
    } else if (DownHeld() && IsCellFlag2(leader.col, leader.row)) {
        dy = 1;
        mayTurn = false;
    }
    if (mayTurn) {
        // Without a direction a grounded leader takes no step, while a jumping or falling one goes
        // on moving.
        if (code == kNoDirection) {
            tryStep = false;
        } else {
            const int codeFacing = (code & 4) != 0 ? kFacingRight : kFacingLeft;
            // Pressing against the current facing first turns the leader in place: the step runs
            // without sideways motion, and the pose code below updates the facing.
            if ((code & 2) == 0 && codeFacing != state.facing && state.jumpExtended == 0 &&
                FacingLock == 1) {
                dx = 0;
            }
        }
    }

    int targetCol = 0;
    int targetRow = 0;
    if (tryStep) {
        // A pass repeats only after a nonzero dx has been set to zero, so there are at most two.
        for (;;) {
            targetCol = leader.col + dx;
            targetRow = leader.row + dy;
            const bool outsideView = ViewFollowsLeader == 0 && !InView(targetCol);
            const bool refused = IsMoveOutOfMap(targetCol, targetRow, dx, dy) ||
                                 IsCellSolidOrBelow(targetCol, targetRow) || outsideView;
            if (!refused) break;
            // A blocked fall first loses its sideways part and is tried straight down; if that is
            // refused too, the fall stops.
            if (state.falling != 0) {
                if (dx != 0) {
                    dx = 0;
                    continue;
                }
                tryStep = false;
                break;
            }
            // The map's side edge is no obstacle to step around or climb: the leader keeps to
            // columns 1 .. width - 3, and only the vertical part of the step is tried.
            if (dx != 0 && PastSideEdge(targetCol, dx)) {
                dx = 0;
                if (dy == 0) {
                    tryStep = false;
                    break;
                }
                continue;
            }
            if (outsideView) dx = 0;
            // On success dx and dy hold the way around, so the target is worked out again and its
            // limits are tested once more.
            if (FindFreeOffset(leader, dx, dy) == 0) {
                tryStep = false;
                break;
            }
            targetCol = leader.col + dx;
            targetRow = leader.row + dy;
            if (dx != 0 && PastSideEdge(targetCol, dx)) {
                tryStep = false;
                break;
            }
            // The way around may lead sideways again: a held view still keeps the leader in.
            if (ViewFollowsLeader == 0 && !InView(targetCol)) tryStep = false;
            break;
        }
    }

    if (tryStep) {
        StartMoveStep(dx, dy);
        if (AutoScroll != 0) {
            // Under automatic scrolling a target outside columns 0 to 38 or above row 2 keeps the
            // old coordinate, each axis for itself.
            if (targetCol < 0 || targetCol > kVisibleColumns - 1) targetCol = leader.col;
            if (targetRow < 2) targetRow = leader.row;
            SetActorCellOnly(targetCol, targetRow);
        } else {
            // Snaps y to the grid of the old cell before a vertical step: row 10 with height 3
            // gives 128.
            if (dy != 0) leader.y = (leader.row - leader.height + 1) * 16;
            SetActorCellOnly(targetCol, targetRow);
            MoveStep.viewScrolls = 0;
            // Comes after the cell update because it measures the leader's new column against the
            // view.
            if (ViewFollowsLeader != 0) CheckScrollEdge(dx);
        }
        ArrivalGuard = 0;
        ScriptMarks.herbBoxLatch = 0;
        if (IsCellBlocked(leader.col, leader.row) == 0) {
            state.falling = 1;
            // An upward step that ends without support becomes a jump; falling is cleared so that
            // the rise is not taken for a fall.
            if (state.jumpCounter == 0 && dy == -1) {
                state.jumpCounter = kJumpSteps;
                state.jumpExtended = 0;
                state.falling = 0;
            }
        } else {
            state.jumpCounter = 0;
            state.falling = 0;
        }
    } else {
        // A refused step also ends a jump, and the cell underfoot decides whether the leader falls
        // next.
        state.jumpCounter = 0;
        state.falling = IsCellBlocked(leader.col, leader.row) == 0 ? 1 : 0;
    }

    if (code != kNoDirection) {
        const uint8_t held = static_cast<uint8_t>((InputButtons | PointerBits()) & 0x0F);
        // Left wins when both sides are held.
        if ((held & kButtonLeft) != 0) {
            leader.pose = (leader.pose & kPoseWalkFrame) + kPoseFacingLeft;
            state.facing = kFacingLeft;
        } else if ((held & kButtonRight) != 0) {
            leader.pose &= kPoseWalkFrame;
            state.facing = kFacingRight;
        }
        // The assignments above wiped the sword bit, so it is put back while the sword is still
        // out.
        if (SwordCooldown > 0 && Member(0).stats[kStatStr] > 0) leader.pose |= kPoseSwordOut;
    }
    // 1 leaves the facing to the input, 0 forces left and other values force right, whatever was
    // set above.
    if (FacingLock == 0) {
        leader.pose = (leader.pose & kPoseWalkFrame) + kPoseFacingLeft;
        state.facing = kFacingLeft;
    } else if (FacingLock != 1) {
        leader.pose &= kPoseWalkFrame;
        state.facing = kFacingRight;
    }
    if (state.jumpCounter == 0 && state.falling == 0 && code != kNoDirection) ToggleWalkFrame();
}

void Fire() {
    LeaderState& state = Saved.leader;
    const bool down = (InputButtons & kButtonConfirm) != 0 || (MouseInput & kMouseRight) != 0;
    // The latch and the cooldown together pace a held button: after a cast the cooldown runs out,
    // the next call clears the latch, and the sixth call after the cast fires again.
    if (down && state.fireHeld == 0 && CastCooldown == 0) {
        CastCooldown = kCastCooldown;
        state.fireHeld = 1;
        const int count = Count();
        // Remembers who was already petrified, so that only members petrified by this round of
        // casts move back.
        uint32_t petrifiedBefore = 0;
        for (int i = 0; i < count; ++i) {
            if ((Member(i).status & kStatusStoned) != 0) petrifiedBefore |= 1u << i;
        }
        for (int i = 0; i < count; ++i) {
            if (!Able(i)) continue;
            SetCurrent(i);
            CastSpell(i);
        }
        // Goes from the last slot down: moving a member back shifts those behind it, while the
        // lower slots still to be checked keep their numbers.
        for (int i = count - 1; i >= 0; --i) {
            const bool nowStoned = (Member(i).status & kStatusStoned) != 0;
            if (nowStoned && (petrifiedBefore & (1u << i)) == 0 && GameFieldParty != nullptr) {
                GameFieldParty->MoveMemberToBack(i, false);
            }
        }
    } else if (CastCooldown == 0) {
        state.fireHeld = 0;
    }
    if (CastCooldown > 0) --CastCooldown;
}

}  // namespace

bool PartyAskedToLeave() { return LeaveRequest != 0; }

void PlaceLeaderPairedActors() {
    if (GameFieldParty != nullptr) GameFieldParty->PlacePairedActors();
}

void FillFollowTrail() {
    if (GameFieldParty != nullptr) GameFieldParty->ResetFollowTrail();
}

void ClearScriptedWalks() {
    for (ScriptedWalkState& walk : ScriptedWalks) walk = ScriptedWalkState{};
}

uint8_t FieldParty::GetInputDirection() const {
    // With the left button down the pointer replaces the keys' direction; the two are not merged.
    if ((MouseInput & kMouseLeft) != 0) return MouseInput & 0x0F;
    return InputButtons & 0x0F;
}

void FieldParty::UpdateLeader() {
    VisibleActorCount = CollectVisibleActorsAlt(VisibleActors);
    SetCurrent(0);
    // These timers run before the early returns below, so they go on while a menu is open or a
    // message waits.
    if (IdleTimer > 0) --IdleTimer;
    if (SkillRegenTimer > 0) --SkillRegenTimer;
    if (MapExitFlag != 0 || PartyLost != 0 || FieldMenuOpen != 0 || !AppActive) return;
    if (Count() == 0) return;
    if (PartyWipedOut()) {
        ReportWipeOut();
        return;
    }
    if (Member(0).Dead()) return;
    // The switch turns itself off as soon as RegenerateHp reports a nonzero result.
    if (HpRegenOn != 0 && RegenerateHp(1)) HpRegenOn = 0;
    if (TimedRegen > 0) {
        RegenerateHp(1);
        --TimedRegen;
    }
    // During an event a scripted walk takes the leader over completely, so neither input nor
    // contact is looked at.
    if (ScriptHold() && ScriptedWalks[0].active != 0) {
        UpdateScriptedWalk(0);
        return;
    }
    if (TransparencyTimer > 0 && --TransparencyTimer == 0) {
        // Invisibility ends for the whole party at once, as one timer serves all members.
        for (int i = 0; i < Count(); ++i) Member(i).status &= ~kStatusInvisible;
    }
    // Everything below happens between steps, so the leader acts on input once per grid step.
    if (Holding() || MoveStepRunning()) return;

    const uint8_t bits = GetInputDirection();
    int code = DirectionCodes[bits];
    Actor& leader = ActorTable[0];
    if (CameraTarget == kNoCameraTarget) {
        DoorRefused = 0;
        if (CheckAreaTrigger(code, leader.col, leader.row) != 0) return;
        if (EnterDoor(code, leader.col, leader.row) != 0) {
            // The leader leaves play at the door: hidden, without a sword, and parked away from
            // the field. Slot 0 is made current again because SetActorCell moves the current
            // actor.
            leader.flags |= kActorHidden;
            ActorTable[kPaired].flags = kActorFree;
            SetCurrent(0);
            SetActorCell(0, 40);
            return;
        }
        if (DoorRefused != 0) return;
        if (UpHeld() && TalkToActor() != 0) return;
        for (int i = 0; i < Count(); ++i) {
            constexpr uint16_t kOutOfReach = kActorFree | kActorDying | kActorUnstrikable;
            constexpr uint32_t kNoContact = kUnable | kStatusInvisible;
            // Evaluated again before each check, so a member just stunned or killed by a monster
            // is not hurt by the ground in the same call.
            auto reachable = [&] {
                const Actor& a = ActorTable[i];
                return (a.flags & kOutOfReach) == 0 && a.hitStun == 0 && (Member(i).status & kNoContact) == 0;
            };
            SetCurrent(i);
            if (reachable()) CheckMonsterContact(i);
            if (reachable() && (AutoScroll != 0 || ActorTable[i].row > 2)) HazardDamage(i);
        }
        // The loop leaves the last member current, while the step below must move the leader.
        SetCurrent(0);
    } else {
        code = kNoDirection;
    }
    if (code != kNoDirection) IdleTimer = kIdleFrames;
    StepLeader(code);
    Fire();
}

void FieldParty::UpdateParty() {
    if (PartyLost != 0 || FieldMenuOpen != 0) return;
    for (int a = 0; a < kPartySlots; ++a) {
        Actor& actor = ActorTable[a];
        if (actor.hitStun > 0) --actor.hitStun;
        if (actor.stateTimer > 0 && --actor.stateTimer <= 0) {
            // A dying actor is freed when its timer ends, and MemberLost waits for that before it
            // counts a dead member as lost.
            if ((actor.flags & kActorDying) != 0) actor.flags = kActorFree;
            actor.state = 0;
            actor.stateTimer = 0;
        }
    }
    const bool exitOrHold = MapExitFlag != 0 || Holding();
    for (int i = 0; i < kPartySlots; ++i) {
        Actor& sword = ActorTable[kPaired + i];
        if (!exitOrHold) {
            // Swords that stay out are tested on each call, not just on the one that drew them.
            if ((sword.flags & kActorFree) == 0) Strike(i);
        } else {
            ActorTable[i].pose &= ~kPoseSwordOut;
            sword.flags = kActorFree;
        }
    }

    const int count = Count();
    const uint8_t stepFrames = StepCounts[std::min<uint8_t>(MoveStep.speedRow, 2)];
    // True strictly inside a step. Followers get new cells when no step runs or on its first
    // frame, in time with the leader.
    const bool midStep = MoveStep.framesLeft != 0 && MoveStep.framesLeft != stepFrames;
    auto runWalks = [&] {
        for (int m = 1; m < count; ++m) {
            if (ScriptedWalks[m].active != 0) UpdateScriptedWalk(m);
        }
    };
    if (midStep) {
        if (ScriptHold()) {
            runWalks();
            return;
        }
    } else {
        if (Holding()) {
            runWalks();
            return;
        }
        const Actor& leader = ActorTable[0];
        const FollowPoint& newest = Saved.followTrail[0];
        bool shift = true;
        if (newest.column == leader.col && newest.row == leader.row && (leader.flags & kActorHidden) == 0) {
            // The leader stood still: the trail moves on only while part of it hangs in the air.
            shift = false;
            // A trail point without support means a follower could stop in the air. An empty step
            // with no motion is started so that the trail keeps moving at the usual pace until it
            // has come down.
            for (uint32_t r = 1; r < kFollowTrailLength; ++r) {
                if (IsCellBlocked(Saved.followTrail[r].column, Saved.followTrail[r].row) == 0) {
                    shift = true;
                    MoveStep.framesLeft = stepFrames;
                    MoveStep.pixelMoveX = 0;
                    MoveStep.pixelMoveY = 0;
                    MoveStep.columnDirection = 0;
                    MoveStep.rowDirection = 0;
                    MoveStep.viewScrolls = 0;
                    break;
                }
            }
        }
        if (shift) ShiftTrail();
        if (MapExitFlag != 0) MoveStep.framesLeft = stepFrames;
        for (int k = 1; k < count; ++k) {
            Actor& actor = ActorTable[k];
            if ((actor.flags & kActorHidden) != 0) continue;
            SetCurrent(k);
            // A frozen or petrified member stays where it is, but sinks one row per step until
            // something holds it up.
            if ((Member(k).status & kStill) != 0) {
                if (IsCellBlocked(actor.col, actor.row) == 0) SetActorCell(actor.col, actor.row + 1);
                continue;
            }
            // Followers stay three trail points apart: members 1, 2 and 3 take points 3, 6 and 9.
            const FollowPoint& point = Saved.followTrail[3 * k];
            actor.pose = point.pose | (actor.pose & kPoseSwordOut);
            SetActorCellOnly(point.column, point.row);
            if (MapExitFlag != 0 && actor.row >= kExitRow) actor.flags |= kActorHidden;
        }
        SetCurrent(0);
    }
    // A map change under way: its wipe counts in the same word, so the walk-out must not start
    // it again on the frames in the middle of a step.
    constexpr uint16_t kMapChangeBits = kTransitionWipeIn | kTransitionWipeOut | kTransitionLoadRequested;
    if ((NextMapRequest.transition & kMapChangeBits) != 0) return;

    if (MapExitFlag != 0) {
        int gone = 0;
        for (int k = 1; k < count; ++k) {
            // Members that cannot act count as gone, otherwise the exit would wait for them
            // forever. A party of one passes at once, as 0 equals count - 1.
            if ((ActorTable[k].flags & kActorHidden) != 0 || !Able(k)) ++gone;
        }
        if (gone == count - 1) NextMapRequest.transition = kTransitionWipeOut;
        return;
    }

    LeaderState& state = Saved.leader;
    // The left button strikes only while SwordFlag is set; otherwise it just steers.
    const bool button = (InputButtons & kButtonSecond) != 0 || (SwordFlag != 0 && (MouseInput & kMouseLeft) != 0);
    if (button && state.swordsOut == 0 && !Holding()) {
        if (SwordCooldown == 0) {
            state.swordsOut = 1;
            for (int i = 0; i < count; ++i) {
                if (!Able(i) || Member(i).stats[kStatStr] <= 0) continue;
                if (!SwordCellOpen(i)) continue;
                if ((Member(i).flags & kSkillSonic) != 0) {
                    SetCurrent(i);
                    SpecialAttack(i, 0);
                }
                const Actor& member = ActorTable[i];
                PutSword(i, (member.pose & kPoseFacingLeft) != 0 ? member.x - 16 : member.x + 32, member.y + 16);
                Strike(i);
                PlaySe(kSeSword);
            }
            if (FrameSkip == 0) {
                // A held button repeats: the cooldown runs down, the swords are withdrawn, and the
                // following call may strike again.
                SwordCooldown = kSwordCooldown;
            } else if (FrameSkip == 1) {
                // The skip counter shifts the cooldown: counter 0 gives 4 and counter 1 gives 5.
                SwordCooldown = static_cast<uint8_t>((kSwordCooldown - Pacing.frameSkipCounter) ^ 1);
            }
        }
    } else if (SwordCooldown == 0) {
        WithdrawSwords();
    }
    if (SwordCooldown > 0) --SwordCooldown;

    if (Holding()) return;
    // The toggle lets every second call that gets this far restore one point.
    if (MpToggle == 0) {
        for (int i = 0; i < count; ++i) {
            CharacterRecord& member = Member(i);
            if (!Able(i) || member.mp >= member.maxMp) continue;
            ++member.mp;
            DrawMemberMp(i);
        }
    }
    MpToggle ^= 1;
    // The first recovery comes after 180 frames without a direction, the next ones every 30.
    // UpdateLeader counts the timer down; automatic scrolling withholds the recovery but still
    // restarts it.
    if (IdleTimer == 0) {
        if (AutoScroll == 0) RegenerateHp(1);
        IdleTimer = kRegenFrames;
    }
    if (SkillRegenTimer == 0) {
        RegenerateHpBySkill(1);
        SkillRegenTimer = kRegenFrames;
    }
}

// Returns 1 once the request is accepted, even if an unable member in slot 1 keeps the order as it
// was; sound and cooldown apply then too.
int FieldParty::RotateParty() {
    if (Saved.leader.rotationCooldown > 0 || Count() <= 1) return 0;
    PlaySe(kSeChoose, true);
    BubbleBack(0, false);
    Saved.leader.rotationCooldown = kRotationCooldown;
    PlacePairedActors();
    RedrawStatusPanel();
    return 1;
}

void FieldParty::MoveMemberToBack(int member, bool force) {
    // The last member is refused too, as it is already at the back.
    if (member < 0 || member >= Count() - 1) return;
    BubbleBack(member, force);
    PlacePairedActors();
    RedrawStatusPanel();
}

// Derives the swords again from the slots after a reordering, since they did not move with their
// members. Members that cannot act or have no strength lose theirs.
void FieldParty::PlacePairedActors() {
    if (Saved.leader.swordsOut == 0) {
        WithdrawSwords();
        return;
    }
    for (int i = 0; i < Count(); ++i) {
        Actor& member = ActorTable[i];
        if (!Able(i) || Member(i).stats[kStatStr] <= 0) {
            member.pose &= ~kPoseSwordOut;
            ActorTable[kPaired + i].flags = kActorFree;
            continue;
        }
        if (!SwordCellOpen(i)) continue;
        int col = 0;
        int row = 0;
        SwordCell(i, col, row);
        PutSword(i, col * 16, row * 16);
    }
}

// Fills the trail with the leader's cell and stacks the followers on it, so no old point can draw
// them across the map. They spread out again as the leader walks.
void FieldParty::ResetFollowTrail() {
    const Actor& leader = ActorTable[0];
    for (FollowPoint& point : Saved.followTrail) point = {leader.col, leader.row, leader.pose};
    for (int k = 1; k < Count(); ++k) {
        Actor& actor = ActorTable[k];
        actor.col = leader.col;
        actor.row = leader.row;
        actor.x = leader.x;
        actor.y = leader.y;
        actor.pose = leader.pose;
    }
}

void FieldParty::UpdateScriptedWalk(int member) {
    if (member < 0 || member >= kPartySlots) return;
    ScriptedWalkState& walk = ScriptedWalks[member];
    Actor& actor = ActorTable[member];
    Actor* const saved = CurrentActor;
    CurrentActor = &actor;
    // A scripted walk moves the actor's pixels itself, so an ordinary step must not be running
    // beside it.
    MoveStep.framesLeft = 0;
    if (walk.started == 0) {
        // The first call lines the pixels up with the cell, for example row 10 with y 128.
        walk.started = 1;
        actor.x = actor.col * 16;
        actor.y = (actor.row - 2) * 16;
    }
    // The cell was already changed when the step began; these calls let the pixels catch up.
    if (walk.stepsLeft > 0) {
        actor.x += walk.moveX;
        actor.y += walk.moveY;
        --walk.stepsLeft;
        CurrentActor = saved;
        return;
    }
    // The path comes from the map member: an index past its points ends the walk.
    auto pointColumn = [&]() -> int {
        const uint32_t count = std::min<uint32_t>(CurrentMap.pathCount, kMaxPathPoints);
        if (walk.pathIndex < 0 || static_cast<uint32_t>(walk.pathIndex) >= count) return kPathEnd;
        return CurrentMap.path[walk.pathIndex].column;
    };
    int dx = 0;
    int dy = IsCellBlocked(actor.col, actor.row) == 0 ? 1 : 0;
    if (dy == 0) {
        // A point counts as reached by its column alone, and only while the actor stands on
        // something.
        if (actor.col == pointColumn()) ++walk.pathIndex;
        if (pointColumn() == kPathEnd) {
            const uint32_t count = std::min<uint32_t>(CurrentMap.pathCount, kMaxPathPoints);
            // The entry that ends the path also gives the final facing: value 0 is left. Running
            // past the last point leaves the actor facing right.
            const bool faceLeft = walk.pathIndex >= 0 && static_cast<uint32_t>(walk.pathIndex) < count &&
                                  CurrentMap.path[walk.pathIndex].value == 0;
            walk.started = 0;
            walk.active = 0;
            actor.pose = faceLeft ? (actor.pose & kPoseWalkFrame) + kPoseFacingLeft : actor.pose & kPoseWalkFrame;
            CurrentActor = saved;
            return;
        }
    }
    if (actor.col > pointColumn()) {
        dx = -1;
        actor.pose = (actor.pose & kPoseWalkFrame) + kPoseFacingLeft;
    } else {
        dx = 1;
        actor.pose &= kPoseWalkFrame;
    }
    actor.pose ^= kPoseWalkFrame;
    if (IsMoveOutOfMap(actor.col + dx, actor.row + dy, dx, dy) || IsCellSolidOrBelow(actor.col + dx, actor.row + dy)) {
        if (FindFreeOffset(actor, dx, dy) == 0) {
            CurrentActor = saved;
            return;  // no way around: it waits and tries again next frame
        }
    }
    const uint8_t row = std::min<uint8_t>(MoveStep.speedRow, 2);
    // Taken after the search for a free offset, which may have changed dx and dy.
    walk.moveX = StepTable[row][1] * dx;
    walk.moveY = StepTable[row][1] * dy;
    walk.stepsLeft = StepCounts[row];  // dx and dy are each at most one cell
    if (dy != 0) actor.y = (actor.row - actor.height + 1) * 16;
    actor.col += dx;
    actor.row += dy;
    CurrentActor = saved;
}

// Scrolls the view one column through the same step counters as a walk, without giving the leader
// a new cell. The direction must be -1 or 1, as it scales the pixel speed. Requests are refused
// during a step or at the map's end.
void FieldParty::RequestScroll(int direction) {
    if (direction == 0 || MoveStepRunning()) return;
    if (direction < 0 && ScrollColumn == 0) return;
    if (direction > 0 && ScrollColumn >= LastScrollColumn) return;
    const uint8_t row = std::min<uint8_t>(MoveStep.speedRow, 2);
    MoveStep.columnDirection = direction;
    MoveStep.rowDirection = 0;
    MoveStep.pixelMoveX = direction * StepTable[row][1];
    MoveStep.pixelMoveY = 0;
    MoveStep.framesLeft = StepCounts[row];
    MoveStep.viewScrolls = 1;
    MoveStep.cameraFlag = 1;
    FieldMenuOpen = 0;
}

// The view moves when the leader is outside its middle columns, 15 to 23 of 39. With the view at
// 10 and the leader at column 24, the offset is 14 and a step left scrolls. The result is 1
// whenever the view could still move that way, even if it stays put this time.
int CheckScrollEdge(int dx) {
    MoveStep.viewScrolls = 0;
    const int offset = ActorTable[0].col - ScrollColumn;
    if (dx < 0) {
        if (ScrollColumn == 0) return 0;
        if (offset < 15) MoveStep.viewScrolls = 1;
        return 1;
    }
    if (dx > 0) {
        if (ScrollColumn == LastScrollColumn) return 0;
        if (offset > 23) MoveStep.viewScrolls = 1;
        return 1;
    }
    return 0;
}

int HazardDamage(int member) {
    if (WallsIgnored() && AutoScroll == 0) return 0;
    const Actor& actor = ActorTable[member];
    bool hurt = false;
    // Looks at the actor's row, the two above it and the one below. A cell that also has flag 2
    // hurts only from below.
    for (int k = -2; k <= 1 && !hurt; ++k) {
        if (GameFieldMap != nullptr && GameFieldMap->IsPairFlag4(actor.col, actor.row + k) &&
            (IsCellFlag2(actor.col, actor.row + k) == 0 || k == 1)) {
            hurt = true;
        }
    }
    if (!hurt) return 0;
    CharacterRecord& record = Member(member);
    // One percent of the maximum, or five under automatic scrolling: 350 gives 3 or 17. Small
    // maxima are raised to 1, and the float skill lowers the damage to 1.
    uint32_t damage = record.maxHp / (AutoScroll != 0 ? 20 : 100);
    if (damage == 0) damage = 1;
    if ((record.flags & kSkillFloat) != 0) damage = 1;
    // The values are unsigned, so the comparison keeps the points from wrapping below zero.
    record.hp = record.hp > damage ? record.hp - damage : 0;
    if (record.hp == 0) {
        MemberDies(member);
    } else {
        MemberHitReaction(member);
        // Must follow the reaction, which sets the stun. A longer stun puts off the next damage,
        // as UpdateLeader skips stunned members.
        ActorTable[member].hitStun *= 2;
    }
    DrawMemberHp(member);
    return 1;
}
