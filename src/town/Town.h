#pragma once
// The town's logic object. Each town frame the menu input either hands a chosen value to
// HandleMenuChoice or, when nothing was chosen, runs Update, the idle step. The handler looks only
// at the top window's id and the chosen value: it opens and closes windows, writes the talk
// window and message pages and changes the game state. A multi-window operation goes on when the
// window it opened has settled: the idle step then calls the handler again with no value.
#include <cstdint>

#include "ui/WindowIds.h"

class Town {
public:
    // Lays out the fixed window lists once, so that every window has its list even when the
    // town is first entered through the inn screen.
    Town();

    // Lays out the lists again, chooses the main menu's starting item and opens the main menu.
    void BuildMenus();
    // The idle step of a frame without a choice.
    void Update();
    // Carries out MenuChoice for the top window.
    void HandleMenuChoice();

private:
    void Dispatch(WindowId top, int32_t value);
    void FacilityWindows();
    void MainMenu(int32_t value);
    void TalkIdle();
    void YesNo(int32_t value);
    void QuitQuestion();
};

extern Town* GameTown;
