#include "town/TownScreen.h"

TownScreen* GameTownScreen = nullptr;
