/*
 * Turns each platform event into an immediate action or into shared state such as MouseButtons,
 * MouseMode, PointerIdleCount and DashToggleRequest. MainWindowProc picks the handler by event
 * type; the helpers before it are private to this source. The key and mouse handlers mostly set
 * flags and counters and then refresh the cursor shape, while a repaint depends on GameMode.
 * FlushInputMessages empties both the platform's queue and the button state built from it.
 */
#include "app/WindowEvents.h"

#include "engine/Cursor.h"
#include "engine/Display.h"
#include "field/FieldView.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/Screenshot.h"
#include "engine/Settings.h"
#include "field/FieldCommandBar.h"
#include "field/FieldParty.h"
#include "field/FieldPending.h"
#include "field/FieldPlay.h"
#include "sound/BgmTable.h"
#include "sound/SoundEffects.h"
#include "town/TownScreen.h"

uint32_t ClickTiming = 0;

namespace {

using platform::Event;
using platform::EventType;
using platform::Key;
using platform::MouseButton;

constexpr uint32_t kDoubleClickMs = 250;

// A double click acts only in quiet field play: nothing else may be reading the mouse.
bool DoubleClickAllowed() {
    return GameMode == kModeScenario && FieldPlayQuiet();
}

void HandleDoubleClick(uint32_t now) {
    // The unsigned subtraction stays right when the millisecond clock wraps. The limit is
    // exclusive: presses 249 ms apart count as a double click, presses 250 ms apart do not.
    if (now - ClickTiming < kDoubleClickMs && DoubleClickAllowed()) {
        if (PointerAwayFromLeader == 1) {
            PlaySe(kSeSwordToggle);
            SwordFlag = SwordFlag != 0 ? 0 : 1;
            AllocFieldEffect(SwordFlag != 0 ? 1 : 2, 0, 32);
        } else {
            DashToggleRequest = 1;
        }
    }
    // Every left press is stamped, even one that has just acted, so presses at 1000, 1200 and 1400
    // ms act twice where double clicks are allowed.
    ClickTiming = now;
}

void Repaint() {
    if (!DisplayReady() || !platform::HasPalette()) {
        return;
    }
    // The surfaces must be back before anything is redrawn onto them; if that fails, the repaint
    // is dropped.
    if (!RestoreLostSurfaces()) {
        return;
    }
    switch (GameMode) {
        case kModeScenario: RedrawAll(); break;
        case kModeTown:
            if (GameTownScreen != nullptr) GameTownScreen->Redraw();
            break;
        case kModeTitle:
        case kModeEnding: ShowScreenBuffer(); break;
        default: break;
    }
    ApplyPalette(-1);
}

void KeyDown(const Event& event) {
    if (event.key == Key::Ctrl) {
        DashToggleRequest = 1;
    } else if (event.key == Key::C) {
        if (AutoScroll != 0 && GameFieldParty != nullptr) {
            GameFieldParty->RotateParty();
        }
    } else if (event.key == Key::F && !event.repeat) {
        // Auto-repeat would make the readout flicker while the key is held.
        ShowFPS = ShowFPS != 0 ? 0 : 1;
    }
    if (GameMode == kModeScenario) {
        UpdateCursorShape();
    }
    PointerIdleCount = 0;
}

// The other button's state comes with the event, as the host saw it: a flush of the input
// messages empties MouseButtons, but a button still held is not forgotten.
void MouseButtonEvent(const Event& event, bool down) {
    const uint8_t mine = event.button == MouseButton::Left ? kMouseLeft : kMouseRight;
    const uint8_t other = event.button == MouseButton::Left ? kMouseRight : kMouseLeft;
    const bool otherHeld = event.otherButtonDown;
    if (down) {
        if (event.button == MouseButton::Left) {
            HandleDoubleClick(event.timeMs);
        }
        MouseButtons = static_cast<uint8_t>(mine | (otherHeld ? other : 0));
    } else {
        // A release only clears bits. The other button's bit goes too when the host reports it up,
        // so a release that never arrived cannot leave it stuck.
        MouseButtons = static_cast<uint8_t>(MouseButtons & ~mine);
        if (!otherHeld) {
            MouseButtons = static_cast<uint8_t>(MouseButtons & ~other);
        }
    }
    MouseMode = 1;
    UpdateCursorShape();
}

void MouseMove() {
    // The host sends one motion event where Windows sent a move and a set-cursor message.
    for (int i = 0; i < 2; ++i) {
        // While MouseMode is 0 each motion event counts two steps, so from a count of 0 the
        // sixteenth event reaches 31 and sets MouseMode to 1. A key press resets the count, so
        // moves before it do not add up.
        if (MouseMode == 0) {
            if (++PointerIdleCount > 30) {
                MouseMode = 1;
                PointerIdleCount = 0;
            }
        } else {
            PointerIdleCount = 0;
        }
    }
    UpdateCursorShape();
}

}  // namespace

void MainWindowProc(const Event& event) {
    switch (event.type) {
        case EventType::Activate: AppActive = true; break;
        case EventType::Deactivate: AppActive = false; break;
        case EventType::Quit: platform::PostQuit(0); break;
        case EventType::Expose: Repaint(); break;
        case EventType::KeyDown: KeyDown(event); break;
        case EventType::KeyUp:
            if (event.key == Key::PrintScreen) {
                SaveScreenshot();
            }
            break;
        case EventType::MouseDown: MouseButtonEvent(event, true); break;
        case EventType::MouseUp: MouseButtonEvent(event, false); break;
        case EventType::MouseMove: MouseMove(); break;
        case EventType::DiscArrived: PlayWavBgm(); break;
        case EventType::DiscRemoved: StopWavBgm(); break;
    }
}

void FlushInputMessages() {
    platform::FlushInputEvents();
    MouseButtons = 0;
    InputButtons = 0;
}
