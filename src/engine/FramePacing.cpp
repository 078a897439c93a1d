// Pacing the scenario frame: the software wait against the budget and the frame-rate readout.
#include "engine/FramePacing.h"

#include "engine/Quit.h"
#include "engine/Settings.h"
#include "platform/Clock.h"
#include "platform/Display.h"

namespace {

constexpr uint32_t kReadoutPeriodMs = 1000;

// Waits that many milliseconds asleep; a quit posted meanwhile is noticed at the end.
void WaitMs(uint32_t ms) {
    platform::SleepUntil(platform::Ticks() + ms);
    PeekQuit();
}

}  // namespace

void PaceDrawnFrame(uint32_t drawingTime) {
    Pacing.drawingTime = drawingTime;
    if (Vsync == 0) {
        // With budget 16 and 10 ms of drawing, carry becomes 6; the next frame, 12 of 17 ms, waits
        // those 6 and leaves 5.
        uint32_t budget = FrameBudgets[Pacing.budgetIndex % 3];
        if (drawingTime < budget) {
            if (Pacing.carry > 0) {
                uint32_t spare = Pacing.carry;
                Pacing.carry = 0;
                WaitMs(spare);
            }
            Pacing.carry = budget - drawingTime;
        } else {
            // Drawing 20 ms against 17 gives over 3: a carry of 5 shrinks to 2, and lateness is 3.
            // The comparison keeps the unsigned carry from wrapping below zero.
            uint32_t over = drawingTime - budget;
            Pacing.carry = Pacing.carry > over ? Pacing.carry - over : 0;
            Pacing.lateness = over;
        }
    }
    CountFrameForReadout();
    PageFlag ^= 1;
}

void CountFrameForReadout() {
    ++Pacing.frameCounter;
    const uint32_t now = platform::Ticks();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
    if (now - Pacing.counterStart >= kReadoutPeriodMs) {
        Pacing.framesPerSecond = Pacing.frameCounter;
        Pacing.frameCounter = 0;
        Pacing.counterStart = now;
    }
}

void WaitFrame() {
    if (Vsync != 0) {
        platform::WaitVerticalBlank();
        PeekQuit();
        return;
    }
    uint32_t budget = FrameBudgets[Pacing.budgetIndex % 3];
    // Lateness 3 against budget 17 waits 14 ms. Lateness of a whole budget or more skips the wait,
    // and the excess is dropped below.
    if (Pacing.lateness < budget) {
        WaitMs(budget - Pacing.lateness);
    }
    Pacing.lateness = 0;
}
