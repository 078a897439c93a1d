/*
 * Drives the game in turns: each one calls the hook, takes the platform's events, checks for quit
 * and then runs at most one frame of the current mode. RunModeFrame picks that frame from
 * GameMode, which a frame's own steps may change, so ScenarioFrame tests it again halfway. A mode
 * without a frame, or an inactive application, blocks on one event instead of spinning. The steps
 * share their state through globals, so their order matters: music and input come first, then the
 * script and the field, then pacing and wipes.
 */
#include "app/MainLoop.h"

#include "field/FieldView.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "app/WindowEvents.h"
#include "demo/Sequences.h"
#include "field/FieldCommandBar.h"
#include "field/FieldParty.h"
#include "field/CommandBar.h"
#include "field/FieldPending.h"
#include "field/MessageWindow.h"
#include "field/FrameSteps.h"
#include "field/FieldPlay.h"
#include "field/MapFiles.h"
#include "field/Wipes.h"
#include "field/ObjectBank.h"
#include "field/SpellEffects.h"
#include "platform/Events.h"
#include "platform/Keys.h"
#include "script/ScenarioLoader.h"
#include "script/ScriptEngine.h"
#include "sound/BgmTable.h"
#include "town/ScenarioChoice.h"
#include "town/TownFrameSteps.h"
#include "town/TownScreen.h"

uint32_t FramesRun = 0;

namespace {

FrameHook g_frameHook = nullptr;
void* g_frameHookContext = nullptr;


// Does nothing without a pending request. Otherwise the mode and the state of the field's wipe
// decide the flag that tells ProcessBgmChange whether to hold the change back.
void MusicStep() {
    if (BgmRequest.pending != 0) {
        ProcessBgmChange(WipeHoldsBgmChange(GameMode, FieldWipeRunning(), FieldWipeInRequested()));
    }
}

void ReadInput() {
    if (GameInput != nullptr) {
        GameInput->UpdateInput();
    }
}

// One script step a frame: the engine knows which of its waits or runs comes first.
void ScriptStep() {
    if (GameScriptEngine != nullptr) {
        GameScriptEngine->Step();
    }
}

void FieldUpdates() {
    if (GameFieldParty != nullptr) {
        GameFieldParty->UpdateLeader();
        GameFieldParty->UpdateParty();
    }
    if (GameSpellEffects != nullptr) {
        GameSpellEffects->Update();
    }
    if (GameObjectBank != nullptr) {
        GameObjectBank->Update();
    }
    UpdateMessageWindow();
}

// Only a frame that begins with the counter at 0 reaches EndFrame; the others call WaitFrame. With
// FrameSkip 2 the counter runs 0, 1, 2, 3 and back to 0, so one frame in four ends that way. With
// FrameSkip 0 it stays 0, and the test keeps the remainder from dividing by zero. Once
// QuitRequested is set, a frame at 0 calls neither.
void PacingStep() {
    if (Pacing.frameSkipCounter != 0) {
        WaitFrame();
    } else if (QuitRequested == 0) {
        EndFrame();
    }
    Pacing.budgetIndex = static_cast<uint8_t>((Pacing.budgetIndex + 1) % 3);
    Pacing.frameSkipCounter =
        FrameSkip == 0 ? 0 : static_cast<uint8_t>((Pacing.frameSkipCounter + 1) % (2 * FrameSkip));
}

void WaitForEvent() {
    platform::Event event;
    if (platform::WaitEvent(event)) {
        MainWindowProc(event);
    }
}

bool ModeFrameBuilt(uint16_t mode) {
    switch (mode) {
        case kModeScenario: return true;
        case kModeTown: return TownFrameBuilt();
        case kModeOpening:
        case kModeTitle:
        case kModeEnding: return SequenceFrameBuilt(mode);
        default: return false;
    }
}

void RunModeFrame() {
    // A scenario start's second turn: the map loads behind the still faded-out screen.
    if (GameMode == kModeTransition && FinishScenarioStart()) {
        ++FramesRun;
        return;
    }
    if (!ModeFrameBuilt(GameMode)) {
        // Mode 2, unknown modes and modes whose frame is not there yet only wait.
        WaitForEvent();
        return;
    }
    ++FramesRun;
    switch (GameMode) {
        case kModeScenario: ScenarioFrame(); break;
        case kModeTown: TownFrame(); break;
        // ModeFrameBuilt lets only the opening, the title and the ending through to this branch.
        default:
            MusicStep();
            ReadInput();
            if (GameMode == kModeOpening) {
                OpeningFrame();
            } else if (GameMode == kModeTitle) {
                TitleDemoFrame();
            } else {
                EndingFrame();
            }
            break;
    }
}

}  // namespace

