// Scripted input: events queued by tests come out in order, and the held-key state and the
// pointer follow them as the game polls them, as they would on a real machine.
#include <algorithm>
#include <array>
#include <deque>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Keys.h"
#include "platform/Display.h"
#include "platform/Pointer.h"
#include "platform/headless/HeadlessInternal.h"

namespace platform {
namespace {

// Two kinds of state live here: keys and pointer change when an event is taken from the queue, the
// mouse buttons already when it is put in.
struct InputState {
    std::deque<Event> queue;
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    bool quitWhenIdle = true;
    bool quit = false;
    int exitCode = 0;
    int pointerX = 0, pointerY = 0;
    std::array<bool, 2> buttons{};  // left, right: the device's state as events are made
    bool cursorShown = true;
    bool numLock = false;
    // GetImeState returns this -1 until SetImeState stores something else.
    int imeState = -1;
    std::vector<headless::Joystick> joysticks;
};

// Guards all of InputState. The helpers in this namespace take no lock and expect the caller to
// hold it. It is not recursive, so a function that holds it must not call another one that locks.
std::mutex g_mutex;
// Never destroyed, so that game objects released at exit still find it.
InputState& Input() {
    static InputState* state = new InputState;
    return *state;
}

size_t KeyIndex(Key key) { return static_cast<size_t>(key); }
// None and Count are both refused, which keeps KeyIndex inside the array. Test this before
// indexing.
bool ValidKey(Key key) { return key > Key::None && key < Key::Count; }

// Clamps to the screen: (700, -5) becomes (639, 0).
void MovePointer(int x, int y) {
    Input().pointerX = std::clamp(x, 0, kScreenWidth - 1);
    Input().pointerY = std::clamp(y, 0, kScreenHeight - 1);
}

bool IsInput(EventType type) {
    return type == EventType::KeyDown || type == EventType::KeyUp || type == EventType::MouseDown ||
           type == EventType::MouseUp || type == EventType::MouseMove;
}

void RaiseQuit(int exitCode) {
    if (Input().quit) return;  // the first request decides the exit code
    Input().quit = true;
    Input().exitCode = exitCode;
}

// What happens when the game takes an event from the queue.
void Deliver(Event& event) {
    // A time of 0 means the event was not stamped when queued, so it gets the virtual time at
    // which the game takes it. A time set by the test is kept.
    if (event.timeMs == 0) event.timeMs = Ticks();
    switch (event.type) {
    case EventType::KeyDown:
    case EventType::KeyUp:
        if (ValidKey(event.key)) Input().keys[KeyIndex(event.key)] = event.type == EventType::KeyDown;
        break;
    case EventType::MouseDown:
    case EventType::MouseUp:
    case EventType::MouseMove:
        MovePointer(event.x, event.y);
        // The event is given the clamped position, so it agrees with what GetPointer reports right
        // after.
        event.x = Input().pointerX;
        event.y = Input().pointerY;
        break;
    case EventType::Quit:
        // The event is still handed to the game; the quit flag is raised in addition.
        RaiseQuit(0);
        break;
    default:
        break;
    }
}

}  // namespace

namespace headless {
namespace detail {

// This is what clears a raised quit; it also empties the queue and turns quitWhenIdle back on.
void ResetInput() {
    std::lock_guard lock(g_mutex);
    Input() = InputState{};
}

}  // namespace detail

void PushEvent(const Event& event) {
    std::lock_guard lock(g_mutex);
    Event queued = event;
    if (event.type == EventType::MouseDown || event.type == EventType::MouseUp) {
        // As a real device does: the button's state changes when the event is made, and the
        // event tells whether the other button was held then.
        const size_t mine = event.button == MouseButton::Left ? 0 : 1;
        Input().buttons[mine] = event.type == EventType::MouseDown;
        queued.otherButtonDown = Input().buttons[1 - mine];
    }
    Input().queue.push_back(queued);
}

// Both events are queued at once, but IsKeyDown reports the key as held only between the poll of
// the first and the poll of the second.
void PushKeyPress(Key key) {
    Event down;
    down.type = EventType::KeyDown;
    down.key = key;
    Event up = down;
    up.type = EventType::KeyUp;
    PushEvent(down);
    PushEvent(up);
}

// Changes the held state at once and queues no event. A key event still in the queue overrides it
// when polled.
void SetKeyDown(Key key, bool down) {
    std::lock_guard lock(g_mutex);
    if (ValidKey(key)) Input().keys[KeyIndex(key)] = down;
}

void SetPointer(int x, int y) {
    std::lock_guard lock(g_mutex);
    MovePointer(x, y);
}

void PushMouseButton(MouseButton button, bool down, int x, int y) {
    Event event;
    event.type = down ? EventType::MouseDown : EventType::MouseUp;
    event.button = button;
    event.x = x;
    event.y = y;
    PushEvent(event);
}

// Counts events of every type, so a queued Quit is included.
size_t PendingEventCount() {
    std::lock_guard lock(g_mutex);
    return Input().queue.size();
}

void SetQuitWhenIdle(bool quit) {
    std::lock_guard lock(g_mutex);
    Input().quitWhenIdle = quit;
}

void SetJoysticks(const std::vector<Joystick>& sticks) {
    std::lock_guard lock(g_mutex);
    Input().joysticks = sticks;
}

bool SystemCursorShown() {
    std::lock_guard lock(g_mutex);
    return Input().cursorShown;
}

bool NumLockOn() {
    std::lock_guard lock(g_mutex);
    return Input().numLock;
}

}  // namespace headless

bool PollEvent(Event& event) {
    std::lock_guard lock(g_mutex);
    if (Input().queue.empty()) return false;
    event = Input().queue.front();
    Input().queue.pop_front();
    Deliver(event);
    return true;
}

// Does not block, since nothing would arrive while the only thread waits. An empty queue returns
// false and, with quitWhenIdle set, raises a quit with code 0, so that a game loop ends when its
// script runs out. With it off, false comes back without a quit.
bool WaitEvent(Event& event) {
    std::lock_guard lock(g_mutex);
    if (Input().queue.empty()) {
        // If a quit was posted earlier, RaiseQuit keeps that one's exit code.
        if (Input().quitWhenIdle) RaiseQuit(0);
        return false;
    }
    event = Input().queue.front();
    Input().queue.pop_front();
    Deliver(event);
    return true;
}

void PostQuit(int exitCode) {
    std::lock_guard lock(g_mutex);
    RaiseQuit(exitCode);
}

bool QuitPosted() {
    std::lock_guard lock(g_mutex);
    return Input().quit;
}

int QuitExitCode() {
    std::lock_guard lock(g_mutex);
    return Input().exitCode;
}

// Dropped events never pass through Deliver, so the held keys and the pointer stay as they were.
// Events that are not input, such as Quit, remain in their order.
void FlushInputEvents() {
    std::lock_guard lock(g_mutex);
    auto& q = Input().queue;
    q.erase(std::remove_if(q.begin(), q.end(), [](const Event& e) { return IsInput(e.type); }), q.end());
}

bool IsKeyDown(Key key) {
    std::lock_guard lock(g_mutex);
    return ValidKey(key) && Input().keys[KeyIndex(key)];
}

// Takes no lock here, because NumLockOn takes it.
bool GetNumLock() { return headless::NumLockOn(); }

void SetNumLock(bool on) {
    std::lock_guard lock(g_mutex);
    Input().numLock = on;
}

int GetImeState() {
    std::lock_guard lock(g_mutex);
    return Input().imeState;
}

void SetImeState(int state) {
    std::lock_guard lock(g_mutex);
    Input().imeState = state;
}

void GetPointer(int& x, int& y) {
    std::lock_guard lock(g_mutex);
    x = Input().pointerX;
    y = Input().pointerY;
}

// Queues no MouseMove event; the new position shows only through GetPointer.
void WarpPointer(int x, int y) { headless::SetPointer(x, y); }

void ShowSystemCursor(bool show) {
    std::lock_guard lock(g_mutex);
    Input().cursorShown = show;
}

int JoystickCount() {
    std::lock_guard lock(g_mutex);
    return static_cast<int>(Input().joysticks.size());
}

bool GetJoystickCaps(int index, JoystickCaps& caps) {
    std::lock_guard lock(g_mutex);
    if (index < 0 || index >= static_cast<int>(Input().joysticks.size())) return false;
    caps = Input().joysticks[static_cast<size_t>(index)].caps;
    return true;
}

// Fails for an index out of range and also for a stick that does not answer, although
// JoystickCount and GetJoystickCaps still include such a stick. On failure `position` is left
// unchanged.
bool GetJoystickPosition(int index, JoystickPosition& position) {
    std::lock_guard lock(g_mutex);
    if (index < 0 || index >= static_cast<int>(Input().joysticks.size())) return false;
    const headless::Joystick& stick = Input().joysticks[static_cast<size_t>(index)];
    if (!stick.answers) return false;
    position = stick.position;
    return true;
}

}  // namespace platform
