#pragma once
// What the engine keeps from one frame to the next, and who puts it back.
//
// Every value the engine keeps lives in one of the structs below, one global instance each; the
// old global names stay as references into them, so the code reads as it did. A default-built
// struct holds the values the program has before it starts, and a reset is an assignment of one.
// Each edge of the game's life that must forget some of it has its function here, called by the
// layer that owns the edge; docs/state.md lists every edge of every layer.
//
// The long-lived objects (GameInput, GameModelRenderer, the memory blocks), the archive's staging
// buffer (scratch space that every load overwrites) and the links that upper layers install
// (GameFieldLink) are made and freed by the game's start-up and shutdown, never by a reset.
//
// The headers that declare the types used here include this file at their end, so that any of
// them brings the state's names with it.
#include <cstdint>

#include "engine/Cursor.h"
#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/Input.h"
#include "engine/Palette.h"

// The current data archive and its directory, kept for the program's life: the town and every
// scenario make their archive current when they need it.
struct EngineArchiveState {
    ArchiveDirectoryTable ArchiveDirectory{};
    // The current archive as a game path ("\" starts at the program folder).
    char ArchivePath[kArchivePathSize]{};
    // The main data archive is current.
    uint32_t TownArchiveCurrent = 0;
    // The scenario archive whose directory was read last.
    char LastScenarioArchive[kArchivePathSize]{};
};

// The master palette, the brightness it is shown at, and the tables built from it.
struct EnginePaletteState {
    PaletteEntry MasterPalette[kPaletteEntries]{};
    // The current brightness, 0 (black) to 256 (full); every apply with a level stores it.
    int32_t PaletteLevel = kFullBrightness;
    // Nonzero: a level below 256 whitens the picture instead of darkening it.
    uint32_t PaletteWhiteMode = 0;
    // The status palettes of the party's character slots, in the order of PaletteVariant; the
    // character sprite loader fills a slot from its file, SetSlotPalette reads it.
    PaletteEntry StatusPaletteVariants[kCharacterSlots][kPaletteVariants][16]{};
    // Table t maps every index to the index that shows its colour tinted by t.
    uint8_t TintTables[kTintTableCount][256]{};
    // Byte offset in TintTables for each tint code: 128..152 give tables 0..24, 248 the
    // identity, any other code table 0.
    uint32_t TintOffsets[256]{};
    // For 16..111 the index among 16..95 nearest to half the colour; the rest map to themselves.
    uint8_t HalfTable[256]{};
};

// The game's own cursor and the pointer's steering.
struct EngineCursorState {
    uint32_t CursorShape = kCursorPointer;
    // What the cursor covered on each display page.
    CursorPage CursorPages[2]{};
    // Where the cursor was last drawn; in mouse mode it glides toward the pointer.
    int32_t CursorDrawnX = 0;
    int32_t CursorDrawnY = 0;
    // SubState as GetCursorState last saw it.
    uint16_t CursorSeenSubState = 0;
    ScreenPoint PointerPos{};
    uint8_t CursorShapeCode = 0;         // last direction code, 0..12 (sum of direction bits)
    uint32_t PointerAwayFromLeader = 0;  // 0 while the pointer rests on the leader
};

// What the frame loop carries from one frame to the next: the mode, the frame's input, the
// pacing, the quit flags, the random generator and the screenshot number.
struct EngineFrameState {
    uint16_t GameMode = 0;
    uint16_t SubState = 0;
    uint8_t InputButtons = 0;
    uint8_t MouseButtons = 0;
    uint8_t MouseInput = 0;
    uint8_t PreviousButtons = 0;
    uint8_t PreviousMouseButtons = 0;
    uint32_t MouseMode = 0;
    uint32_t PointerIdleCount = 0;
    bool AppActive = false;
    FramePacing Pacing{};
    // Flips once per presented field frame; the cursor and the per-page redraw records pick the
    // back page's record by it. Presenting never touches it: the frame's owner flips it.
    uint32_t PageFlag = 0;
    uint32_t QuitFlag = 0;
    uint32_t QuitRequested = 0;  // the game's own quit commands: the field stops drawing
    uint32_t RandomState = 0;
    // The number of the next screenshot; 0 at every start. Stays at 99 once reached.
    int32_t ScreenshotNumber = 0;
};

// The player's settings as the program holds them before the settings file is read: the file
// overrides what it has.
struct EngineSettingsState {
    uint32_t BgmFlag = 1;      // music on
    uint32_t EfcFlag = 1;      // sound effects on
    uint32_t DSound = 1;       // 0 leaves the game silent
    uint32_t ClearFlag = 0;    // 1 the ending was reached, 2 the town showed its notice
    uint32_t HelpFlag = 1;     // the town's help line
    uint32_t Vsync = 1;        // 1 page flips pace the field, 0 software pacing
    uint8_t FrameSkip = 0;     // 0 draws every frame; 1..2 drop frames
    uint8_t RunType = 0;       // pair of walking and dashing speeds, 0..2
    uint32_t ShowFPS = 0;      // the frame-rate readout
    uint32_t StatusStyle = 0;  // the status panel's layout
    uint32_t VolumeBGM = 9;    // music volume index 0..9
    uint32_t VolumeSE = 9;     // effect volume index 0..9
    uint32_t DashFlag = 0;     // dashing
    uint32_t SwordFlag = 0;    // the party's sword mode
    uint32_t JoyStick = 0;     // 0 look for a joystick at start-up
    uint32_t Surface = 0;      // 1 layer surfaces in system memory (a hint only)
    uint32_t Opening = 0;      // nonzero skips the opening movie
    // The music source preference: 0 is WAV, the only source this game plays.
    uint32_t MusicSourcePreference = 0;
    // A requested dash toggle, carried out by the next scenario frame without a movement step.
    uint32_t DashToggleRequest = 0;
};

