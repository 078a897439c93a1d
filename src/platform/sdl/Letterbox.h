#pragma once
// Where the 640x480 picture sits in a window of any size: the largest 4:3 rectangle, centred,
// with black bars on the other sides. Window points and game pixels convert both ways through
// it. Pure arithmetic, so it is tested without a window.

namespace platform::sdl {

struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The picture's rectangle inside an output of outW x outH (pixels or window points alike).
ViewRect FitPicture(int outW, int outH);

// A window point to the game pixel under it, clamped to 0..639 x 0..479 (the bars clamp to the
// nearest edge).
void WindowToGame(const ViewRect& view, int wx, int wy, int& gx, int& gy);

// A game pixel to a window point that WindowToGame maps back to the same pixel whenever the
// picture is shown at least at its own size, so a warped pointer reads back where it was put.
void GameToWindow(const ViewRect& view, int gx, int gy, int& wx, int& wy);

}  // namespace platform::sdl
