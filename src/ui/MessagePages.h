#pragma once
// The talk window (kWindowTalk) and the numbered message pages that the player turns with a key
// or a click while the town is in message mode.
#include <cstdint>

#include "ui/MenuItem.h"

// Room for the longest talk: a character's name, portrait, seven stats and a question.
constexpr uint32_t kTalkItems = 24;
constexpr uint32_t kMessagePageCount = 10;

// After the sizes: the windows' header brings the ui layer's state, which holds these lists.
#include "ui/TownWindows.h"

// The lists (TalkItems, MessagePages) and the page count and current page live in the ui layer's
// state.

// Writes up to three lines straight into the talk window (column 0, rows 0..2, value -1) and
// marks it for redraw. A null text ends the lines there. The window is not opened here.
void ShowTalk(MenuText text1, uint32_t attr1, MenuText text2, uint32_t attr2, MenuText text3,
              uint32_t attr3);
// Fills message page `page` with up to three lines, switches message mode on and makes the page
// count page + 1. A page number past the ten pages is refused (false, nothing changes).
bool SetMessagePage(MenuText text1, uint32_t attr1, MenuText text2, uint32_t attr2,
                    MenuText text3, uint32_t attr3, uint32_t page);
// Remembers one OpenWindow call to make once the last page has been read.
void RememberWindowForReopen(MenuItem* items, WindowId id, const WindowPlacement& placement);
void ClearReopenWindow();
// Every talk list and message page empty, no page current, no window to reopen.
void ResetMessagePages();
bool ReopenWindowPending();
// Opens the remembered window now and forgets it; false when nothing was remembered.
bool ReopenRememberedWindow();
// Once per town frame in message mode (unless the character information or the years notice is
// on top): turns pages on fresh presses and ends message mode when the last page has settled.
void MessagePagesFrame();

// The values named above live in the ui layer's state; it needs this file's types first.
#include "ui/UiState.h"
