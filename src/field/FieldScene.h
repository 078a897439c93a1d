#pragma once
// What the field renderer reads of the frame's motions: the party's movement step, the scene
// animation's counters and row offsets, the boss gauge, the command bar's highlights, the status
// panel switch and the floating reward number. The scenario frame's steps advance them; map
// loading and scripts set them up; the renderer only reads them.
#include <cstdint>

// The current movement step: one cell in 2 to 4 frames; when the view scrolls with it, the scroll
// column moves at its last frame.
struct MoveStepState {
    uint8_t framesLeft = 0;      // 0: no step
    uint32_t viewScrolls = 0;    // 1 when the view scrolls one column with this step
    int32_t pixelMoveX = 0;      // this frame's move
    int32_t pixelMoveY = 0;
    int32_t columnDirection = 0; // -1, 0, +1
    int32_t rowDirection = 0;
    uint32_t cameraFlag = 0;     // the step was started by a camera scroll
    uint8_t speedRow = 0;        // 0..2
};
extern MoveStepState MoveStep;

// The pixels a view-scrolling step has covered, by speed row and frames left (entry 0 unused).
inline constexpr uint8_t StepProgress[3][8] = {
    {0, 16, 12, 8, 4}, {0, 16, 11, 5}, {0, 16, 8}};

// The scene animation's counters: tick every frame, step and cycle (0..47) every fourth frame,
// and the row base that scene kinds 4, 7 and 9 keep from the map's variant.
struct SceneCounterState {
    uint8_t tick = 0;
    uint8_t step = 0;
    uint8_t cycle = 0;
    uint8_t rowBase = 0;
};
extern SceneCounterState SceneCounters;

// Per-row (or per-band, per-column) offsets of the back layer, mostly 16.16 pixels, and their
// per-frame speeds; which entry shifts what depends on the scene kind.
constexpr int kBackRowEntries = 480;
extern int32_t BackRowOffsets[kBackRowEntries];
extern int32_t BackRowSpeeds[kBackRowEntries];

// The boss's gauge: its panel slides in from the right and fills.
enum BossGaugeStateKind : uint32_t {
    kGaugeHidden = 0,
    kGaugeSlidingIn = 1,
    kGaugeShown = 2,
    kGaugeSlidingOut = 3,
};
struct BossGaugeState {
    uint32_t state = kGaugeHidden;
    int32_t panelX = 640;   // screen x of the panel; 640 is off screen
    int32_t value = 0;      // 0..250
    int32_t fillTarget = 0; // 0: fill to 250
};
extern BossGaugeState BossGauge;

// Nonzero: command-bar button k is drawn highlighted (set by the command bar's input).
constexpr int kCommandButtons = 9;
extern uint32_t CommandBarHighlight[kCommandButtons];
// The drawn status panel is shown (1 after every map load; a script opcode switches it).
extern uint32_t StatusPanelShown;

// The reward number that rises over the leader during a reward pause (its frames are the
// pause's own, ScriptRun.rewardFrames).
struct RewardNumberState {
    uint32_t amount = 0;
};
extern RewardNumberState RewardNumber;

// The scene kind that blends the back tiles into the front layer (no back layer is drawn).
constexpr uint16_t kSceneBlendedBack = 10;

// The view's scroll in map pixels as actors are placed: 0 while the view scrolls by itself,
// when actors are given in screen terms already.
int32_t ActorScrollPixels();
// The front layer's shift while a step scrolls the view with a horizontal move: the pixels the
// step has covered, in the scroll's direction; else 0.
int32_t FrontStepOffset();
// The back layer's share of it: the front shift divided by the scene variant (toward zero; a
// variant of 0 gives 0).
int32_t BackStepOffset();
