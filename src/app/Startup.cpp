/*
 * Carries the process from start to end: WinMain resets the globals, opens the window, loads the
 * settings, brings up sound and display, creates the long-lived objects, runs the main loop and
 * then undoes it all through Shutdown. The objects live in global pointers that CreateGameObjects
 * fills and DestroyGameObjects empties. Three resets build on each other: ResetForProgramStart
 * clears the layers once per process, ResetGameState prepares a new game, and ReturnToTitle drops
 * the running game but first stores its party in the roster. Failures after the keyboard is
 * prepared post a quit instead of returning, so the shutdown still runs.
 */
#include "app/Startup.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/Cursor.h"
#include "engine/Display.h"
#include "engine/EngineState.h"
#include "field/FieldState.h"
#include "gamedata/GamedataState.h"
#include "sound/SoundState.h"
#include "town/TownState.h"
#include "demo/DemoState.h"
#include "ui/UiState.h"
#include "field/Actor.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/FieldWindows.h"
#include "engine/GameDisc.h"
#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "app/MainLoop.h"
#include "engine/MemoryBlocks.h"
#include "engine/ModelRenderer.h"
#include "engine/Palette.h"
#include "engine/Screenshot.h"
#include "engine/Settings.h"
#include "app/WindowEvents.h"
#include "demo/Sequences.h"
#include "field/FieldCommandBar.h"
#include "field/FieldMap.h"
#include "field/FieldParty.h"
#include "gamedata/Bargain.h"
#include "gamedata/Gold.h"
#include "gamedata/PassYears.h"
#include "gamedata/Prices.h"
#include "gamedata/Roster.h"
#include "gamedata/SavedState.h"
#include "ui/TownWindows.h"
#include "field/FieldPending.h"
#include "field/FieldScreenHandler.h"
#include "field/FieldWindowStack.h"
#include "field/FrameSteps.h"
#include "field/FieldPlay.h"
#include "town/TownFrameSteps.h"
#include "field/ObjectBank.h"
#include "field/Sheets.h"
#include "field/SpellEffects.h"
#include "platform/Platform.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMarks.h"
#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundEffects.h"
#include "town/InnScreen.h"
#include "town/ScenarioChoice.h"
#include "town/Town.h"
#include "town/TownScreen.h"
#include "town/WarehouseAgent.h"
#include "ui/FontBuffers.h"

// Filled by CreateGameObjects and null again after DestroyGameObjects.
FontBuffers* GameFontBuffers = nullptr;


