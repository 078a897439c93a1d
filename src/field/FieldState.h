#pragma once
// What the scenario layer (scripts and the field) keeps between frames, and who puts it back.
// docs/state.md lists every edge of every layer. Most of this layer's state is still reset
// piecemeal by the scenario start and the map load (StartScenario, LoadMap, ResetRunState).

// As the program holds it before it starts: no visible actor known, no kind tracked for a
// reward, no boss gauge, nothing earned in a scenario, no map requested, no map being left and no scenario change.
void ResetFieldForProgramStart();
