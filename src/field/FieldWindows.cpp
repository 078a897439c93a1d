/*
 * Holds the window records that the field's window code fills and the renderer draws.
 */
#include "field/FieldWindows.h"

FieldWindow FieldWindowStack[kFieldWindowStackSize] = {};
uint32_t FieldWindowDepth = 0;
MessageWindowState MessageWindow = {};
WindowCell MessageCells[kMessageCellCount] = {};

bool MessageWindowShown() { return MessageWindow.items != nullptr && MessageWindow.type != 0; }
