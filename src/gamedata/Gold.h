#pragma once
// The roster's gold: the distribution window, sharing out evenly and gathering to one character.
#include <cstdint>

#include "gamedata/CharacterRecord.h"

struct MenuItem;

// Three items per roster character (name, mark, gold), the share command and the end item.
constexpr uint32_t kGoldWindowItems = kRosterSize * 3 + 2;

// Builds the gold window's items, one row per roster character and the share command (value =
// roster count), and opens the gold distribution window unless rebuildOnly.
void OpenGoldDistribution(bool rebuildOnly);
// Every character gets an equal share of the roster's gold; the remainder goes to the first,
// and whatever would pass 65535 there goes on to the next.
void SplitGoldEvenly();
// The others give their gold to one character one piece a pass, until it holds 65535 or nobody
// has any left.
void GatherGoldTo(uint32_t rosterIndex);

// The values named above live in the game data layer's state; it needs this file's types first.
#include "gamedata/GamedataState.h"