namespace {

// A game saved in the town and loaded from the field enters the town with its fade-in.
void EnterTownFromField() {
    TownFadeIn.requested = 1;
    if (GameTownScreen != nullptr) GameTownScreen->Enter();
}

// A restart puts the party back as it departed, everybody healthy.
void ResetPartyForRestart() {
    if (GameInnScreen != nullptr) GameInnScreen->ResetPartyForRestart();
}

const char kWindowTitle[] = "ヴェルモランド";
const char kInstanceName[] = "Orvessa";
const char kMemoryWarning[] = "メモリを確保できませんでした。";
const char kMemoryWarningCaption[] = "警告";

// Borrowed, not owned: the caller's vector must outlive its use here. Null turns tracing off.
std::vector<std::string>* g_trace = nullptr;

// Creates one long-lived object: allocation, then its creation operation.
template <typename T, typename CreateFn>
bool MakeObject(T*& pointer, CreateFn create) {
    // The nothrow form gives null when memory runs out, which the caller gets as false. An object
    // whose creation step fails stays in the pointer, so DestroyGameObjects can still release and
    // delete it. The old pointer value is overwritten, so earlier objects must be destroyed first.
    pointer = new (std::nothrow) T();
    if (pointer == nullptr) {
        return false;
    }
    return create(*pointer);
}

template <typename T, typename ReleaseFn>
void DeleteObject(T*& pointer, ReleaseFn release) {
    // A null pointer is skipped, which lets this follow a creation that stopped halfway; setting
    // it to null afterwards makes a second call do nothing.
    if (pointer != nullptr) {
        release(*pointer);
        delete pointer;
        pointer = nullptr;
    }
}

constexpr auto NoCreation = [](auto&) { return true; };
constexpr auto NoRelease = [](auto&) {};

void KeepStartFolder() {
    const std::string& current = platform::CurrentFolder();
    // Copies at most 259 bytes and ends them with a zero, so a longer path is cut. The copy comes
    // before the change of folder because Shutdown returns to this one.
    std::strncpy(StartFolder, current.c_str(), sizeof(StartFolder) - 1);
    StartFolder[sizeof(StartFolder) - 1] = '\0';
    platform::SetCurrentFolder(platform::ProgramFolder());
}

void PrepareKeyboard() {
    SavedImeState = platform::GetImeState();
    // At -1 there is no state to change, and Shutdown skips the restore on the same value.
    if (SavedImeState != -1) {
        platform::SetImeState(0);
    }
    SavedNumLock = platform::GetNumLock() ? 1 : 0;
    platform::SetNumLock(true);
}

// Needs KeepStartFolder and PrepareKeyboard to have run, since it puts back what they saved. Music
// and effects stop before the game objects are deleted, and the display is released after them.
void Shutdown() {
    TraceStep("SaveSettings");
    SaveSettings();
    if (DSound != 0) {
        TraceStep("ShutdownSound");
        StopAllBgm();
        ShutdownSoundEffects();
        ShutdownMusic();
    }
    TraceStep("DestroyGameObjects");
    DestroyGameObjects();
    TraceStep("ReleaseDirectDraw");
    ReleaseDirectDraw();
    platform::SetCurrentFolder(StartFolder);
    if (SavedImeState != -1) {
        platform::SetImeState(SavedImeState);
    }
    platform::SetNumLock(SavedNumLock != 0);
}

// Comes last in ResetGameState and ReturnToTitle: ResetViewAndScene has set the mode to 0 on the
// way, and this sets the opening. Flushing the queued input keeps old key presses out of the
// title.
void ClearWindowsAndMode() {
    GameMode = kModeOpening;
    SubState = 0x4000;
    CursorShapeCode = 0;
    FieldMenuOpen = 0;
    InputButtons = 0;
    ::MouseInput = 0;
    FlushInputMessages();
}

}  // namespace

void TraceStep(const char* step) {
    if (g_trace != nullptr) {
        g_trace->emplace_back(step);
    }
}

void SetStartupTrace(std::vector<std::string>* trace) { g_trace = trace; }

bool CreateGameObjects() {
    TraceStep("CreateGameObjects");
    // The chain stops at the first object that fails, so later ones are not attempted, and the
    // memory blocks are made only when every object exists. On false the caller ends the game, and
    // Shutdown deletes what was made.
    const bool objects =
        MakeObject(GameInput, NoCreation) &&
        MakeObject(GameFieldMap, [](FieldMap& map) { return map.Create() && map.BuildDissolveMasks(); }) &&
        MakeObject(GameFieldParty, NoCreation) &&
        MakeObject(GameSpellEffects, [](SpellEffects& s) { return s.Create(); }) &&
        MakeObject(GameTownScreen, [](TownScreen& t) { return t.Init(); }) &&
        MakeObject(GameFontBuffers, [](FontBuffers& f) { return f.Create(); }) &&
        MakeObject(GameTown, NoCreation) && MakeObject(GameScriptEngine, NoCreation) &&
        MakeObject(GameObjectBank, [](ObjectBank& o) { return o.Create(); }) &&
        MakeObject(GameInnScreen, NoCreation) && MakeObject(GameWarehouseAgent, NoCreation) &&
        MakeObject(GameModelRenderer, NoCreation);
    if (!objects || !CreateMemoryBlocks()) {
        return false;
    }
    InstallFieldLink();
    // The field and the scripts reach the town, the ending and the title through these functions.
    // They are installed only once the objects they work on exist.
    SetFieldTownLinks({&EnterTownFromField, &ResetPartyForRestart, &EnterTownAfterScenario});
    SetStartEndingHook(&StartEnding);
    SetReturnToTitleHook(&ReturnToTitle);
    platform::ShowSystemCursor(false);
    return true;
}

