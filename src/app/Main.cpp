// A stand-in entry point until the application shell lands: it shows that the platform layer
// works by drawing a test picture (colour bars, a grey ramp and a frame along the edges, so that
// scaling and the black bars can be checked by eye) and waiting until the window is closed or
// Escape is pressed.
#include "platform/Platform.h"

namespace {

constexpr int kBars = 8;

void SetTestPalette() {
    platform::PaletteColour colours[256];
    for (int i = 0; i < 256; ++i) {  // a grey ramp
        const auto v = static_cast<uint8_t>(i);
        colours[i] = {v, v, v, 0};
    }
    // Indexes 1..8: black, red, green, blue, yellow, magenta, cyan, white bars.
    for (int bar = 0; bar < kBars; ++bar) {
        const uint8_t r = (bar == 1 || bar == 4 || bar == 5 || bar == 7) ? 255 : 0;
        const uint8_t g = (bar == 2 || bar == 4 || bar == 6 || bar == 7) ? 255 : 0;
        const uint8_t b = (bar == 3 || bar == 5 || bar == 6 || bar == 7) ? 255 : 0;
        colours[1 + bar] = {r, g, b, 0};
    }
    platform::SetPaletteEntries(0, 256, colours);
}

void DrawTestPicture() {
    platform::LockedSurface page;
    if (!platform::LockSurface(platform::kBackPage, page)) return;
    for (int y = 0; y < page.height; ++y) {
        uint8_t* row = page.pixels + y * page.pitch;
        for (int x = 0; x < page.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == page.width - 1 || y == page.height - 1;
            if (edge)
                row[x] = 8;  // white frame
            else if (y < page.height / 2)
                row[x] = static_cast<uint8_t>(1 + x * kBars / page.width);
            else  // the ramp keeps clear of the bar colours
                row[x] = static_cast<uint8_t>(16 + x * 240 / page.width);
        }
    }
    platform::UnlockSurface(platform::kBackPage);
}

bool OpenDisplay() {
    return platform::OpenDisplay() && platform::SetExclusiveMode() &&
           platform::SetDisplayMode(platform::kScreenWidth, platform::kScreenHeight, 8) &&
           platform::CreatePages() && platform::CreatePalette();
}

}  // namespace

int main() {
    if (!platform::Init()) return 1;
    if (!platform::CreateGameWindow("ヴェルモランド") || !OpenDisplay()) {
        platform::ShowMessageBox("The display could not be opened.", "ヴェルモランド");
        platform::Shutdown();
        return 1;
    }
    platform::ShowSystemCursor(false);
    SetTestPalette();
    DrawTestPicture();
    platform::Flip();

    platform::Event event;
    while (!platform::QuitPosted() && platform::WaitEvent(event)) {
        if (event.type == platform::EventType::KeyDown && event.key == platform::Key::Escape)
            platform::PostQuit(0);
    }
    platform::Shutdown();
    return 0;
}
