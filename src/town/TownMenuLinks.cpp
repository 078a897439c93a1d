#include "town/TownMenuLinks.h"

#include "town/Town.h"
#include "town/TownScreen.h"

void TownHandleMenuChoice() {
    if (GameTown != nullptr) {
        GameTown->HandleMenuChoice();
    }
}

void TownUpdate() {
    if (GameTown != nullptr) {
        GameTown->Update();
    }
}

void RefreshTownPicture() {
    if (GameTownScreen != nullptr) {
        GameTownScreen->RefreshPicture();
    }
}
