/*
 * Pages wait in MessagePages while CurrentMessagePage counts those already shown, so it is also
 * the index of the next one. An accepted press copies that page over TalkItems and marks the talk
 * window for redraw. After the last page message mode ends without another press: either the
 * remembered window opens or the town's talkEnded hook decides what becomes of the menus.
 */
#include "ui/MessagePages.h"

#include <algorithm>

#include "engine/GameGlobals.h"
#include "ui/TownHooks.h"
#include "ui/MenuInput.h"
#include "ui/TownWindows.h"
#include "ui/UiLinks.h"

namespace {

auto& reopen = uiMessages.reopen;
auto& reopenPending = uiMessages.reopenPending;

// A null text puts an end item in its own slot, so later texts are written but not reached; the
// fourth slot closes a full list.
void SetLines(MenuItem* items, const MenuText* texts, const uint32_t* attrs) {
    for (int k = 0; k < 3; ++k) {
        SetMenuItem(items[k], texts[k], attrs[k], 0, k, kValueNone);
    }
    SetMenuItem(items[3], MenuCode::End, 0, 0, 3, kValueNone);
}

bool AnyWindowBusy() {
    for (uint32_t i = 0; i < WindowStackDepth; ++i) {
        if (Windows[WindowStack[i]].flags & kWindowBusy) {
            return true;
        }
    }
    return false;
}

void EndMessageMode() {
    CurrentMessagePage = 0;
    MessagePageCount = 0;
    SubState = 0;
    if (reopenPending) {
        reopenPending = false;
        OpenWindow(reopen.items, reopen.id, reopen.placement);
        return;
    }
    switch (TownTalkEnded()) {
        case TalkEnd::FacilityClosed:
            for (WindowId id : {kWindowFacilities, kWindowDojo}) {
                Windows[id].flags = static_cast<uint16_t>((Windows[id].flags & ~kWindowIsMenu) | kWindowGreyed);
            }
            break;
        case TalkEnd::Plain: ClearItemHighlights(); break;
        case TalkEnd::FacilityEnded: break;
    }
}

void TurnPage() {
    const bool kingsTurn = TownWindowId == kWindowTalk && TownKingSpeaks() && MessagePageCount >= 3 &&
                           CurrentMessagePage == 1;
    // CurrentMessagePage 1 means the second page is about to appear. The sound plays even when the
    // busy test below drops the press.
    ui::PlayEffect(kingsTurn ? kSeChime : kSeChoose, true);
    if (AnyWindowBusy()) {
        return;  // the press is spent without turning the page
    }
    std::copy_n(MessagePages[CurrentMessagePage], kTalkItems, TalkItems);
    MarkWindowForRedraw(kWindowTalk, 0);
    ++CurrentMessagePage;
}

}  // namespace

void ShowTalk(MenuText text1, uint32_t attr1, MenuText text2, uint32_t attr2, MenuText text3,
              uint32_t attr3) {
    const MenuText texts[3] = {text1, text2, text3};
    const uint32_t attrs[3] = {attr1, attr2, attr3};
    SetLines(TalkItems, texts, attrs);
    MarkWindowForRedraw(kWindowTalk, 0);
}

bool SetMessagePage(MenuText text1, uint32_t attr1, MenuText text2, uint32_t attr2,
                    MenuText text3, uint32_t attr3, uint32_t page) {
    if (page >= kMessagePageCount) {
        return false;
    }
    const MenuText texts[3] = {text1, text2, text3};
    const uint32_t attrs[3] = {attr1, attr2, attr3};
    SetLines(MessagePages[page], texts, attrs);
    SubState = kSubStateMessage;
    // Fill pages in rising order, for the count follows the last page written: 0, 1, 2 gives 3,
    // but rewriting page 0 afterwards would cut it to 1.
    MessagePageCount = page + 1;
    return true;
}

void RememberWindowForReopen(MenuItem* items, WindowId id, const WindowPlacement& placement) {
    reopen = ReopenCall{items, id, placement};
    reopenPending = true;
}

void ClearReopenWindow() { reopenPending = false; }

void ResetMessagePages() { uiMessages = UiMessageState{}; }

bool ReopenWindowPending() { return reopenPending; }

bool ReopenRememberedWindow() {
    if (!reopenPending) return false;
    reopenPending = false;
    return OpenWindow(reopen.items, reopen.id, reopen.placement);
}

void MessagePagesFrame() {
    if (CurrentMessagePage >= MessagePageCount) {
        // The turned page left a redraw region that DrawWindows frees after painting, so this wait
        // keeps message mode on until the page is drawn.
        if (!AnyRedrawRegionActive()) {
            EndMessageMode();
        }
    } else if (FreshMenuPress()) {
        TurnPage();
    }
    RememberMenuInput();
    ui::RefreshCursorShape();
}
