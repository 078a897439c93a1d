// The software cursor: its box and clip, the background saved and put back on each page, its
// shapes, the blink and the steering arrows.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Cursor.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/DisplayFixture.h"
#include "engine/FakeFieldLink.h"

namespace {

using displaytest::DisplayTest;

constexpr int kSheetWidth = 128;
// The fixture sheet gives every 32x32 cell of the panel sheet its own colour, so that the colour
// under the cursor tells which cell was drawn. The plain pointer's own cell (shape 8 without a
// variant) is coloured by image row instead, with its column 12 transparent.
constexpr int kRowShape = 8;
constexpr int kRowShapeBase = 150;
constexpr int CellColour(int band, int column) { return 20 + band * 4 + column; }
// The colour of shape s drawn `rows` lower in the sheet.
constexpr int ShapeColour(int s, int rows) { return CellColour(s / 4 + 5 + rows / 32, s % 4); }

class CursorTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        FillSheet();
        background = Pattern(5);
        Paint(DisplaySurfaces.PrimarySurface, background);
        Paint(DisplaySurfaces.BackSurface, background);
    }

    static void FillSheet() {
        uint8_t* sheet = Block(PanelSheetBlock);
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < kSheetWidth; ++x) {
                sheet[y * kSheetWidth + x] = static_cast<uint8_t>(CellColour(y / 32, x / 32));
            }
        }
        const int left = kRowShape % 4 * 32, top = (kRowShape / 4 + 5) * 32;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                sheet[(top + y) * kSheetWidth + left + x] = static_cast<uint8_t>(x == 12 ? 248 : kRowShapeBase + y);
            }
        }
    }

    static void PointAt(int x, int y) {
        platform::headless::SetPointer(x, y);
        CursorDrawnX = x;  // no glide left to do
        CursorDrawnY = y;
    }

    // One presented frame of the town (or the field when field is set): cursor in, present,
    // cursor out, next page.
    static void Frame(bool field) {
        DrawMouseCursor();
        if (field) {
            PresentFrame();
        } else {
            PresentScreen();
        }
        RestoreCursorBackground();
        PageFlag ^= 1;
    }

    std::vector<uint8_t> background;
};

TEST_F(CursorTest, BoxIsClippedAtTheScreenCorner) {
    GameMode = kModeTown;
    MouseMode = 1;
    CursorShape = kCursorPointer;
    PointAt(5, 5);
    DrawMouseCursor();
    const CursorPage& page = CursorPages[PageFlag];
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 0);
    EXPECT_EQ(page.right, 21);
    EXPECT_EQ(page.bottom, 21);
    // The image's first 11 rows and columns are cut off.
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 0, 0), kRowShapeBase + 11);
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 0, 20), kRowShapeBase + 31);
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 1, 0), background[1]);  // image column 12
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 0, 21), background[21 * 640]);
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 21, 0), background[21]);
}

TEST_F(CursorTest, GlidesHalfWayToThePointerEachFrame) {
    GameMode = kModeTown;
    MouseMode = 1;
    PointAt(100, 100);
    platform::headless::SetPointer(300, 200);
    DrawMouseCursor();
    EXPECT_EQ(CursorDrawnX, 200);
    EXPECT_EQ(CursorDrawnY, 150);
    MouseMode = 0;  // keys steering: drawn where the pointer is
    DrawMouseCursor();
    EXPECT_EQ(CursorDrawnX, 300);
}

TEST_F(CursorTest, FlipsLeaveNoTrailOnEitherPage) {
    GameMode = kModeTown;
    MouseMode = 1;
    CursorShape = 3;
    PointAt(100, 100);
    SaveCursorBackground();
    const int path[][2] = {{100, 100}, {130, 110}, {400, 300}, {630, 470}, {5, 5}, {320, 240}};
    for (const auto& p : path) {
        PointAt(p[0], p[1]);
        Frame(false);
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
        EXPECT_EQ(PixelAt(DisplaySurfaces.PrimarySurface, p[0], p[1]), ShapeColour(3, 0));
        EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), background);
    }
}

