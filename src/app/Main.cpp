// The game's process entry: bring the platform up, run the game, bring it down.
#include <cstdio>

#include "app/Startup.h"
#include "platform/System.h"

int main() {
    if (!platform::Init()) {
        std::fprintf(stderr, "velmorand: the platform could not start\n");
        return 1;
    }
    const int exitCode = WinMain();
    platform::Shutdown();
    return exitCode;
}
