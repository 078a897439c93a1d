/*
 * Holds the ui layer's three state instances; a reset assigns over them in place, so the header's
 * references stay valid.
 */
#include "ui/UiState.h"

UiMessageState::UiMessageState() {
    for (MenuItem& item : TalkItems) SetEndItem(item);
    for (auto& page : MessagePages) {
        for (MenuItem& item : page) SetEndItem(item);
    }
}

UiWindowState uiWindows;
UiMenuInputState uiMenuInput;
UiMessageState uiMessages;

void ResetUiForProgramStart() {
    uiWindows = UiWindowState{};
    uiMenuInput = UiMenuInputState{};
    // The temporary's constructor sets the end items again, which leaves every list empty.
    uiMessages = UiMessageState{};
}