// What the program found about its machine: the disc's folder and the display's surfaces.
struct EngineDeviceState {
    // Host path of the root of the disc's drive (with a trailing '/'), empty until found.
    char DiscRoot[260]{};
    DisplaySurfaceSet DisplaySurfaces{};
};

extern EngineArchiveState engineArchives;
extern EnginePaletteState enginePalette;
extern EngineCursorState engineCursor;
extern EngineFrameState engineFrame;
extern EngineSettingsState engineSettings;
extern EngineDeviceState engineDevice;

inline auto& ArchiveDirectory = engineArchives.ArchiveDirectory;
inline auto& ArchivePath = engineArchives.ArchivePath;
inline auto& TownArchiveCurrent = engineArchives.TownArchiveCurrent;
inline auto& LastScenarioArchive = engineArchives.LastScenarioArchive;

inline auto& MasterPalette = enginePalette.MasterPalette;
inline auto& PaletteLevel = enginePalette.PaletteLevel;
inline auto& PaletteWhiteMode = enginePalette.PaletteWhiteMode;
inline auto& StatusPaletteVariants = enginePalette.StatusPaletteVariants;
inline auto& TintTables = enginePalette.TintTables;
inline auto& TintOffsets = enginePalette.TintOffsets;
inline auto& HalfTable = enginePalette.HalfTable;

inline auto& CursorShape = engineCursor.CursorShape;
inline auto& CursorPages = engineCursor.CursorPages;
inline auto& CursorDrawnX = engineCursor.CursorDrawnX;
inline auto& CursorDrawnY = engineCursor.CursorDrawnY;
inline auto& CursorSeenSubState = engineCursor.CursorSeenSubState;
inline auto& PointerPos = engineCursor.PointerPos;
inline auto& CursorShapeCode = engineCursor.CursorShapeCode;
inline auto& PointerAwayFromLeader = engineCursor.PointerAwayFromLeader;

inline auto& GameMode = engineFrame.GameMode;
inline auto& SubState = engineFrame.SubState;
inline auto& InputButtons = engineFrame.InputButtons;
inline auto& MouseButtons = engineFrame.MouseButtons;
inline auto& MouseInput = engineFrame.MouseInput;
inline auto& PreviousButtons = engineFrame.PreviousButtons;
inline auto& PreviousMouseButtons = engineFrame.PreviousMouseButtons;
inline auto& MouseMode = engineFrame.MouseMode;
inline auto& PointerIdleCount = engineFrame.PointerIdleCount;
inline auto& AppActive = engineFrame.AppActive;
inline auto& Pacing = engineFrame.Pacing;
inline auto& PageFlag = engineFrame.PageFlag;
inline auto& QuitFlag = engineFrame.QuitFlag;
inline auto& QuitRequested = engineFrame.QuitRequested;
inline auto& RandomState = engineFrame.RandomState;
inline auto& ScreenshotNumber = engineFrame.ScreenshotNumber;

inline auto& BgmFlag = engineSettings.BgmFlag;
inline auto& EfcFlag = engineSettings.EfcFlag;
inline auto& DSound = engineSettings.DSound;
inline auto& ClearFlag = engineSettings.ClearFlag;
inline auto& HelpFlag = engineSettings.HelpFlag;
inline auto& Vsync = engineSettings.Vsync;
inline auto& FrameSkip = engineSettings.FrameSkip;
inline auto& RunType = engineSettings.RunType;
inline auto& ShowFPS = engineSettings.ShowFPS;
inline auto& StatusStyle = engineSettings.StatusStyle;
inline auto& VolumeBGM = engineSettings.VolumeBGM;
inline auto& VolumeSE = engineSettings.VolumeSE;
inline auto& DashFlag = engineSettings.DashFlag;
inline auto& SwordFlag = engineSettings.SwordFlag;
inline auto& JoyStick = engineSettings.JoyStick;
inline auto& Surface = engineSettings.Surface;
inline auto& Opening = engineSettings.Opening;
inline auto& MusicSourcePreference = engineSettings.MusicSourcePreference;
inline auto& DashToggleRequest = engineSettings.DashToggleRequest;

inline auto& DiscRoot = engineDevice.DiscRoot;
inline auto& DisplaySurfaces = engineDevice.DisplaySurfaces;

// Every value as the program holds it before it starts: each struct above default-built.
void ResetEngineForProgramStart();
// A new game or the return to the title: the drawn pointer's easing starts afresh.
void ResetEngineForNewGame();
