#pragma once
// The game disc carries a second copy of the music; the music player looks under its root
// when a piece is missing from the program folder.


// Looks through the mounted volumes in order: every optical drive's root is remembered, and the
// search ends at the one labelled exactly "VELO_CD". Without the label the last optical drive
// examined is kept (none: DiscRoot stays empty).
void FindGameDisc();

// The values named above live in the engine's state.
#include "engine/EngineState.h"
