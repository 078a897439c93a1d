/*
 * Holds the current map's parameters and copies slot names out with a forced terminator; slot must
 * be 0..13.
 */
#include "field/AreaParams.h"

#include <cstring>

AreaParams CurrentAreaParams = {};
char LoadedNames[kAreaNameSlots][kAreaNameSize] = {};

bool IsNullName(const char* name) { return std::strcmp(name, "NULL") == 0; }

void AreaSlotName(int slot, char out[kAreaNameSize]) {
    std::memcpy(out, CurrentAreaParams.names[slot], kAreaNameSize - 1);
    out[kAreaNameSize - 1] = '\0';
}