TEST_F(CursorTest, BlitPresentationRestoresTheSamePage) {
    GameMode = kModeScenario;
    Vsync = 0;
    MouseMode = 1;
    PointerAwayFromLeader = 1;  // walking with the pointer away: the plain shapes
    CursorShape = kCursorPointer;
    PointAt(200, 200);
    SaveCursorBackground();
    for (int x : {200, 260, 300}) {
        PointAt(x, 200);
        Frame(true);
        EXPECT_EQ(PixelAt(DisplaySurfaces.PrimarySurface, x, 200), kRowShapeBase + 16);
        EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), background);
    }
}

TEST_F(CursorTest, KeySteeringDrawsNothingButKeepsTheBookkeeping) {
    GameMode = kModeTown;
    MouseMode = 0;
    CursorShape = 2;
    PointAt(50, 60);
    SaveCursorBackground();
    for (int x : {50, 90, 130}) {
        PointAt(x, 60);
        Frame(false);
        EXPECT_EQ(Pixels(DisplaySurfaces.PrimarySurface), background);
    }
    // Back to the mouse: the cursor shows, and nothing of earlier frames stays behind.
    MouseMode = 1;
    for (int x : {170, 210, 250}) {
        PointAt(x, 60);
        Frame(false);
        EXPECT_EQ(PixelAt(DisplaySurfaces.PrimarySurface, x, 60), ShapeColour(2, 0));
        EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), background);
    }
}

TEST_F(CursorTest, FirstRestoreAfterTheResetSkipsEachPageOnce) {
    GameMode = kModeTown;
    MouseMode = 1;
    ClearCursorSaveMarks();
    // Whatever the records say, a page without its mark is not written.
    CursorPages[0] = CursorPages[1] = CursorPage{0, 0, 32, 32, 0};
    PointAt(300, 300);
    Frame(false);
    EXPECT_EQ(CursorPages[1].saved, 1u);
    EXPECT_EQ(CursorPages[0].saved, 0u);
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 1, 1), background[641]);
    Frame(false);
    EXPECT_EQ(CursorPages[0].saved, 1u);
}

TEST_F(CursorTest, SaveBeforeAFullRedrawCoversBothPages) {
    GameMode = kModeTown;
    PointAt(639, 0);
    SaveCursorBackground();
    for (const CursorPage& page : CursorPages) {
        EXPECT_EQ(page.left, 623);
        EXPECT_EQ(page.right, 640);
        EXPECT_EQ(page.top, 0);
        EXPECT_EQ(page.bottom, 16);
        EXPECT_EQ(page.saved, 1u);
    }
    const uint8_t* saved = Block(CursorSaveBlock);
    EXPECT_EQ(saved[0], background[623]);
    EXPECT_EQ(saved[1024 + 32 + 1], background[640 + 624]);
}

TEST_F(CursorTest, ModeAndMessageDecideTheCursorState) {
    struct Case {
        uint16_t mode, subState;
        int state;
    };
    const Case cases[] = {{0, 0, 5}, {kModeOpening, 4, 5}, {kModeTown, 4, 2}, {kModeScenario, 0x4004, 2},
                          {kModeTown, 0x4000, 0}, {kModeTitle, 0, 0}};
    for (const Case& c : cases) {
        GameMode = c.mode;
        SubState = c.subState;
        EXPECT_EQ(GetCursorState(), c.state) << c.mode << " " << c.subState;
    }
    // A change of SubState drops the held buttons, once.
    MouseButtons = kMouseLeft;
    SubState = 0x4000;
    GetCursorState();
    EXPECT_EQ(MouseButtons, 0);
    MouseButtons = kMouseLeft;
    GetCursorState();
    EXPECT_EQ(MouseButtons, kMouseLeft);
}

