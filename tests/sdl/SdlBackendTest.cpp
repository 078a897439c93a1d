// The SDL backend on SDL's dummy video and audio drivers: the display shows the front page
// through the palette, blits clip and key, SDL's events become the game's, and quit is sticky.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PaletteConvert.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using namespace platform;

// Brings the platform up and down around each test, so pages, palette, queued events and a posted
// quit do not leak into the next one.
class SdlBackend : public ::testing::Test {
protected:
    // The variables must be set before Init(), since SDL picks its drivers when it starts. The
    // final 1 overwrites values from the caller's environment. If an assertion fails here, the
    // test body is skipped but TearDown() still runs.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VELMORAND_WINDOWED", "1", 1);  // a 1280x960 window: the picture at twice its size
        ASSERT_TRUE(Init());
        ASSERT_TRUE(CreateGameWindow("ヴェルモランド"));
    }
    void TearDown() override { Shutdown(); }

    // Opening follows a fixed order: display, exclusive mode, display mode, then pages and
    // palette. An assertion that fails in here leaves only this helper, not the test that called
    // it.
    static void OpenFullDisplay() {
        ASSERT_TRUE(OpenDisplay());
        ASSERT_TRUE(SetExclusiveMode());
        // The two refused modes come first to show that a refusal does not stop the right mode
        // from being set afterwards.
        ASSERT_FALSE(SetDisplayMode(800, 600, 8));
        ASSERT_FALSE(SetDisplayMode(640, 480, 16));
        ASSERT_TRUE(SetDisplayMode(kScreenWidth, kScreenHeight, 8));
        ASSERT_TRUE(CreatePages());
        ASSERT_TRUE(CreatePalette());
    }

    static std::vector<uint32_t> VisibleFrame() {
        // Filled with a value whose alpha is not 0xFF, so a pixel that the read leaves out fails
        // the comparisons made by the callers.
        std::vector<uint32_t> frame(kScreenWidth * kScreenHeight, 0x12345678u);
        EXPECT_TRUE(ReadVisibleFrame(frame.data()));
        return frame;
    }

    // Pushes one SDL event and takes the next game event.
    static bool Roundtrip(SDL_Event sdlEvent, Event& out) {
        // SDL_PushEvent copies the event and returns 1 when it was queued. The next poll yields
        // this event only if no other game event is waiting ahead of it.
        EXPECT_EQ(SDL_PushEvent(&sdlEvent), 1);
        return PollEvent(out);
    }
};

// Eight vertical bars of indexes 1..8, written through the pitch the lock reports.
void DrawBars(SurfaceId page) {
    LockedSurface locked;
    ASSERT_TRUE(LockSurface(page, locked));
    ASSERT_EQ(locked.width, kScreenWidth);
    ASSERT_EQ(locked.height, kScreenHeight);
    // The pitch may be larger than the width, so the loop below steps rows by the pitch. Column 79
    // still gets index 1, column 80 gets 2 and column 639 gets 8.
    ASSERT_GE(locked.pitch, kScreenWidth);
    for (int y = 0; y < locked.height; ++y)
        for (int x = 0; x < locked.width; ++x)
            locked.pixels[y * locked.pitch + x] = static_cast<uint8_t>(1 + x / 80);
    UnlockSurface(page);
}

