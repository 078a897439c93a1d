#pragma once
// The 640x480 8-bit display: two pages that flips swap, off-screen surfaces, colour-keyed blits
// and one 256-entry palette. What the player sees is the front page through the palette; a
// palette change shows without a flip.
#include <cstdint>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

using SurfaceId = int;
constexpr SurfaceId kNoSurface = -1;
constexpr SurfaceId kFrontPage = 0;  // always the page on screen (flips swap contents, not ids)
constexpr SurfaceId kBackPage = 1;   // always the page being composed

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct LockedSurface {
    uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next; never assume it equals the width
    int width = 0;
    int height = 0;
};

struct PaletteColour {
    uint8_t r = 0, g = 0, b = 0, flags = 0;
};

// Start-up in the order the game needs, each step able to fail on its own.
bool OpenDisplay();                          // the display device
bool SetExclusiveMode();                     // the game owns the screen
bool SetDisplayMode(int width, int height, int bitsPerPixel);
bool CreatePages();                          // front and back page, both black
// An off-screen 8-bit surface; kNoSurface on failure. systemMemory is a placement hint only.
SurfaceId CreateSurface(int width, int height, bool systemMemory);
bool SetColourKey(SurfaceId surface, uint8_t index);
void DestroySurface(SurfaceId surface);
void CloseDisplay();                         // releases pages, surfaces and the palette

// Lock gives the pixels and pitch; it may fail, and the caller then skips that copy.
bool LockSurface(SurfaceId surface, LockedSurface& out);
void UnlockSurface(SurfaceId surface);

// A lost surface keeps its size but must be restored and redrawn by the game.
bool IsSurfaceLost(SurfaceId surface);
bool RestoreSurface(SurfaceId surface);

// Copies src's rectangle to (x, y) of dst, clipped to both; with keyed, source pixels equal to
// src's colour key are skipped.
bool Blit(SurfaceId src, const Rect& srcRect, SurfaceId dst, int x, int y, bool keyed);

// Waits for the next vertical blank and swaps the pages.
bool Flip();
// Waits for the start of the next vertical blank. Blanks follow a fixed 60 Hz timeline.
void WaitVerticalBlank();
// Vertical blanks waited for or flipped on since the display opened.
uint32_t VerticalBlankCount();

bool CreatePalette();
bool HasPalette();
void SetPaletteEntries(int first, int count, const PaletteColour* colours);

// The picture on screen now, as 0xAARRGGBB words, 640x480, row by row.
bool ReadVisibleFrame(uint32_t* argb);

}  // namespace platform
