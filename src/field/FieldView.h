#pragma once
// Where the field view stands on the map and how the scene animates. These live in the field
// state of the saved game, so a save keeps them; the names here are views into it.
#include <cstdint>

#include "field/FieldState.h"

extern uint16_t& ScrollPos;          // the view's left edge in map pixels (ScrollColumn x 16)
extern uint8_t& ScrollColumn;        // map column of the view's left edge
extern uint8_t& LastScrollColumn;    // the largest column the view can scroll to
extern uint16_t& SceneFrame;
extern uint16_t& SceneFrameLimit;
extern uint16_t& SceneKind;
extern uint16_t& SceneVariant;
extern uint16_t& FieldFlags;

// Nonzero while the view scrolls by itself (script-driven); not part of a save.
inline auto& AutoScroll = fieldScenario.AutoScroll;
// Its speed, as the script gave it (halved while the game runs fast); kept apart from the on flag,
// since a speed of 0 scrolls too.
inline auto& AutoScrollSpeed = fieldMap.AutoScrollSpeed;

// The speed values of field play, fixed by InitFrameSpeed.
extern uint32_t FrameTime;       // divisor of the field's timers
extern uint32_t StepMultiplier;  // multiplier of the field's motions
extern uint32_t SpeedIndex;      // copied into the speed bits of FieldFlags
// Frame time 1, step multiplier 1, speed index 2, and the speed bits of FieldFlags to match.
void InitFrameSpeed();