void DestroyGameObjects() {
    DeleteObject(GameInput, NoRelease);
    DeleteObject(GameFieldMap, [](FieldMap& map) { map.Release(); });
    DeleteObject(GameFieldParty, NoRelease);
    DeleteObject(GameSpellEffects, NoRelease);
    DeleteObject(GameTownScreen, [](TownScreen& t) { t.Release(); });
    DeleteObject(GameFontBuffers, NoRelease);
    DeleteObject(GameTown, NoRelease);
    DeleteObject(GameScriptEngine, NoRelease);
    DeleteObject(GameObjectBank, NoRelease);
    DeleteObject(GameInnScreen, NoRelease);
    DeleteObject(GameWarehouseAgent, NoRelease);
    DeleteObject(GameModelRenderer, NoRelease);
    DestroyMemoryBlocks();
}

namespace {

// The field state's flag word at start-up: bits 5 to 8, 12 and 13.
constexpr uint16_t kStartFieldFlags = 0x31E0;
constexpr int32_t kFacingRight = 4;
constexpr uint16_t kDefaultSceneVariant = 2;

void ResetViewAndScene() {
    GameMode = 0;
    ScrollColumn = 0;
    ScrollPos = 0;
    SceneFrame = 0;
    SceneKind = 0;
    SceneVariant = kDefaultSceneVariant;
}

void ResetSequenceFlags() {
    // The music has stopped by now (the ending stops it): no piece is asked for.
    BgmRequest.pending = 0;
    std::memset(BgmRequest.requestedName, 0, sizeof(BgmRequest.requestedName));
    ClearScenarioRestart();
    AutoScroll = 0;
    PaletteWhiteMode = 0;
    QuitRequested = 0;
    TownFadeIn = TownFadeInState{};
    // ReturnToTitle zeroes the leader's whole state, so this has to come after that clearing.
    Saved.leader.facing = kFacingRight;
}

// What a game leaves beside its saved state. A new game and the return to the title both start
// without it.
void ForgetTheLastGame() {
    ResetEngineForNewGame();
    ResetUiForProgramStart();
    ResetFieldForNewGame();
    ResetTownForReturnToTitle();
}

void ResetWindowStacks() {
    for (WindowRecord& window : Windows) {
        window.id = kWindowUnused;
    }
    ResetTownWindows();
    ResetFieldWindowStack();
}

}  // namespace

// Needs CreateGameObjects first: the joystick is set up through GameInput, and the status sheet
// goes into a memory block. StartAgainFromTitle runs it on top of ReturnToTitle when a new game is
// asked for.
void ResetGameState() {
    TraceStep("ResetGameState");
    ResetGamedataForNewGame();
    ForgetTheLastGame();
    MouseMode = 1;
    ClearCursorSaveMarks();
    ResetViewAndScene();
    ScreenshotNumber = 0;
    ResetSequenceFlags();
    FieldFlags = kStartFieldFlags;
    LoadBgmTable();
    ResetWindowStacks();
    // The status sheet is read again into the block: a second start makes a new, empty one.
    ForgetStatGraphics();
    // Four characters and the ending zero take 5 of the 8 bytes.
    std::strcpy(SaveExtension, ".DAT");
    if (JoyStick == 0 && GameInput != nullptr) {
        GameInput->InitJoystick();
    }
    ClearWindowsAndMode();
}

