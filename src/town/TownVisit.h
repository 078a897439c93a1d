#pragma once
// Going into town or to the warehouse with the character chosen in the character list, and the
// way into and out of the town's facilities.

// The character chosen in the character list goes into town or to the warehouse
// (SelectedCharacter, PendingCommand).
void GoWithChosenCharacter();
// Choices and hand-overs of the gold banner (13), the facility choice (3), the place banner (52)
// and, for the warehouse, windows 53, 54 and 55.
void HandleTownVisitWindows();
// The talk window has opened in a facility and the keeper's picture has zoomed in: the keeper
// greets the visitor and the facility's menu opens (the king's audience room has none).
void FacilityTalkIdle();
