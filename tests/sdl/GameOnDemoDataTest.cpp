// The run over the demo data of the headless end-to-end test, on the SDL backend with SDL's
// dummy video and audio drivers: the same script, its input sent as SDL events.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/GameGlobals.h"
#include "app/MainLoop.h"
#include "app/Startup.h"
#include "app/DemoExpectations.h"
#include "app/GameScript.h"
#include "platform/Platform.h"
#include "platform/Pointer.h"

namespace {

namespace fs = std::filesystem;
using platform::Key;

SDL_Scancode ScancodeOf(Key key) {
    switch (key) {
        case Key::Enter: return SDL_SCANCODE_RETURN;
        case Key::Escape: return SDL_SCANCODE_ESCAPE;
        case Key::Up: return SDL_SCANCODE_UP;
        case Key::Down: return SDL_SCANCODE_DOWN;
        case Key::Left: return SDL_SCANCODE_LEFT;
        case Key::Right: return SDL_SCANCODE_RIGHT;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

// The dummy video driver has no keyboard, and the game polls SDL's key state rather than
// counting events; the script holds a key in that state while it sends the key's events.
void SendKey(Key key, bool down) {
    const SDL_Scancode scancode = ScancodeOf(key);
    int count = 0;
    auto* held = const_cast<Uint8*>(SDL_GetKeyboardState(&count));
    if (scancode > SDL_SCANCODE_UNKNOWN && scancode < count) {
        held[scancode] = down ? 1 : 0;
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

// The pointer is moved the way the game moves it; SDL then knows where it is in window points,
// which is where a button event must say it happened.
void SendButton(bool down) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    event.button.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

e2e::Input SdlInput() {
    e2e::Input input;
    input.key = SendKey;
    input.move = [](int x, int y) { platform::WarpPointer(x, y); };
    input.leftButton = SendButton;
    input.closeWindow = [] {
        SDL_Event close{};
        close.type = SDL_QUIT;
        SDL_PushEvent(&close);
    };
    return input;
}

class GameOnDemoDataSdl : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("velmorand-sdl-demo-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "data");
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "run");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VELMORAND_DIR", (folder_ / "data").c_str(), 1);
        // The program folder is found once per process, as the game starts once; a test that
        // starts it again in the same process names its own.
        platform::SetProgramFolder((folder_ / "data").c_str());
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
        const std::string command = "'" + std::string(VELMORAND_BINARY_DIR) + "/make-demo-data' '" +
                                    (folder_ / "data").string() + "' >/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        // The run walks a town without saved games, whose menu starts on character creation.
        fs::remove_all(folder_ / "data" / "SAVE");
    }
    void TearDown() override {
        SetFrameHook(nullptr, nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

TEST_F(GameOnDemoDataSdl, FromTheOpeningIntoTheTownMenuByKeysAndMouseAndOutByClosingTheWindow) {
    ASSERT_TRUE(platform::Init());
    e2e::GameScript script(SdlInput());
    e2e::AddDemoRun(script, /*wallClock=*/true);
    SetFrameHook(&e2e::GameScript::Hook, &script);
    EXPECT_EQ(WinMain(), 0);
    SetFrameHook(nullptr, nullptr);
    platform::Shutdown();
    for (const std::string& failure : script.Failures()) {
        ADD_FAILURE() << failure;
    }
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(GameMode, kModeTown);
}

}  // namespace
