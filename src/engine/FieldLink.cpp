/*
 * Passes the engine's questions about field play to the functions installed in GameFieldLink. An
 * empty slot answers false, and LinkedLeaderSpot then leaves spot untouched.
 */
#include "engine/FieldLink.h"

FieldLink GameFieldLink;

namespace {

bool Ask(bool (*question)()) { return question != nullptr && question(); }

}  // namespace

bool LinkedFieldMenuOpen() { return Ask(GameFieldLink.menuOpen); }
bool LinkedFieldWipeRunning() { return Ask(GameFieldLink.wipeRunning); }
bool LinkedFieldPlayQuiet() { return Ask(GameFieldLink.playQuiet); }
bool LinkedFieldChoiceOpen() { return Ask(GameFieldLink.choiceOpen); }
bool LinkedLeaderSpot(LeaderSpot& spot) {
    return GameFieldLink.leaderSpot != nullptr && GameFieldLink.leaderSpot(spot);
}
