/*
 * Opens and closes the display and moves whole 8-bit pictures between the software work buffer and
 * the surfaces. InitDirectDraw fills DisplaySurfaces step by step, and ReleaseDirectDraw relies on
 * those entries to know what to undo, even after a start that failed halfway. A picture composed
 * in WorkBuffer goes to the back page, is flipped on screen, then is copied back so both pages
 * match. CaptureSurface goes the other way, laying a surface's opaque pixels over a memory block.
 */
#include "engine/Display.h"

#include <cstring>

#include "engine/BlockLock.h"
#include "engine/FramePacing.h"
#include "engine/MemoryBlocks.h"
#include "engine/Settings.h"
#include "platform/System.h"

namespace {

constexpr const char* kDirectDrawErrorText = "ＤｉｒｅｃｔＤｒａｗの初期化に失敗しました。";
constexpr const char* kGameTitle = "ヴェルモランド";

// The source key of every layer: the transparent index.
constexpr uint8_t kLayerColourKey = 248;

platform::SurfaceId CaptureSourceSurface(int source) {
    switch (source) {
        case kCaptureBack: return DisplaySurfaces.BackSurface;
        case kCaptureFrontLayer: return DisplaySurfaces.FrontLayerSurface;
        case kCaptureBackLayer: return DisplaySurfaces.BackLayerSurface;
        default: return platform::kNoSurface;
    }
}

GlobalBlock* CaptureTargetBlock(int target) {
    switch (target) {
        case kCaptureToWorkBuffer: return WorkBuffer;
        case kCaptureToCaptureBlock: return CaptureBlock;
        default: return nullptr;
    }
}

constexpr size_t kScreenBytes = static_cast<size_t>(kScreenWidth) * kScreenHeight;

bool CreateLayer(platform::SurfaceId& layer) {
    // The id is stored even on failure, so a layer that could not be made stays kNoSurface and
    // ReleaseDirectDraw skips it.
    layer = platform::CreateSurface(kScreenWidth, kScreenHeight, Surface != 0);
    return layer != platform::kNoSurface;
}

}  // namespace

bool InitDirectDraw() {
    if (!platform::OpenDisplay()) {
        return ShowDirectDrawError();
    }
    // Set before the next steps can fail, so that ReleaseDirectDraw closes the display after a
    // partial start.
    DisplaySurfaces.DirectDraw = true;
    if (!platform::SetExclusiveMode() ||
        !platform::SetDisplayMode(kScreenWidth, kScreenHeight, 8) || !platform::CreatePages()) {
        return ShowDirectDrawError();
    }
    DisplaySurfaces.PrimarySurface = platform::kFrontPage;
    DisplaySurfaces.BackSurface = platform::kBackPage;
    if (!CreateLayer(DisplaySurfaces.FrontLayerSurface) ||
        !CreateLayer(DisplaySurfaces.BackLayerSurface)) {
        return ShowDirectDrawError();
    }
    if (!platform::SetColourKey(DisplaySurfaces.FrontLayerSurface, kLayerColourKey) ||
        !platform::SetColourKey(DisplaySurfaces.BackLayerSurface, kLayerColourKey)) {
        return ShowDirectDrawError();
    }
    return true;
}

bool ReleaseDirectDraw() {
    DisplaySurfaceSet& s = DisplaySurfaces;
    // Layers go before the display that owns them is closed. Clearing each id and the flag lets a
    // second call find nothing to release.
    for (platform::SurfaceId* layer : {&s.BackLayerSurface, &s.FrontLayerSurface}) {
        if (*layer != platform::kNoSurface) {
            platform::DestroySurface(*layer);
            *layer = platform::kNoSurface;
        }
    }
    s.BackSurface = platform::kNoSurface;
    s.PrimarySurface = platform::kNoSurface;
    if (s.DirectDraw) {
        platform::CloseDisplay();
        s.DirectDraw = false;
    }
    return true;
}

bool ShowDirectDrawError() {
    platform::ShowMessageBox(kDirectDrawErrorText, kGameTitle);
    return false;
}

// The primary id is set before the layers are created, so true does not promise that the layers
// exist.
bool DisplayReady() { return DisplaySurfaces.PrimarySurface != platform::kNoSurface; }

bool RestoreLostSurfaces() {
    const DisplaySurfaceSet& s = DisplaySurfaces;
    bool anyLost = false;
    for (platform::SurfaceId id :
         {s.PrimarySurface, s.BackSurface, s.FrontLayerSurface, s.BackLayerSurface}) {
        // No early exit: one lost surface must not keep the others from being restored.
        if (id != platform::kNoSurface && platform::IsSurfaceLost(id)) {
            anyLost = true;
            platform::RestoreSurface(id);
        }
    }
    return anyLost;
}

void CopyWorkBufferToBack() {
    BlockLock block(WorkBuffer, kScreenBytes);
    const uint8_t* work = block.Data();
    platform::LockedSurface back;
    if (work == nullptr || !platform::LockSurface(DisplaySurfaces.BackSurface, back)) {
        return;
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        // Row by row, because the locked surface's pitch is its own and may differ from
        // kWorkBufferPitch.
        std::memcpy(back.pixels + y * back.pitch, work + y * kWorkBufferPitch, kScreenWidth);
    }
    platform::UnlockSurface(DisplaySurfaces.BackSurface);
}

void ClearScreen() {
    // This lock ends with the if, before CopyWorkBufferToBack takes its own on the same block.
    if (BlockLock work{WorkBuffer, kScreenBytes}) {
        std::memset(work.Data(), 0, kScreenBytes);
    }
    CopyWorkBufferToBack();
    PresentScreen();
    CopyFrontToBack();
}

void ShowScreenBuffer() {
    CopyWorkBufferToBack();
    PresentScreen();
    CopyFrontToBack();
}

void CaptureSurface(int source, int target) {
    platform::SurfaceId from = CaptureSourceSurface(source);
    BlockLock block(CaptureTargetBlock(target), kScreenBytes);
    uint8_t* to = block.Data();
    platform::LockedSurface locked;
    // The surface is locked last, so returning here never leaves it locked.
    if (from == platform::kNoSurface || to == nullptr || !platform::LockSurface(from, locked)) {
        return;
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* src = locked.pixels + y * locked.pitch;
        uint8_t* dst = to + y * kWorkBufferPitch;
        for (int x = 0; x < kScreenWidth; ++x) {
            // Index 248 leaves the target's pixel alone, so captures stack: the back page first,
            // then a layer over it.
            if (src[x] != kLayerColourKey) {
                dst[x] = src[x];
            }
        }
    }
    platform::UnlockSurface(from);
}
