/*
 * Prepares the window lists and hooks on construction; BuildMenus then refills the lists first, so
 * that the start item and the greying are set on fresh items.
 */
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
    OpenWindow(TownMenuList(kWindowMainMenu), kWindowMainMenu,
               {.column = 9, .row = 9, .width = 20, .height = 11, .columns = 2, .rows = 8,
                .findHighlight = true});
}
