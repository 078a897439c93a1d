#pragma once
// A stand-in for the field above the engine: the answers the engine asks of field play, set by
// the test. Install() links it; the destructor unlinks it.
#include "engine/FieldLink.h"

namespace enginetest {

struct FakeField {
    static inline bool menuOpen = false;
    static inline bool wipeRunning = false;
    static inline bool quiet = true;
    static inline bool choiceOpen = false;
    static inline LeaderSpot leader{};

    FakeField() {
        menuOpen = wipeRunning = choiceOpen = false;
        quiet = true;
        leader = LeaderSpot{};
        leader.mapColumns = 140;
        GameFieldLink.menuOpen = [] { return menuOpen; };
        GameFieldLink.wipeRunning = [] { return wipeRunning; };
        GameFieldLink.playQuiet = [] { return quiet && !menuOpen && !wipeRunning; };
        GameFieldLink.choiceOpen = [] { return choiceOpen; };
        GameFieldLink.leaderSpot = [](LeaderSpot& spot) {
            spot = leader;
            return true;
        };
    }
    ~FakeField() { GameFieldLink = FieldLink{}; }
    // The leader's body at (x, y) on screen, standing in cell (col, row) away from the edges.
    static void PlaceLeader(int x, int y, int col, int row) {
        leader.x = x;
        leader.y = y;
        leader.col = col;
        leader.row = row;
    }
};

}  // namespace enginetest
