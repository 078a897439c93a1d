/*
 * Latches a posted quit in QuitFlag, which nothing here lowers again.
 */
#include "engine/Quit.h"

#include "platform/Events.h"

bool PeekQuit() {
    if (platform::QuitPosted()) {
        QuitFlag = 1;
    }
    return QuitFlag != 0;
}
