#pragma once
// Screenshots: the picture on screen as an uncompressed 256-colour BMP in the current folder,
// VELMOR0.BMP, VELMOR1.BMP, ... numbered from 0 in each run.
#include <cstddef>
#include <cstdint>

// The number of the next screenshot; 0 at every start. Stays at 99 once reached.
extern int32_t ScreenshotNumber;

constexpr size_t kScreenshotHeaderSize = 54;
constexpr size_t kScreenshotPaletteSize = 1024;
constexpr size_t kScreenshotPixelOffset = kScreenshotHeaderSize + kScreenshotPaletteSize;
constexpr size_t kScreenshotImageSize = 640 * 480;
constexpr size_t kScreenshotFileSize = kScreenshotPixelOffset + kScreenshotImageSize;
constexpr int32_t kLastScreenshotNumber = 99;

// Saves the page on screen with the master palette at full brightness, whatever the fade
// level. When the page cannot be read, nothing is written and the number stays.
void SaveScreenshot();
