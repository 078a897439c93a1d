#include "engine/EngineState.h"

EngineArchiveState engineArchives;
EnginePaletteState enginePalette;
EngineCursorState engineCursor;
EngineFrameState engineFrame;
EngineSettingsState engineSettings;
EngineDeviceState engineDevice;

void ResetEngineForProgramStart() {
    engineArchives = EngineArchiveState{};
    enginePalette = EnginePaletteState{};
    engineCursor = EngineCursorState{};
    engineFrame = EngineFrameState{};
    engineSettings = EngineSettingsState{};
    engineDevice = EngineDeviceState{};
}

// The engine: the drawn pointer eases toward the real one from where it was last drawn.
void ResetEngineForNewGame() {
    CursorDrawnX = 0;
    CursorDrawnY = 0;
    CursorSeenSubState = 0;
    PointerPos = ScreenPoint{};
    PointerAwayFromLeader = 0;
}
