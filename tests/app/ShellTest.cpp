#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "app/MainLoop.h"
#include "town/TownFrameSteps.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "app/Startup.h"
#include "app/WindowEvents.h"
#include "field/FieldView.h"
#include "field/Actor.h"
#include "platform/headless/Headless.h"
#include "sound/MusicPlayer.h"
#include "support/GameSupport.h"
#include "support/Harness.h"
#include "town/TownState.h"
#include "town/TownMenus.h"
#include "ui/WindowIds.h"
#include "ui/TownWindows.h"
#include "platform/Pointer.h"
#include "ui/MenuInput.h"
#include "town/TownScreen.h"
#include "support/LogCapture.h"

namespace {

namespace hl = platform::headless;
using platform::Event;
using platform::EventType;
using platform::Key;
using platform::MouseButton;

class ShellTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        hl::SetInstantVerticalBlank(true);
        SetStartupTrace(&trace);
        WriteEmptyMainArchive();
    }
    // The title sequence opens the main archive at start-up; one without members is enough
    // for the shell.
    static void WriteEmptyMainArchive() {
        const uint8_t noMembers[2] = {0, 0};
        ASSERT_TRUE(platform::ReplaceFile("TOWNDAT.BIN", noMembers, sizeof(noMembers)));
    }
    void TearDown() override {
        SetStartupTrace(nullptr);
        HeadlessTest::TearDown();
    }
    static void Push(EventType type) {
        Event event;
        event.type = type;
        hl::PushEvent(event);
    }
    std::vector<std::string> trace;
};

TEST_F(ShellTest, StartsAndShutsDownInOrder) {
    Push(EventType::Quit);
    EXPECT_EQ(WinMain(), 0);
    const std::vector<std::string> expected = {
        "Start", "LoadSettings", "InitSoundEffects", "InitDirectDraw", "SelectMusicPlayer",
        "InitGame", "CreateGameObjects", "CreateDisplayPalette", "ResetGameState",
        "BeginTitleSequence", "MainLoop", "SaveSettings", "ShutdownSound", "DestroyGameObjects",
        "ReleaseDirectDraw", "End"};
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(hl::SettingsKeyExists(kSettingsKey)) << "settings are written at shutdown";
    EXPECT_EQ(GameMode, kModeOpening);
    EXPECT_EQ(GameInput, nullptr) << "every long-lived object is deleted";
    EXPECT_EQ(WorkBuffer, nullptr);
    EXPECT_FALSE(hl::SystemCursorShown());
}

TEST_F(ShellTest, SecondInstanceExitsAtOnceAndChangesNothing) {
    hl::SetOtherInstanceRunning(true);
    Push(EventType::Quit);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(hl::SettingsKeyExists(kSettingsKey));
}

TEST_F(ShellTest, WithoutDirectSoundTheSilentPlayerStaysAndShutdownSkipsSound) {
    hl::SettingsKey(kSettingsKey)["DSound"] = 0;
    Push(EventType::Quit);
    EXPECT_EQ(WinMain(), 0);
    for (const char* step : {"InitSoundEffects", "SelectMusicPlayer", "ShutdownSound"}) {
        EXPECT_EQ(std::count(trace.begin(), trace.end(), step), 0) << step;
    }
    EXPECT_EQ(ActiveMusicPlayer, &BaseMusicPlayer);
}

TEST_F(ShellTest, FailuresThatEndTheStartWithABox) {
    struct Case {
        hl::Fault fault;
        const char* text;
    };
    const Case cases[] = {
        {hl::Fault::DisplayOpen, "ＤｉｒｅｃｔＤｒａｗの初期化に失敗しました。"},
        {hl::Fault::Allocate, "メモリを確保できませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        hl::Reset();
        hl::SetInstantVerticalBlank(true);
        platform::SetProgramFolder(Program().Path());
        platform::SetCurrentFolder(Program().Path());
        hl::SettingsKey(kSettingsKey)["DSound"] = 0;  // no effect files here: no sound boxes
        trace.clear();
        hl::InjectFault(c.fault);
        // No quit is queued: the start-up itself must end the run.
        EXPECT_EQ(WinMain(), 0);
        ASSERT_FALSE(hl::MessageBoxes().empty());
        EXPECT_EQ(hl::MessageBoxes().front().text, c.text);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "ResetGameState"), 0);
        EXPECT_EQ(trace.back(), "End");
        EXPECT_TRUE(hl::SettingsKeyExists(kSettingsKey)) << "the settings are still written";
    }
}