// Bars go to the hidden page first, so the test can tell what a flip shows from what drawing alone
// shows.
TEST_F(SdlBackend, ShowsTheFrontPageThroughThePaletteAndFlipsSwapPages) {
    OpenFullDisplay();
    DrawBars(kBackPage);
    // The eight colours all differ: entry 0 is {0,255,0} and entry 7 is {210,248,7}. A bar shown
    // through a neighbour's entry would therefore fail.
    PaletteColour colours[8];
    for (int i = 0; i < 8; ++i)
        colours[i] = {static_cast<uint8_t>(i * 30), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 0};
    // Entry i of the array becomes palette index i + 1, which is why the check below looks up
    // colours[x / 80] without adding 1.
    SetPaletteEntries(1, 8, colours);

    // The bars are already drawn and coloured on the back page, so black here means neither step
    // leaked to the front.
    for (uint32_t pixel : VisibleFrame()) ASSERT_EQ(pixel, 0xFF000000u) << "front page starts black";

    // Read before the flip, because a flip has to advance the count by exactly one.
    const uint32_t blanks = VerticalBlankCount();
    ASSERT_TRUE(Flip());
    EXPECT_EQ(VerticalBlankCount(), blanks + 1);
    std::vector<uint32_t> frame = VisibleFrame();
    // Every seventh row is enough, as the bars do not vary from top to bottom. The columns are all
    // checked.
    for (int y = 0; y < kScreenHeight; y += 7) {
        for (int x = 0; x < kScreenWidth; ++x) {
            ASSERT_EQ(frame[y * kScreenWidth + x], sdl::ToArgb(colours[x / 80])) << x << "," << y;
        }
    }

    // A palette change shows without a flip.
    const PaletteColour red{255, 0, 0, 0};
    // Only index 1 changes. The first pixel, in the first bar, turns red, while the last pixel,
    // index 8, must keep its colour.
    SetPaletteEntries(1, 1, &red);
    frame = VisibleFrame();
    EXPECT_EQ(frame[0], 0xFFFF0000u);
    EXPECT_EQ(frame[kScreenWidth * kScreenHeight - 1], sdl::ToArgb(colours[7]));

    // The next flip brings the old front page (still black) forward.
    ASSERT_TRUE(Flip());
    // Two flips return to the first page, which shows that they swap two pages and do not copy one
    // over the other.
    EXPECT_EQ(VisibleFrame()[1000], 0xFF000000u);

    // No joystick exists on the dummy driver, and a message box cannot block: it goes to stderr.
    EXPECT_EQ(JoystickCount(), 0);
    JoystickPosition position;
    EXPECT_FALSE(GetJoystickPosition(0, position));
    ShowMessageBox("テスト", "ヴェルモランド");

    PostQuit(0);
    EXPECT_TRUE(QuitPosted());
    // With the display closed there is no front page to read, so ReadVisibleFrame() must report
    // failure.
    CloseDisplay();
    EXPECT_FALSE(ReadVisibleFrame(frame.data()));
}

