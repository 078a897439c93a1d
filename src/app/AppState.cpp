/*
 * Defines the shell's state; the reset assigns fresh structs, so SavedImeState goes back to -1,
 * not 0.
 */
#include "app/AppState.h"

AppProgramState appProgram;
AppGameState appGame;

void ResetAppForProgramStart() {
    appProgram = AppProgramState{};
    appGame = AppGameState{};
}
