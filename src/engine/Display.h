#pragma once
// The display: two pages that flips swap (the primary surface on screen and the back buffer
// where every frame is composed) and two off-screen layer surfaces, all 640x480 with 8-bit
// indices. Also the copies between the software work buffer and the surfaces, and the fixed
// speed values of field play.
#include <cstdint>

#include "platform/Display.h"

constexpr int kScreenWidth = platform::kScreenWidth;
constexpr int kScreenHeight = platform::kScreenHeight;

// What InitDirectDraw created; kNoSurface (or false) for what does not exist.
struct DisplaySurfaceSet {
    bool DirectDraw = false;  // the display device is open
    platform::SurfaceId PrimarySurface = platform::kNoSurface;
    platform::SurfaceId BackSurface = platform::kNoSurface;
    // The field's front layer, the town's pictures and help line; colour key 248.
    platform::SurfaceId FrontLayerSurface = platform::kNoSurface;
    // The field's back layer; colour key 248.
    platform::SurfaceId BackLayerSurface = platform::kNoSurface;
};


// Sources and targets of CaptureSurface.
enum CaptureSource : int { kCaptureBack = 0, kCaptureFrontLayer = 1, kCaptureBackLayer = 2 };
enum CaptureTarget : int { kCaptureToWorkBuffer = 0, kCaptureToCaptureBlock = 1 };

// Opens the display and creates every surface; on a failure shows the error box (except when
// the driver interface is refused) and returns false. The caller ends the program then.
bool InitDirectDraw();
// Releases what exists, in reverse order of creation.
bool ReleaseDirectDraw();
// The box that tells the player the display could not be started; returns false.
bool ShowDirectDrawError();
// True while the primary surface exists.
bool DisplayReady();
// Restores every lost surface; true when any was lost (the picture must then be repainted).
bool RestoreLostSurfaces();
// Both pages black.
void ClearScreen();
// WorkBuffer onto both pages (the window's repaint).
void ShowScreenBuffer();
// Copies the WorkBuffer into the back buffer; a failed lock copies nothing.
void CopyWorkBufferToBack();
// Every pixel of the source that is not 248 over the target.
void CaptureSurface(int source, int target);

// The values named above live in the engine's state; it needs this file's types first.
#include "engine/EngineState.h"