// What the window itself holds, read back from its surface, against the front page through the
// palette: every window pixel shows the page pixel under its centre, and the bars are black.
void ExpectWindowShowsFrontPage(const char* step) {
    SCOPED_TRACE(step);
    std::vector<uint32_t> page(kScreenWidth * kScreenHeight);
    // This copy is the front page at its own size, with no scaling. The test above checks that
    // read by itself, so a mismatch here points at what reached the window.
    ASSERT_TRUE(ReadVisibleFrame(page.data()));
    // Asked for on each call because SDL invalidates the surface when the window is resized. SDL
    // owns it, so it is not freed.
    SDL_Surface* window = SDL_GetWindowSurface(sdl::GameWindow());
    ASSERT_NE(window, nullptr);
    // The rows below are read as 32-bit values, which holds only for four bytes per pixel.
    ASSERT_EQ(window->format->BytesPerPixel, 4);
    const sdl::ViewRect view = sdl::FitPicture(window->w, window->h);
    int wrong = 0;
    for (int y = 0; y < window->h; ++y) {
        // The pitch counts bytes, so it is added to a byte pointer before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(window->pixels) +
                                                            y * window->pitch);
        for (int x = 0; x < window->w; ++x) {
            uint32_t expected = 0xFF000000u;
            if (x >= view.x && y >= view.y && x < view.x + view.w && y < view.y + view.h) {
                // The centre rule in whole numbers, free of rounding error. For a view 1280 wide,
                // offset 1 gives 3 * 640 / 2560 = 0 and offset 2 gives 5 * 640 / 2560 = 1.
                const int px = (2 * (x - view.x) + 1) * kScreenWidth / (2 * view.w);
                const int py = (2 * (y - view.y) + 1) * kScreenHeight / (2 * view.h);
                expected = page[static_cast<size_t>(py * kScreenWidth + px)];
            }
            Uint8 r = 0, g = 0, b = 0;
            // The window's channel order is up to SDL, so the pixel is unpacked through its
            // format. Alpha is then forced to 0xFF, because the format may not carry any.
            SDL_GetRGB(row[x], window->format, &r, &g, &b);
            const uint32_t got = 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
            // The count rises only on a mismatch. The first three are reported in detail and the
            // rest only counted, so a broken picture does not flood the log.
            if (got != expected && ++wrong <= 3)
                ADD_FAILURE() << "window pixel " << x << "," << y << " is " << std::hex << got << ", not " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The steps build on each other, and the whole window is compared after each. A region that a
// partial update forgot therefore shows up as stale pixels.
TEST_F(SdlBackend, TheWindowShowsTheFrontPageAfterPartialUpdatesPaletteChangesAndResizes) {
    OpenFullDisplay();
    ExpectWindowShowsFrontPage("black at the start");
    PaletteColour colours[8];
    for (int i = 0; i < 8; ++i)
        colours[i] = {static_cast<uint8_t>(i * 30), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 0};
    SetPaletteEntries(1, 8, colours);
    DrawBars(kBackPage);
    ASSERT_TRUE(Flip());
    ExpectWindowShowsFrontPage("bars flipped to the front");

    const PaletteColour blue{0, 0, 200, 0};
    // Set while unused, so the patch has its colour as soon as it is blitted. The later change of
    // index 9 then alters pixels already on screen.
    SetPaletteEntries(9, 1, &blue);  // nothing shows index 9 yet
    const SurfaceId patch = CreateSurface(21, 11, false);
    LockedSurface locked;
    ASSERT_TRUE(LockSurface(patch, locked));
    // The diagonal, where x equals y, gets index 2 and the rest index 9, so a patch shown shifted
    // or mirrored would not match.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 21; ++x) locked.pixels[y * locked.pitch + x] = static_cast<uint8_t>(x == y ? 2 : 9);
    UnlockSurface(patch);
    // Drawn straight onto the front page, so it must reach the window without a flip.
    ASSERT_TRUE(Blit(patch, {0, 0, 21, 11}, kFrontPage, 150, 37, false));
    ExpectWindowShowsFrontPage("a patch blitted onto the front page");

    ASSERT_TRUE(LockSurface(kFrontPage, locked));
    // The very last and very first pixels, far apart, changed under one lock. The check follows
    // the unlock, with no flip between.
    locked.pixels[479 * locked.pitch + 639] = 5;
    locked.pixels[0] = 9;
    UnlockSurface(kFrontPage);
    ExpectWindowShowsFrontPage("two corners drawn on the locked front page");

    const PaletteColour green{0, 180, 0, 0};
    // No page pixel changes here. Both the patch and the corner pixel at 0,0 use index 9, so both
    // places have to be redrawn.
    SetPaletteEntries(9, 1, &green);
    ExpectWindowShowsFrontPage("the patch's colour changed");

    PaletteColour fade[256];
    for (int i = 0; i < 256; ++i) fade[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 90, 0};
    SetPaletteEntries(0, 256, fade);
    ExpectWindowShowsFrontPage("every colour changed");

    ASSERT_TRUE(Flip());
    ExpectWindowShowsFrontPage("the bars page flipped away");
    // A second flip brings the page with bars and patch back, so the resize below is checked
    // against a picture with detail in it.
    ASSERT_TRUE(Flip());

    // A window of another shape: the picture is scaled by 1.5625 with bars above and below. The
    // next present redraws it all, even before the window's events are read.
    SDL_SetWindowSize(sdl::GameWindow(), 1000, 900);
    // Only one page pixel is written, yet the whole window must come out right: the picture is now
    // 1000 by 750 with bars of 75, so what was shown at the old size is of no use.
    ASSERT_TRUE(LockSurface(kFrontPage, locked));
    locked.pixels[200 * locked.pitch + 333] = 2;
    UnlockSurface(kFrontPage);
    ExpectWindowShowsFrontPage("a pixel drawn after the resize");
    Event event;
    // Takes the events until none is left. The game events themselves do not matter, only that
    // reading them leaves the window correct.
    while (PollEvent(event)) {
    }
    ExpectWindowShowsFrontPage("the resize's events read");
}

// What a blit must do, pixel by pixel: copy what lies inside both surfaces, skip the key.
std::vector<uint8_t> ExpectedBlit(const std::vector<uint8_t>& src, int sw, int sh,
                                  std::vector<uint8_t> dst, int dw, int dh, Rect r, int x, int y,
                                  int key) {
    // Plain reference for Blit(). The target comes in as a copy and src is never written, so the
    // result stays right even when both describe the same surface and the areas overlap.
    for (int row = 0; row < r.h; ++row) {
        for (int col = 0; col < r.w; ++col) {
            const int sx = r.x + col, sy = r.y + row, tx = x + col, ty = y + row;
            // Source and target are tested per pixel, so clipping never shifts the picture. For
            // {-2,-1,20,20} placed at 1,1, source pixel 0,0 lands at 3,2, not at 1,1.
            if (sx < 0 || sy < 0 || sx >= sw || sy >= sh || tx < 0 || ty < 0 || tx >= dw || ty >= dh)
                continue;
            const uint8_t v = src[sy * sw + sx];
            // The byte is compared as an int, so a key of -1 matches nothing and every pixel is
            // copied.
            if (v != key) dst[ty * dw + tx] = v;
        }
    }
    return dst;
}

// Puts the key value 248 on every fifth diagonal and running values elsewhere. With the sizes used
// here those run from 40 to 130 for seed 1 and from 120 to 218 for seed 3, so none becomes the key
// by accident.
void Fill(SurfaceId surface, int w, int h, int seed) {
    LockedSurface locked;
    ASSERT_TRUE(LockSurface(surface, locked));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            locked.pixels[y * locked.pitch + x] =
                ((x + y + seed) % 5 == 0) ? 248 : static_cast<uint8_t>(seed * 40 + y * w + x);
    UnlockSurface(surface);
}

// Copies the rows without their padding while the lock is held, so results are packed width by
// height and comparisons ignore the bytes past each row.
std::vector<uint8_t> Pixels(SurfaceId surface) {
    LockedSurface locked;
    EXPECT_TRUE(LockSurface(surface, locked));
    std::vector<uint8_t> out;
    for (int y = 0; y < locked.height; ++y)
        out.insert(out.end(), locked.pixels + y * locked.pitch, locked.pixels + y * locked.pitch + locked.width);
    UnlockSurface(surface);
    return out;
}

TEST_F(SdlBackend, BlitsClipToBothSurfacesAndSkipTheColourKey) {
    OpenFullDisplay();
    constexpr int kSw = 13, kSh = 7, kDw = 11, kDh = 9;  // odd widths: rows are padded
    struct Case {
        const char* name;
        Rect rect;
        int x, y;
        bool keyed;
        bool sameSurface;
    };
    // With {1,1,12,6} at 6,5 on the 11 by 9 target, only 5 columns and 4 rows fit. With {0,0,8,6}
    // at -3,-2, the first source pixel to arrive is 3,2, at target 0,0.
    const Case cases[] = {
        {"inside", {2, 1, 5, 4}, 3, 2, false, false},
        {"keyed", {0, 0, kSw, kSh}, 0, 0, true, false},
        {"left and top off the target", {0, 0, 8, 6}, -3, -2, true, false},
        {"right and bottom off the target", {1, 1, 12, 6}, 6, 5, false, false},
        {"source rectangle outside its surface", {-2, -1, 20, 20}, 1, 1, true, false},
        {"entirely off the target", {0, 0, 5, 5}, kDw, 0, false, false},
        {"empty", {3, 3, 0, 4}, 0, 0, false, false},
        {"overlapping move down and right", {0, 0, 9, 5}, 2, 1, false, true},
        {"overlapping move up and left, keyed", {2, 2, 9, 5}, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfaceId src = CreateSurface(kSw, kSh, false);
        // A same-surface case uses one id for both, which tests that the copy direction does not
        // overwrite source pixels still to be read.
        const SurfaceId dst = c.sameSurface ? src : CreateSurface(kDw, kDh, true);
        ASSERT_NE(src, kNoSurface);
        ASSERT_NE(dst, kNoSurface);
        // The key is set even in cases that do not ask for it, so an unkeyed blit must copy the
        // 248 pixels too.
        ASSERT_TRUE(SetColourKey(src, 248));
        Fill(src, kSw, kSh, 1);
        if (!c.sameSurface) Fill(dst, kDw, kDh, 3);
        const int dw = c.sameSurface ? kSw : kDw, dh = c.sameSurface ? kSh : kDh;
        // Must be computed before the blit, which changes the target and, when the surface is
        // shared, the source as well.
        const std::vector<uint8_t> expected = ExpectedBlit(Pixels(src), kSw, kSh, Pixels(dst), dw, dh,
                                                           c.rect, c.x, c.y, c.keyed ? 248 : -1);
        // Success is expected for the empty rectangle and the one entirely off the target too:
        // having nothing to copy is not an error.
        ASSERT_TRUE(Blit(src, c.rect, dst, c.x, c.y, c.keyed));
        EXPECT_EQ(Pixels(dst), expected);
        DestroySurface(src);
        // A shared surface has already been destroyed above and must not be destroyed twice.
        if (dst != src) DestroySurface(dst);
    }
    // A missing source is a failure, unlike a blit that is clipped away.
    EXPECT_FALSE(Blit(kNoSurface, {0, 0, 1, 1}, kBackPage, 0, 0, false));
}

TEST_F(SdlBackend, QuitIsStickyAndKeepsTheFirstCode) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Event event;
    ASSERT_TRUE(Roundtrip(quit, event));
    EXPECT_EQ(event.type, EventType::Quit);
    // Taking the event from the queue does not clear the quit. SDL's own quit carries no exit
    // code, so it counts as 0.
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(QuitExitCode(), 0);
    // The quit is already posted with code 0, so this 5 must not replace it.
    PostQuit(5);
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(QuitExitCode(), 0);
}

TEST_F(SdlBackend, PostedQuitWakesAWaitForEvents) {
    PostQuit(3);
    Event event;
    // The quit was posted before the wait began, so the wait must notice it without any new SDL
    // event. If it did not, the test could hang here.
    ASSERT_TRUE(WaitEvent(event));
    EXPECT_EQ(event.type, EventType::Quit);
    EXPECT_EQ(QuitExitCode(), 3);
}

// Takes position and layout code separately, so a case can pair a physical key with the symbol
// another keyboard layout gives it.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, bool repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keycode;
    return e;
}

TEST_F(SdlBackend, KeysComeByPositionForTheKeypadAndByLayoutForLetters) {
    struct Case {
        const char* name;
        SDL_Event sdlEvent;
        EventType type;
        Key key;
        bool repeat;
    };
    // Keypad 4 carries the Left symbol but must stay Kp4, and the top-row 1 carries an ampersand
    // but must stay Num1: position decides. Letters go the other way, so the Q position with
    // symbol A is Key::A. Left and right modifiers share one key.
    const Case cases[] = {
        {"keypad 4 with NumLock off", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_4, SDLK_LEFT, false),
         EventType::KeyDown, Key::Kp4, false},
        {"keypad Enter", KeyEvent(SDL_KEYUP, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false),
         EventType::KeyUp, Key::KpEnter, false},
        {"arrow", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP, true), EventType::KeyDown, Key::Up, true},
        {"AZERTY A sits where Q is", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_a, false),
         EventType::KeyDown, Key::A, false},
        {"QWERTZ Y sits where Z is", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_y, true),
         EventType::KeyDown, Key::Y, true},
        {"right Ctrl", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL, false),
         EventType::KeyDown, Key::Ctrl, false},
        {"left Shift", KeyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false), EventType::KeyUp,
         Key::Shift, false},
        {"top-row 1 on AZERTY", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_AMPERSAND, false),
         EventType::KeyDown, Key::Num1, false},
        {"F10", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10, false), EventType::KeyDown, Key::F10, false},
        {"Print Screen", KeyEvent(SDL_KEYUP, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, false),
         EventType::KeyUp, Key::PrintScreen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event event;
        ASSERT_TRUE(Roundtrip(c.sdlEvent, event));
        EXPECT_EQ(event.type, c.type);
        EXPECT_EQ(event.key, c.key);
        EXPECT_EQ(event.repeat, c.repeat);
    }
    // Keys the game has no name for are dropped.
    Event event;
    // Nothing else is queued, so a dropped key leaves the poll with no event to return.
    EXPECT_FALSE(Roundtrip(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F13, SDLK_F13, false), event));
}

