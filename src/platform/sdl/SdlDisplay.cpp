// The display on SDL: the pages and surfaces are plain 8-bit buffers in memory; what the player
// sees is the front page turned into ARGB through the palette, streamed to one texture and drawn
// letterboxed into the window. Vertical blanks follow a fixed 60 Hz timeline of the real clock,
// whatever the monitor does, and waits for them sleep.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/Display.h"
#include "platform/common/PixelBlit.h"
#include "platform/sdl/PaletteConvert.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct Surface {
    bool inUse = false;
    int width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> pixels;
    int colourKey = -1;  // none set
    bool locked = false;
};

struct DisplayState {
    bool opened = false;
    bool pagesCreated = false;
    bool hasPalette = false;
    sdl::RendererPtr renderer;
    sdl::TexturePtr texture;
    std::vector<Surface> surfaces;  // 0 and 1 are the pages
    sdl::ArgbTable argb{};
    // What the window shows now: an unchanged picture is not drawn again, so a still screen
    // costs next to nothing even on a renderer that scales in software.
    std::vector<uint8_t> shownPixels;
    sdl::ArgbTable shownArgb{};
    SteadyClock::time_point blankOrigin{};
    uint32_t blankCount = 0;
};

// Never destroyed, like the window: Shutdown releases the renderer (see SdlSystem.cpp).
DisplayState& State() {
    static DisplayState* state = new DisplayState;
    return *state;
}

Surface* Find(SurfaceId id) {
    DisplayState& s = State();
    if (id < 0 || id >= static_cast<int>(s.surfaces.size())) return nullptr;
    Surface& surface = s.surfaces[static_cast<size_t>(id)];
    return surface.inUse ? &surface : nullptr;
}

Surface MakeSurface(int width, int height) {
    Surface surface;
    surface.inUse = true;
    surface.width = width;
    surface.height = height;
    surface.pitch = (width + 7) & ~7;  // rows start on 8-byte boundaries, as video memory did
    surface.pixels.assign(static_cast<size_t>(surface.pitch) * static_cast<size_t>(height), 0);
    return surface;
}

void ResetPaletteTable() { State().argb.fill(0xFF000000u); }

bool SameAsShown(const DisplayState& s, const Surface& front) {
    return s.shownPixels == front.pixels && s.shownArgb == s.argb;
}

// Draws the front page into the window now, unless the window shows that picture already (a
// forced present redraws anyway: the window's content was lost).
void Present(bool force = false) {
    DisplayState& s = State();
    Surface* front = Find(kFrontPage);
    if (!s.renderer || !s.texture || front == nullptr) return;
    if (!force && SameAsShown(s, *front)) return;
    s.shownPixels = front->pixels;
    s.shownArgb = s.argb;
    void* texels = nullptr;
    int texPitch = 0;
    if (SDL_LockTexture(s.texture.get(), nullptr, &texels, &texPitch) != 0) return;
    sdl::ConvertIndexedToArgb(front->pixels.data(), front->pitch, s.argb,
                              static_cast<uint32_t*>(texels), texPitch, kScreenWidth,
                              kScreenHeight);
    SDL_UnlockTexture(s.texture.get());

    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(s.renderer.get(), &outW, &outH) != 0) return;
    sdl::ViewRect view = sdl::FitPicture(outW, outH);
    SDL_Rect dst{view.x, view.y, view.w, view.h};
    SDL_SetRenderDrawColor(s.renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(s.renderer.get());
    SDL_RenderCopy(s.renderer.get(), s.texture.get(), nullptr, &dst);
    SDL_RenderPresent(s.renderer.get());
}

common::PixelView ViewOf(Surface& surface) {
    return {surface.pixels.data(), surface.width, surface.height, surface.pitch};
}

}  // namespace

namespace sdl {
void RepresentFrontPage() { Present(true); }
}  // namespace sdl

bool OpenDisplay() {
    DisplayState& s = State();
    if (s.opened) return true;
    SDL_Window* window = sdl::GameWindow();
    if (window == nullptr) return false;
    // No renderer vsync: the game paces itself on its own 60 Hz timeline.
    s.renderer.reset(SDL_CreateRenderer(window, -1, 0));
    if (!s.renderer) s.renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (!s.renderer) return false;
    s.surfaces.assign(2, Surface{});
    ResetPaletteTable();
    s.hasPalette = false;
    s.blankOrigin = SteadyClock::now();
    s.blankCount = 0;
    s.opened = true;
    return true;
}

// The window is already full screen on the desktop; nothing else is taken over.
bool SetExclusiveMode() { return State().opened; }

// The picture is scaled to the desktop, so the one mode the game asks for is the only one.
bool SetDisplayMode(int width, int height, int bitsPerPixel) {
    return State().opened && width == kScreenWidth && height == kScreenHeight && bitsPerPixel == 8;
}

