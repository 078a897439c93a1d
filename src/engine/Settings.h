#pragma once
// The player's settings: 17 named 32-bit values, read once at start-up into the engine's
// settings (EngineSettingsState: BgmFlag, EfcFlag, DSound, ClearFlag, HelpFlag, Vsync, FrameSkip,
// RunType, ShowFPS, StatusStyle, VolumeBGM, VolumeSE, DashFlag, SwordFlag, JoyStick, Surface,
// Opening), changed in memory by option screens and keys, and written back whole.
#include <cstdint>

#include "engine/EngineState.h"

constexpr const char* kSettingsKey = "SOFTWARE\\Orvessa\\Velmorand";

void LoadSettings();
void SaveSettings();
