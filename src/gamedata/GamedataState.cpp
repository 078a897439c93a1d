#include "gamedata/GamedataState.h"

#include <cstring>

#include "gamedata/Bargain.h"
#include "gamedata/Gold.h"
#include "gamedata/Neighbours.h"
#include "gamedata/PassYears.h"
#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"

void ResetGamedataForProgramStart() {
    std::memset(&Saved, 0, sizeof(Saved));
    std::memset(&Warehouse, 0, sizeof(Warehouse));
    RestockWantedGoods();
    YearsToAnnounce = 0;
    YearReportPage = 0;
    RemakeCount = 0;
    std::memset(YearWindowItems, 0, sizeof(YearWindowItems));
    std::memset(&LastYearReport, 0, sizeof(LastYearReport));
    for (int32_t& bonus : EquipmentBonus) bonus = 0;
    std::memset(GoldWindowItems, 0, sizeof(GoldWindowItems));
    ForgetScenarioTitles();
}