// SDL_Event is a union in which motion and button data overlap, so only the part that belongs to
// the type is filled. For motion the button argument is ignored.
SDL_Event MouseEvent(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

TEST_F(SdlBackend, PointerEventsArriveInGameCoordinatesWithPlatformTimes) {
    struct Case {
        const char* name;
        SDL_Event sdlEvent;
        EventType type;
        MouseButton button;
        int x, y;
    };
    // The window is twice the picture's size, so coordinates are halved and rounded down: 1279,959
    // becomes 639,479 and 3,5 becomes 1,2. Outside the picture they clamp, -5 to 0 and 2000 to
    // 479.
    const Case cases[] = {
        {"left press at the centre", MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 480),
         EventType::MouseDown, MouseButton::Left, 320, 240},
        {"right release at the far corner", MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1279, 959),
         EventType::MouseUp, MouseButton::Right, 639, 479},
        {"odd window point", MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 5),
         EventType::MouseDown, MouseButton::Right, 1, 2},
        {"motion outside clamps", MouseEvent(SDL_MOUSEMOTION, 0, -5, 2000), EventType::MouseMove,
         MouseButton::Left, 0, 479},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ticks taken on both sides of the round trip bound the event's time, which proves it uses
        // the same clock as Ticks().
        const uint32_t before = Ticks();
        Event event;
        ASSERT_TRUE(Roundtrip(c.sdlEvent, event));
        const uint32_t after = Ticks();
        EXPECT_EQ(event.type, c.type);
        // A move has no button, and the Left in its case is only a filler.
        if (c.type != EventType::MouseMove) {
            EXPECT_EQ(event.button, c.button);
        }
        EXPECT_EQ(event.x, c.x);
        EXPECT_EQ(event.y, c.y);
        EXPECT_GE(event.timeMs, before);
        EXPECT_LE(event.timeMs, after);
        int px = -1, py = -1;
        // Presses and releases must update the stored pointer position too, not only motion.
        GetPointer(px, py);
        EXPECT_EQ(px, c.x);
        EXPECT_EQ(py, c.y);
    }
    Event event;
    // The middle button has no game event, so the poll comes back empty.
    EXPECT_FALSE(Roundtrip(MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10), event));

    // A warp is seen by the next read at once, clamped to the picture.
    WarpPointer(700, -3);
    // Read with no poll in between: the new position may not wait for the motion event a warp can
    // cause. Clamping turns 700 into 639 and -3 into 0.
    int px = -1, py = -1;
    GetPointer(px, py);
    EXPECT_EQ(px, 639);
    EXPECT_EQ(py, 0);
}

