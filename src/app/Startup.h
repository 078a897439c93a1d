#pragma once
// The process from start to end: refuse a second instance, prepare the window, the settings,
// sound and the display, create the long-lived objects, run the main loop and shut down.
#include <cstdint>
#include <string>
#include <vector>

#include "app/AppState.h"

class FontBuffers;

extern FontBuffers* GameFontBuffers;

// The game's entry after the platform is up; returns the exit code.
int WinMain();

bool CreateGameObjects();
void DestroyGameObjects();
void InitGame();
// Every layer's state as the program holds it before it starts, from the engine up (the first
// step of WinMain, so that a second run in one process starts as the first did). docs/state.md
// lists what each edge of the game's life resets.
void ResetForProgramStart();
// A new game, at every start and for another game from the title: an empty saved state, and
// nothing the last game left in any layer (windows, map contents, the town's steps...), the scene
// and the mode of the opening. docs/state.md lists what each edge resets.
void ResetGameState();
// After the ending: the party back in the roster, the saved state kept; nothing else the game
// left in any layer, the scene and the mode of the opening.
void ReturnToTitle();
// The game back at the title from wherever it stands (the replay's next script): the music
// stopped and the settings as the store holds them, as a player starting again finds them; then
// what the end of the ending does. With `newGame` the game is also forgotten, as at start-up;
// without it the party stays in the roster, as after the ending, for a save to be loaded.
void StartAgainFromTitle(bool newGame);

// Start-up and shutdown note their main steps here, so that tests can check the order.
void TraceStep(const char* step);
void SetStartupTrace(std::vector<std::string>* trace);
