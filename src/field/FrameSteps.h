#pragma once
// The scenario frame's own pieces of field motion: the party's movement step and the view
// scroll that rides on it, the camera's walk toward a script's target, the boss gauge's slide,
// the scene animation and the dash toggle. Field play starts these; the frame advances them.
#include <cstdint>

#include "field/FieldState.h"

// The pixels of each frame of a step, by speed row and frames left (entry 0 is never read);
// each row covers 16 pixels.
inline constexpr uint8_t StepTable[3][8] = {{0, 4, 4, 4, 4}, {0, 5, 6, 5}, {0, 8, 8}};
// Frames of a step by speed row.
inline constexpr uint8_t StepCounts[3] = {4, 3, 2};
// The speed row by the run-type setting and the dash flag (walking, dashing).
inline constexpr uint8_t DashRows[3][2] = {{0, 1}, {0, 2}, {1, 2}};

// A scroll position a script asked the view to move to; kNoCameraTarget none.
constexpr uint16_t kNoCameraTarget = 0xFFFF;
inline auto& CameraTarget = fieldMap.CameraTarget;
static_assert(FieldMapState{}.CameraTarget == kNoCameraTarget);

// The speed row of the dash state as the settings stand (an out-of-range run type walks as 2).
uint8_t DashSpeedRow();
// Starts a movement step of one cell: frames from the speed row, the first frame's move.
void StartMoveStep(int dx, int dy);
// A step runs.
bool MoveStepRunning();

// The frame steps, in the scenario frame's order.
void CopyPartyPositions();
void FieldBossGaugeStep();
void FieldCameraStep();
void FieldPartyScrollStep();
void FieldSceneAnimationStep();
void FieldEndScrollStep();
void FieldDashToggleStep();
// While the view scrolls by itself the command bar's input does not run: the party's rotation
// cooldown counts down here instead.
void FieldRotationCooldownStep();
// No step runs and the view scrolls with none (map loading).
void ResetFieldScrollStep();