TEST_F(SdlBackend, WindowEventsBecomeActivationAndExpose) {
    struct Case {
        Uint8 windowEvent;
        EventType type;
    };
    // Losing focus and being minimised both count as deactivation, so a game may see Deactivate
    // twice in a row.
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, EventType::Deactivate},
        {SDL_WINDOWEVENT_MINIMIZED, EventType::Deactivate},
        {SDL_WINDOWEVENT_FOCUS_GAINED, EventType::Activate},
        {SDL_WINDOWEVENT_EXPOSED, EventType::Expose},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.windowEvent;
        Event event;
        // The cast prints the number, since a Uint8 would be streamed as a character.
        ASSERT_TRUE(Roundtrip(e, event)) << int{c.windowEvent};
        EXPECT_EQ(event.type, c.type) << int{c.windowEvent};
    }
}

// Follows a sound from sample to voice to playback, then checks that closing the device ends
// creation of new voices.
TEST_F(SdlBackend, AudioDeviceMixesInItsCallback) {
    ASSERT_TRUE(OpenAudio());
    ASSERT_TRUE(AudioOpen());
    std::vector<int16_t> tone(2 * 2205);  // 100 ms of 16-bit stereo
    // i / 2 is the frame number, so both channels get the same value. The wave stays high for 25
    // frames and low for 25.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i / 2) % 50 < 25 ? 8000 : -8000);
    // The length is in bytes: 4410 values of two bytes make 8820.
    const SampleId sample = CreateSample(PcmFormat{}, tone.data(), tone.size() * sizeof(int16_t));
    // An id of 0 means creation failed.
    ASSERT_NE(sample, 0u);
    const VoiceId voice = CreateVoice(sample);
    ASSERT_NE(voice, 0u);
    ASSERT_TRUE(PlayVoice(voice));
    // The dummy driver plays at the real rate: the voice ends once the callback has taken it.
    const uint32_t deadline = Ticks() + 3000;
    while (VoicePlaying(voice) && static_cast<int32_t>(deadline - Ticks()) > 0) SleepFor(10);
    EXPECT_FALSE(VoicePlaying(voice));
    CloseAudio();
    EXPECT_FALSE(AudioOpen());
    // The sample id was valid while the device was open, so the refusal comes from the closed
    // device.
    EXPECT_EQ(CreateVoice(sample), 0u) << "nothing is created without a device";
}

