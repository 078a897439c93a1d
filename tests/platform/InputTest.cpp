// Scripted input: the held state and the pointer follow events as the game polls them, quit
// is sticky, a flush drops only input, and Reset puts everything back.
#include "support/Harness.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

// Drives the input calls from a script: events are queued through hl::PushEvent or the harness
// helpers, and PollEvent or WaitEvent then hands them out in order. Handing an event out is also
// what updates the held keys, the pointer and the quit flag, so the tests check state before and
// after a poll. hl::SetKeyDown and WarpPointer change state directly, without an event.
class InputTest : public testsupport::HeadlessTest {};

TEST_F(InputTest, HeldKeysFollowTheEventsAsTheyArePolled) {
    // Queues a key down followed by a key up, which the two polls below take one at a time.
    PressKey(Key::Enter);
    EXPECT_FALSE(IsKeyDown(Key::Enter));  // queued, not yet happened
    Event e;
    ASSERT_TRUE(PollEvent(e));
    EXPECT_EQ(e.type, EventType::KeyDown);
    EXPECT_EQ(e.key, Key::Enter);
    EXPECT_TRUE(IsKeyDown(Key::Enter));
    ASSERT_TRUE(PollEvent(e));
    EXPECT_EQ(e.type, EventType::KeyUp);
    EXPECT_FALSE(IsKeyDown(Key::Enter));
    EXPECT_FALSE(PollEvent(e));

    hl::SetKeyDown(Key::Kp4, true);  // state only
    EXPECT_TRUE(IsKeyDown(Key::Kp4));
    EXPECT_EQ(hl::PendingEventCount(), 0u);
}

