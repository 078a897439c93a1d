/*
 * Advances the field by one frame through separate steps that share MoveStep, the record of the
 * walking or scrolling step under way. StartMoveStep sets its direction, frame count and first
 * pixel move; the party and scene steps apply that move, and FieldEndScrollStep counts the frame
 * off and prepares the next move. It therefore has to run after the steps that read the move, or
 * they would miss the current one. The boss gauge, the scripted camera, the dash toggle and the
 * rotation cooldown are small state machines or counters beside it, and the camera and dash wait
 * for a running step.
 */
#include "field/FrameSteps.h"

#include <algorithm>

#include "engine/Cursor.h"
#include "engine/GameGlobals.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/FieldCommandBar.h"
#include "field/FieldParty.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "gamedata/SavedState.h"
#include "script/ScriptHooks.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"

namespace {

constexpr int kPartyActors = 4;
// From 640 the panel reaches 288 in 352 / 8 = 44 frames, and an empty gauge fills to 250 in 50
// more.
constexpr int kGaugeRest = 288;
constexpr int kGaugeOff = 640;
constexpr int kGaugeSlide = 8;
constexpr int kGaugeFill = 5;
constexpr int kGaugeFull = 250;
constexpr int32_t kWrapWide = 608;
constexpr int32_t kWrapNarrow = 464;
constexpr int kSceneCycle = 48;
constexpr uint8_t kDirectionBits = 0x0F;

bool MenuOpen() { return FieldMenuOpen != 0; }

// The shift rounds down, so an entry slightly below zero, such as -0x8000, gives -1 and is caught
// by the wrap tests.
int32_t Whole(int32_t fixed) { return fixed >> 16; }
// Adds as unsigned numbers, because signed overflow would be undefined.
int32_t AddFixed(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Fixed(int32_t whole) { return static_cast<int32_t>(static_cast<uint32_t>(whole) << 16); }

// A plain pixel count that follows the scroll at half speed, kept inside 1..607.
void FollowScrollHalf(int32_t& entry) {
    if (MoveStep.framesLeft == 0 || MoveStep.viewScrolls == 0 || MoveStep.pixelMoveX == 0) return;
    // Division drops the fraction, so a move of one pixel shifts nothing. An entry of 1 with a
    // move of -4 becomes -1 and wraps to 607.
    entry += MoveStep.pixelMoveX / 2;
    if (entry <= 0) {
        entry += kWrapWide;
    } else if (entry >= kWrapWide) {
        entry -= kWrapWide;
    }
}

// 16.16 entries that swing by their speeds; a whole part below 0 or above `limit` wraps.
void SwingEntries(int first, int last, int sign, int32_t limit) {
    for (int e = first; e <= last; ++e) {
        BackRowOffsets[e] = AddFixed(BackRowOffsets[e], BackRowSpeeds[e] * sign);
        if (Whole(BackRowOffsets[e]) < 0) {
            BackRowOffsets[e] = AddFixed(BackRowOffsets[e], Fixed(limit));
        } else if (Whole(BackRowOffsets[e]) > limit) {
            BackRowOffsets[e] = AddFixed(BackRowOffsets[e], -Fixed(limit));
        }
    }
}

// Wraps at the upper end only, so it suits speeds of zero or more.
void DriftEntry(int e, int32_t speed) {
    BackRowOffsets[e] = AddFixed(BackRowOffsets[e], speed);
    if (Whole(BackRowOffsets[e]) >= kWrapWide) {
        BackRowOffsets[e] = AddFixed(BackRowOffsets[e], -Fixed(kWrapWide));
    }
}

// Moves the backdrop by one frame according to SceneKind. SceneVariant is a step size for kinds 1
// and 2 and a frame interval for kind 13; the row kinds shift entries of BackRowOffsets instead.
void AnimateScene() {
    const uint16_t variant = SceneVariant;
    switch (SceneKind) {
        case 1:
            SceneFrame = static_cast<uint16_t>(SceneFrame + variant);
            if (SceneFrame >= SceneFrameLimit) SceneFrame = 0;
            break;
        case 2: {
            // Signed arithmetic lets a step below zero be seen; in 16 bits it would wrap to a
            // large number. Zero also restarts at the limit.
            int32_t frame = static_cast<int32_t>(SceneFrame) - variant;
            SceneFrame = (frame <= 0 || frame > SceneFrameLimit) ? SceneFrameLimit
                                                                  : static_cast<uint16_t>(frame);
            break;
        }
        case 13:
            // The zero test has to come first, since the remainder by zero is undefined.
            if (variant != 0 && SceneCounters.tick % variant == 0) {
                ++SceneFrame;
                if (SceneFrame >= SceneFrameLimit) SceneFrame = 0;
            }
            break;
        case 4:
            // In 16.16 these are a half, a quarter and an eighth per frame, so the entries drift
            // at three different rates.
            DriftEntry(0, 0x8000);
            DriftEntry(1, 0x4000);
            DriftEntry(2, 0x2000);
            break;
        case 7: {
            const int base = SceneCounters.rowBase * 16;
            // Every second entry from the base on drifts: a row base of 10 gives base 160 and n =
            // 128, thus entries 160 to 414, as far as the table reaches.
            const int n = (416 - base) / 2;
            for (int k = 0; k < n; ++k) {
                const int e = base + 2 * k;
                if (e >= kBackRowEntries) break;
                DriftEntry(e, BackRowSpeeds[e]);
            }
            // The last entry is a plain pixel count, not 16.16 like the drifting ones.
            FollowScrollHalf(BackRowOffsets[kBackRowEntries - 1]);
            break;
        }
        case 8: {
            // A step lasts four frames, so 32 steps make a swing of 128 frames. Starting in the
            // middle of the forward half (8 steps on, 16 back, 8 on) lets the rows swing to both
            // sides of their start.
            const int phase = SceneCounters.step % 32;
            const int sign = (phase < 8 || phase >= 24) ? 1 : -1;
            SwingEntries(0, 18, sign, kWrapNarrow);
            SwingEntries(40, 55, sign, kWrapWide);
            break;
        }
        case 9:
            FollowScrollHalf(BackRowOffsets[0]);
            break;
        case 11: {
            // Sixteen steps forward, then sixteen back, each with the speed of its own entry.
            const int phase = SceneCounters.step % 32;
            const int sign = phase < 16 ? 1 : -1;
            BackRowOffsets[0] = AddFixed(BackRowOffsets[0], BackRowSpeeds[phase] * sign);
            break;
        }
        default:
            break;
    }
}

// Kinds whose frame is computed from the scroll position when a column has been scrolled, in
// FieldEndScrollStep.
bool SceneFollowsScroll(uint16_t kind) {
    return kind == 0 || kind == 4 || kind == 5 || kind == 9 || kind == 10 || kind == 11;
}

}  // namespace

uint8_t DashSpeedRow() {
    // Run types above 2 are read as 2, which keeps the table index in range.
    const int type = std::min<int>(RunType, 2);
    return DashRows[type][DashFlag != 0 ? 1 : 0];
}

bool MoveStepRunning() { return MoveStep.framesLeft != 0; }

// Directions of zero on both axes leave framesLeft at 0, so no step counts as running. The row is
// clamped and stored back because the later frames of the step use it too.
void StartMoveStep(int dx, int dy) {
    const uint8_t row = std::min<uint8_t>(MoveStep.speedRow, 2);
    MoveStep.speedRow = row;
    MoveStep.columnDirection = dx;
    MoveStep.rowDirection = dy;
    MoveStep.pixelMoveX = dx * StepTable[row][1];
    MoveStep.pixelMoveY = dy * StepTable[row][1];
    MoveStep.framesLeft = (dx != 0 || dy != 0) ? StepCounts[row] : 0;
}

// Copies all four places whatever the party's size.
void CopyPartyPositions() {
    for (int i = 0; i < kPartyActors; ++i) {
        Saved.party[i].FieldColumn() = static_cast<uint32_t>(ActorTable[i].col);
        Saved.party[i].FieldRow() = static_cast<uint32_t>(ActorTable[i].row);
    }
}

void FieldBossGaugeStep() {
    BossGaugeState& gauge = BossGauge;
    switch (gauge.state) {
        case kGaugeSlidingIn:
            // The fill waits until the panel is at rest, and starts in the frame after it arrives.
            if (gauge.panelX != kGaugeRest) {
                gauge.panelX = std::max(gauge.panelX - kGaugeSlide, kGaugeRest);
                break;
            }
            gauge.value += kGaugeFill;
            // A nonzero target ends the fill early and is then used up: with 123, the value goes
            // 120, 125 and is set back to 123.
            if (gauge.fillTarget != 0) {
                if (gauge.value >= gauge.fillTarget) {
                    gauge.value = gauge.fillTarget;
                    gauge.fillTarget = 0;
                    gauge.state = kGaugeShown;
                }
            } else if (gauge.value >= kGaugeFull) {
                gauge.value = kGaugeFull;
                gauge.state = kGaugeShown;
            }
            break;
        case kGaugeSlidingOut:
            // The state becomes hidden one frame after the panel has reached 640.
            if (gauge.panelX >= kGaugeOff) {
                gauge.state = kGaugeHidden;
            } else {
                gauge.panelX = std::min(gauge.panelX + kGaugeSlide, kGaugeOff);
            }
            break;
        default:
            break;
    }
}

// Requests a scroll toward the target whenever no view scroll is running, until the position
// matches. The match is exact and the scroll moves by whole columns, so a target has to be a
// multiple of 16.
void FieldCameraStep() {
    if (CameraTarget == kNoCameraTarget) return;
    if (MoveStep.framesLeft != 0 && MoveStep.viewScrolls != 0) return;
    // The view goes no further than the map's last scroll column: a target past it is reached
    // there, or the scroll would be asked for and refused for good, the party standing still.
    const uint16_t farthest = static_cast<uint16_t>(LastScrollColumn * 16);
    if (CameraTarget > farthest) CameraTarget = farthest;
    if (ScrollPos == CameraTarget) {
        MoveStep.cameraFlag = 0;
        CameraTarget = kNoCameraTarget;
        // The view has moved under the pointer, so it is put back at the leader: column 10 with
        // the view at 4 gives x = 6 * 16 + 8 = 104, or 120 for facing 4.
        if (MouseMode != 0) {
            const Actor& leader = ActorTable[0];
            int x = (leader.col - ScrollColumn) * 16 + 8;
            if (Saved.leader.facing == 4) x += 16;
            SetMousePos(x, leader.row * 16 - 8);
        }
        // Input from before the arrival is dropped so that it does not steer the party at once.
        InputButtons = 0;
        MouseInput &= static_cast<uint8_t>(~kDirectionBits);
        return;
    }
    if (GameFieldParty != nullptr) GameFieldParty->RequestScroll(ScrollPos > CameraTarget ? -1 : 1);
}

void FieldPartyScrollStep() {
    // A set camera flag means that the view moves without the party.
    if (MoveStep.cameraFlag != 0 || MoveStep.framesLeft == 0 || MenuOpen()) return;
    if (MoveStep.pixelMoveX != 0 || MoveStep.pixelMoveY != 0) {
        // Actor 4 + i is moved together with actor i, here for the leader and below for the
        // followers.
        for (int a : {0, kPartyActors}) {
            ActorTable[a].x += MoveStep.pixelMoveX;
            ActorTable[a].y += MoveStep.pixelMoveY;
        }
    }
    const int s = StepTable[std::min<uint8_t>(MoveStep.speedRow, 2)][MoveStep.framesLeft & 7];
    const uint32_t count = std::min<uint32_t>(Saved.partyCount, kPartyActors);
    for (uint32_t i = 1; i < count; ++i) {
        Actor& actor = ActorTable[i];
        if ((actor.flags & kActorHidden) != 0) continue;
        if ((Saved.party[i].status & (kStatusFrozen | kStatusStoned)) != 0) continue;
        // Member i heads for trail point 3 * i, so the followers aim at points 3, 6 and 9.
        const FollowPoint& target = Saved.followTrail[3 * i];
        const int32_t tx = target.column * 16;
        // Pixel positions lie two rows above the trail's row: row 10 gives y = 128.
        const int32_t ty = (target.row - 2) * 16;
        const int32_t mx = actor.x < tx ? s : (actor.x > tx ? -s : 0);
        const int32_t my = actor.y < ty ? s : (actor.y > ty ? -s : 0);
        actor.x += mx;
        actor.y += my;
        ActorTable[kPartyActors + i].x += mx;
        ActorTable[kPartyActors + i].y += my;
    }
}

void FieldSceneAnimationStep() {
    if (MenuOpen()) return;
    // The scene reads the counters before they advance, so the first frame after a reset sees tick
    // 0.
    AnimateScene();
    ++SceneCounters.tick;
    if (SceneCounters.tick % 4 == 0) {
        ++SceneCounters.step;
        SceneCounters.cycle = static_cast<uint8_t>((SceneCounters.cycle + 1) % kSceneCycle);
    }
}

void FieldEndScrollStep() {
    if (MoveStep.framesLeft == 0 || MenuOpen()) return;
    // The column changes in the step's last frame, while the direction is still set; the position
    // is then derived from it, which keeps the two in agreement.
    if (MoveStep.viewScrolls != 0 && MoveStep.framesLeft == 1) {
        ScrollColumn = static_cast<uint8_t>(ScrollColumn + MoveStep.columnDirection);
        ScrollPos = static_cast<uint16_t>(ScrollColumn * 16);
        if (SceneFollowsScroll(SceneKind) && SceneVariant != 0) {
            // Position 160 with variant 8 selects frame 20.
            SceneFrame = static_cast<uint16_t>(ScrollPos / SceneVariant);
        }
    }
    --MoveStep.framesLeft;
    if (MoveStep.framesLeft == 0) {
        MoveStep.viewScrolls = 0;
        MoveStep.pixelMoveX = 0;
        MoveStep.pixelMoveY = 0;
        MoveStep.columnDirection = 0;
        MoveStep.rowDirection = 0;
        return;
    }
    // Prepares the move for the coming frame from the lowered count, the same table entry that the
    // followers will use then.
    const int s = StepTable[std::min<uint8_t>(MoveStep.speedRow, 2)][MoveStep.framesLeft & 7];
    MoveStep.pixelMoveX = s * MoveStep.columnDirection;
    MoveStep.pixelMoveY = s * MoveStep.rowDirection;
}

void FieldDashToggleStep() {
    // The request stays pending during a step: a new speed row would no longer fit the frame count
    // taken from the old one.
    if (DashToggleRequest == 0 || MoveStep.framesLeft != 0) return;
    PlaySe(kSeChoose);
    DashFlag ^= 1;
    DashToggleRequest = 0;
    MoveStep.speedRow = DashSpeedRow();
}

uint16_t BossGaugeValue() { return static_cast<uint16_t>(BossGauge.value); }
void SetBossGaugeValue(uint16_t value) { BossGauge.value = value; }

void FieldRotationCooldownStep() {
    if (Saved.leader.rotationCooldown > 0) --Saved.leader.rotationCooldown;
}

void ResetFieldScrollStep() {
    // The walking speed is the settings' from the first step on, not only after a dash toggle.
    MoveStep.speedRow = DashSpeedRow();
    MoveStep.framesLeft = 0;
    MoveStep.viewScrolls = 0;
    MoveStep.pixelMoveX = 0;
    MoveStep.pixelMoveY = 0;
    MoveStep.columnDirection = 0;
    MoveStep.rowDirection = 0;
    // Left set, this flag would keep FieldPartyScrollStep from moving the party on the new map.
    MoveStep.cameraFlag = 0;
}
