#pragma once
// The main loop: drain the window's events, honour quit, and run one frame of the game mode.
#include <cstdint>

extern uint32_t QuitFlag;
extern uint32_t QuitRequested;  // the game's own quit commands: the field stops drawing

struct TownFadeInState {
    uint32_t requested = 0;
    uint32_t step = 16;  // 6 after the title intro: a slow fade with a cross-fade
};
extern TownFadeInState TownFadeIn;

struct StillViewState {
    uint32_t view = 0;
    uint32_t previous = 0;
    uint8_t guard = 0;
};
extern StillViewState StillView;

// Frames of any mode run since start-up.
extern uint32_t FramesRun;

// Looks for a posted quit without taking any other event; raises QuitFlag. Every busy wait
// calls it.
bool PeekQuit();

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
