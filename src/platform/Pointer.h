#pragma once
// The mouse pointer and the joystick.
#include <cstdint>

namespace platform {

// The pointer, always inside 0..639 x 0..479 (game coordinates, whatever the window's scale).
void GetPointer(int& x, int& y);
// Moves the pointer; later reads in the same frame already see the new place.
void WarpPointer(int x, int y);
// The game draws its own cursor; the host's is hidden for the whole run.
void ShowSystemCursor(bool show);

struct JoystickCaps {
    uint32_t xMin = 0, xMax = 65535, yMin = 0, yMax = 65535;
};
struct JoystickPosition {
    uint32_t x = 32768, y = 32768;
    uint32_t buttons = 0;  // buttons 1..4 as bits 1, 2, 4, 8
};

int JoystickCount();
bool GetJoystickCaps(int index, JoystickCaps& caps);
// False when the device does not answer (unplugged or absent).
bool GetJoystickPosition(int index, JoystickPosition& position);

}  // namespace platform
