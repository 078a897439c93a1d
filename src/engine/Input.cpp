/*
 * Turns key, joystick and pointer state into the button and direction bytes that the game reads.
 * UpdateInput writes the keyboard bits first and adds the joystick's when a stick answers, while
 * PollMouse separately works out where the pointer lies from the party leader. Some buttons change
 * meaning between field play and menus. InitJoystick has to succeed before a stick counts, because
 * it fixes the centre and range used for scaling.
 */
#include "engine/Input.h"

#include <cstdlib>
#include <initializer_list>

#include "engine/Cursor.h"
#include "engine/FieldLink.h"
#include "engine/GameGlobals.h"
#include "platform/Keys.h"

Input* GameInput = nullptr;

namespace {

using platform::IsKeyDown;
using platform::Key;

bool AnyDown(std::initializer_list<Key> keys) {
    for (Key key : keys) {
        if (IsKeyDown(key)) {
            return true;
        }
    }
    return false;
}

// Field play without a menu: the buttons steer and strike rather than choose.
bool InFieldPlay() { return GameMode == kModeScenario && !LinkedFieldMenuOpen(); }

// The whole range spans 256 units, so full deflection is about 128 either way and anything up to
// 64 counts as centred. With centre 32767 and range 65535, position 65535 gives 128, while 49151
// gives 64 and so 0.
int32_t ScaleAxis(uint32_t position, uint32_t centre, uint32_t range) {
    if (range == 0) {
        return 0;
    }
    int64_t scaled = (static_cast<int64_t>(position) - static_cast<int64_t>(centre)) * 256 /
                     static_cast<int64_t>(range);
    int32_t axis = static_cast<int32_t>(scaled);
    return std::abs(axis) <= 64 ? 0 : axis;
}

}  // namespace

uint8_t Input::KeyboardButtons() const {
    uint8_t bits = 0;
    if (AnyDown({Key::Kp4, Key::Left})) bits |= kButtonLeft;
    if (AnyDown({Key::Kp8, Key::Up})) bits |= kButtonUp;
    if (AnyDown({Key::Kp6, Key::Right})) bits |= kButtonRight;
    if (AnyDown({Key::Kp2, Key::Down})) bits |= kButtonDown;
    if (AnyDown({Key::X, Key::Space})) bits |= kButtonSecond;
    if (AnyDown({Key::Enter, Key::KpEnter})) bits |= kButtonConfirm;
    if (AnyDown({Key::Kp0, Key::Insert, Key::Escape, Key::Shift})) bits |= kButtonCancel;
    if (IsKeyDown(Key::Z)) {
        bits |= InFieldPlay() ? kButtonConfirm : kButtonCancel;
    }
    return bits;
}

uint8_t Input::JoystickBits(uint8_t keys) const {
    uint8_t bits = keys;
    if (axisX_ < 0) bits |= kButtonLeft;
    if (axisY_ < 0) bits |= kButtonUp;
    if (axisX_ > 0) bits |= kButtonRight;
    if (axisY_ > 0) bits |= kButtonDown;
    // Outside field play only newly pressed buttons count, so holding one does not confirm or
    // cancel again every frame; in field play held buttons keep acting.
    const uint32_t pressed = buttons_ & ~previousButtons_;
    if (InFieldPlay()) {
        if (buttons_ & (2 | 4)) bits |= kButtonSecond;
        if (buttons_ & (1 | 8)) bits |= kButtonConfirm;
    } else {
        if (pressed & (1 | 8)) bits |= kButtonConfirm;
        if (pressed & (2 | 4)) bits |= kButtonCancel;
    }
    return bits;
}

void Input::UpdateInput() {
    uint8_t bits = KeyboardButtons();
    InputButtons = bits;
    if (bits & (kButtonLeft | kButtonUp | kButtonRight | kButtonDown)) {
        MouseMode = 0;
        PointerIdleCount = 0;
    }
    if (!PollJoystick()) {
        return;
    }
    const bool atRest = axisX_ == 0 && axisY_ == 0 && buttons_ == 0;
    const bool wasAtRest = previousX_ == 0 && previousY_ == 0 && previousButtons_ == 0;
    // The first frame at rest after movement still passes, which lets the lines below reset the
    // previous values to zero.
    if (atRest && wasAtRest) {
        return;
    }
    bits = JoystickBits(bits);
    InputButtons = bits;
    if (bits != 0) {
        MouseMode = 0;
        PointerIdleCount = 0;
    }
    // Stored only after JoystickBits, which compares against the previous frame's buttons.
    previousButtons_ = buttons_;
    previousX_ = axisX_;
    previousY_ = axisY_;
}

