#pragma once
// State that every subsystem reads: the game mode and the input of the current frame.
#include <cstdint>

// GameMode values.
enum : uint16_t {
    kModeOpening = 1,
    kModeTransition = 2,
    kModeScenario = 3,
    kModeTown = 4,
    kModeTitle = 5,
    kModeEnding = 6,
};

// InputButtons bits: keyboard and joystick folded into one byte each frame.
enum : uint8_t {
    kButtonLeft = 1,
    kButtonUp = 2,
    kButtonRight = 4,
    kButtonDown = 8,
    kButtonSecond = 16,
    kButtonConfirm = 32,
    kButtonCancel = 128,
};

// MouseButtons bits, set and cleared by window events.
enum : uint8_t {
    kMouseRight = 0x10,
    kMouseLeft = 0x20,
};

// SubState bit: a message or a field wait expects a key.
constexpr uint16_t kSubStateMessage = 4;

// The values named above live in the engine's state.
#include "engine/EngineState.h"
