/*
 * Turns mouse buttons and keys into field commands, fresh-press answers and a choice cursor over
 * window lines. HandleFieldCommandInput first lets a running step, message, script or wipe hold it
 * back, then sends bar clicks and hot keys through the same RunCommand. The press tests compare
 * the current button state with the previous one, and those that consume a press change that
 * shared state, so the order in which they are called matters. UpdateMenuSelection builds on them
 * and takes its line from the pointer, which the up and down keys move as well.
 */
#include "field/CommandBar.h"

#include <cstring>

#include "engine/Cursor.h"
#include "engine/GameGlobals.h"
#include "engine/Settings.h"
#include "field/FieldCommandBar.h"
#include "field/FieldParty.h"
#include "field/FieldScene.h"
#include "field/FieldScreens.h"
#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "field/MessageWindow.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "platform/Keys.h"
#include "script/ScriptEngine.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"

namespace {

using platform::Key;

constexpr uint8_t kMessageKeys = kButtonConfirm | kButtonSecond | kButtonCancel;
constexpr uint8_t kMouseAny = kMouseLeft | kMouseRight;
constexpr uint8_t kDirections = kButtonLeft | kButtonUp | kButtonRight | kButtonDown;
constexpr uint16_t kFieldFlagCommandBar = 0x2000;
constexpr int kBarTop = 464;
constexpr int kButtonLeftEdge = 32;
// Button k covers x from 32 + 64k to 95 + 64k, so button 2 spans 160 to 223.
constexpr int kButtonWidth = 64;
constexpr uint32_t kRepeatFirst = 20;
constexpr uint32_t kRepeatHeld = 4;
constexpr uint32_t kTabGuardFrames = 30;
constexpr int kCellPixels = 16;

enum : int { kSeChoiceYes = kSeYes, kSeChoiceCancel = kSeNo };

// The whole group must have been up in the previous state: pressing one key of the group while
// another is still held does not count as fresh.
bool FreshKeys(uint8_t keys) { return (InputButtons & keys) != 0 && (PreviousButtons & keys) == 0; }

// Button k's command: 0 rotates the party, 1..8 open their screens.
void RunCommand(int k) {
    switch (k) {
        case 0:
            // A rotation that returns 0 leaves both the menu flag and the highlight untouched;
            // after a successful one the highlight stays until the rotation cooldown runs out.
            if (GameFieldParty != nullptr && GameFieldParty->RotateParty() != 0) {
                FieldMenuOpen = 1;
                CommandBarHighlight[0] = 1;
            }
            return;
        case kScreenStatus: OpenPartyStatus(); break;
        case kScreenInventory: OpenInventory(); break;
        case kScreenMagic: OpenMagicSelect(); break;
        case kScreenKnowledge: OpenMonsterInfo(); break;
        case kScreenSave: OpenSaveMenu(); break;
        case kScreenLoad: OpenLoadMenu(); break;
        case kScreenOptions: OpenOptions(); break;
        case kScreenQuit: OpenQuitConfirm(); break;
        default: return;
    }
    FieldMenuOpen = 1;
}

// The hot keys of the buttons, in the order they are tested.
struct HotKey {
    Key letter;
    Key function;
};
constexpr HotKey kHotKeys[kCommandButtons] = {
    {Key::C, Key::F1}, {Key::S, Key::F2}, {Key::I, Key::F3}, {Key::E, Key::F4}, {Key::M, Key::F5},
    {Key::V, Key::F6}, {Key::L, Key::F7}, {Key::Y, Key::F8}, {Key::Q, Key::F9},
};

// The first key in table order that is down wins, so one call runs at most one command. The keys
// are tested as held, not as freshly pressed, and F10 and Tab are reached only when no button key
// is down.
void ReadHotKeys() {
    for (int k = 0; k < kCommandButtons; ++k) {
        if (platform::IsKeyDown(kHotKeys[k].letter) || platform::IsKeyDown(kHotKeys[k].function)) {
            RunCommand(k);
            if (k != 0) MouseMode = 0;
            return;
        }
    }
    if (platform::IsKeyDown(Key::F10)) {
        FieldMenuOpen = 1;
        OpenRestartConfirm();
    } else if (platform::IsKeyDown(Key::Tab) && TabGuard == 0) {
        StatusStyle ^= 1;
        // Tab is also read as held, so without this guard the style would flip on each frame until
        // the key is released.
        TabGuard = kTabGuardFrames;
    }
}

}  // namespace

