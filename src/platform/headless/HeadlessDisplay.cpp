// The display as plain 8-bit buffers: two pages whose contents a flip swaps, off-screen
// surfaces, one palette. Every surface row is padded to the configured pitch, so code that
// ignores the pitch draws visibly wrong pictures.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/Display.h"
#include "platform/common/PixelBlit.h"
#include "platform/headless/HeadlessInternal.h"

namespace platform {
namespace {

// A dead slot stays in the table, so the ids of the surfaces after it keep their meaning; Find
// answers null for it.
struct Surface {
    bool alive = false;
    int width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> pixels;
    bool hasKey = false;
    uint8_t key = 0;
    // While this is set, locks, blits and flips fail. The pixels themselves are left as they were.
    bool lost = false;
};

struct DisplayState {
    int pitchSetting = kScreenWidth;
    bool opened = false;
    // Both page slots exist from the start but stay dead until CreatePages fills them, so
    // CreateSurface hands out ids from 2 upwards.
    std::vector<Surface> surfaces = std::vector<Surface>(2);  // 0 and 1 are the pages
    bool hasPalette = false;
    std::array<PaletteColour, 256> palette{};
    int paletteUploads = 0;
    uint32_t blanks = 0;
    int flips = 0;
};

// Never destroyed, so that game objects released at exit still find it.
DisplayState& Disp() {
    static DisplayState* state = new DisplayState;
    return *state;
}

// The pointer leads into the vector, so don't keep it across CreateSurface, which may move the
// elements, or across CloseDisplay.
Surface* Find(SurfaceId id) {
    if (id < 0 || id >= static_cast<int>(Disp().surfaces.size())) return nullptr;
    Surface& surface = Disp().surfaces[static_cast<size_t>(id)];
    return surface.alive ? &surface : nullptr;
}

Surface MakeSurface(int width, int height) {
    Surface surface;
    surface.alive = true;
    surface.width = width;
    surface.height = height;
    // Only the excess of the setting over the screen width is added, whatever the surface's own
    // width: with a setting of 672, a row of 100 pixels takes 132 bytes. A setting below the
    // screen width adds nothing, so the pitch is never less than the width.
    surface.pitch = width + std::max(0, Disp().pitchSetting - kScreenWidth);
    surface.pixels.assign(static_cast<size_t>(surface.pitch) * static_cast<size_t>(height), 0);
    return surface;
}

common::PixelView ViewOf(Surface& surface) {
    return {surface.pixels.data(), surface.width, surface.height, surface.pitch};
}

}  // namespace

namespace headless {
namespace detail {

// Unlike CloseDisplay, this also drops the pitch setting and the flip and upload counts.
void ResetDisplay() { Disp() = DisplayState{}; }

}  // namespace detail

// Applies to surfaces made afterwards; existing ones keep the pitch they were made with.
void SetSurfacePitch(int pitch) { Disp().pitchSetting = pitch; }
int FlipCount() { return Disp().flips; }

void MarkSurfaceLost(SurfaceId surface) {
    if (Surface* s = Find(surface)) s->lost = true;
}

// Copies row by row to leave out the padding, so the result holds exactly width * height bytes. An
// id without a surface gives an empty vector, while a lost surface can still be read.
std::vector<uint8_t> SurfacePixels(SurfaceId surface) {
    std::vector<uint8_t> out;
    const Surface* s = Find(surface);
    if (s == nullptr) return out;
    out.reserve(static_cast<size_t>(s->width) * static_cast<size_t>(s->height));
    for (int row = 0; row < s->height; ++row) {
        auto begin = s->pixels.begin() + static_cast<ptrdiff_t>(row) * s->pitch;
        out.insert(out.end(), begin, begin + s->width);
    }
    return out;
}

std::vector<PaletteColour> CurrentPalette() {
    if (!Disp().hasPalette) return {};
    return std::vector<PaletteColour>(Disp().palette.begin(), Disp().palette.end());
}

int PaletteUploadCount() { return Disp().paletteUploads; }

}  // namespace headless

using headless::Fault;
using headless::detail::TakeFault;

bool OpenDisplay() {
    if (TakeFault(Fault::DisplayOpen)) return false;
    Disp().opened = true;
    Disp().blanks = 0;
    return true;
}

// The fault is tested last, so a call refused because the display is not open does not use it up.
bool SetExclusiveMode() { return Disp().opened && !TakeFault(Fault::DisplayExclusive); }

bool SetDisplayMode(int width, int height, int bitsPerPixel) {
    if (!Disp().opened || TakeFault(Fault::DisplayMode)) return false;
    return width == kScreenWidth && height == kScreenHeight && bitsPerPixel == 8;
}

// Both pages get the same size and pitch, which Flip relies on when it swaps nothing but their
// pixel buffers.
bool CreatePages() {
    if (!Disp().opened || TakeFault(Fault::DisplayPages)) return false;
    Disp().surfaces[kFrontPage] = MakeSurface(kScreenWidth, kScreenHeight);
    Disp().surfaces[kBackPage] = MakeSurface(kScreenWidth, kScreenHeight);
    return true;
}

SurfaceId CreateSurface(int width, int height, bool /*systemMemory*/) {
    if (!Disp().opened || width <= 0 || height <= 0 || TakeFault(Fault::DisplaySurface)) return kNoSurface;
    // Dead slots are not refilled, so while the display stays open the id of a destroyed surface
    // cannot come to name a newer one.
    Disp().surfaces.push_back(MakeSurface(width, height));
    return static_cast<SurfaceId>(Disp().surfaces.size() - 1);
}

bool SetColourKey(SurfaceId surface, uint8_t index) {
    Surface* s = Find(surface);
    if (s == nullptr || TakeFault(Fault::DisplayColourKey)) return false;
    s->hasKey = true;
    s->key = index;
    return true;
}

void DestroySurface(SurfaceId surface) {
    if (surface == kFrontPage || surface == kBackPage) return;  // the pages go with the display
    // Overwriting with a default surface frees the pixels and clears the alive flag, so a second
    // call finds nothing to do.
    if (Surface* s = Find(surface)) *s = Surface{};
}

// The counts and the pitch setting are carried over, so they can still be read after closing and
// the pitch holds for the next opening. The blank count starts again from 0.
void CloseDisplay() {
    int pitch = Disp().pitchSetting;
    int flips = Disp().flips;
    int uploads = Disp().paletteUploads;
    Disp() = DisplayState{};
    Disp().pitchSetting = pitch;
    Disp().flips = flips;
    Disp().paletteUploads = uploads;
}

// The result points straight at the surface's own bytes, so writes show without waiting for the
// unlock. After a flip the same pointer belongs to the other page. On failure `out` is left alone.
bool LockSurface(SurfaceId surface, LockedSurface& out) {
    Surface* s = Find(surface);
    if (s == nullptr || s->lost || TakeFault(Fault::Lock)) return false;
    out = LockedSurface{s->pixels.data(), s->pitch, s->width, s->height};
    return true;
}

void UnlockSurface(SurfaceId /*surface*/) {}

bool IsSurfaceLost(SurfaceId surface) {
    const Surface* s = Find(surface);
    return s != nullptr && s->lost;
}

bool RestoreSurface(SurfaceId surface) {
    Surface* s = Find(surface);
    if (s == nullptr) return false;
    s->lost = false;
    return true;
}

bool Blit(SurfaceId src, const Rect& srcRect, SurfaceId dst, int x, int y, bool keyed) {
    Surface* from = Find(src);
    Surface* to = Find(dst);
    if (from == nullptr || to == nullptr || from->lost || to->lost) return false;
    // -1 lies outside the range of an 8-bit index, so it can stand for "no key", both when none is
    // asked for and when the source has none set.
    const int key = keyed && from->hasKey ? from->key : -1;
    common::BlitPixels(ViewOf(*from), srcRect, ViewOf(*to), x, y, key);
    return true;
}

// In instant mode the count rises but the clock stands still. Otherwise the clock moves to the
// next blank, firing the timers on the way: from 0 it goes to 16667 microseconds.
void WaitVerticalBlank() {
    if (!headless::detail::InstantVerticalBlank()) {
        headless::detail::AdvanceToMicros(headless::detail::NextVerticalBlankMicros(headless::NowMicros()));
    }
    ++Disp().blanks;
}

bool Flip() {
    Surface* front = Find(kFrontPage);
    Surface* back = Find(kBackPage);
    // Checked before the wait, so a refused flip neither moves the clock nor counts a blank.
    if (front == nullptr || back == nullptr || front->lost || back->lost) return false;
    WaitVerticalBlank();
    // Swapping the vectors exchanges their buffers without copying. The back page then holds the
    // picture shown before, not an empty one.
    std::swap(front->pixels, back->pixels);
    ++Disp().flips;
    return true;
}

uint32_t VerticalBlankCount() { return Disp().blanks; }

bool CreatePalette() {
    if (!Disp().opened || TakeFault(Fault::Palette)) return false;
    Disp().hasPalette = true;
    Disp().palette.fill(PaletteColour{});
    return true;
}

bool HasPalette() { return Disp().hasPalette; }

void SetPaletteEntries(int first, int count, const PaletteColour* colours) {
    if (!Disp().hasPalette || colours == nullptr || first < 0 || count <= 0 || first >= 256) return;
    // A run past the end of the table is clipped: first 250 with count 10 writes 6 entries. It
    // still counts as one upload.
    count = std::min(count, 256 - first);
    std::copy(colours, colours + count, Disp().palette.begin() + first);
    ++Disp().paletteUploads;
}

// The buffer must have room for kScreenWidth * kScreenHeight values, written without gaps between
// rows. Colours are looked up at this moment, so a palette change alters the result without any
// redrawing.
bool ReadVisibleFrame(uint32_t* argb) {
    const Surface* front = Find(kFrontPage);
    if (front == nullptr || argb == nullptr) return false;
    for (int row = 0; row < kScreenHeight; ++row) {
        const uint8_t* in = front->pixels.data() + static_cast<ptrdiff_t>(row) * front->pitch;
        for (int col = 0; col < kScreenWidth; ++col) {
            const PaletteColour& c = Disp().palette[in[col]];
            *argb++ = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        }
    }
    return true;
}

}  // namespace platform
