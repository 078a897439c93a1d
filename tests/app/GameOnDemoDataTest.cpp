// The real game on the headless backend over the folder that make-demo-data builds: start-up,
// the opening skipped by a key, the title intro, the town with its main menu moved through by
// keys and by the mouse, and the end when the window is closed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GameGlobals.h"
#include "app/MainLoop.h"
#include "engine/Palette.h"
#include "app/Startup.h"
#include "demo/TitleIntro.h"
#include "app/DemoExpectations.h"
#include "app/GameScript.h"
#include "platform/headless/Headless.h"
#include "support/Harness.h"

namespace {

namespace hl = platform::headless;
using platform::Key;

e2e::Input HeadlessInput() {
    e2e::Input input;
    input.key = [](Key key, bool down) {
        hl::SetKeyDown(key, down);
        platform::Event event;
        event.type = down ? platform::EventType::KeyDown : platform::EventType::KeyUp;
        event.key = key;
        hl::PushEvent(event);
    };
    input.move = [](int x, int y) {
        hl::SetPointer(x, y);
        platform::Event event;
        event.type = platform::EventType::MouseMove;
        event.x = x;
        event.y = y;
        hl::PushEvent(event);
    };
    input.leftButton = [](bool down) {
        int x = 0, y = 0;
        platform::GetPointer(x, y);
        hl::PushMouseButton(platform::MouseButton::Left, down, x, y);
    };
    input.closeWindow = [] {
        platform::Event event;
        event.type = platform::EventType::Quit;
        hl::PushEvent(event);
    };
    return input;
}

class GameOnDemoData : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        const std::string command = "'" + std::string(VELMORAND_BINARY_DIR) + "/make-demo-data' '" + Program().Path() +
                                    "' >/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        // The run walks a town without saved games, whose menu starts on character creation.
        std::filesystem::remove_all(Program().File("SAVE"));
        SetStartupTrace(&trace);
    }
    void TearDown() override {
        SetFrameHook(nullptr, nullptr);
        SetStartupTrace(nullptr);
        HeadlessTest::TearDown();
    }
    std::vector<std::string> trace;
};

TEST_F(GameOnDemoData, FromTheOpeningIntoTheTownMenuByKeysAndMouseAndOutByClosingTheWindow) {
    e2e::GameScript script(HeadlessInput());
    e2e::AddDemoRun(script);
    SetFrameHook(&e2e::GameScript::Hook, &script);
    EXPECT_EQ(WinMain(), 0);
    SetFrameHook(nullptr, nullptr);
    for (const std::string& failure : script.Failures()) {
        ADD_FAILURE() << failure;
    }
    EXPECT_TRUE(script.Finished());
    const std::vector<std::string> expected = {
        "Start", "LoadSettings", "InitSoundEffects", "InitDirectDraw", "SelectMusicPlayer",
        "InitGame", "CreateGameObjects", "CreateDisplayPalette", "ResetGameState",
        "BeginTitleSequence", "MainLoop", "SaveSettings", "ShutdownSound", "DestroyGameObjects",
        "ReleaseDirectDraw", "End"};
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(hl::MessageBoxes().empty()) << hl::MessageBoxes().front().text;
}

// With the Opening setting the movie is never started: the first frame goes to the title intro.
TEST_F(GameOnDemoData, TheOpeningSettingGoesStraightToTheTitle) {
    hl::SettingsKey("SOFTWARE\\Orvessa\\Velmorand")["Opening"] = 1;
    e2e::GameScript script(HeadlessInput());
    script.WaitMode(kModeTitle, 3);
    script.Check([] { EXPECT_EQ(hl::OpenCount("op_scrWV"), 0); });
    script.CloseWindow();
    SetFrameHook(&e2e::GameScript::Hook, &script);
    EXPECT_EQ(WinMain(), 0);
    for (const std::string& failure : script.Failures()) {
        ADD_FAILURE() << failure;
    }
    EXPECT_TRUE(script.Finished());
}

}  // namespace
