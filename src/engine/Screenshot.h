#pragma once
// Screenshots: the picture on screen as an uncompressed 256-colour BMP in the current folder,
// VELMOR0.BMP, VELMOR1.BMP, ... numbered from 0 in each run.
#include <cstddef>
#include <cstdint>


constexpr size_t kScreenshotHeaderSize = 54;
constexpr size_t kScreenshotPaletteSize = 1024;
constexpr size_t kScreenshotPixelOffset = kScreenshotHeaderSize + kScreenshotPaletteSize;
constexpr size_t kScreenshotImageSize = 640 * 480;
constexpr size_t kScreenshotFileSize = kScreenshotPixelOffset + kScreenshotImageSize;
constexpr int32_t kLastScreenshotNumber = 99;

// Saves the page on screen with the master palette at full brightness, whatever the fade
// level. When the page cannot be read, nothing is written and the number stays.
void SaveScreenshot();

// The values named above live in the engine's state.
#include "engine/EngineState.h"
