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
