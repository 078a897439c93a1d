#include "town/TownScreen.h"

TownScreen* GameTownScreen = nullptr;

bool TownFrameBuilt() { return false; }
