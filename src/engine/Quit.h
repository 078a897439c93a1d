#pragma once
// Whether the game is closing. Every busy wait, at any layer, peeks for a posted quit so that
// closing the window never waits for a wait to end.
#include <cstdint>

extern uint32_t QuitFlag;
extern uint32_t QuitRequested;  // the game's own quit commands: the field stops drawing

// Looks for a posted quit without taking any other event; raises QuitFlag.
bool PeekQuit();