TEST(SdlLetterbox, PictureKeepsItsAspectAndPointsMapBothWays) {
    struct Case {
        int outW, outH;
        sdl::ViewRect view;
    };
    // At 1280x1024 the picture is 960 high, leaving 64 rows, 32 above and 32 below. At 1366x768 it
    // is 1024 wide, with 171 columns on each side. A window of no size falls back to the plain
    // 640x480 view.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},      {1280, 1024, {0, 32, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}}, {1366, 768, {171, 0, 1024, 768}},
        {800, 1000, {0, 200, 800, 600}},    {1000, 750, {0, 0, 1000, 750}},
        {0, 0, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
        const sdl::ViewRect v = sdl::FitPicture(c.outW, c.outH);
        EXPECT_EQ(v.x, c.view.x);
        EXPECT_EQ(v.y, c.view.y);
        EXPECT_EQ(v.w, c.view.w);
        EXPECT_EQ(v.h, c.view.h);
        // A window of no size has no last pixel to map, so the point checks are left out.
        if (c.outW == 0) continue;

        int gx = -1, gy = -1;  // the bars clamp to the nearest edge
        sdl::WindowToGame(v, 0, 0, gx, gy);
        EXPECT_EQ(gx, 0);
        EXPECT_EQ(gy, 0);
        // The last window pixel may lie in a bar or in the picture, and in both cases it must give
        // the last game pixel.
        sdl::WindowToGame(v, c.outW - 1, c.outH - 1, gx, gy);
        EXPECT_EQ(gx, 639);
        EXPECT_EQ(gy, 479);
        // Every game pixel survives a warp and the motion it causes.
        for (int g = 0; g < kScreenWidth; ++g) {
            int wx = 0, wy = 0;
            // The row is g modulo 480, so 640 steps cover all columns and all rows. The round trip
            // can be exact because no window tested here is smaller than the picture. In a smaller
            // one several game pixels would share a window pixel.
            sdl::GameToWindow(v, g, g % kScreenHeight, wx, wy);
            sdl::WindowToGame(v, wx, wy, gx, gy);
            ASSERT_EQ(gx, g);
            ASSERT_EQ(gy, g % kScreenHeight);
        }
    }
}

