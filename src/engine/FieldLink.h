#pragma once
// The field sits above the engine, yet the buttons, the pointer and the cursor follow field
// play: whether a menu takes the buttons, whether a wipe hides the cursor's shape, where the
// leader stands. The field answers through this link, which it installs when its objects are
// created; while a question has no answer the engine acts as if there were no field.
#include <cstdint>

// Where the party leader stands, for the pointer's direction from it.
struct LeaderSpot {
    int32_t x = 0, y = 0;       // its body's top-left on screen (the view's scroll taken off)
    int32_t col = 0, row = 0;   // its cell on the map
    int32_t mapColumns = 0;     // columns of the map it walks
};

struct FieldLink {
    bool (*menuOpen)() = nullptr;     // a field menu takes the buttons: they choose
    bool (*wipeRunning)() = nullptr;  // a screen wipe runs: the cursor shows no shape
    bool (*playQuiet)() = nullptr;    // no wipe, message, menu or scripted text in the field
    bool (*choiceOpen)() = nullptr;   // a message offers choices: the pointer points
    bool (*leaderSpot)(LeaderSpot& spot) = nullptr;
};
extern FieldLink GameFieldLink;

// The answers; each is false while the field has not given it.
bool LinkedFieldMenuOpen();
bool LinkedFieldWipeRunning();
bool LinkedFieldPlayQuiet();
bool LinkedFieldChoiceOpen();
bool LinkedLeaderSpot(LeaderSpot& spot);
