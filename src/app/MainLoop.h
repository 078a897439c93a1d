#pragma once
// The main loop: drain the window's events, honour quit, and run one frame of the game mode.
#include <cstdint>

#include "engine/Quit.h"


// Frames of any mode run since start-up.
extern uint32_t FramesRun;


// Runs turns until quit; returns the quit's exit code.
int RunMainLoop();
// One turn: the events, then the frame of the mode. False when the loop must end.
bool MainLoopTurn();

// A tool beside the game (the replay tool) acts between frames through this: the hook runs at
// the start of every turn, before the turn takes its events. Null removes it.
using FrameHook = void (*)(void* context);
void SetFrameHook(FrameHook hook, void* context);

void TownFrame();
void ScenarioFrame();
