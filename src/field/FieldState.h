#pragma once
// What the scenario layer (scripts and the field) keeps between frames, and who puts it back.
// docs/state.md lists every edge of every layer. Most of this layer's state is still reset
// piecemeal by the scenario start and the map load (StartScenario, LoadMap, ResetRunState).

// As the program holds it before it starts: no visible actor known, no kind tracked for a
// reward, no boss gauge, nothing earned in a scenario, no map requested, no map being left and
// no scenario change; no map or scenario records, no script running or waiting, no field window
// or screen open, no step under way, no party lost, the view not scrolling by itself.
void ResetFieldForProgramStart();

// The field as the party leaves it for the town: no field window or field screen left open.
void ResetFieldForTownEntry();
