#pragma once
// Field play as the layers below the field and the program see it.
#include <cstdint>

// The party is the player's: no wipe, message window, field menu, monster text or message
// script holds it. The cursor's walk and dash shapes and the sword toggle need it.
bool FieldPlayQuiet();

// Gives the engine its answers about field play (menus, wipes, choices, the leader's spot).
void InstallFieldLink();

// Draws, presents and paces one scenario frame.
void EndFrame();
// The field's repaint: every cell is drawn again and presented.
void RedrawAll();
