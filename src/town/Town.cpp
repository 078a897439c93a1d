#include "town/Town.h"

#include "town/ScenarioChoice.h"
#include "town/TownMenus.h"
#include "town/TownMenuLinks.h"
#include "ui/TownWindows.h"

Town* GameTown = nullptr;

Town::Town() {
    FillTownMenuLists();
    InstallTownHooks();
    InstallScenarioTownHooks();
}

void Town::BuildMenus() {
    FillTownMenuLists();
    ChooseMainMenuStart();
    UpdateMainMenuAvailability();
    OpenWindow(TownMenuList(kListMainMenu), kListMainMenu, 9, 9, 20, 11, 2, 8, kWindowMenu, false, true);
}
