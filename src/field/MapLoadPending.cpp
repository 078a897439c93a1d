#include "field/MapLoadPending.h"
