#pragma once
// The status panel's text cells: every member's name, HP and MP as field menu lines, written
// into the message cells under a message window of type 0, which is never drawn itself; what the
// player sees of the party is the drawn panel of the field overlays. A field screen that owns
// the message cells keeps them: while one is open the single-cell redraws only update the lines.
#include <cstdint>

#include "ui/MenuItem.h"

// Item 0 the heading; items 1 + 3i, 2 + 3i, 3 + 3i the name, HP and MP of member i; item 13 the
// end, or the second heading in the two-column layout, whose end is item 14.
constexpr int kStatusPanelItems = 15;
extern MenuItem StatusPanelItems[kStatusPanelItems];
constexpr int StatusNameItem(int member) { return 1 + 3 * member; }
constexpr int StatusHpItem(int member) { return 2 + 3 * member; }
constexpr int StatusMpItem(int member) { return 3 + 3 * member; }

// FieldFlags bit: the panel in two columns of two members (only a saved game carries it).
constexpr uint16_t kFieldFlagTwoColumnPanel = 0x4000;

// Lays out every item for the layout the field flags choose, for all four members whatever the
// party's size, and redraws the panel.
void LayOutStatusPanel();
// The message window set up with the panel's lines, beside the drawn panel in the two-column
// layout.
void SetupFieldMessageWindow(bool secondLayout);
// Every member's name, HP and MP rewritten and drawn.
void RedrawStatusPanel();
// Member i's HP cell (and a dead member's MP cell) rewritten and drawn; its MP cell.
void DrawMemberHp(int member);
void DrawMemberMp(int member);
