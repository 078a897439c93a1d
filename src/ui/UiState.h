#pragma once
// What the ui layer keeps from one frame to the next, and who puts it back. docs/state.md lists
// every edge of every layer.
//
// Every value lives in one of the structs below, one global instance each, and the old global
// names stay as references into them. A default-built struct holds the values the program has
// before it starts. The links the town installs (GameTownHooks) are made by start-up, never by
// a reset.
//
// The headers that declare the types used here include this file at their end, so that any of
// them brings the state's names with it.
#include <cstdint>

#include "ui/MenuInput.h"
#include "ui/MenuItem.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"
#include "ui/WindowIds.h"

// The town's framed windows: the records, the stack of open ones and the redraw regions.
struct UiWindowState {
    WindowRecord Windows[kWindowCount]{};
    WindowId WindowStack[kWindowStackSize]{};
    uint32_t WindowStackDepth = 0;
    WindowId TownWindowId = kWindowMainMenu;
    RedrawRegion RedrawRegions[kRegionSlots] = {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}};
    uint32_t RedrawRegionKeep[kRegionSlots]{};
};

// An item's box on screen, right and bottom inclusive; left -1 for none.
struct MenuItemBox {
    int32_t left = -1, top = 0, right = 0, bottom = 0;
    bool Holds(int32_t x, int32_t y) const { return left != -1 && x >= left && x <= right && y >= top && y <= bottom; }
};

// An item drawn highlighted on a display page, so that it can be put back two frames later.
struct MenuHover {
    MenuItemBox rect;
    WindowId window = kWindowMainMenu;
    int32_t index = -1;
};

// The menu input: the frame's choice, the key repeat, and what the last frames held and hovered.
struct UiMenuInputState {
    int32_t MenuChoice = -1;       // -1 nothing, 999 cancel, 990 back, else a value
    uint32_t KeyRepeatDelay = 0;  // ticks of more than 20 ms left before a held key repeats
    uint32_t KeyRepeatTime = 0;   // the millisecond clock at the last tick
    uint32_t ChoiceArmed = 0;     // set once no confirm is held; OpenWindow clears it
    uint32_t ClickCooldown = 0;
    uint8_t lastButtons = 0;      // the buttons and mouse buttons of the last frame
    uint8_t lastMouse = 0;
    InnWindow lastInnWindow = InnWindow::None;
    bool innEntered = false;      // the inn's loot screen took the pointer once
    // Per display page; entry 1 serves the members' items beside the found items on the inn's
    // loot screen.
    MenuHover hoverRestore[2][2]{};
};

// One OpenWindow call to make once the last message page has been read.
struct ReopenCall {
    MenuItem* items = nullptr;
    WindowId id = kWindowMainMenu;
    WindowPlacement placement;
};

// The talk window's lines, the message pages and the window to reopen after them. Every list
// starts empty: the talk window can be opened before any line was written.
struct UiMessageState {
    MenuItem TalkItems[kTalkItems]{};
    MenuItem MessagePages[kMessagePageCount][kTalkItems]{};
    uint32_t MessagePageCount = 0;
    uint32_t CurrentMessagePage = 0;
    ReopenCall reopen;
    bool reopenPending = false;

    UiMessageState();
};

extern UiWindowState uiWindows;
extern UiMenuInputState uiMenuInput;
extern UiMessageState uiMessages;

inline auto& Windows = uiWindows.Windows;
inline auto& WindowStack = uiWindows.WindowStack;
inline auto& WindowStackDepth = uiWindows.WindowStackDepth;
inline auto& TownWindowId = uiWindows.TownWindowId;
inline auto& RedrawRegions = uiWindows.RedrawRegions;
inline auto& RedrawRegionKeep = uiWindows.RedrawRegionKeep;

inline auto& MenuChoice = uiMenuInput.MenuChoice;
inline auto& KeyRepeatDelay = uiMenuInput.KeyRepeatDelay;
inline auto& KeyRepeatTime = uiMenuInput.KeyRepeatTime;
inline auto& ChoiceArmed = uiMenuInput.ChoiceArmed;
inline auto& ClickCooldown = uiMenuInput.ClickCooldown;

inline auto& TalkItems = uiMessages.TalkItems;
inline auto& MessagePages = uiMessages.MessagePages;
inline auto& MessagePageCount = uiMessages.MessagePageCount;
inline auto& CurrentMessagePage = uiMessages.CurrentMessagePage;

// As the program holds it before it starts: no town window open or on the stack, no redraw
// region, the menu input with no choice, repeat, hover or held button remembered, and every
// talk list and message page empty with no window to reopen.
void ResetUiForProgramStart();
