#pragma once
// What the pieces of the SDL backend share: the window, the picture's place in it, and the
// hooks Init and Shutdown call on each piece. Only files in this folder include it.
#include <SDL.h>

#include <cstdint>

#include "platform/sdl/Letterbox.h"

namespace platform::sdl {

// The game's window, or null before CreateGameWindow.
SDL_Window* GameWindow();
// The picture's rectangle in window points (mouse coordinates live there).
ViewRect PictureInWindow();

// Shows the front page again as it is (after an expose or a resize).
void RepresentFrontPage();

// SDL's millisecond count at Init: platform time is SDL time minus this, so event timestamps
// and Ticks() agree.
uint64_t TicksBase();
void ResetClock();

// Per-piece start and end, called from Init and Shutdown.
void ResetEvents();
void CloseJoysticks();

}  // namespace platform::sdl
