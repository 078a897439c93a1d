#pragma once
// The base of tests that run game code on the headless backend.
//
//   class TownTest : public testsupport::HeadlessTest {};
//   TEST_F(TownTest, EnterOpensTheMenu) {
//       ASSERT_TRUE(OpenTestDisplay());
//       PressKey(platform::Key::Enter);
//       StepBlanks(2);
//       ...
//   }
//
// Each test starts from a reset backend (virtual time 0, no events, no faults, no display), the
// game's state as at program start (ResetProgramState), and a fresh temporary folder as both the program folder and the current folder; the folder and
// everything in it are removed afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "support/TempDir.h"

namespace testsupport {

// Puts back the state of every layer the test program links as the program starts; defined
// once per test program (support/ProgramStart.cpp, built for the program's layer).
void ResetProgramState();

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary program folder.
    const TempDir& Program() const { return program_; }
    // Host path of a file in the program folder, given with '/' ("SAVE/SAVE0.DAT").
    std::string ProgramFile(const std::string& relative) const { return program_.File(relative); }

    // Opens the display the way the game does (device, exclusive mode, 640x480x8, pages and
    // palette); false when any step fails.
    static bool OpenTestDisplay();

    // Moves virtual time on by `count` vertical blanks without counting them as waits.
    static void StepBlanks(int count);
    // Queues a key press (down then up); the held state follows as the game polls.
    static void PressKey(platform::Key key);
    // Queues a button press and release at (x, y).
    static void ClickAt(int x, int y, platform::MouseButton button = platform::MouseButton::Left);
    // The front page's palette indices, 640x480 without padding.
    static std::vector<uint8_t> FrontPage();
    // Palette index at (x, y) of the front page; -1 outside it or without pages.
    static int FrontPixel(int x, int y);

private:
    TempDir program_;
};

}  // namespace testsupport
