#pragma once
// Helpers that several suites share: the effects loaded as short tones so that what plays can
// be read back, and palettes as the bytes the game's files hold.
#include <cstdint>
#include <vector>

#include "engine/Palette.h"
#include "support/TempDir.h"

namespace testsupport {

// Writes 79 short tones as the effect files of the program folder and loads them, with effects
// switched on at full volume. False when a file could not be written or loading failed.
bool StartTestEffects(const TempDir& program);
// Effect numbers started since the last call, in order.
std::vector<int> PlayedEffects();

// Stands the party leader (actor 0) with its body's top-left at pixel (x, y) and its cell at
// (col, row), on a map wide enough that the leader is away from both edges, with the view at
// the map's start. The centre of its 32x48 body is (x + 16, y + 24).
void PlaceLeader(int x, int y, int col, int row);

// A palette as the bytes of a .RGB member: r, g, b, flags per entry.
std::vector<uint8_t> PaletteBytes(const std::vector<PaletteEntry>& palette);
// True when the first b.size() colours at a match b (the flags are not compared).
bool SameColours(const PaletteEntry* a, const std::vector<PaletteEntry>& b);

}  // namespace testsupport