bool Input::InitJoystick() {
    joystickId_ = -1;
    present_ = 0;
    const int count = platform::JoystickCount();
    for (int id = 0; id < count; ++id) {
        platform::JoystickPosition position;
        if (!platform::GetJoystickPosition(id, position)) {
            continue;
        }
        platform::JoystickCaps caps;
        if (!platform::GetJoystickCaps(id, caps)) {
            continue;
        }
        joystickId_ = id;
        caps_ = caps;
        // The position read now becomes the centre, so the stick should be at rest during this
        // call.
        centreX_ = position.x;
        centreY_ = position.y;
        rangeX_ = caps.xMax - caps.xMin;
        rangeY_ = caps.yMax - caps.yMin;
        present_ = 1;
        return true;
    }
    return false;
}

bool Input::PollJoystick() {
    platform::JoystickPosition position;
    if (present_ == 0 || !platform::GetJoystickPosition(joystickId_, position)) {
        axisX_ = axisY_ = 0;
        buttons_ = 0;
        return false;
    }
    axisX_ = ScaleAxis(position.x, centreX_, rangeX_);
    axisY_ = ScaleAxis(position.y, centreY_, rangeY_);
    buttons_ = position.buttons & 0x0F;
    return true;
}

void Input::MouseInput(bool deadZone) {
    int px = 0, py = 0;
    platform::GetPointer(px, py);
    LeaderSpot leader;
    LinkedLeaderSpot(leader);
    const int32_t dx = px - leader.x - 16;
    const int32_t dy = py - leader.y - 24;
    const bool straightUp = dx >= -8 && dx < 8 && dy < -96;

    if (deadZone && !straightUp && dx >= -16 && dx <= 14 && dy >= -32 && dy <= 31) {
        ::MouseInput = 0;
        return;
    }

    const int32_t ax = std::abs(dx);
    const int32_t ay = std::abs(dy);
    const uint8_t side = dx < 0 ? kButtonLeft : kButtonRight;
    const uint8_t up = kButtonUp;
    const uint8_t down = kButtonDown;
    uint8_t code;
    if (straightUp) {
        code = up;
    } else if (dy < 0) {
        // Straight up needs a rise of twice the sideways distance. For dx 30, dy -40, 40 is below
        // 60 and 30 is below 80, so up and right combine to 6.
        code = ay >= 2 * ax ? up : ax < 2 * ay ? static_cast<uint8_t>(up | side) : side;
    } else {
        // Downwards the limit is one and a half times: at dx 30, dy 45 gives plain down and dy 40
        // gives 12, down and right.
        code = 2 * dy >= 3 * ax ? down : 2 * ax < 3 * dy ? static_cast<uint8_t>(down | side) : side;
    }
    CursorShapeCode = code;
    PointerAwayFromLeader = 1;

    uint8_t direction = code;
    // Reached this close only when deadZone is false. The direction is dropped but the cursor
    // shape stays; in the edge columns just the middle 17 pixels count as on the leader.
    if (!straightUp && ax < 15 && ay < 16) {
        const bool atEdge = leader.col == 0 || leader.col >= leader.mapColumns - 2;
        if (!atEdge) {
            if (leader.row >= 3 && leader.row <= 26) {
                PointerAwayFromLeader = 0;
                direction = 0;
            }
        } else if (ax <= 8) {
            direction = 0;
        }
    }
    ::MouseInput = static_cast<uint8_t>(direction | MouseButtons);
}

void Input::PollMouse() {
    const uint8_t before = ::MouseInput;
    MouseInput(true);
    // The byte includes the mouse buttons, so a click refreshes the shape too.
    if (::MouseInput != before) {
        UpdateCursorShape();
    }
}
