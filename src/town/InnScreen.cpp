#include "town/InnScreen.h"

InnScreen* GameInnScreen = nullptr;
