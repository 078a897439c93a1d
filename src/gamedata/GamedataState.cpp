/*
 * Owns the layer's state objects and clears them, with the saved blocks, for a start or new game.
 */
#include "gamedata/GamedataState.h"

#include <cstring>

#include "gamedata/SavedState.h"

GamedataGameState gamedataGame;
GamedataProgramState gamedataProgram;

void ResetGamedataForProgramStart() {
    std::memset(&Saved, 0, sizeof(Saved));
    std::memset(&Warehouse, 0, sizeof(Warehouse));
    gamedataGame = GamedataGameState{};
    RestockWantedGoods();
    gamedataProgram = GamedataProgramState{};
}

void ResetGamedataForNewGame() {
    std::memset(&Saved, 0, sizeof(Saved));
    std::memset(&Warehouse, 0, sizeof(Warehouse));
    // Zero is a valid roster index, so clearing alone would not leave the party empty.
    for (int32_t& index : Saved.partyIndex) index = kNoMember;
    gamedataGame = GamedataGameState{};
    RestockWantedGoods();
    MakeBargainItem();
}
