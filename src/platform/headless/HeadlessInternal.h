#pragma once
// Shared between the files of the headless backend (not for tests or game code).
#include <cstdint>

#include "platform/headless/Headless.h"

namespace platform::headless::detail {

// Each part of the backend puts its own state back; Reset() calls them all.
void ResetClock();
void ResetDisplay();
void ResetInput();
void ResetSystem();

// Extra parts (the audio device) register a function that Reset() also calls. Call it from a
// static initialiser of the file that holds that state.
void AddResetHook(void (*hook)());

// Moves virtual time to `targetMicros` (never backwards), firing every timer crossed.
void AdvanceToMicros(uint64_t targetMicros);
// The start of the first vertical blank strictly after `micros` (blank k starts at k/60 s,
// rounded up to a whole microsecond).
uint64_t NextVerticalBlankMicros(uint64_t micros);
bool InstantVerticalBlank();

// Faults of the backend's own calls (the file and memory ones live in common code).
bool TakeFault(Fault fault);

}  // namespace platform::headless::detail
