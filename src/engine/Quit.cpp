#include "engine/Quit.h"

#include "platform/Events.h"

uint32_t QuitFlag = 0;
uint32_t QuitRequested = 0;

bool PeekQuit() {
    if (platform::QuitPosted()) {
        QuitFlag = 1;
    }
    return QuitFlag != 0;
}
