#include "engine/Screenshot.h"

#include <cstdio>
#include <cstring>

#include "engine/Display.h"
#include "engine/File.h"
#include "engine/Palette.h"
#include "platform/Display.h"
#include "platform/System.h"

namespace {

void Put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

void FillHeader(uint8_t* image) {
    image[0] = 'B';
    image[1] = 'M';
    Put32(image + 2, kScreenshotFileSize);
    Put32(image + 6, 0);
    Put32(image + 10, kScreenshotPixelOffset);
    Put32(image + 14, 40);
    Put32(image + 18, kScreenWidth);
    Put32(image + 22, kScreenHeight);  // positive: the bottom row comes first
    Put16(image + 26, 1);
    Put16(image + 28, 8);
    Put32(image + 30, 0);
    Put32(image + 34, kScreenshotImageSize);
    Put32(image + 38, 0);
    Put32(image + 42, 0);
    Put32(image + 46, 256);
    Put32(image + 50, 256);
    // The master colours, so that a shot taken during a fade shows the picture at full
    // brightness.
    uint8_t* table = image + kScreenshotHeaderSize;
    for (int i = 0; i < kPaletteEntries; ++i) {
        table[i * 4] = MasterPalette[i].b;
        table[i * 4 + 1] = MasterPalette[i].g;
        table[i * 4 + 2] = MasterPalette[i].r;
        table[i * 4 + 3] = 0;
    }
}

bool CopyScreen(uint8_t* pixels) {
    platform::LockedSurface front;
    if (!DisplayReady() || !platform::LockSurface(DisplaySurfaces.PrimarySurface, front)) {
        return false;
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        std::memcpy(pixels + (kScreenHeight - 1 - y) * kScreenWidth, front.pixels + y * front.pitch,
                    kScreenWidth);
    }
    platform::UnlockSurface(DisplaySurfaces.PrimarySurface);
    return true;
}

void WriteImage(const uint8_t* image) {
    char name[32];
    std::snprintf(name, sizeof(name), "VELMOR%d.BMP", static_cast<int>(ScreenshotNumber));
    File file;
    // A file that cannot be created or written is passed over without a word.
    if (file.OpenWrite(name)) {
        file.Write(image, kScreenshotFileSize);
        file.Close();
    }
}

}  // namespace

void SaveScreenshot() {
    auto* image = static_cast<uint8_t*>(platform::AllocateMemory(kScreenshotFileSize));
    if (image == nullptr) {
        return;
    }
    FillHeader(image);
    // Without the screen's pixels the file would hold nothing of the picture; none is written.
    if (CopyScreen(image + kScreenshotPixelOffset)) {
        WriteImage(image);
        if (ScreenshotNumber < kLastScreenshotNumber) {
            ++ScreenshotNumber;
        }
    }
    platform::FreeMemory(image);
}
