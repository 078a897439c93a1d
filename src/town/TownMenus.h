#pragma once
// The fixed lists of the town windows: one MenuItem list per window id. The town lays them
// out whenever the town menus are entered; the window's owner fills the items that hold current
// data before it opens the window, and list builders refill whole lists.
#include <cstdint>

#include "ui/MenuItem.h"
#include "ui/WindowIds.h"

constexpr uint32_t kTownListCount = kWindowCount;

// The values of the yes/no window's two answers.
enum : int32_t { kAnswerYes = 0, kAnswerNo = 1 };

// Main-menu items: 0..15 the commands, then the headings, then the end.
constexpr uint32_t kMainMenuCommands = 16;

// The list of window id (null for an id past the table) and how many items it holds.
MenuItem* TownMenuList(WindowId id);
uint32_t TownMenuCapacity(WindowId id);

// SetMenuItem on item `index` of window id's list; false, with nothing written, past the list.
bool SetTownItem(WindowId id, uint32_t index, MenuText text, uint32_t attr, int32_t column,
                 int32_t row, int32_t value);
// Empties an item in place: no glyph, position, colour and value kept.
void EmptyTownItem(WindowId id, uint32_t index);

// Lays out every list with its fixed texts (overwritten items return to them).
void FillTownMenuLists();
// The main menu's starting item: SAVE right after an adventure, LOAD when a save exists or the
// last adventure failed, otherwise character creation. Sets that item's highlight flag.
void ChooseMainMenuStart();
// Makes `command` the main menu's only highlighted item, where it opens with the pointer.
void HighlightMainMenuCommand(uint32_t command);
