#pragma once
// Whether the game is closing. Every busy wait, at any layer, peeks for a posted quit so that
// closing the window never waits for a wait to end.
#include <cstdint>


// Looks for a posted quit without taking any other event; raises QuitFlag.
bool PeekQuit();

// The values named above live in the engine's state.
#include "engine/EngineState.h"
