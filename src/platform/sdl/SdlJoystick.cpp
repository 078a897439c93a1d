// The joystick through SDL's joystick API, read when the game asks (its events are ignored).
// Axes run -32768..32767 in SDL and 0..65535 in the game.
#include <SDL.h>

#include <map>

#include "platform/Pointer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {
namespace {

// Never destroyed, like the window: Shutdown closes them (see SdlSystem.cpp).
std::map<int, sdl::JoystickPtr>& Opened() {
    static auto* opened = new std::map<int, sdl::JoystickPtr>;
    return *opened;
}

// The device at that index, opened on first use; null when there is none.
SDL_Joystick* Device(int index) {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 || index < 0 || index >= SDL_NumJoysticks())
        return nullptr;
    sdl::JoystickPtr& slot = Opened()[index];
    if (!slot) slot.reset(SDL_JoystickOpen(index));
    return slot.get();
}

uint32_t AxisPosition(SDL_Joystick* stick, int axis) {
    return static_cast<uint32_t>(SDL_JoystickGetAxis(stick, axis) + 32768);
}

}  // namespace

namespace sdl {
void CloseJoysticks() { Opened().clear(); }
}  // namespace sdl

int JoystickCount() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return 0;
    const int count = SDL_NumJoysticks();
    return count > 0 ? count : 0;
}

bool GetJoystickCaps(int index, JoystickCaps& caps) {
    if (Device(index) == nullptr) return false;
    caps = JoystickCaps{0, 65535, 0, 65535};
    return true;
}

bool GetJoystickPosition(int index, JoystickPosition& position) {
    SDL_Joystick* stick = Device(index);
    if (stick == nullptr) return false;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(stick) || SDL_JoystickNumAxes(stick) < 2) return false;
    position.x = AxisPosition(stick, 0);
    position.y = AxisPosition(stick, 1);
    position.buttons = 0;
    const int buttons = SDL_JoystickNumButtons(stick);
    for (int b = 0; b < 4 && b < buttons; ++b)
        if (SDL_JoystickGetButton(stick, b) != 0) position.buttons |= 1u << b;
    return true;
}

}  // namespace platform
