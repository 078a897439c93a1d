#pragma once
// Keyboard and joystick folded into InputButtons once a frame, and in field play the pointer's
// direction from the party leader folded with the mouse buttons into MouseInput, so that the
// mouse steers the leader like the keys.
#include <cstdint>

#include "platform/Pointer.h"

struct ScreenPoint {
    int32_t x = 0, y = 0;
};


class Input {
public:
    Input() = default;

    // Rebuilds InputButtons from the keys and the joystick; once at the start of every frame.
    void UpdateInput();
    // Takes the first joystick whose position reads; false when there is none.
    bool InitJoystick();
    // Scaled axes and buttons of the joystick; false (and all zero) when it cannot be read.
    bool PollJoystick();
    // Computes MouseInput, CursorShapeCode and PointerAwayFromLeader.
    void MouseInput(bool deadZone);
    // MouseInput with the dead zone; a changed value updates the cursor's shape.
    void PollMouse();

    bool JoystickPresent() const { return present_ != 0; }
    int32_t AxisX() const { return axisX_; }
    int32_t AxisY() const { return axisY_; }
    uint32_t JoystickButtons() const { return buttons_; }

private:
    uint8_t KeyboardButtons() const;
    uint8_t JoystickBits(uint8_t keys) const;

    int32_t joystickId_ = -1;
    uint32_t present_ = 0;
    uint32_t centreX_ = 0, centreY_ = 0;
    uint32_t rangeX_ = 0, rangeY_ = 0;
    uint32_t buttons_ = 0;
    int32_t axisX_ = 0, axisY_ = 0;
    platform::JoystickCaps caps_{};
    uint32_t previousButtons_ = 0;
    int32_t previousX_ = 0, previousY_ = 0;
};

extern Input* GameInput;

// The values named above live in the engine's state; it needs this file's types first.
#include "engine/EngineState.h"
