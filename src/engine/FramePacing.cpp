// Pacing the scenario frame: drawing, presenting and the software wait against the budget.
#include "engine/FramePacing.h"

#include "engine/Cursor.h"
#include "field/FieldView.h"
#include "app/MainLoop.h"
#include "engine/Settings.h"
#include "field/FieldMap.h"
#include "field/Sheets.h"
#include "platform/Clock.h"
#include "platform/Display.h"

namespace {

constexpr uint32_t kReadoutPeriodMs = 1000;
// The scene kind that blends the back tiles into the front layer: no back layer is drawn.
constexpr uint16_t kSceneBlendedBack = 10;

// Waits that many milliseconds asleep; a quit posted meanwhile is noticed at the end.
void WaitMs(uint32_t ms) {
    platform::SleepUntil(platform::Ticks() + ms);
    PeekQuit();
}

void DrawField() {
    if (GameFieldMap == nullptr) {
        return;
    }
    if (AutoScroll == 0 && SceneKind != kSceneBlendedBack) {
        GameFieldMap->DrawBackLayer();
    }
    GameFieldMap->DrawFieldFrame();
}

}  // namespace

void EndFrame() {
    uint32_t t0 = platform::Ticks();
    DrawField();
    DrawMouseCursor();
    PresentFrame();
    RestoreCursorBackground();
    RefreshPartyPalettes();
    PaceDrawnFrame(platform::Ticks() - t0);
}

void PaceDrawnFrame(uint32_t drawingTime) {
    Pacing.drawingTime = drawingTime;
    if (Vsync == 0) {
        uint32_t budget = FrameBudgets[Pacing.budgetIndex % 3];
        if (drawingTime < budget) {
            if (Pacing.carry > 0) {
                uint32_t spare = Pacing.carry;
                Pacing.carry = 0;
                WaitMs(spare);
            }
            Pacing.carry = budget - drawingTime;
        } else {
            uint32_t over = drawingTime - budget;
            Pacing.carry = Pacing.carry > over ? Pacing.carry - over : 0;
            Pacing.lateness = over;
        }
    }
    ++Pacing.frameCounter;
    uint32_t now = platform::Ticks();
    if (now - Pacing.counterStart >= kReadoutPeriodMs) {
        Pacing.framesPerSecond = Pacing.frameCounter;
        Pacing.frameCounter = 0;
        Pacing.counterStart = now;
    }
    PageFlag ^= 1;
}

void WaitFrame() {
    if (Vsync != 0) {
        platform::WaitVerticalBlank();
        PeekQuit();
        return;
    }
    uint32_t budget = FrameBudgets[Pacing.budgetIndex % 3];
    if (Pacing.lateness < budget) {
        WaitMs(budget - Pacing.lateness);
    }
    Pacing.lateness = 0;
}

void RedrawAll() {
    if (GameFieldMap != nullptr) {
        GameFieldMap->PaintCommandBarBase();
        GameFieldMap->ResetOverlayMask();
        GameFieldMap->ResetScreenMasks();
        GameFieldMap->PaintFieldBorders();
    }
    PresentFrame();
    CopyFrontToBack();
}
