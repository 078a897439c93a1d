/*
 * Fits the picture into an output and converts points through the resulting rectangle with integer
 * arithmetic, one axis at a time. ToGame rounds down and ToWindow rounds up, which lets a game
 * pixel survive the round trip when the picture is not shrunk. Products are formed in 64 bits so
 * that large outputs do not overflow.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cstdint>

#include "platform/Display.h"

namespace platform::sdl {

ViewRect FitPicture(int outW, int outH) {
    if (outW <= 0 || outH <= 0) return {0, 0, kScreenWidth, kScreenHeight};
    ViewRect view;
    // Compare the two aspects without division: wider than 4:3 gets bars left and right.
    if (int64_t{outW} * kScreenHeight > int64_t{outH} * kScreenWidth) {
        // For 1920x1080, 921600 > 691200, so the height stays 1080, the width becomes 1440 and x
        // becomes 240.
        view.h = outH;
        view.w = static_cast<int>(int64_t{outH} * kScreenWidth / kScreenHeight);
    } else {
        view.w = outW;
        view.h = static_cast<int>(int64_t{outW} * kScreenHeight / kScreenWidth);
    }
    // A 1x1 output would give a height of 0, and ToGame divides by these extents.
    view.w = std::max(view.w, 1);
    view.h = std::max(view.h, 1);
    view.x = (outW - view.w) / 2;
    view.y = (outH - view.h) / 2;
    return view;
}

namespace {

int ToGame(int point, int origin, int extent, int size) {
    int64_t offset = int64_t{point} - origin;
    if (offset <= 0) return 0;
    // With origin 240 and extent 1440, point 1000 gives 760 * 640 / 1440 = 337; ToWindow turns 337
    // into 999, which maps back to 337.
    int64_t pixel = offset * size / extent;
    return static_cast<int>(std::min<int64_t>(pixel, size - 1));
}

int ToWindow(int pixel, int origin, int extent, int size) {
    pixel = std::clamp(pixel, 0, size - 1);
    // The first window point whose game pixel is this one: ceil(pixel * extent / size).
    return origin + static_cast<int>((int64_t{pixel} * extent + size - 1) / size);
}

}  // namespace

void WindowToGame(const ViewRect& view, int wx, int wy, int& gx, int& gy) {
    gx = ToGame(wx, view.x, view.w, kScreenWidth);
    gy = ToGame(wy, view.y, view.h, kScreenHeight);
}

void GameToWindow(const ViewRect& view, int gx, int gy, int& wx, int& wy) {
    wx = ToWindow(gx, view.x, view.w, kScreenWidth);
    wy = ToWindow(gy, view.y, view.h, kScreenHeight);
}

}  // namespace platform::sdl
