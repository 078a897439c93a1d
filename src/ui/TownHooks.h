#pragma once
// The town windows and menus serve the town, which sits above them: what a choice does, what
// the town does on a quiet frame, and the few things of the town's state that change how a menu
// answers. The town gives these when it is created; a hook that is not given does nothing and
// answers false.

// How the town's talk stands when the last page of a message has been read.
enum class TalkEnd {
    Plain,          // no facility talk ends: the menu's highlights are cleared
    FacilityClosed, // the keeper's farewell was read: the facility's windows go grey
    FacilityEnded,  // the farewell was read before: nothing changes
};

struct TownHooks {
    void (*handleChoice)() = nullptr;         // carries out MenuChoice for the top window
    void (*idle)() = nullptr;                 // the town's step on a frame without a choice
    bool (*cancelGoesBack)() = nullptr;       // in a facility's talk or the inn: cancel steps back
    bool (*innScreenShown)() = nullptr;       // the inn's loot windows are up
    bool (*offeringPending)() = nullptr;      // the inn's offering is still to be made
    TalkEnd (*talkEnded)() = nullptr;         // a paged message was read to its end
    bool (*kingSpeaks)() = nullptr;           // the talk is the king's, before his answer
    bool (*pictureZoomRunning)() = nullptr;   // the keeper picture zooms in or out
    void (*refreshPicture)() = nullptr;       // redraw the keeper picture under the talk window
    void (*backToMainMenu)() = nullptr;       // only the main menu is left open
};
extern TownHooks GameTownHooks;

// The hooks as the windows and menus call them.
void TownHandleChoice();
void TownIdle();
bool TownCancelGoesBack();
bool TownInnScreenShown();
bool TownOfferingPending();
TalkEnd TownTalkEnded();
bool TownKingSpeaks();
bool TownPictureZoomRunning();
void TownRefreshPicture();
void TownBackToMainMenu();