// A named pipe in place of a data file must not hold the start-up in open() for ever: only
// regular files are data, anything else is refused as missing and named in the log.
class NamedPipeTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NamedPipeTest, ANamedPipeInPlaceOfADataFileIsRefusedAsMissing) {
    ASSERT_TRUE(Program().MakeFolder("SE"));
    const std::string path = ProgramFile(GetParam());
    std::remove(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    testsupport::LogCapture log;
    alarm(60);  // a start-up stuck in open() ends the test as a failure
    Push(EventType::Quit);
    WinMain();  // without its main archive the game ends with a box; the rest start as usual
    alarm(0);
    std::string name = GetParam();
    name = name.substr(name.rfind('/') + 1);
    EXPECT_TRUE(log.Mentions(name + ": not a regular file")) << log.All();
    EXPECT_EQ(trace.back(), "End");
}

INSTANTIATE_TEST_SUITE_P(DataFiles, NamedPipeTest,
                         ::testing::Values("TOWNDAT.BIN", "SE/SS030.WAV",
                                           "BGMTABLE.DAT", "WAVE_CD.DAT"));

class LoopTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        LoadSettings();
        ASSERT_TRUE(InitDirectDraw());
        ASSERT_TRUE(CreateGameObjects());
        QuitFlag = 0;
        AppActive = true;
        hl::SetQuitWhenIdle(false);
    }
    void TearDown() override {
        DestroyGameObjects();
        ReleaseDirectDraw();
        ShellTest::TearDown();
    }
};

TEST_F(LoopTest, InactiveWindowRunsNoFrames) {
    GameMode = kModeScenario;
    Push(EventType::Deactivate);
    ASSERT_TRUE(MainLoopTurn());  // takes the deactivation
    const uint32_t before = FramesRun;
    Push(EventType::Expose);
    ASSERT_TRUE(MainLoopTurn());  // waits, takes the expose, runs nothing
    EXPECT_EQ(FramesRun, before);
    Push(EventType::Activate);
    ASSERT_TRUE(MainLoopTurn());
    EXPECT_EQ(FramesRun, before + 1);
    Push(EventType::Quit);
    EXPECT_FALSE(MainLoopTurn());
    EXPECT_EQ(QuitFlag, 1u);
}

TEST_F(LoopTest, FrameSkipDrawsOneFrameInTwiceTheSetting) {
    struct Case {
        uint8_t skip;
        std::vector<int> flipsAfterEachFrame;
    };
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5}},
        {1, {1, 1, 2, 2, 3}},
        {2, {1, 1, 1, 1, 2}},
    };
    GameMode = kModeScenario;
    Vsync = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.skip));
        FrameSkip = c.skip;
        Pacing.frameSkipCounter = 0;
        const int start = hl::FlipCount();
        std::vector<int> flips;
        for (size_t i = 0; i < c.flipsAfterEachFrame.size(); ++i) {
            ScenarioFrame();
            flips.push_back(hl::FlipCount() - start);
        }
        EXPECT_EQ(flips, c.flipsAfterEachFrame);
    }
}

