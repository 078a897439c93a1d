// Start-up, the window and the host services of the SDL backend. Plain POSIX services (settings
// file, instance lock, volumes, local time) come from the common code.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/System.h"
#include "platform/common/HostServices.h"
#include "platform/common/SettingsFile.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK;
// The development window: twice the picture, so scaling is exercised without a full screen.
constexpr int kWindowedWidth = 1280;
constexpr int kWindowedHeight = 960;

struct SystemState {
    bool initialised = false;
    sdl::WindowPtr window;
};

// Never destroyed: the window is released by Shutdown, in the game's own shutdown. A static
// destructor would run at any exit, also the one Xlib makes when the display connection is
// lost, and destroying the window over the dead connection never returns.
SystemState& State() {
    static SystemState* state = new SystemState;
    return *state;
}

bool WantWindowed() {
    const char* value = std::getenv("VELMORAND_WINDOWED");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Dummy and offscreen drivers have nobody to show a box to, and a box there would only block.
bool CanShowBoxes() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::getenv("DISPLAY") != nullptr ||
                                                  std::getenv("WAYLAND_DISPLAY") != nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

namespace sdl {

SDL_Window* GameWindow() { return State().window.get(); }

ViewRect PictureInWindow() {
    int w = kScreenWidth, h = kScreenHeight;
    if (SDL_Window* window = GameWindow()) SDL_GetWindowSize(window, &w, &h);
    return FitPicture(w, h);
}

}  // namespace sdl

bool Init() {
    SystemState& s = State();
    if (s.initialised) return true;
    if (SDL_Init(kSubsystems) != 0) {
        std::fprintf(stderr, "velmorand: SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    // The joystick is read when the game asks; its events would only fill the queue.
    SDL_JoystickEventState(SDL_IGNORE);
    sdl::ResetClock();
    sdl::ResetEvents();
    s.initialised = true;
    return true;
}

void Shutdown() {
    SystemState& s = State();
    if (!s.initialised) return;
    CloseAudio();
    CloseDisplay();
    sdl::CloseJoysticks();
    DestroyGameWindow();
    SDL_Quit();
    s.initialised = false;
}

bool CreateGameWindow(const char* titleUtf8) {
    SystemState& s = State();
    if (!s.initialised) return false;
    if (s.window) return true;
    const bool windowed = WantWindowed();
    int w = kWindowedWidth, h = kWindowedHeight;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!windowed) {
        // Created at the desktop's size too, so the picture fits even where no window manager
        // carries out the full-screen request.
        SDL_DisplayMode desktop{};
        const bool known = SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0;
        w = known ? desktop.w : kScreenWidth;
        h = known ? desktop.h : kScreenHeight;
        flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    }
    s.window.reset(SDL_CreateWindow(titleUtf8 != nullptr ? titleUtf8 : "", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!s.window) {
        std::fprintf(stderr, "velmorand: no window: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void DestroyGameWindow() {
    CloseDisplay();  // the renderer belongs to the window
    State().window.reset();
}

void ShowMessageBox(const char* textUtf8, const char* captionUtf8) {
    const char* text = textUtf8 != nullptr ? textUtf8 : "";
    const char* caption = captionUtf8 != nullptr ? captionUtf8 : "";
    if (CanShowBoxes() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, sdl::GameWindow()) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

bool AcquireSingleInstance(const char* name) { return common::AcquireInstanceLock(name); }
void ReleaseSingleInstance() { common::ReleaseInstanceLock(); }

bool LoadSettingsKey(const std::string& keyPath, std::map<std::string, uint32_t>& values) {
    return common::LoadSettingsKeyFromFile(common::SettingsFilePath(), keyPath, values);
}

bool SaveSettingsKey(const std::string& keyPath,
                     const std::vector<std::pair<std::string, uint32_t>>& values) {
    return common::SaveSettingsKeyToFile(common::SettingsFilePath(), keyPath, values);
}

std::string SettingsStoreRefusal() { return common::SettingsFileRefusal(); }

std::vector<Volume> ListVolumes() { return common::ListHostVolumes(); }
LocalTime GetLocalTime() { return common::HostLocalTime(); }

}  // namespace platform
