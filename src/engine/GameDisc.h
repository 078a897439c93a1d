#pragma once
// The game disc carries a second copy of the music; the music player looks under its root
// when a piece is missing from the program folder.

// Host path of the root of the disc's drive (with a trailing '/'), empty until found.
extern char DiscRoot[260];

// Looks through the mounted volumes in order: every optical drive's root is remembered, and the
// search ends at the one labelled exactly "VELO_CD". Without the label the last optical drive
// examined is kept (none: DiscRoot stays empty).
void FindGameDisc();
