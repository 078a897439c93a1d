#pragma once
// The process from start to end: refuse a second instance, prepare the window, the settings,
// sound and the display, create the long-lived objects, run the main loop and shut down.
#include <cstdint>
#include <string>
#include <vector>

class FontBuffers;

extern FontBuffers* GameFontBuffers;

extern char StartFolder[260];
extern int32_t SavedImeState;
extern uint8_t SavedNumLock;
extern char SaveExtension[8];

// The game's entry after the platform is up; returns the exit code.
int WinMain();

bool CreateGameObjects();
void DestroyGameObjects();
void InitGame();
void ResetGameState();
void ReturnToTitle();

// Start-up and shutdown note their main steps here, so that tests can check the order.
void TraceStep(const char* step);
void SetStartupTrace(std::vector<std::string>* trace);
