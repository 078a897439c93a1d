#pragma once
// The field screens that the command bar and the hot keys open: party status, inventory, magic
// choice, monster knowledge, save, load, options, and the quit and restart questions. Each but
// the knowledge pages is a page of lines in the message window; the questions add a yes/no
// field window.
#include <cstdint>

#include "engine/Input.h"

// The open screen: the message window's type.
enum FieldScreenType : uint32_t {
    kScreenNone = 0,
    kScreenStatus = 1,
    kScreenInventory = 2,
    kScreenMagic = 3,
    kScreenKnowledge = 4,
    kScreenSave = 5,
    kScreenLoad = 6,
    kScreenOptions = 7,
    kScreenQuit = 8,
    kScreenRestart = 10,
};

// The seven settings as the options screen edits them.
struct OptionValues {
    uint8_t runType;
    uint32_t statusStyle;
    uint32_t vsync;
    uint8_t frameSkip;
    uint32_t showFps;
    uint32_t bgmFlag;
    uint32_t efcFlag;
};

// What the screens prepare for their handler.
struct FieldScreenState {
    OptionValues optionDraft{};
    int32_t pendingSaveSlot = -1;   // the slot whose yes/no question is open on the save screen
    int32_t pendingLoadSlot = -1;
    ScreenPoint savedPointerPos{};  // where the pointer was before a question moved it
    uint32_t pause = 0;             // frames the save, load and options screens still wait
};
extern FieldScreenState FieldScreens;

void OpenPartyStatus();
void OpenInventory();
void OpenMagicSelect();
void OpenMonsterInfo();
void OpenSaveMenu();
void OpenLoadMenu();
void OpenOptions();
void OpenQuitConfirm();
void OpenRestartConfirm();

// Options: an arrow of row (v - 20) / 2, even values the left one.
void ChangeOption(int32_t value);
// The 13 lines of the save or load screen for the message window.
void BuildFieldSaveSlotMenu(uint32_t type);
// The line of the open screen's list whose value is `value`, or null.
struct MenuItem;
MenuItem* FieldScreenLine(int32_t value);
// Lines 18 and 19 of the magic screen: the appraisal lines (null without them).
MenuItem* MagicAppraisalLine(int k);
