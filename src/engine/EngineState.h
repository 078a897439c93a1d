#pragma once
// What the engine keeps from one frame to the next, and who puts it back.
//
// The engine's state lives in the files that work on it (the archive directory in DataArchive,
// the palette levels in Palette, the settings in Settings...); this is the one place that knows
// all of it. Each edge of the game's life that must forget some of it has its function here,
// called by the layer that owns the edge; docs/state.md lists every edge of every layer.
//
// The long-lived objects (GameInput, GameModelRenderer, the memory blocks) and the links that
// upper layers install (GameFieldLink) are made and freed by the game's start-up and shutdown,
// never by a reset; a reset leaves them as they are.

// Every value as the program holds it before it starts: the archive directory cache and the
// current archive, the palette and its levels, the cursor's saved boxes, the frame pacing, the
// frame's input, the game mode, the quit flags, the random seed, the screenshot number, the
// settings' defaults (before the settings file is read), the disc folder, and the display's
// surface ids.
void ResetEngineForProgramStart();