void ReturnToTitle() {
    MouseMode = 1;
    ClearCursorSaveMarks();
    ClearScreen();
    // The leader's state and the 48 bytes after it.
    std::memset(&Saved.leader, 0, sizeof(Saved.leader) + sizeof(Saved.unused56));
    ResetFieldScrollStep();
    ResetViewAndScene();
    ResetSequenceFlags();
    // The party goes back to the roster before ForgetTheLastGame drops what the game left behind.
    if (GameInnScreen != nullptr) {
        GameInnScreen->SettleParty();
        GameInnScreen->StorePartyToRoster();
    }
    for (uint32_t i = 0; i < kPartySize; ++i) {
        const int32_t index = Saved.partyIndex[i];
        // Slots outside the roster are passed over, such as an index of -1. The size is cast to a
        // signed type so the comparison stays signed; the index becomes unsigned only after the
        // check.
        if (index >= 0 && index < static_cast<int32_t>(kRosterSize)) {
            SetPartyMark(static_cast<uint32_t>(index), true);
        }
    }
    ForgetTheLastGame();
    ResetWindowStacks();
    ClearWindowsAndMode();
}

void StartAgainFromTitle(bool newGame) {
    // The music must stop first, because ResetSequenceFlags, reached through ReturnToTitle, drops
    // the pending request on the understanding that nothing plays.
    StopAllBgm();
    LoadSettings();
    if (GameTownScreen != nullptr) GameTownScreen->Reset();
    ReturnToTitle();
    if (newGame) ResetGameState();
    BeginTitleSequence();
}

// Has to run before WinMain saves anything: ResetAppForProgramStart would wipe the start folder
// and keyboard state that Shutdown restores. The trace pointer is not touched, so a trace set
// before WinMain keeps recording.
void ResetForProgramStart() {
    ResetEngineForProgramStart();
    ResetSoundForProgramStart();
    ResetUiForProgramStart();
    ResetGamedataForProgramStart();
    ResetFieldForProgramStart();
    ResetTownForProgramStart();
    ResetDemoForProgramStart();
    ResetAppForProgramStart();
}

void InitGame() {
    TraceStep("InitGame");
    FadeOut(16, 0);
    FlushInputMessages();
    // After a failure the posted quit ends the main loop on its first turn, before any frame, and
    // Shutdown cleans up. On success the state is reset only now, because ResetGameState uses the
    // new objects.
    if (!CreateGameObjects()) {
        platform::ShowMessageBox(kMemoryWarning, kMemoryWarningCaption);
        // The game cannot run on objects that were never made: end as after a display failure.
        platform::PostQuit(0);
        return;
    }
    TraceStep("CreateDisplayPalette");
    CreateDisplayPalette();
    ResetGameState();
    TraceStep("BeginTitleSequence");
    BeginTitleSequence();
}

// The two early returns give 0 and skip Shutdown, since neither the folder nor the keyboard has
// been changed yet; the second has only the instance name to give back.
int WinMain() {
    if (!platform::AcquireSingleInstance(kInstanceName)) {
        return 0;
    }
    ResetForProgramStart();
    TraceStep("Start");
    AppActive = true;
    QuitFlag = 0;
    ResetMusicState();
    if (!platform::CreateGameWindow(kWindowTitle)) {
        platform::ReleaseSingleInstance();
        return 0;
    }
    FindGameDisc();
    KeepStartFolder();
    TraceStep("LoadSettings");
    LoadSettings();
    PrepareKeyboard();
    if (DSound != 0) {
        TraceStep("InitSoundEffects");
        InitSoundEffects();
    }
    TraceStep("InitDirectDraw");
    // A display failure does not return here: the folder and keyboard are already changed, so
    // control passes through the loop, which ends at once, to Shutdown.
    if (!InitDirectDraw()) {
        platform::PostQuit(0);
    } else {
        // A music player is selected only if the sound attaches; otherwise the game starts without
        // that step.
        if (DSound != 0 && AttachMusicSound()) {
            TraceStep("SelectMusicPlayer");
            SelectMusicPlayer(false);
        }
        InitGame();
    }
    TraceStep("MainLoop");
    const int exitCode = RunMainLoop();
    Shutdown();
    platform::DestroyGameWindow();
    // Released after the shutdown and the window, so a second start is refused until this one has
    // put everything back.
    platform::ReleaseSingleInstance();
    TraceStep("End");
    return exitCode;
}