TEST_F(InputTest, MouseEventsMoveTheClampedPointerAndCarryTheClock) {
    hl::Advance(40);
    // The point lies outside the 640 by 480 picture: 700 is held to 639 and -5 to 0. The event
    // takes the clock's 40 ms as its time.
    ClickAt(700, -5);
    Event e;
    ASSERT_TRUE(PollEvent(e));
    EXPECT_EQ(e.type, EventType::MouseDown);
    EXPECT_EQ(e.button, MouseButton::Left);
    EXPECT_EQ(e.x, 639);
    EXPECT_EQ(e.y, 0);
    EXPECT_EQ(e.timeMs, 40u);
    // Starts outside the valid range, so the checks show that GetPointer filled both in.
    int x = -1, y = -1;
    GetPointer(x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
    WarpPointer(100, 900);  // seen at once
    GetPointer(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 479);

    // Takes the second half of the click, so that the scripted event pushed next is the one polled
    // after it.
    ASSERT_TRUE(PollEvent(e));
    EXPECT_EQ(e.type, EventType::MouseUp);
    Event stamped;
    stamped.type = EventType::MouseUp;
    stamped.timeMs = 1234;  // a scripted time is kept
    hl::PushEvent(stamped);
    ASSERT_TRUE(PollEvent(e));
    EXPECT_EQ(e.timeMs, 1234u);
}

TEST_F(InputTest, FlushDropsOnlyInputAndKeepsTheHeldState) {
    // A key down with no key up: once polled, Space stays held through the flush.
    hl::PushEvent(Event{EventType::KeyDown, Key::Space});
    Event e;
    ASSERT_TRUE(PollEvent(e));
    // The key press and the click put input events on both sides of Expose, so the flush has to
    // pick them out and keep the order of the rest.
    PressKey(Key::A);
    hl::PushEvent(Event{EventType::Expose});
    ClickAt(1, 1);
    hl::PushEvent(Event{EventType::DiscArrived});
    FlushInputEvents();
    EXPECT_TRUE(IsKeyDown(Key::Space));
    ASSERT_TRUE(PollEvent(e));
    EXPECT_EQ(e.type, EventType::Expose);
    ASSERT_TRUE(PollEvent(e));
    EXPECT_EQ(e.type, EventType::DiscArrived);
    EXPECT_FALSE(PollEvent(e));
}

TEST_F(InputTest, QuitIsStickyAndTheFirstCodeStays) {
    EXPECT_FALSE(QuitPosted());
    PostQuit(3);
    // The later code 0 must not replace the 3 posted first.
    PostQuit(0);
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(QuitExitCode(), 3);
    // A posted quit does not arrive as an event, and polling does not clear it.
    Event e;
    EXPECT_FALSE(PollEvent(e));
    EXPECT_TRUE(QuitPosted());

    hl::Reset();
    EXPECT_FALSE(QuitPosted());
    hl::PushEvent(Event{EventType::Quit});  // the window closing
    // A Quit event counts only once it is polled, just as keys do; its exit code is 0.
    EXPECT_FALSE(QuitPosted());
    ASSERT_TRUE(PollEvent(e));
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(QuitExitCode(), 0);
}

TEST_F(InputTest, WaitingOnAnEmptyScriptEndsTheRunUnlessTold) {
    Event e;
    // With this off, waiting on an empty queue just returns false. With it on, the same wait also
    // posts a quit, so a game loop that runs out of script ends.
    hl::SetQuitWhenIdle(false);
    EXPECT_FALSE(WaitEvent(e));
    EXPECT_FALSE(QuitPosted());
    hl::PushEvent(Event{EventType::Activate});
    ASSERT_TRUE(WaitEvent(e));
    EXPECT_EQ(e.type, EventType::Activate);
    hl::SetQuitWhenIdle(true);
    EXPECT_FALSE(WaitEvent(e));
    EXPECT_TRUE(QuitPosted());
}

TEST_F(InputTest, ResetRestoresTheHostState) {
    // Moves each piece of host state away from its starting value, so that the checks after Reset
    // can tell restored from untouched.
    SetNumLock(true);
    SetImeState(1);
    ShowSystemCursor(false);
    hl::SetJoysticks({hl::Joystick{}});
    hl::SetOtherInstanceRunning(true);
    // Reaches into the stored settings directly and creates the key by naming it.
    hl::SettingsKey("K")["A"] = 1;
    ShowMessageBox("text", "caption");
    hl::SetKeyDown(Key::Z, true);
    hl::Advance(10);
    EXPECT_TRUE(hl::NumLockOn());
    EXPECT_FALSE(AcquireSingleInstance("velmorand"));
    hl::Reset();
    EXPECT_FALSE(GetNumLock());
    EXPECT_EQ(GetImeState(), -1);
    EXPECT_TRUE(hl::SystemCursorShown());
    EXPECT_EQ(JoystickCount(), 0);
    EXPECT_TRUE(AcquireSingleInstance("velmorand"));
    EXPECT_FALSE(hl::SettingsKeyExists("K"));
    EXPECT_TRUE(hl::MessageBoxes().empty());
    EXPECT_FALSE(IsKeyDown(Key::Z));
    EXPECT_EQ(Ticks(), 0u);
}

TEST_F(InputTest, SettingsStoreAndItsFaults) {
    std::map<std::string, uint32_t> values;
    EXPECT_FALSE(LoadSettingsKey("K", values));
    ASSERT_TRUE(SaveSettingsKey("K", {{"A", 1}, {"B", 2}}));
    ASSERT_TRUE(SaveSettingsKey("K", {{"B", 3}}));  // replaced whole
    ASSERT_TRUE(LoadSettingsKey("K", values));
    EXPECT_EQ(values, (std::map<std::string, uint32_t>{{"B", 3}}));
    hl::InjectFault(hl::Fault::SettingsLoad);
    EXPECT_FALSE(LoadSettingsKey("K", values));
    hl::InjectFault(hl::Fault::SettingsSave);
    EXPECT_FALSE(SaveSettingsKey("K", {{"C", 4}}));
    // Reads the store itself, past the load call, to show that the failed save changed nothing.
    EXPECT_EQ(hl::SettingsKey("K"), (std::map<std::string, uint32_t>{{"B", 3}}));
}

TEST_F(InputTest, JoysticksThatStopAnsweringFailTheirReads) {
    hl::Joystick stick;
    stick.position = {100, 200, 0x5};
    hl::Joystick dead;
    dead.answers = false;
    // The dead stick still counts and keeps its index 0, so the working one stays at index 1.
    hl::SetJoysticks({dead, stick});
    EXPECT_EQ(JoystickCount(), 2);
    JoystickPosition p;
    EXPECT_FALSE(GetJoystickPosition(0, p));
    ASSERT_TRUE(GetJoystickPosition(1, p));
    EXPECT_EQ(p.y, 200u);
    EXPECT_EQ(p.buttons, 0x5u);
    // Index 2 is one past the last of two sticks; like the negative index below, it must fail.
    EXPECT_FALSE(GetJoystickPosition(2, p));
    JoystickCaps caps;
    EXPECT_FALSE(GetJoystickCaps(-1, caps));
}

}  // namespace