void HandleFieldCommandInput() {
    if (Saved.party[0].hp == 0 || MoveStep.framesLeft != 0 || MoveStep.cameraFlag != 0) return;
    // This count goes on under an open message window but stands still during a step, because the
    // test above returns first.
    if (TabGuard > 0) --TabGuard;
    if (MessageWindow.type != 0) return;
    int32_t& cooldown = Saved.leader.rotationCooldown;
    // The highlight of button 0 goes out on the frame the count reaches 0, not on later frames. An
    // open message window freezes the count.
    if (cooldown > 0 && --cooldown == 0) CommandBarHighlight[0] = 0;
    if (ScriptRun.eventInProgress != 0 || FieldWipeRunning() || ScriptRun.keyWait != 0 || ScriptRun.rewardPause != 0) {
        return;
    }
    // The flag is rebuilt on each frame that gets this far; the early returns above leave its last
    // value standing.
    FieldMenuOpen = 0;
    if (MouseMode != 0 && (FieldFlags & kFieldFlagCommandBar) != 0 && PointerPos.y >= kBarTop) {
        FieldMenuOpen = 1;
        // The left-edge test is needed because division rounds toward zero: x = 10 would give -22
        // / 64 = 0 and press button 0.
        if ((MouseButtons & kMouseLeft) != 0 && MouseButtons != PreviousMouseButtons && PointerPos.x >= kButtonLeftEdge) {
            // For example x = 200 gives 168 / 64 = 2. Positions right of the last button give a k
            // that the next test drops.
            const int k = (PointerPos.x - kButtonLeftEdge) / kButtonWidth;
            if (k < kCommandButtons) RunCommand(k);
        }
    }
    // The game runs full screen: its keys are always its own.
    ReadHotKeys();
}

bool MessageKeyPressed() {
    // The mouse part accepts any change of the button state while a button is down, so pressing
    // the right button with the left one held counts too.
    return ((MouseButtons & kMouseAny) != 0 && MouseButtons != PreviousMouseButtons) || FreshKeys(kMessageKeys);
}

bool WaitAnyPress() {
    SubState |= kSubStateMessage;
    const bool pressed = MessageKeyPressed();
    if (pressed) {
        SubState &= static_cast<uint16_t>(~kSubStateMessage);
        // Making the previous state equal to the current one uses the press up: a second test in
        // the same frame finds no change.
        PreviousMouseButtons = MouseButtons;
        PreviousButtons = InputButtons;
    }
    UpdateCursorShape();
    return pressed;
}

bool ConfirmPressed() {
    const bool pressed = ((MouseButtons & kMouseLeft) != 0 && MouseButtons != PreviousMouseButtons) ||
                         FreshKeys(kButtonConfirm | kButtonSecond);
    if (pressed) {
        MouseInput = 0;
        PreviousButtons = InputButtons;
    }
    return pressed;
}

bool CancelPressed() {
    const bool pressed =
        ((MouseButtons & kMouseRight) != 0 && MouseButtons != PreviousMouseButtons) || FreshKeys(kButtonCancel);
    if (pressed) {
        PreviousMouseButtons = MouseButtons;
        PreviousButtons = InputButtons;
    }
    return pressed;
}

bool PointerInMessageWindow() {
    const MessageWindowState& m = MessageWindow;
    const int32_t x0 = static_cast<int32_t>(m.column) * kCellPixels;
    const int32_t y0 = static_cast<int32_t>(m.row) * kCellPixels;
    if (PointerPos.x >= x0 && PointerPos.x <= x0 + static_cast<int32_t>(m.width) * kCellPixels && PointerPos.y >= y0 &&
        PointerPos.y <= y0 + static_cast<int32_t>(m.height) * kCellPixels) {
        return true;
    }
    // Outside the window the answer is still true while a key is down or the mouse is not in use,
    // so keyboard play does not depend on where the pointer rests.
    return InputButtons != 0 || MouseMode == 0;
}

