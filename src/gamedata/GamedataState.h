#pragma once
// What the game data layer keeps between frames, and who puts it back. docs/state.md lists every
// edge of every layer.
//
// The saved game itself is the two blocks `Saved` and `Warehouse` (gamedata/SavedState.h), raw
// images of the save files. Every other value lives in one of the structs below, one global
// instance each, and the old global names stay as references into them; a default-built struct
// holds the values the program has before it starts. The links the town installs
// (GameRosterLinks) are made by start-up, never by a reset.
//
// The headers that declare the types used here include this file at their end, so that any of
// them brings the state's names with it.
#include <cstdint>

#include "gamedata/Bargain.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/Gold.h"
#include "gamedata/ItemRecord.h"
#include "gamedata/Neighbours.h"
#include "gamedata/PassYears.h"
#include "ui/MenuItem.h"

// What belongs to the game being played and is not saved with it: a new game or a loaded one
// starts from it default-built, with the shop restocked and a bargain made.
struct GamedataGameState {
    // The weapon shop's eight goods; entry 7 is the bargain slot. Empty until restocked.
    ItemRecord WantedGoodsList[kWantedGoodsCount]{};
    // The bargain slot holds an item.
    uint32_t BargainInStock = 0;
    uint32_t YearsToAnnounce = 0;  // the years that passed, shown by the years notice
    uint32_t YearReportPage = 0;   // the message page after the report's last
    uint32_t RemakeCount = 0;      // characters who died of old age, offered a re-make
    MenuItem YearWindowItems[3]{};
    YearReport LastYearReport{};
    // The bonuses of the character last passed to ComputeEquipmentBonus, STR..KRM.
    int32_t EquipmentBonus[kStatCount]{};
    MenuItem GoldWindowItems[kGoldWindowItems]{};
};

// Kept for the program's life: the scenario titles depend only on the data folder.
struct GamedataProgramState {
    // The glyphs of each scenario's title, and whether it was read.
    uint16_t ScenarioTitles[kScenarioTitles][kScenarioTitleGlyphs]{};
    bool ScenarioTitleKnown[kScenarioTitles]{};
};

extern GamedataGameState gamedataGame;
extern GamedataProgramState gamedataProgram;

inline auto& BargainInStock = gamedataGame.BargainInStock;
inline auto& YearsToAnnounce = gamedataGame.YearsToAnnounce;
inline auto& YearReportPage = gamedataGame.YearReportPage;
inline auto& RemakeCount = gamedataGame.RemakeCount;
inline auto& YearWindowItems = gamedataGame.YearWindowItems;
inline auto& LastYearReport = gamedataGame.LastYearReport;
inline auto& EquipmentBonus = gamedataGame.EquipmentBonus;
inline auto& GoldWindowItems = gamedataGame.GoldWindowItems;

// As the program holds it before it starts: the saved state (roster, party, scenario marks) and
// the warehouse all zero, the shop's goods restocked with no bargain, no years to announce and no
// year report, no equipment bonus, no gold window, and no scenario title known.
void ResetGamedataForProgramStart();

// What a new game or a loaded one forgets of the game before it: the saved state and the
// warehouse all zero with nobody in the party (a load then puts its own blocks in), the shop
// restocked with a new bargain in stock, no years to announce and no year report, no equipment
// bonus and no gold window. The scenario titles stay: they depend only on the data folder.
void ResetGamedataForNewGame();
