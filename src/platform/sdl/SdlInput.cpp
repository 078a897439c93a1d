// Window events, the keyboard and the pointer on SDL. SDL's events are turned into the game's in
// arrival order; positions are turned from window points into game pixels through the picture's
// letterbox. The keypad and the arrows are read by position (scancode), letters by the layout's
// key code, as the game's keys followed the layout.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <iterator>

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Keys.h"
#include "platform/Pointer.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

struct ScancodeKey {
    Key key;
    SDL_Scancode scancode;
};

// Keys found by position. Shift and Ctrl take either side; letters are not here.
constexpr ScancodeKey kScancodeKeys[] = {
    {Key::Left, SDL_SCANCODE_LEFT},        {Key::Up, SDL_SCANCODE_UP},
    {Key::Right, SDL_SCANCODE_RIGHT},      {Key::Down, SDL_SCANCODE_DOWN},
    {Key::Kp0, SDL_SCANCODE_KP_0},         {Key::Kp1, SDL_SCANCODE_KP_1},
    {Key::Kp2, SDL_SCANCODE_KP_2},         {Key::Kp3, SDL_SCANCODE_KP_3},
    {Key::Kp4, SDL_SCANCODE_KP_4},         {Key::Kp5, SDL_SCANCODE_KP_5},
    {Key::Kp6, SDL_SCANCODE_KP_6},         {Key::Kp7, SDL_SCANCODE_KP_7},
    {Key::Kp8, SDL_SCANCODE_KP_8},         {Key::Kp9, SDL_SCANCODE_KP_9},
    {Key::KpEnter, SDL_SCANCODE_KP_ENTER}, {Key::Enter, SDL_SCANCODE_RETURN},
    {Key::Space, SDL_SCANCODE_SPACE},      {Key::Escape, SDL_SCANCODE_ESCAPE},
    {Key::Insert, SDL_SCANCODE_INSERT},    {Key::Shift, SDL_SCANCODE_LSHIFT},
    {Key::Shift, SDL_SCANCODE_RSHIFT},     {Key::Ctrl, SDL_SCANCODE_LCTRL},
    {Key::Ctrl, SDL_SCANCODE_RCTRL},       {Key::Backspace, SDL_SCANCODE_BACKSPACE},
    {Key::Tab, SDL_SCANCODE_TAB},          {Key::PrintScreen, SDL_SCANCODE_PRINTSCREEN},
    {Key::Num0, SDL_SCANCODE_0},           {Key::Num1, SDL_SCANCODE_1},
    {Key::Num2, SDL_SCANCODE_2},           {Key::Num3, SDL_SCANCODE_3},
    {Key::Num4, SDL_SCANCODE_4},           {Key::Num5, SDL_SCANCODE_5},
    {Key::Num6, SDL_SCANCODE_6},           {Key::Num7, SDL_SCANCODE_7},
    {Key::Num8, SDL_SCANCODE_8},           {Key::Num9, SDL_SCANCODE_9},
    {Key::F1, SDL_SCANCODE_F1},            {Key::F2, SDL_SCANCODE_F2},
    {Key::F3, SDL_SCANCODE_F3},            {Key::F4, SDL_SCANCODE_F4},
    {Key::F5, SDL_SCANCODE_F5},            {Key::F6, SDL_SCANCODE_F6},
    {Key::F7, SDL_SCANCODE_F7},            {Key::F8, SDL_SCANCODE_F8},
    {Key::F9, SDL_SCANCODE_F9},            {Key::F10, SDL_SCANCODE_F10},
    {Key::F11, SDL_SCANCODE_F11},          {Key::F12, SDL_SCANCODE_F12},
};

struct InputState {
    std::atomic<bool> quit{false};
    std::atomic<int> exitCode{0};
    Uint32 wakeEvent = 0;  // SDL event type that carries a quit posted by the game
    int pointerX = 0, pointerY = 0;
    bool numLock = false;
};

InputState& State() {
    static InputState state;
    return state;
}

bool IsLetter(Key key) { return key >= Key::A && key <= Key::Z; }

Key KeyFromSdl(const SDL_Keysym& keysym) {
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (keysym.sym - SDLK_a));
    for (const ScancodeKey& entry : kScancodeKeys)
        if (entry.scancode == keysym.scancode) return entry.key;
    return Key::None;
}

uint32_t ToPlatformTime(Uint32 sdlTimestamp) {
    return sdlTimestamp - static_cast<uint32_t>(sdl::TicksBase());
}

// Raises the sticky flag; the first code posted is the one the game exits with.
bool RaiseQuit(int exitCode) {
    InputState& s = State();
    bool expected = false;
    if (!s.quit.compare_exchange_strong(expected, true)) return false;
    s.exitCode = exitCode;
    return true;
}

void SetPointerFromWindow(int wx, int wy, Event& event) {
    InputState& s = State();
    sdl::WindowToGame(sdl::PictureInWindow(), wx, wy, s.pointerX, s.pointerY);
    event.x = s.pointerX;
    event.y = s.pointerY;
}

bool TranslateWindowEvent(const SDL_WindowEvent& window, Event& event) {
    SDL_Window* game = sdl::GameWindow();
    const Uint32 flags = game != nullptr ? SDL_GetWindowFlags(game) : 0;
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if ((flags & SDL_WINDOW_MINIMIZED) != 0) return false;
        event.type = EventType::Activate;
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        if ((flags & SDL_WINDOW_INPUT_FOCUS) == 0) return false;
        event.type = EventType::Activate;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        event.type = EventType::Deactivate;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The front page is whole in memory, so it is shown again at once (in its new place
        // after a resize); the game still gets the chance to repaint.
        sdl::RepresentFrontPage();
        event.type = EventType::Expose;
        return true;
    default:
        return false;
    }
}

