#pragma once
// The town's framed windows: the table of 61 window records, the stack of open windows (only
// the top one takes input), their open and close animations, the redraw regions that limit
// drawing to what changed, and the blits from the work buffer to the back page.
#include <cstdint>

#include "ui/MenuItem.h"
#include "ui/WindowIds.h"

constexpr uint32_t kWindowStackSize = 64;
constexpr uint32_t kRegionSlots = 5;

// A menu takes input and moves a cursor over its items; a display window (talk and message
// windows) only shows its items.
enum class WindowKind : uint32_t { Menu = 0, Display = 1 };

// WindowRecord flags.
enum : uint16_t {
    kWindowStepMask = 0x00FF,  // cells opened so far
    kWindowGreyed = 0x0400,
    kWindowHorizontal = 0x0800,
    kWindowIsMenu = 0x1000,
    kWindowRedraw = 0x2000,
    kWindowClosing = 0x4000,
    kWindowOpening = 0x8000,
    kWindowBusy = 0xE000,      // redraw pending, closing or opening
};

struct WindowRecord {
    int32_t x;               // frame's top-left corner in pixels
    int32_t y;
    uint32_t width;          // inner size in cells; the frame adds one cell on every side
    uint32_t height;
    WindowKind kind;
    WindowId id;
    uint32_t countdown;      // frames left in a redraw or animation wait
    uint32_t currentValue;   // grid position of the keyboard cursor
    uint32_t columns;
    uint32_t rows;
    uint16_t flags;
    MenuItem* items;
};

struct RedrawRegion {
    int32_t left, top, right, bottom;  // left -1: free
};

// The window records and their stack (Windows, WindowStack, WindowStackDepth, TownWindowId) and
// the redraw regions (RedrawRegions, RedrawRegionKeep) live in the ui layer's state.

// Where and how a window opens. Callers name what they set:
//   OpenWindow(items, kWindowYesNo, {.column = 18, .row = 15, .width = 3, .height = 2,
//                                    .columns = 1, .rows = 2});
struct WindowPlacement {
    int32_t column = 0;  // the frame's top-left cell on the 40 x 30 screen
    int32_t row = 0;
    uint32_t width = 0;  // inner size in cells
    uint32_t height = 0;
    uint32_t columns = 0;  // a menu's cursor grid: columns x rows items make one page
    uint32_t rows = 0;
    WindowKind kind = WindowKind::Menu;
    bool horizontal = false;     // opens from the middle outwards instead of top down
    bool findHighlight = false;  // a menu starts on its highlighted item, not on value 0
};

// Opens window id on top of the stack. A menu puts the pointer on its starting item: with
// findHighlight the first highlighted one (whose flag is cleared), else the first of value 0.
// False (nothing changes) for an id past the table, a window already open or a full stack.
bool OpenWindow(MenuItem* items, WindowId id, const WindowPlacement& placement);
// Pops the top window at the end of its close animation and wakes the one below. Closing is
// asked for by setting the window's kWindowClosing flag.
void CloseTopWindow();
// Once per town frame: draws and animates every open window and releases the regions.
void DrawWindows();

// Note the argument order: left, right, top, bottom.
void SetRedrawRegion(int32_t left, int32_t right, int32_t top, int32_t bottom, uint32_t slot);
void FreeRedrawRegion(uint32_t slot);
// 2..4, or 1 when those three are all in use.
uint32_t FindFreeRegionSlot();
bool AnyRedrawRegionActive();
void ResetRedrawRegions();

// Redraws window id (its frame box, plus extraPixels below) on the next two frames.
void MarkWindowForRedraw(WindowId id, int32_t extraPixels);
void MarkWindowRectForRedraw(WindowId id, uint32_t cellsWide, uint32_t cellsHigh);
// Marks the top menu for redraw and moves the pointer to each highlighted item, clearing it.
void ClearItemHighlights();

void DrawWindowFrame(int32_t x, int32_t y, uint32_t width, uint32_t height, WindowKind kind,
                     bool active, bool force);
// Fills a (width + 2) x (height + 2) cell box of the portrait picture with the stat sheet's
// frame tile, behind the portrait slots.
void DrawFrameBox(int32_t x, int32_t y, uint32_t width, uint32_t height);

// Copy a rectangle of a 640-wide 8-bit buffer to the same place of the back page: the first
// with its width and height cut down to whole 16-pixel cells of r - l + 1 and b - t + 1, the
// second exactly r - l by b - t. Both are clipped to the screen on every side.
void BlitRegion16(int32_t left, int32_t top, int32_t right, int32_t bottom, const uint8_t* source);
void BlitRegion(int32_t left, int32_t top, int32_t right, int32_t bottom, const uint8_t* source);

// Empties the stack and every region (the town does this when it is entered).
void ResetTownWindows();

// The values named above live in the ui layer's state; it needs this file's types first.
#include "ui/UiState.h"
