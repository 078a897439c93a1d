/*
 * Holds the motion state the field renderer reads and turns the current step into layer shifts.
 */
#include "field/FieldScene.h"

#include "field/FieldView.h"

MoveStepState MoveStep;
SceneCounterState SceneCounters;
int32_t BackRowOffsets[kBackRowEntries] = {};
int32_t BackRowSpeeds[kBackRowEntries] = {};
BossGaugeState BossGauge;
uint32_t CommandBarHighlight[kCommandButtons] = {};
uint32_t StatusPanelShown = 1;
RewardNumberState RewardNumber;

int32_t ActorScrollPixels() { return AutoScroll != 0 ? 0 : ScrollPos; }

int32_t FrontStepOffset() {
    const MoveStepState& s = MoveStep;
    if (s.viewScrolls == 0 || s.pixelMoveX == 0 || s.speedRow > 2 || s.framesLeft > 4) return 0;
    // Speed row 1, 2 frames left, direction -1: 11 * -1 = -11, which a scene variant of 2 cuts to
    // -5 for the back layer.
    return StepProgress[s.speedRow][s.framesLeft] * s.columnDirection;
}

int32_t BackStepOffset() {
    if (SceneVariant == 0) return 0;
    return FrontStepOffset() / static_cast<int32_t>(SceneVariant);
}
