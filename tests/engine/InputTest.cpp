/*
 * Feeds simulated keys, joystick states and pointer positions to Input and checks the button bits
 * and steering globals that come out. UpdateInput combines keyboard and joystick into
 * InputButtons, while the MouseInput method writes a global of the same name. Results depend on
 * GameMode and on whether a menu is open, so the tests switch these between updates. Some rules
 * compare one update with the previous one, so the number and order of UpdateInput calls matter.
 */
#include <gtest/gtest.h>

#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "engine/FakeFieldLink.h"
#include "platform/headless/Headless.h"
#include "support/Harness.h"

namespace {

namespace hl = platform::headless;
using testsupport::HeadlessTest;
using platform::Key;

class InputTest : public HeadlessTest {
protected:
    // The buttons and modes are globals that outlive a test, so they are reset here. Town mode is
    // the default because the menu rules for Z and the joystick buttons apply in it; field-play
    // tests switch to kModeScenario themselves.
    void SetUp() override {
        HeadlessTest::SetUp();
        GameMode = kModeTown;
        InputButtons = 0;
        MouseButtons = 0;
        MouseMode = 1;
    }
    // Holds the key for exactly one update and releases it before returning, so that calls in a
    // row do not add up their bits.
    uint8_t ButtonsWith(Key key) {
        hl::SetKeyDown(key, true);
        input.UpdateInput();
        hl::SetKeyDown(key, false);
        return InputButtons;
    }
    Input input;
    enginetest::FakeField field;
};

TEST_F(InputTest, KeysFoldIntoButtons) {
    struct Case {
        Key key;
        uint8_t bits;
    };
    const Case cases[] = {
        {Key::Left, kButtonLeft},     {Key::Kp4, kButtonLeft},      {Key::Up, kButtonUp},
        {Key::Kp8, kButtonUp},        {Key::Right, kButtonRight},   {Key::Kp6, kButtonRight},
        {Key::Down, kButtonDown},     {Key::Kp2, kButtonDown},      {Key::X, kButtonSecond},
        {Key::Space, kButtonSecond},  {Key::Enter, kButtonConfirm}, {Key::Kp0, kButtonCancel},
        {Key::Insert, kButtonCancel}, {Key::Escape, kButtonCancel}, {Key::Shift, kButtonCancel},
        {Key::A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::KeyName(c.key));
        EXPECT_EQ(ButtonsWith(c.key), c.bits);
    }
}

// Z has two meanings: confirm in kModeScenario with no menu open, and cancel in the other cases
// tried here.
TEST_F(InputTest, ZConfirmsOnlyInFieldPlayWithoutAMenu) {
    EXPECT_EQ(ButtonsWith(Key::Z), kButtonCancel);
    GameMode = kModeScenario;
    EXPECT_EQ(ButtonsWith(Key::Z), kButtonConfirm);
    field.menuOpen = true;
    EXPECT_EQ(ButtonsWith(Key::Z), kButtonCancel);
}

TEST_F(InputTest, DirectionKeysTakeTheSteeringFromTheMouse) {
    // The count starts at a nonzero value so that the reset by the direction key can be seen.
    // Enter comes first to show that a key without a direction leaves the mouse steering.
    PointerIdleCount = 7;
    ButtonsWith(Key::Enter);
    EXPECT_EQ(MouseMode, 1u);
    ButtonsWith(Key::Left);
    EXPECT_EQ(MouseMode, 0u);
    EXPECT_EQ(PointerIdleCount, 0u);
}

hl::Joystick Stick(uint32_t x, uint32_t y, uint32_t buttons) {
    hl::Joystick stick;
    stick.caps = {0, 65535, 0, 65535};
    stick.position = {x, y, buttons};
    return stick;
}

TEST_F(InputTest, JoystickAxesScaleAroundTheCentreWithADeadZone) {
    hl::SetJoysticks({Stick(32768, 32768, 0)});
    ASSERT_TRUE(input.InitJoystick());
    struct Case {
        uint32_t x;
        int32_t axis;
    };
    // (x - 32768) * 256 / 65535: 64 and below read as rest.
    const Case cases[] = {{32768, 0}, {32768 + 16383, 0}, {32768 + 16640, 65},
                          {65535, 127}, {0, -128}, {32768 - 16640, -65}};
    // Worked through with integer division: 16383 * 256 / 65535 gives 63, inside the dead zone, so
    // 0; 16640 gives 65 and passes unchanged. The ends are not symmetric: 32767 gives 127 and
    // -32768 gives -128.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        hl::SetJoysticks({Stick(c.x, 32768, 0)});
        ASSERT_TRUE(input.PollJoystick());
        EXPECT_EQ(input.AxisX(), c.axis);
    }
}

