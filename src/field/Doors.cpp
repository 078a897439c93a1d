#include "field/Doors.h"

uint32_t ArrivalGuard = 0;

bool DirectionMatches(int code, uint32_t bits) {
    static constexpr uint8_t kCodeBits[9] = {2, 2 | 8, 8, 4 | 8, 4, 4 | 1, 1, 1 | 2, 0};
    bits &= 0x0F;
    if (bits == 0) return true;
    if (code < 0 || code > 8) return false;
    return (kCodeBits[code] & bits) != 0;
}

// PENDING: the map's triggers and doors arrive with map loading.
uint32_t CheckAreaTrigger(int, int, int) { return 0; }
uint32_t EnterDoor(int, int, int) { return 0; }