bool TranslateMouseButton(const SDL_MouseButtonEvent& button, Event& event) {
    if (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT) return false;
    event.type = button.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
    event.button = button.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right;
    // SDL keeps the buttons' state as its events arrive, whatever the game later drops.
    const Uint32 other = SDL_BUTTON(button.button == SDL_BUTTON_LEFT ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    event.otherButtonDown = (SDL_GetMouseState(nullptr, nullptr) & other) != 0;
    event.timeMs = ToPlatformTime(button.timestamp);
    SetPointerFromWindow(button.x, button.y, event);
    return true;
}

// The game's event for an SDL event; false for those the game has no use for.
bool Translate(SDL_Event& sdlEvent, Event& event) {
    event = Event{};
    switch (sdlEvent.type) {
    case SDL_QUIT:
        RaiseQuit(0);
        event.type = EventType::Quit;
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(sdlEvent.window, event);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.key = KeyFromSdl(sdlEvent.key.keysym);
        if (event.key == Key::None) return false;
        event.type = sdlEvent.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        event.repeat = sdlEvent.key.repeat != 0;
        event.timeMs = ToPlatformTime(sdlEvent.key.timestamp);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateMouseButton(sdlEvent.button, event);
    case SDL_MOUSEMOTION:
        event.type = EventType::MouseMove;
        event.timeMs = ToPlatformTime(sdlEvent.motion.timestamp);
        SetPointerFromWindow(sdlEvent.motion.x, sdlEvent.motion.y, event);
        return true;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        // Drops are switched off, but one that slips through still owns its text.
        SDL_free(sdlEvent.drop.file);
        return false;
    default:
        if (sdlEvent.type == State().wakeEvent && State().wakeEvent != 0) {
            event.type = EventType::Quit;
            return true;
        }
        return false;
    }
}

}  // namespace

namespace sdl {

void ResetEvents() {
    InputState& s = State();
    s.quit = false;
    s.exitCode = 0;
    s.pointerX = kScreenWidth / 2;
    s.pointerY = kScreenHeight / 2;
    s.numLock = (SDL_GetModState() & KMOD_NUM) != 0;
    // SDL forgets registered types when it quits, so each start registers afresh.
    const Uint32 type = SDL_RegisterEvents(1);
    s.wakeEvent = type == static_cast<Uint32>(-1) ? 0 : type;
    for (Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
        SDL_EventState(type, SDL_DISABLE);
#if SDL_VERSION_ATLEAST(2, 24, 0)
    // Without this, SDL's poll reports an empty queue once per pump even when events wait,
    // and the game would see input a frame late.
    SDL_EventState(SDL_POLLSENTINEL, SDL_IGNORE);
#endif
    SDL_StopTextInput();
}

}  // namespace sdl

bool PollEvent(Event& event) {
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent) != 0)
        if (Translate(sdlEvent, event)) return true;
    return false;
}

bool WaitEvent(Event& event) {
    SDL_Event sdlEvent;
    for (;;) {
        if (SDL_WaitEvent(&sdlEvent) == 0) {
            RaiseQuit(0);  // the event system broke down: nothing more will come
            return false;
        }
        if (Translate(sdlEvent, event)) return true;
    }
}

void PostQuit(int exitCode) {
    // Like a posted quit message, it also wakes a thread that waits for events.
    if (!RaiseQuit(exitCode) || State().wakeEvent == 0 || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event wake{};
    wake.type = State().wakeEvent;
    SDL_PushEvent(&wake);
}

bool QuitPosted() { return State().quit; }
int QuitExitCode() { return State().exitCode; }

void FlushInputEvents() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);  // keys, text, motion and buttons
}

bool IsKeyDown(Key key) {
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    auto down = [&](SDL_Scancode scancode) {
        return scancode > SDL_SCANCODE_UNKNOWN && scancode < count && held[scancode] != 0;
    };
    if (IsLetter(key)) {
        const auto keycode = static_cast<SDL_Keycode>(SDLK_a + (static_cast<int>(key) - static_cast<int>(Key::A)));
        return down(SDL_GetScancodeFromKey(keycode));
    }
    return std::any_of(std::begin(kScancodeKeys), std::end(kScancodeKeys),
                       [&](const ScancodeKey& entry) { return entry.key == key && down(entry.scancode); });
}

// The keypad is read by scancode, so the toggle only has to be remembered and given back.
bool GetNumLock() { return State().numLock; }
void SetNumLock(bool on) { State().numLock = on; }

// SDL reports no input-method state; text input stays off so keys arrive as keys.
int GetImeState() { return -1; }
void SetImeState(int /*state*/) { SDL_StopTextInput(); }

void GetPointer(int& x, int& y) {
    x = State().pointerX;
    y = State().pointerY;
}

void WarpPointer(int x, int y) {
    InputState& s = State();
    s.pointerX = std::clamp(x, 0, kScreenWidth - 1);
    s.pointerY = std::clamp(y, 0, kScreenHeight - 1);
    SDL_Window* window = sdl::GameWindow();
    if (window == nullptr) return;
    int wx = 0, wy = 0;
    sdl::GameToWindow(sdl::PictureInWindow(), s.pointerX, s.pointerY, wx, wy);
    SDL_WarpMouseInWindow(window, wx, wy);
}

void ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace platform
