#pragma once
// Window events as the game sees them. The game never touches the host window system: the
// backend turns its events into these, in arrival order.
#include <cstdint>

#include "platform/Keys.h"

namespace platform {

enum class EventType : uint8_t {
    Quit,          // the window was closed; also raises the sticky quit flag
    Activate,      // the window gained focus and is not minimised
    Deactivate,    // focus lost or minimised
    Expose,        // the picture must be repainted
    KeyDown,       // key, repeat
    KeyUp,         // key
    MouseDown,     // button, otherButtonDown, x, y, timeMs
    MouseUp,       // button, otherButtonDown, x, y, timeMs
    MouseMove,     // x, y
    DiscArrived,   // a volume was mounted
    DiscRemoved,   // a volume went away
};

enum class MouseButton : uint8_t { Left, Right };

struct Event {
    EventType type = EventType::Expose;
    Key key = Key::None;
    bool repeat = false;                  // key down sent by auto-repeat
    MouseButton button = MouseButton::Left;
    bool otherButtonDown = false;         // the other mouse button was held when it happened
    int x = 0, y = 0;                     // pointer in 640x480 game coordinates
    uint32_t timeMs = 0;                  // the platform clock (Ticks) when it happened
};

// Removes the next queued event. False when the queue is empty.
bool PollEvent(Event& event);

// Blocks until an event is queued and removes it. False when none will ever come (the headless
// backend ran out of scripted events); the quit flag is then raised.
bool WaitEvent(Event& event);

// Raises the quit flag with an exit code. The flag stays raised: busy waits peek at it.
void PostQuit(int exitCode);
bool QuitPosted();
int QuitExitCode();

// Drops queued key and mouse events; the polled key state is left as it is.
void FlushInputEvents();

}  // namespace platform
