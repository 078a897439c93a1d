#pragma once
// What the application shell keeps from one frame to the next, and who puts it back;
// docs/state.md lists every edge of every layer.
#include <cstdint>

// Kept by the start-up for the shutdown: the folder the player started in, and the input method
// editor's and NumLock's state before the game changed them.
struct AppProgramState {
    char StartFolder[260] = {};
    int32_t SavedImeState = -1;
    uint8_t SavedNumLock = 0;
};
extern AppProgramState appProgram;
inline auto& StartFolder = appProgram.StartFolder;
inline auto& SavedImeState = appProgram.SavedImeState;
inline auto& SavedNumLock = appProgram.SavedNumLock;

// Of a game: the extension of its save files, set by the new game.
struct AppGameState {
    char SaveExtension[8] = {};
};
extern AppGameState appGame;
inline auto& SaveExtension = appGame.SaveExtension;

// As the program holds it before it starts.
void ResetAppForProgramStart();
