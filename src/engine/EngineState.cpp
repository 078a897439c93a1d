#include "engine/EngineState.h"

#include <cstring>

#include "engine/Cursor.h"
#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/GameDisc.h"
#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/Quit.h"
#include "engine/Random.h"
#include "engine/Screenshot.h"
#include "engine/Settings.h"

namespace {

void ResetArchives() {
    ArchiveDirectory.count = 0;
    std::memset(ArchivePath, 0, sizeof(ArchivePath));
    TownArchiveCurrent = 0;
    std::memset(LastScenarioArchive, 0, sizeof(LastScenarioArchive));
}

void ResetPaletteState() {
    for (PaletteEntry& entry : MasterPalette) entry = PaletteEntry{};
    PaletteLevel = kFullBrightness;
    PaletteWhiteMode = 0;
    for (auto& slot : StatusPaletteVariants) {
        for (auto& variant : slot) {
            for (PaletteEntry& entry : variant) entry = PaletteEntry{};
        }
    }
    std::memset(TintTables, 0, sizeof(TintTables));
    std::memset(TintOffsets, 0, sizeof(TintOffsets));
    std::memset(HalfTable, 0, sizeof(HalfTable));
}

void ResetCursorAndInput() {
    CursorShape = kCursorPointer;
    for (CursorPage& page : CursorPages) page = CursorPage{};
    CursorDrawnX = 0;
    CursorDrawnY = 0;
    CursorSeenSubState = 0;
    PointerPos = ScreenPoint{};
    CursorShapeCode = 0;
    PointerAwayFromLeader = 0;
}

void ResetFrameGlobals() {
    GameMode = 0;
    SubState = 0;
    InputButtons = 0;
    MouseButtons = 0;
    MouseInput = 0;
    PreviousButtons = 0;
    PreviousMouseButtons = 0;
    MouseMode = 0;
    PointerIdleCount = 0;
    AppActive = false;
    Pacing = FramePacing{};
    PageFlag = 0;
    QuitFlag = 0;
    QuitRequested = 0;
    RandomState = 0;
    ScreenshotNumber = 0;
}

// The values the settings file overrides when it has them.
void ResetSettings() {
    BgmFlag = 1;
    EfcFlag = 1;
    DSound = 1;
    ClearFlag = 0;
    HelpFlag = 1;
    Vsync = 1;
    FrameSkip = 0;
    RunType = 0;
    ShowFPS = 0;
    StatusStyle = 0;
    VolumeBGM = 9;
    VolumeSE = 9;
    DashFlag = 0;
    SwordFlag = 0;
    JoyStick = 0;
    Surface = 0;
    Opening = 0;
    MusicSourcePreference = 0;
    DashToggleRequest = 0;
}

}  // namespace

void ResetEngineForProgramStart() {
    ResetArchives();
    ResetPaletteState();
    ResetCursorAndInput();
    ResetFrameGlobals();
    ResetSettings();
    std::memset(DiscRoot, 0, sizeof(DiscRoot));
    DisplaySurfaces = DisplaySurfaceSet{};
}