TEST_F(CursorTest, MessageWaitBlinksEvery512Milliseconds) {
    GameMode = kModeTown;
    SubState = kSubStateMessage;
    MouseMode = 1;
    const struct {
        uint32_t at;
        uint32_t shape;
    } steps[] = {{0, 9}, {511, 9}, {512, 10}, {1023, 10}, {1024, 9}, {1536, 11}, {2047, 11}, {2048, 9}};
    for (const auto& s : steps) {
        platform::headless::Advance(s.at - platform::headless::NowMs());
        UpdateCursorShape();
        EXPECT_EQ(CursorShape, s.shape) << s.at;
    }
    EXPECT_FALSE(platform::headless::SystemCursorShown());
    MouseMode = 0;
    MouseInput = 0x21;
    UpdateCursorShape();
    EXPECT_EQ(MouseInput, 0);
}

TEST_F(CursorTest, FieldArrowPointsFromTheLeaderAndShowsWalkOrDash) {
    Input input;
    GameInput = &input;
    GameMode = kModeScenario;
    SubState = 0;
    MouseMode = 1;
    enginetest::FakeField field;
    field.PlaceLeader(300, 200, 18, 14);
    const int cx = 316, cy = 224;  // the centre of the leader's body
    struct Case {
        int dx, dy;
        uint32_t dash;
        uint32_t shape;
        int colour;
    };
    const Case cases[] = {
        {100, 0, 0, 4, ShapeColour(4, 0)},      // right, walking
        {-100, 0, 1, 0, ShapeColour(0, 352)},   // left, dashing
        {5, -100, 0, 2, ShapeColour(2, 0)},     // straight up
        {60, -100, 0, 3, ShapeColour(3, 0)},    // up-right
        {60, 20, 0, 4, ShapeColour(4, 0)},      // right
        {-60, 60, 0, 7, ShapeColour(7, 0)},     // down-left
        {0, 0, 0, 6, ShapeColour(6, 416)},      // on the leader, walking
        {3, 2, 1, 4, ShapeColour(4, 480)},      // on the leader (its right half), dashing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " dash " << c.dash);
        DashFlag = c.dash;
        PointAt(cx + c.dx, cy + c.dy);
        UpdateCursorShape();
        EXPECT_EQ(CursorShape, c.shape);
        DrawMouseCursor();
        EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, cx + c.dx, cy + c.dy), c.colour);
        RestoreCursorBackground();
    }
    // With a menu open the plain pointer shows.
    field.menuOpen = true;
    UpdateCursorShape();
    EXPECT_EQ(CursorShape, kCursorPointer);
    GameInput = nullptr;
}

// In field mouse mode the per-frame poll computes the steering with the leader's large dead zone,
// but a changed value makes the cursor shape computed again without it, and that result stays:
// inside the body box yet off the leader the mouse steers once it has steered before, and stays
// still when it was still.
TEST_F(CursorTest, BodyBoxDeadZoneGivesWayToTheShapeUpdate) {
    Input input;
    GameInput = &input;
    GameMode = kModeScenario;
    SubState = 0;
    MouseMode = 1;
    enginetest::FakeField field;
    field.PlaceLeader(300, 200, 18, 14);
    platform::headless::SetPointer(316 + 14, 224 + 20);  // in the body box, off the leader

    MouseInput = 0;
    input.PollMouse();
    EXPECT_EQ(MouseInput, 0);
    input.PollMouse();
    EXPECT_EQ(MouseInput, 0);

    MouseInput = kButtonRight;  // it steered in the frame before
    input.PollMouse();
    EXPECT_EQ(MouseInput, kButtonDown | kButtonRight);
    input.PollMouse();
    EXPECT_EQ(MouseInput, kButtonDown | kButtonRight);
    EXPECT_EQ(CursorShape, CursorShapeTable[kButtonDown | kButtonRight]);
    GameInput = nullptr;
}

}  // namespace
