/*
 * Runs two screen effects driven by shared state: a fade-in that is carried out once per request,
 * and a switch between the town and its bare background. The fade's step returns to 16 after use,
 * so a special step lasts for one entry. When StillViewStep returns true it has already presented
 * the screen.
 */
#include "town/TownFrameSteps.h"

#include "engine/Palette.h"
#include "engine/FramePacing.h"
#include "platform/Keys.h"
#include "town/TownScreen.h"

namespace {

constexpr int kTownFadeStep = 16;
constexpr int kStillViewGuard = 30;

}  // namespace

void TownFadeInStep() {
    if (TownFadeIn.requested == 0) {
        return;
    }
    FadeIn(static_cast<int32_t>(TownFadeIn.step), kFullBrightness);
    TownFadeIn.requested = 0;
    if (TownFadeIn.step != kTownFadeStep && GameTownScreen != nullptr) {
        // After the title the town's 96 picture colours blend in from the title's.
        const void* colours = GameTownScreen->BackgroundPalette();
        if (colours != nullptr) {
            CrossFadePalette(4, 16, 96, colours);
        }
    }
    TownFadeIn.step = kTownFadeStep;
}

bool StillViewStep() {
    // The guard is tested before it counts down, so that the flips are 30 frames apart.
    if (platform::IsKeyDown(platform::Key::Backspace) && StillView.guard == 0) {
        StillView.previous = StillView.view;
        StillView.view = StillView.view != 0 ? 0 : 1;
        StillView.guard = kStillViewGuard;
    }
    if (StillView.guard > 0) {
        --StillView.guard;
    }
    if (StillView.view != 0) {
        if (GameTownScreen != nullptr) {
            GameTownScreen->RestoreBackgroundRect(0, 0, 640, 480);
        }
        PresentScreen();
        return true;
    }
    // Reached in the first frame after switching back: the play area is marked for redrawing, and
    // previous takes the 0 of view so that this happens once.
    if (StillView.previous != 0) {
        if (GameTownScreen != nullptr) {
            GameTownScreen->MarkPlayAreaDirty();
        }
        PresentScreen();
        StillView.previous = StillView.view;
        return true;
    }
    return false;
}