bool CreatePages() {
    DisplayState& s = State();
    if (!s.opened) return false;
    if (s.pagesCreated) return true;
    s.texture.reset(SDL_CreateTexture(s.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
    if (!s.texture) return false;
    s.surfaces[kFrontPage] = MakeSurface(kScreenWidth, kScreenHeight);
    s.surfaces[kBackPage] = MakeSurface(kScreenWidth, kScreenHeight);
    s.pagesCreated = true;
    Present();
    return true;
}

SurfaceId CreateSurface(int width, int height, bool /*systemMemory*/) {
    DisplayState& s = State();
    if (!s.opened || width <= 0 || height <= 0) return kNoSurface;
    for (size_t i = 2; i < s.surfaces.size(); ++i) {
        if (!s.surfaces[i].inUse) {
            s.surfaces[i] = MakeSurface(width, height);
            return static_cast<SurfaceId>(i);
        }
    }
    s.surfaces.push_back(MakeSurface(width, height));
    return static_cast<SurfaceId>(s.surfaces.size() - 1);
}

bool SetColourKey(SurfaceId surface, uint8_t index) {
    Surface* found = Find(surface);
    if (found == nullptr) return false;
    found->colourKey = index;
    return true;
}

void DestroySurface(SurfaceId surface) {
    if (surface == kFrontPage || surface == kBackPage) return;  // the pages go with the display
    Surface* found = Find(surface);
    if (found != nullptr) *found = Surface{};
}

void CloseDisplay() {
    DisplayState& s = State();
    s.surfaces.clear();
    s.texture.reset();
    s.renderer.reset();
    s = DisplayState{};
    ResetPaletteTable();
}

bool LockSurface(SurfaceId surface, LockedSurface& out) {
    Surface* found = Find(surface);
    if (found == nullptr) return false;
    found->locked = true;
    out.pixels = found->pixels.data();
    out.pitch = found->pitch;
    out.width = found->width;
    out.height = found->height;
    return true;
}

void UnlockSurface(SurfaceId surface) {
    Surface* found = Find(surface);
    if (found == nullptr || !found->locked) return;
    found->locked = false;
    // Drawing straight onto the front page shows at once, as it did on the screen itself.
    if (surface == kFrontPage) Present();
}

// Memory pages are never lost.
bool IsSurfaceLost(SurfaceId /*surface*/) { return false; }
bool RestoreSurface(SurfaceId surface) { return Find(surface) != nullptr; }

bool Blit(SurfaceId srcId, const Rect& srcRect, SurfaceId dstId, int x, int y, bool keyed) {
    Surface* src = Find(srcId);
    Surface* dst = Find(dstId);
    if (src == nullptr || dst == nullptr) return false;
    common::BlitPixels(ViewOf(*src), srcRect, ViewOf(*dst), x, y, keyed ? src->colourKey : -1);
    if (dstId == kFrontPage) Present();
    return true;
}

void WaitVerticalBlank() {
    DisplayState& s = State();
    if (s.blankOrigin == SteadyClock::time_point{}) s.blankOrigin = SteadyClock::now();
    using Micros = std::chrono::microseconds;
    const int64_t elapsed =
        std::chrono::duration_cast<Micros>(SteadyClock::now() - s.blankOrigin).count();
    // Blank n starts at n * 1/60 s; the next one is the first strictly after now.
    const int64_t next = elapsed * 60 / 1000000 + 1;
    std::this_thread::sleep_until(s.blankOrigin + Micros(next * 1000000 / 60));
    ++s.blankCount;
}

bool Flip() {
    DisplayState& s = State();
    if (!s.pagesCreated) return false;
    WaitVerticalBlank();
    std::swap(s.surfaces[kFrontPage], s.surfaces[kBackPage]);
    Present();
    return true;
}

uint32_t VerticalBlankCount() { return State().blankCount; }

bool CreatePalette() {
    DisplayState& s = State();
    if (!s.opened) return false;
    if (!s.hasPalette) ResetPaletteTable();
    s.hasPalette = true;
    return true;
}

bool HasPalette() { return State().hasPalette; }

void SetPaletteEntries(int first, int count, const PaletteColour* colours) {
    DisplayState& s = State();
    if (!s.hasPalette || colours == nullptr || first < 0 || first >= 256 || count <= 0) return;
    const int end = first + std::min(count, 256 - first);
    for (int i = first; i < end; ++i)
        s.argb[static_cast<size_t>(i)] = sdl::ToArgb(colours[i - first]);
    // A palette change shows without a flip.
    Present();
}

bool ReadVisibleFrame(uint32_t* argb) {
    Surface* front = Find(kFrontPage);
    if (front == nullptr || argb == nullptr) return false;
    sdl::ConvertIndexedToArgb(front->pixels.data(), front->pitch, State().argb, argb,
                              kScreenWidth * 4, kScreenWidth, kScreenHeight);
    return true;
}

}  // namespace platform
