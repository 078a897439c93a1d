#include "app/MainLoop.h"

#include "platform/Events.h"

uint32_t QuitFlag = 0;
uint32_t QuitRequested = 0;
TownFadeInState TownFadeIn;
StillViewState StillView;

bool PeekQuit() {
    if (platform::QuitPosted()) {
        QuitFlag = 1;
    }
    return QuitFlag != 0;
}