TEST(SdlPaletteConvert, HonoursBothPitchesAndOddWidths) {
    sdl::ArgbTable table{};
    // The three channels differ, index 1 being 0xFF010203, so a swap of red and blue would show,
    // which grey would hide.
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
    // Source rows have 3 bytes of padding. Target rows hold 20 pixels, 80 bytes, of which the last
    // 7 pixels are padding.
    constexpr int kW = 13, kH = 3, kSrcPitch = 16, kDstPitch = 20 * 4;
    std::vector<uint8_t> src(kSrcPitch * kH);
    // Multiples of 7 modulo 256 do not repeat within these 48 bytes, so reading from a wrong row
    // or column picks a different index.
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint32_t> dst(kDstPitch / 4 * kH, 0xDEADBEEFu);
    sdl::ConvertIndexedToArgb(src.data(), kSrcPitch, table, dst.data(), kDstPitch, kW, kH);
    for (int y = 0; y < kH; ++y) {
        // Runs over the full target pitch, not just the width, so that writes into the padding are
        // caught as well.
        for (int x = 0; x < kDstPitch / 4; ++x) {
            const uint32_t got = dst[static_cast<size_t>(y * kDstPitch / 4 + x)];
            if (x < kW)
                EXPECT_EQ(got, table[src[static_cast<size_t>(y * kSrcPitch + x)]]) << x << "," << y;
            else
                EXPECT_EQ(got, 0xDEADBEEFu) << "padding written at " << x << "," << y;
        }
    }
}

}  // namespace