TEST_F(LoopTest, BackspaceFlipsTheStillViewEveryThirtyFrames) {
    GameMode = kModeTown;
    hl::SetKeyDown(Key::Backspace, true);
    std::vector<int> flipFrames;
    uint32_t last = StillView.view;
    for (int frame = 0; frame < 90; ++frame) {
        TownFrame();
        if (StillView.view != last) {
            flipFrames.push_back(frame);
            last = StillView.view;
        }
    }
    EXPECT_EQ(flipFrames, (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(StillView.view, 1u);

    // Let go: the view stays until the key comes again; leaving it redraws once.
    hl::SetKeyDown(Key::Backspace, false);
    for (int frame = 0; frame < 40; ++frame) {
        TownFrame();
    }
    EXPECT_EQ(StillView.view, 1u);
    hl::SetKeyDown(Key::Backspace, true);
    const int flips = hl::FlipCount();
    TownFrame();
    EXPECT_EQ(StillView.view, 0u);
    EXPECT_EQ(StillView.previous, 0u) << "leaving the view redraws at once and forgets it";
    EXPECT_EQ(hl::FlipCount(), flips + 1);
}

TEST_F(LoopTest, DoubleClickIsTwoPressesLessThan250msApart) {
    GameMode = kModeScenario;
    // The pointer rests on the leader: a double click asks for a dash toggle.
    testsupport::PlaceLeader(200, 200, 12, 14);
    hl::SetPointer(216, 224);
    struct Case {
        uint32_t gap;
        uint32_t request;
    };
    for (const Case& c : {Case{249, 1}, Case{250, 0}}) {
        SCOPED_TRACE(c.gap);
        DashToggleRequest = 0;
        ClickTiming = 0;
        Event press;
        press.type = EventType::MouseDown;
        press.button = MouseButton::Left;
        press.timeMs = 10000;
        MainWindowProc(press);
        press.timeMs = 10000 + c.gap;
        MainWindowProc(press);
        EXPECT_EQ(DashToggleRequest, c.request);
        EXPECT_EQ(ClickTiming, 10000 + c.gap);
    }
    // Away from the leader it switches the sword mode instead, with its sound.
    hl::SetPointer(400, 100);
    SwordFlag = 0;
    DashToggleRequest = 0;
    Event away;
    away.type = EventType::MouseDown;
    away.timeMs = 15000;
    MainWindowProc(away);
    away.timeMs = 15100;
    MainWindowProc(away);
    EXPECT_EQ(SwordFlag, 1u);
    EXPECT_EQ(DashToggleRequest, 0u);

    // Outside field play it is no double click.
    GameMode = kModeTown;
    DashToggleRequest = 0;
    Event press;
    press.type = EventType::MouseDown;
    press.timeMs = 20000;
    MainWindowProc(press);
    press.timeMs = 20100;
    MainWindowProc(press);
    EXPECT_EQ(DashToggleRequest, 0u);
}

// Buttons pressed and let go on the device, taken by the main loop. A flush of the input
// messages (as the town and field screens do) empties MouseButtons, yet a button still held
// counts again with the next event of the other button.
TEST_F(LoopTest, MouseButtonsFollowBothButtons) {
    GameMode = kModeTransition;
    auto button = [](MouseButton which, bool down) {
        hl::PushMouseButton(which, down, 100, 100);
        EXPECT_TRUE(MainLoopTurn());
        return MouseButtons;
    };
    EXPECT_EQ(button(MouseButton::Left, true), kMouseLeft);
    EXPECT_EQ(button(MouseButton::Right, true), kMouseLeft | kMouseRight);
    EXPECT_EQ(button(MouseButton::Left, false), kMouseRight);
    EXPECT_EQ(button(MouseButton::Right, false), 0);
    EXPECT_EQ(MouseMode, 1u);

    EXPECT_EQ(button(MouseButton::Right, true), kMouseRight);
    FlushInputMessages();
    EXPECT_EQ(MouseButtons, 0);
    EXPECT_EQ(button(MouseButton::Left, true), kMouseLeft | kMouseRight) << "the right is still held";
    EXPECT_EQ(button(MouseButton::Left, false), kMouseRight);
    EXPECT_EQ(button(MouseButton::Right, false), 0);
}

// A repaint of the town (an expose event after the display lost its surfaces, as on coming
// back to the game) redraws the screen and forgets the hovered item only: a key held across it
// keeps waiting out its repeat and does not count as a new press.
TEST_F(LoopTest, AKeyHeldAcrossARepaintOfTheTownIsNoNewPress) {
    CreateDisplayPalette();
    GameMode = kModeTown;
    GameTownScreen->Enter();
    hl::SetPointer(0, 0);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(MainLoopTurn());  // the main menu opens
    ASSERT_TRUE(IsTopWindowActive());
    auto pointer = [] {
        int x = 0, y = 0;
        platform::GetPointer(x, y);
        return std::pair{x, y};
    };
    // Down held: the first frame steps once, then the key waits out its repeat delay.
    hl::SetKeyDown(Key::Down, true);
    ASSERT_TRUE(MainLoopTurn());
    const auto stepped = pointer();
    ASSERT_NE(stepped, std::make_pair(0, 0)) << "the key moved the pointer onto an item";
    ASSERT_TRUE(MainLoopTurn());
    ASSERT_EQ(pointer(), stepped);

    hl::MarkSurfaceLost(DisplaySurfaces.BackSurface);
    const int flips = hl::FlipCount();
    Push(EventType::Expose);
    ASSERT_TRUE(MainLoopTurn());
    ASSERT_GT(hl::FlipCount(), flips) << "the town was repainted";
    EXPECT_EQ(pointer(), stepped) << "the held key stepped again after the repaint";
    hl::SetKeyDown(Key::Down, false);
}

// The town's first window is the load window; cancelling it opens the main menu on
// "キャラクターを作成". So it must stay after LOAD was chosen by pointing at it and clicking:
// the hover's highlight on LOAD must not win when the menu comes back.
TEST_F(LoopTest, CancellingTheLoadWindowPutsThePointerOnCharacterCreation) {
    CreateDisplayPalette();
    GameMode = kModeTown;
    GameTownScreen->Enter();
    auto turns = [](int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(MainLoopTurn());
    };
    auto pointer = [] {
        int x = 0, y = 0;
        platform::GetPointer(x, y);
        return std::pair{x, y};
    };
    auto centre = [](const MenuItem& item) {
        const WindowRecord& w = Windows[kWindowMainMenu];
        return std::pair{w.x + static_cast<int>(item.x + 8 * item.count), w.y + static_cast<int>(item.y) + 8};
    };
    const MenuItem* menu = TownMenuList(kWindowMainMenu);
    turns(60);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(TownWindowId, kWindowMainMenu);
        // Point at LOAD and click it: the load window opens.
        const auto [x, y] = centre(menu[kCommandLoad]);
        Event move;
        move.type = EventType::MouseMove;
        move.x = x;
        move.y = y;
        hl::SetPointer(x, y);
        hl::PushEvent(move);
        turns(3);
        hl::PushMouseButton(MouseButton::Left, true, x, y);
        turns(1);
        hl::PushMouseButton(MouseButton::Left, false, x, y);
        turns(60);
        ASSERT_EQ(TownWindowId, kWindowLoad);
        // Cancelled, it gives the main menu back with the pointer on character creation.
        hl::SetKeyDown(Key::Escape, true);
        turns(1);
        hl::SetKeyDown(Key::Escape, false);
        turns(60);
        ASSERT_EQ(TownWindowId, kWindowMainMenu);
        EXPECT_EQ(pointer(), centre(menu[kCommandCreate]));
    }
}

TEST_F(LoopTest, KeysThatActOnTheirEvent) {
    ShowFPS = 0;
    Event key;
    key.type = EventType::KeyDown;
    key.key = Key::F;
    MainWindowProc(key);
    EXPECT_EQ(ShowFPS, 1u);
    key.repeat = true;  // held down: the readout must not flicker
    MainWindowProc(key);
    EXPECT_EQ(ShowFPS, 1u);

    DashToggleRequest = 0;
    GameMode = kModeTown;
    key.key = Key::Ctrl;
    key.repeat = false;
    MainWindowProc(key);
    EXPECT_EQ(DashToggleRequest, 1u) << "asked in every mode, carried out by the field";

    Event up;
    up.type = EventType::KeyUp;
    up.key = Key::PrintScreen;
    MainWindowProc(up);
    EXPECT_TRUE(platform::FileExists("VELMOR0.BMP"));
}

}  // namespace