namespace {

void ColourLine(int line, uint16_t colour) {
    const FieldWindow* w = TopFieldWindow();
    if (w == nullptr) return;
    // The frame takes one cell on either side, so a window of width 10 has inside cells 0 to 7.
    for (int c = 0; c + 2 < static_cast<int>(w->width); ++c) {
        if (WindowCell* cell = TopWindowInsideCell(c, line)) cell->colour = colour;
    }
    RefreshFieldWindowLine(line);
}

}  // namespace

bool UpdateMenuSelection(int lastLine, int cancelLine, uint16_t colour) {
    const FieldWindow* w = TopFieldWindow();
    if (w == nullptr) return false;
    const int x0 = (static_cast<int>(w->column) + 1) * kCellPixels;
    // The inside is width - 2 cells and x1 is its last pixel: 16 * (width - 2) - 1 = 16 * width -
    // 33. For width 10 that is x0 + 127.
    const int x1 = x0 + kCellPixels * static_cast<int>(w->width) - 33;
    const int y0 = (static_cast<int>(w->row) + 1) * kCellPixels;
    const int y1 = y0 + kCellPixels * static_cast<int>(w->height) - 33;
    if (FieldKeyRepeat > 0) --FieldKeyRepeat;
    const bool cancel = CancelPressed();
    const bool inside = PointerPos.x >= x0 && PointerPos.x <= x1 && PointerPos.y >= y0 && PointerPos.y <= y1;
    if (!inside && InputButtons == 0 && !cancel) return false;
    // The old line gets its normal colour back before the new line is known; the cursor colour is
    // put on again further down.
    ColourLine(FieldChoiceLine, colour);
    int line = (PointerPos.y - y0) / kCellPixels;  // toward zero: up to 15 pixels above counts as line 0
    if (line < 0 || line > lastLine) return false;
    FieldChoiceLine = line;
    const bool fresh = InputButtons != PreviousButtons;
    // A changed key state acts at once, while a held key waits for the repeat count to reach 0.
    const bool mayMove = FieldKeyRepeat == 0 || fresh;
    bool moved = false;
    if ((InputButtons & kButtonUp) != 0 && mayMove) {
        line = line == 0 ? lastLine : line - 1;
        moved = true;
    } else if ((InputButtons & kButtonDown) != 0 && mayMove) {
        line = line == lastLine ? 0 : line + 1;
        moved = true;
    }
    if (moved) {
        FieldChoiceLine = line;
        PointerPos.x = (x1 - x0) / 2 + x0;
        // The line is worked out from the pointer on each call, so a key move must take the
        // pointer along, here to the middle of the new line. Otherwise the next call would jump
        // back to the old one.
        PointerPos.y = kCellPixels * line + y0 + 8;
        SetMousePos(PointerPos.x, PointerPos.y);
        FieldKeyRepeat = fresh ? kRepeatFirst : kRepeatHeld;
        if ((InputButtons & kDirections) != 0) PlaySe(kSeCursorMove);
    }
    if (cancel) {
        FieldChoiceLine = cancelLine;
        // The answer is the cancel line even when it lies outside the window; only a line
        // inside it is coloured.
        if (cancelLine >= 0 && cancelLine + 2 < static_cast<int>(w->height)) ColourLine(cancelLine, kAttrCursor);
        PlaySe(kSeChoiceCancel);
        return true;
    }
    ColourLine(FieldChoiceLine, kAttrCursor);
    if (ConfirmPressed()) {
        PlaySe(FieldChoiceLine != cancelLine ? kSeChoiceYes : kSeChoiceCancel);
        return true;
    }
    return false;
}

void CreateTextListWindow(int column, int row, int width, int height, uint16_t colour, const char* const* texts) {
    if (!OpenFieldWindow(column, row, width, height, 1, 1)) return;
    // The texts array must hold at least height - 2 valid strings, because strlen reads each of
    // them.
    for (int i = 0; i + 2 < height; ++i) {
        uint16_t glyphs[kMenuItemGlyphs];
        const uint32_t n = SjisToGlyphs(texts[i], std::strlen(texts[i]), glyphs, kMenuItemGlyphs);
        for (uint32_t k = 0; k < n; ++k) {
            if (WindowCell* cell = TopWindowInsideCell(static_cast<int>(k), i)) {
                cell->glyph = glyphs[k];
                cell->colour = colour;
            }
        }
    }
}
