#include "ui/UiState.h"

#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"
#include "ui/WindowIds.h"

void ResetUiForProgramStart() {
    for (WindowRecord& window : Windows) window = WindowRecord{};
    for (WindowId& id : WindowStack) id = WindowId{};
    ResetTownWindows();
    ResetMenuInput();
    KeyRepeatTime = 0;
    ResetMessagePages();
}
