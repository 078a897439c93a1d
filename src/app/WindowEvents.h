#pragma once
// The window's events: activation, repaint, the keys that act at once rather than through the
// polled state (dash, party rotation, frame-rate readout, screenshot) and the mouse buttons.
#include <cstdint>

#include "platform/Events.h"

extern uint32_t ClickTiming;  // time of the last left-button press

// Handles one event the main loop took from the queue.
void MainWindowProc(const platform::Event& event);

// Drops queued key and mouse events and clears this frame's buttons.
void FlushInputMessages();
