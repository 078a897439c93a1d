#pragma once
// The field's message window: the framed window of the field screens (status, inventory, magic,
// save, load, options and the quit and restart questions). It unrolls one row a frame as it
// opens and rolls up one row a frame as it closes; while it stands, the open screen's handler
// runs every frame. Its lines are field menu items placed in cells inside the frame.
#include <cstdint>

#include "field/FieldWindows.h"

struct MenuItem;

// MessageWindow.state bits; the low byte is the step of the opening or closing.
enum : uint16_t {
    kMessageWindowOpening = 0x8000,
    kMessageWindowClosing = 0x4000,
    kMessageWindowLastClose = 0x2000,
    kMessageWindowStep = 0x00FF,
};

void SetupMessageWindow(MenuItem* items, uint32_t type, uint32_t column, uint32_t row, uint32_t width,
                        uint32_t height, uint32_t columns, uint32_t rows);
void ResetMessageWindow();
// Once a scenario frame: the opening or closing step, or the open screen's handler.
void UpdateMessageWindow();
void MessageWindowOpenStep();
void MessageWindowCloseStep();
// A field screen is set up in the message window (it is shown, or opening or closing).
bool FieldMessageWindowOpen();
// Starts the window's closing.
void CloseMessageWindow();

void DrawMessageLines(uint32_t n);
void ClearMessageMasks(int a, int b);
void ClearMessageRows(int a, int b);
void BuildMessageFrame(uint32_t n);
// Writes one line into the cells in `colour` (0: the item's own) and marks it for drawing.
void DrawMessageLine(const MenuItem& item, uint32_t colour);
// The command-bar row belongs to the bar.
void SetBottomRowMask();
// Lays the standing window's frame again over what a closed field window may have cleared.
void RelayMessageFrame();

// The handler of the open field screen, run while the window stands.
using FieldScreenHandler = void (*)();
void SetFieldScreenHandler(FieldScreenHandler handler);
