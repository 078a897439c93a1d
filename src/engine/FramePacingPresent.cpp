// Presenting: the page flips and copies that put the composed back page on screen.
#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/Quit.h"
#include "engine/Settings.h"
#include "platform/Display.h"

namespace {

constexpr platform::Rect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

}  // namespace

void PresentFrame() {
    if (Vsync != 0) {
        PresentScreen();
        return;
    }
    // Software pacing keeps the pages as they are: the back page is copied onto the screen.
    platform::WaitVerticalBlank();
    PeekQuit();
    platform::Blit(DisplaySurfaces.BackSurface, kWholeScreen, DisplaySurfaces.PrimarySurface, 0, 0,
                   false);
}

void PresentScreen() {
    // The flip returns once it is done, which is all the waits for the flip did; a quit posted
    // meanwhile is noticed as those waits noticed it.
    platform::Flip();
    PeekQuit();
    SyncBackSurface();
}

void PresentDemoFrame() { PresentScreen(); }

// The flip has finished by the time it returns, so there is nothing left to wait for here.
void SyncBackSurface() {}

void CopyFrontToBack() {
    platform::Blit(DisplaySurfaces.PrimarySurface, kWholeScreen, DisplaySurfaces.BackSurface, 0, 0,
                   false);
}

void ClearFrameCarry() {
    Pacing.carry = 0;
    Pacing.lateness = 0;
}
