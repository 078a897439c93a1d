// The display on SDL: the pages and surfaces are plain 8-bit buffers in memory; what the player
// sees is the front page turned into 32-bit pixels through the palette. A present converts and
// sends only the tiles that changed since the last one (pixels drawn, or palette entries they
// use). On a graphics card the picture goes to a streamed texture that the renderer scales into
// the window; without one it is scaled while converting, straight into the window's surface.
// Vertical blanks follow a fixed 60 Hz timeline of the real clock, whatever the monitor does,
// and waits for them sleep.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/Display.h"
#include "platform/common/PixelBlit.h"
#include "platform/sdl/PaletteConvert.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/ShownPicture.h"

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

// The window's own surface as the picture's target: where the picture sits in it, and the
// palette in the surface's pixel format.
struct WindowTarget {
    SDL_Surface* surface = nullptr;  // SDL keeps it with the window
    int width = 0, height = 0;
    sdl::ScaleMap scale;
    bool tableKnown = false;
    sdl::ArgbTable madeFrom{};  // the palette the table below was made from
    sdl::ArgbTable table{};
    std::vector<SDL_Rect> sent;
};

struct DisplayState {
    bool opened = false;
    bool pagesCreated = false;
    bool hasPalette = false;
    sdl::PictureOutput output = sdl::PictureOutput::Renderer;
    sdl::RendererPtr renderer;
    sdl::TexturePtr texture;
    WindowTarget target;
    std::vector<Surface> surfaces;  // 0 and 1 are the pages
    sdl::ArgbTable argb{};
    // What the window shows now: a present sends only what differs, so a still screen costs next
    // to nothing and an animation costs what it moves.
    sdl::ShownPicture shown;
    bool frontMayDiffer = true;  // drawn on or flipped since the last present
    std::vector<Rect> changed;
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

// The OpenGL renderer string of the renderer just made, when it draws through OpenGL.
std::string_view OpenGlRendererName(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString != nullptr ? getString(GL_RENDERER) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// What decides between the renderer and the window surface, read from the renderer made.
sdl::PictureOutput OutputFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return sdl::PictureOutput::Renderer;
    sdl::RendererFacts facts;
    facts.name = info.name;
    facts.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    facts.glRenderer = OpenGlRendererName(info);
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    facts.asked = asked != nullptr ? asked : "";
    return sdl::ChooseOutput(facts);
}

// The window surface serves when SDL gives one with 32-bit pixels (what the converter writes).
bool WindowSurfaceUsable(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    return surface != nullptr && surface->format->BytesPerPixel == 4;
}

// Follows the window surface, which SDL makes anew when the window changes size; true when the
// whole window must be drawn again.
bool TrackWindowSurface(WindowTarget& t, SDL_Surface* surface) {
    if (surface == t.surface && surface->w == t.width && surface->h == t.height) return false;
    t.surface = surface;
    t.width = surface->w;
    t.height = surface->h;
    t.scale = sdl::MakeScaleMap(sdl::FitPicture(surface->w, surface->h));
    t.tableKnown = false;
    return true;
}

bool SendToWindowSurface(DisplayState& s, const Surface& front, bool whole) {
    WindowTarget& t = s.target;
    SDL_Surface* surface = t.surface;
    if (!t.tableKnown || t.madeFrom != s.argb) {
        for (size_t i = 0; i < s.argb.size(); ++i) {
            const uint32_t c = s.argb[i];
            t.table[i] = SDL_MapRGB(surface->format, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                                    static_cast<Uint8>(c));
        }
        t.madeFrom = s.argb;
        t.tableKnown = true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    t.sent.clear();
    for (const Rect& r : s.changed) {
        sdl::ConvertScaled(front.pixels.data(), front.pitch, t.table, t.scale, r,
                           static_cast<uint32_t*>(surface->pixels), surface->pitch);
        const Rect area = sdl::ScaledRect(t.scale, r);
        if (area.w > 0 && area.h > 0) t.sent.push_back({area.x, area.y, area.w, area.h});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Window* window = sdl::GameWindow();
    if (whole) return SDL_UpdateWindowSurface(window) == 0;
    return t.sent.empty() ||
           SDL_UpdateWindowSurfaceRects(window, t.sent.data(), static_cast<int>(t.sent.size())) == 0;
}

bool SendToRenderer(DisplayState& s, const Surface& front) {
    for (const Rect& r : s.changed) {
        const SDL_Rect area{r.x, r.y, r.w, r.h};
        void* texels = nullptr;
        int texPitch = 0;
        if (SDL_LockTexture(s.texture.get(), &area, &texels, &texPitch) != 0) return false;
        sdl::ConvertIndexedToArgb(front.pixels.data() + static_cast<ptrdiff_t>(r.y) * front.pitch + r.x,
                                  front.pitch, s.argb, static_cast<uint32_t*>(texels), texPitch, r.w, r.h);
        SDL_UnlockTexture(s.texture.get());
    }
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(s.renderer.get(), &outW, &outH) != 0) return false;
    sdl::ViewRect view = sdl::FitPicture(outW, outH);
    SDL_Rect dst{view.x, view.y, view.w, view.h};
    SDL_SetRenderDrawColor(s.renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(s.renderer.get());
    SDL_RenderCopy(s.renderer.get(), s.texture.get(), nullptr, &dst);
    SDL_RenderPresent(s.renderer.get());
    return true;
}

// Shows what changed on the front page or in the palette since the last present (a forced
// present sends everything: the window's content was lost).
void Present(bool force = false) {
    DisplayState& s = State();
    Surface* front = Find(kFrontPage);
    if (front == nullptr) return;
    if (s.output == sdl::PictureOutput::WindowSurface) {
        SDL_Surface* surface = SDL_GetWindowSurface(sdl::GameWindow());
        if (surface == nullptr) return;
        if (TrackWindowSurface(s.target, surface)) force = true;
    } else if (!s.renderer || !s.texture) {
        return;
    }
    if (force) s.shown.Forget();
    s.shown.Update(front->pixels.data(), front->pitch, s.argb, s.frontMayDiffer, s.changed);
    s.frontMayDiffer = false;
    if (s.changed.empty()) return;
    const bool sent = s.output == sdl::PictureOutput::WindowSurface ? SendToWindowSurface(s, *front, force)
                                                                    : SendToRenderer(s, *front);
    // What did not reach the window is sent whole next time.
    if (!sent) s.shown.Forget();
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
    // Without a graphics card SDL would back the window surface with a texture of its own, drawn
    // by the same software rasteriser; plain memory shared with the window system is far cheaper.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // No renderer vsync: the game paces itself on its own 60 Hz timeline.
    s.renderer.reset(SDL_CreateRenderer(window, -1, 0));
    s.output = s.renderer ? OutputFor(s.renderer.get()) : sdl::PictureOutput::WindowSurface;
    if (s.output == sdl::PictureOutput::WindowSurface) {
        s.renderer.reset();
        if (!WindowSurfaceUsable(window)) {
            s.output = sdl::PictureOutput::Renderer;
            s.renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (s.output == sdl::PictureOutput::Renderer && !s.renderer) return false;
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
    if (s.output == sdl::PictureOutput::Renderer) {
        s.texture.reset(SDL_CreateTexture(s.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
        if (!s.texture) return false;
    }
    s.surfaces[kFrontPage] = MakeSurface(kScreenWidth, kScreenHeight);
    s.surfaces[kBackPage] = MakeSurface(kScreenWidth, kScreenHeight);
    s.pagesCreated = true;
    s.frontMayDiffer = true;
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
    if (surface == kFrontPage) {
        State().frontMayDiffer = true;
        Present();
    }
}

// Memory pages are never lost.
bool IsSurfaceLost(SurfaceId /*surface*/) { return false; }
bool RestoreSurface(SurfaceId surface) { return Find(surface) != nullptr; }

bool Blit(SurfaceId srcId, const Rect& srcRect, SurfaceId dstId, int x, int y, bool keyed) {
    Surface* src = Find(srcId);
    Surface* dst = Find(dstId);
    if (src == nullptr || dst == nullptr) return false;
    common::BlitPixels(ViewOf(*src), srcRect, ViewOf(*dst), x, y, keyed ? src->colourKey : -1);
    if (dstId == kFrontPage) {
        State().frontMayDiffer = true;
        Present();
    }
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
    s.frontMayDiffer = true;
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
