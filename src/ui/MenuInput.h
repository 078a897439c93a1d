#pragma once
// Town menu navigation: keys move the system pointer onto the target item, and the item under
// the pointer is the highlighted one, so keyboard and mouse share one model. The result of a
// frame is MenuChoice, which the town action handler carries out in the same frame.
#include <cstdint>

// MenuChoice, the key repeat and what the last frames held live in the ui layer's state.

// The town's menu input for every frame except the inn's loot screen.
void TownMenuKeyboard();
// The same for the inn's two loot windows, the found items and the members' items.
void TownMenuMouse();
// Restores the item drawn highlighted two frames earlier on the page now being composed.
void RedrawHoverHighlight();
// Which of the inn's loot windows takes the pointer this frame.
enum class InnWindow : uint32_t { None = 0, Loot = 1, Items = 2 };
InnWindow PointerOverInnWindows();
void MoveCursorToNextLoot();
void MoveCursorToNextItem();
bool IsTopWindowActive();
bool IsPointerInTopWindow();
// The inn loot window last under the pointer, None before any.
InnWindow LastHoveredInnWindow();
// A mouse button down and changed since last frame, or confirm, cancel or the second button
// down while none of them was down last frame.
bool FreshMenuPress();
// Keeps this frame's key bits and mouse buttons for the next frame's edge tests.
void RememberMenuInput();
// Forgets the last frame's input and the hover memory (the town does this when entered).
void ResetMenuInput();
// Forgets only the items drawn hovered, whose pictures a repaint has covered; the keys and
// buttons held, the armed choice, the cooldown and the key repeat go on as they were.
void ForgetMenuHover();

// The values named above live in the ui layer's state; it needs this file's types first.
#include "ui/UiState.h"
