/*
 * Forwards the windows' questions and orders to the function pointers in GameTownHooks, testing
 * for null at each call, so the menus also work before a town has set its hooks.
 */
#include "ui/TownHooks.h"

TownHooks GameTownHooks;

namespace {

void Call(void (*hook)()) {
    if (hook != nullptr) hook();
}

bool Ask(bool (*hook)()) { return hook != nullptr && hook(); }

}  // namespace

void TownHandleChoice() { Call(GameTownHooks.handleChoice); }
void TownIdle() { Call(GameTownHooks.idle); }
bool TownCancelGoesBack() { return Ask(GameTownHooks.cancelGoesBack); }
bool TownInnScreenShown() { return Ask(GameTownHooks.innScreenShown); }
bool TownOfferingPending() { return Ask(GameTownHooks.offeringPending); }
TalkEnd TownTalkEnded() {
    // Plain as the default makes EndMessageMode clear the menu's highlights when no hook answers.
    return GameTownHooks.talkEnded != nullptr ? GameTownHooks.talkEnded() : TalkEnd::Plain;
}
bool TownKingSpeaks() { return Ask(GameTownHooks.kingSpeaks); }
bool TownPictureZoomRunning() { return Ask(GameTownHooks.pictureZoomRunning); }
void TownRefreshPicture() { Call(GameTownHooks.refreshPicture); }
void TownBackToMainMenu() { Call(GameTownHooks.backToMainMenu); }