void TownFrame() {
    MusicStep();
    TownFadeInStep();
    ReadInput();
    // When the still view takes the frame, the town screen does not run, but music, fade-in and
    // input have already had their step.
    if (StillViewStep()) {
        return;
    }
    if (GameTownScreen != nullptr) {
        GameTownScreen->Frame();
    }
}

void ScenarioFrame() {
    MusicStep();
    ReadInput();
    CopyPartyPositions();
    platform::GetPointer(PointerPos.x, PointerPos.y);
    // While the view scrolls by itself the player's field commands are not handled; the rotation
    // cooldown step runs in their place.
    if (AutoScroll == 0) {
        HandleFieldCommandInput();
    } else {
        FieldRotationCooldownStep();
    }
    if (!FieldWipeRunning()) {
        FieldBossGaugeStep();
    }
    if (FieldMenuOpen == 0 && !FieldWipeRunning() && GameScriptEngine != nullptr) {
        GameScriptEngine->AwardKindRewards();
    }
    ScriptStep();
    FieldUpdates();
    // The script or the field updates may have restarted the scenario or changed the mode. The
    // remaining steps, pacing and the saved buttons included, are then left out, and the mark is
    // cleared so that one restart cuts short one frame only.
    if (ScenarioRestarted() || GameMode != kModeScenario) {
        ClearScenarioRestart();
        return;
    }
    FieldCameraStep();
    FieldPartyScrollStep();
    FieldSceneAnimationStep();
    PacingStep();
    FieldUpdateTileAnimations();
    AgePopups();
    UpdateFieldEffects();
    // The wipe-in wins when both are requested; the wipe-out then waits for a later frame.
    if (FieldWipeInRequested()) {
        FieldWipeInStep();
    } else if (FieldWipeOutRequested()) {
        FieldWipeOutStep();
    }
    FieldEndScrollStep();
    if (GameInput != nullptr) {
        GameInput->PollMouse();
    }
    FieldHalfRateStep();
    FieldDashToggleStep();
    if (NextMapRequested()) {
        LoadRequestedMap();
    }
    // A party that wants to leave stays until the script no longer waits for a key.
    if (PartyAskedToLeave() && ScriptRun.keyWait == 0 && GameFieldParty != nullptr) {
        GameFieldParty->LeaveScenario();
    }
    // Stored last, after PollMouse, so they carry the values this frame ended with into the next
    // one.
    PreviousMouseButtons = MouseButtons;
    PreviousButtons = InputButtons;
}

void SetFrameHook(FrameHook hook, void* context) {
    g_frameHook = hook;
    g_frameHookContext = context;
}

bool MainLoopTurn() {
    if (g_frameHook != nullptr) {
        g_frameHook(g_frameHookContext);
    }
    platform::Event event;
    while (platform::PollEvent(event)) {
        // A quit event ends the turn at once, with later events left in the queue. The posted 0 is
        // the exit code that RunMainLoop reads back.
        if (event.type == platform::EventType::Quit) {
            platform::PostQuit(0);
            QuitFlag = 1;
            return false;
        }
        MainWindowProc(event);
    }
    // A quit can also be posted by a window handler or before the loop began, as InitGame does on
    // failure; no frame runs then.
    if (PeekQuit()) {
        return false;
    }
    if (!AppActive) {
        WaitForEvent();
        return !PeekQuit();
    }
    RunModeFrame();
    return true;
}

int RunMainLoop() {
    while (MainLoopTurn()) {
    }
    return platform::QuitExitCode();
}