TEST_F(InputTest, JoystickWithNoRangeReadsZeroAndAMissingOneNothing) {
    hl::Joystick flat = Stick(100, 100, 0);
    // Minimum and maximum are equal, so scaling by the range would divide by zero. The poll must
    // still succeed and report 0, even with the position moved to 60000.
    flat.caps = {100, 100, 100, 100};
    hl::SetJoysticks({flat});
    ASSERT_TRUE(input.InitJoystick());
    flat.position.x = 60000;
    hl::SetJoysticks({flat});
    EXPECT_TRUE(input.PollJoystick());
    EXPECT_EQ(input.AxisX(), 0);

    hl::SetJoysticks({});
    Input none;
    EXPECT_FALSE(none.InitJoystick());
    EXPECT_FALSE(none.PollJoystick());
}

TEST_F(InputTest, JoystickButtonsConfirmOnPressInMenusAndWhileHeldInFieldPlay) {
    hl::SetJoysticks({Stick(32768, 32768, 0)});
    ASSERT_TRUE(input.InitJoystick());
    hl::SetJoysticks({Stick(32768, 32768, 1)});
    input.UpdateInput();
    EXPECT_EQ(InputButtons, kButtonConfirm);
    input.UpdateInput();
    EXPECT_EQ(InputButtons, 0) << "a held button confirms once in a menu";

    GameMode = kModeScenario;
    input.UpdateInput();
    EXPECT_EQ(InputButtons, kButtonConfirm);
    input.UpdateInput();
    EXPECT_EQ(InputButtons, kButtonConfirm) << "and every frame in field play";

    hl::SetJoysticks({Stick(32768, 32768, 2)});
    input.UpdateInput();
    EXPECT_EQ(InputButtons, kButtonSecond);
    GameMode = kModeTown;
    // One update with everything released comes before button 4, so that menu mode sees it as a
    // new press.
    hl::SetJoysticks({Stick(32768, 32768, 0)});
    input.UpdateInput();
    hl::SetJoysticks({Stick(32768, 32768, 4)});
    input.UpdateInput();
    EXPECT_EQ(InputButtons, kButtonCancel);
}

TEST_F(InputTest, JoystickAtRestLeavesTheKeyboardAndTheMouseAlone) {
    hl::SetJoysticks({Stick(32768, 32768, 0)});
    ASSERT_TRUE(input.InitJoystick());
    MouseMode = 1;
    hl::SetKeyDown(Key::Enter, true);
    // Two updates are needed, because the stick counts as resting only when this frame and the one
    // before are both at rest.
    input.UpdateInput();
    input.UpdateInput();
    EXPECT_EQ(InputButtons, kButtonConfirm);
    EXPECT_EQ(MouseMode, 1u) << "rest for two frames stops before the mouse mode is touched";
}

TEST_F(InputTest, PointerSteersByItsDirectionFromTheLeader) {
    GameMode = kModeScenario;
    field.PlaceLeader(200, 200, 12, 14);
    const int cx = 200 + 16, cy = 200 + 24;  // the centre of the leader's body
    struct Case {
        int dx, dy;
        uint8_t bits;
        uint32_t away;
    };
    // The smaller offset decides between one direction and two: 40 against 100 still gives plain
    // down, while 60 against 100 gives up and right together.
    const Case cases[] = {
        {5, -100, kButtonUp, 1},
        {60, -100, kButtonUp | kButtonRight, 1},
        {60, -20, kButtonRight, 1},
        {-60, 20, kButtonLeft, 1},
        {0, 100, kButtonDown, 1},
        {-40, 100, kButtonDown, 1},
        {-80, 60, kButtonDown | kButtonLeft, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        hl::SetPointer(cx + c.dx, cy + c.dy);
        input.MouseInput(true);
        EXPECT_EQ(::MouseInput, c.bits);
        EXPECT_EQ(PointerAwayFromLeader, c.away);
    }

    // Inside the body with the dead zone: nothing at all, not even the buttons.
    MouseButtons = kMouseLeft;
    // An offset of 3 by 3 lies within the leader's body, so the pressed left button shows whether
    // the call suppresses everything or only the direction.
    hl::SetPointer(cx + 3, cy + 3);
    input.MouseInput(true);
    EXPECT_EQ(::MouseInput, 0);
    // Without it, resting on the leader gives no direction but keeps the buttons.
    input.MouseInput(false);
    EXPECT_EQ(::MouseInput, kMouseLeft);
    EXPECT_EQ(PointerAwayFromLeader, 0u);

    // At the map's left edge a pointer more than 8 pixels off still steers.
    field.leader.col = 0;
    MouseButtons = 0;
    hl::SetPointer(cx + 12, cy + 2);
    input.MouseInput(false);
    EXPECT_EQ(::MouseInput, kButtonRight);
    EXPECT_EQ(PointerAwayFromLeader, 1u);
}

}  // namespace
