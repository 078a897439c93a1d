/*
 * Prepares a clean headless platform around each test and wraps its input and page calls. SetUp
 * resets the backend, then the program state, and only then points both folders at the temporary
 * one.
 */
#include "support/Harness.h"

namespace testsupport {

void HeadlessTest::SetUp() {
    platform::headless::Reset();
    ResetProgramState();
    // A fatal failure here leaves SetUp before an empty path is used as a folder.
    ASSERT_FALSE(program_.Path().empty()) << "no temporary folder";
    platform::SetProgramFolder(program_.Path());
    ASSERT_TRUE(platform::SetCurrentFolder(program_.Path()));
}

void HeadlessTest::TearDown() { platform::headless::Reset(); }

bool HeadlessTest::OpenTestDisplay() {
    // The chain stops at the first step that fails, so later steps rely on earlier ones.
    return platform::OpenDisplay() && platform::SetExclusiveMode() &&
           platform::SetDisplayMode(platform::kScreenWidth, platform::kScreenHeight, 8) &&
           platform::CreatePages() && platform::CreatePalette();
}

void HeadlessTest::StepBlanks(int count) { platform::headless::AdvanceVerticalBlanks(count); }

void HeadlessTest::PressKey(platform::Key key) { platform::headless::PushKeyPress(key); }

void HeadlessTest::ClickAt(int x, int y, platform::MouseButton button) {
    platform::headless::PushMouseButton(button, true, x, y);
    platform::headless::PushMouseButton(button, false, x, y);
}

std::vector<uint8_t> HeadlessTest::FrontPage() { return platform::headless::SurfacePixels(platform::kFrontPage); }

int HeadlessTest::FrontPixel(int x, int y) {
    std::vector<uint8_t> page = FrontPage();
    if (page.empty() || x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) return -1;
    // Rows follow one another without padding: (3, 2) is index 2 * 640 + 3 = 1283.
    return page[static_cast<size_t>(y) * platform::kScreenWidth + static_cast<size_t>(x)];
}

}  // namespace testsupport
