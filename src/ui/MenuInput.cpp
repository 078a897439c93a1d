/*
 * Turns mouse and key state into one MenuChoice per pass and hands it to TownHandleChoice, or runs
 * TownIdle when nothing was chosen. TownMenuKeyboard serves the top window and TownMenuMouse the
 * inn's two windows, and both accept either device. A key step does not choose the item it
 * reaches: it moves the pointer there, and Hover then highlights or chooses whatever lies under
 * the pointer. Fresh presses are found by comparison with the buttons of the previous pass, so
 * RememberMenuInput has to come after those tests. Highlights are noted per display page, and
 * RedrawHoverHighlight uses the notes to undo them.
 */
#include "ui/MenuInput.h"

#include "engine/GameGlobals.h"
#include "engine/Settings.h"
#include "ui/TownHooks.h"
#include "ui/Glyphs.h"
#include "ui/TownWindows.h"
#include "ui/UiLinks.h"

namespace {

// Delays are counts, and each count takes more than kRepeatTickMs. A held key therefore repeats
// first after more than 16 x 20 = 320 ms, then at gaps of more than 3 x 20 = 60 ms.
constexpr uint32_t kRepeatFirst = 16;
constexpr uint32_t kRepeatNext = 3;
constexpr uint32_t kRepeatTickMs = 20;
constexpr uint8_t kDirections = kButtonLeft | kButtonUp | kButtonRight | kButtonDown;
constexpr uint8_t kConfirmKeys = kButtonSecond | kButtonConfirm;
constexpr uint8_t kPressKeys = kConfirmKeys | kButtonCancel;

auto& lastButtons = uiMenuInput.lastButtons;
auto& lastMouse = uiMenuInput.lastMouse;
auto& lastInnWindow = uiMenuInput.lastInnWindow;
auto& innEntered = uiMenuInput.innEntered;
auto& hoverRestore = uiMenuInput.hoverRestore;

using Rect = MenuItemBox;
using HoverEntry = MenuHover;

bool MessageMode() { return (SubState & kSubStateMessage) != 0; }
// An empty stack also answers with the main menu, so callers test WindowStackDepth themselves
// where the difference matters.
WindowId TopId() { return WindowStackDepth > 0 ? WindowStack[WindowStackDepth - 1] : kWindowMainMenu; }
bool Selectable(const MenuItem& item) { return item.value != kValueNone; }
bool IsCancelLike(const MenuItem& item) { return item.value == kValueCancel || item.value == kValueBack; }

// The item at list position p; positions at or past the end item hold none.
MenuItem* ItemAt(const WindowRecord& w, int64_t p) {
    if (w.items == nullptr || p < 0) {
        return nullptr;
    }
    // The list is walked from its start because its length is known only by the end item; indexing
    // straight to p could read beyond it.
    for (int64_t i = 0; i <= p; ++i) {
        if (w.items[i].glyph[0] == kGlyphEnd) {
            return nullptr;
        }
    }
    return &w.items[p];
}

MenuItem* ItemWithValue(const WindowRecord& w, int64_t value) {
    for (MenuItem* item = w.items; item != nullptr && item->glyph[0] != kGlyphEnd; ++item) {
        if (item->value == value) {
            return item;
        }
    }
    return nullptr;
}

MenuItem* FirstSelectable(const WindowRecord& w) {
    for (MenuItem* item = w.items; item != nullptr && item->glyph[0] != kGlyphEnd; ++item) {
        if (Selectable(*item)) {
            return item;
        }
    }
    return nullptr;
}

// The edges are inclusive. An item of 3 cells at x 16 in a window at x 100 covers 116..163 across
// and 16 lines down.
Rect ItemRect(const WindowRecord& w, const MenuItem& item) {
    const int32_t left = w.x + static_cast<int32_t>(item.x);
    const int32_t top = w.y + static_cast<int32_t>(item.y);
    return Rect{left, top, left + 16 * static_cast<int32_t>(item.count) - 1, top + 15};
}

// Aims at the middle of the item, for example x 116 + 24 = 140 for 3 cells starting at 116. That
// point is inside ItemRect, which is how Hover picks up an item reached by key.
void PointerTo(const WindowRecord& w, const MenuItem& item) {
    ui::MovePointer(w.x + static_cast<int32_t>(item.x + 16 * item.count / 2), w.y + static_cast<int32_t>(item.y) + 8);
}

bool PointerInWindowBox(const WindowRecord& w) {
    int32_t x = 0, y = 0;
    ui::GetPointer(x, y);
    return x >= w.x + 11 && x <= w.x + 21 + 16 * static_cast<int32_t>(w.width) && y >= w.y &&
           y <= w.y + 21 + 16 * static_cast<int32_t>(w.height);
}

// The mouse tests compare the whole button state: with the left button held, pressing the right
// one makes both count as fresh. The key tests look only at their own group, so a second confirm
// key pressed while the first is held is not fresh.
bool FreshRightButton() { return (MouseButtons & kMouseRight) && MouseButtons != lastMouse; }
bool FreshLeftButton() { return (MouseButtons & kMouseLeft) && MouseButtons != lastMouse; }
bool FreshCancelKey() { return (InputButtons & kButtonCancel) && !(lastButtons & kButtonCancel); }
bool FreshConfirmKey() { return (InputButtons & kConfirmKeys) && !(lastButtons & kConfirmKeys); }
bool ConfirmHeld() { return (MouseButtons & kMouseLeft) || (InputButtons & kConfirmKeys); }

// A step is due on any change of the keys, their release included, and while keys are held each
// time the delay has run out. A release step has no direction, so it only puts the pointer back on
// the current item.
bool KeyStepDue() {
    const bool changed = InputButtons != lastButtons;
    return (InputButtons != 0 && (changed || KeyRepeatDelay == 0)) || (InputButtons == 0 && changed);
}

// Must run before lastButtons is updated: the comparison tells a new key, which gets the long
// delay, from a held one, which gets the short delay. Setting MouseMode to 0 makes the keys the
// leading device.
void FinishKeyStep() {
    MouseMode = 0;
    ui::RefreshCursorShape();
    KeyRepeatDelay = InputButtons != lastButtons ? kRepeatFirst : kRepeatNext;
    KeyRepeatTime = ui::Milliseconds();
    if (InputButtons & kDirections) {
        ui::PlayEffect(kSeCursorMove, true);
    }
}

void CountDownRepeat() {
    const uint32_t now = ui::Milliseconds();
    // At most one count is taken per call, however much time has passed, so slow passes stretch
    // the repeat instead of causing a burst of steps.
    if (KeyRepeatDelay != 0 && now - KeyRepeatTime > kRepeatTickMs) {
        --KeyRepeatDelay;
        KeyRepeatTime = now;
    }
}

// Draws one item through the redraw regions with slot 1 set to `rect` for this call only.
void DrawThroughSlot1(const MenuItem& item, uint32_t attr, WindowId windowId, const Rect& rect) {
    SetRedrawRegion(rect.left, rect.right, rect.top, rect.bottom, 1);
    DrawItemText(item, attr, static_cast<int32_t>(item.x), static_cast<int32_t>(item.y), windowId, false);
    FreeRedrawRegion(1);
}

// Acts only on a fresh press over an active top window. The inn always gets kValueCancel, and its
// sound depends on whether the previous pass found the pointer over one of its windows; elsewhere
// TownCancelGoesBack selects between back and cancel.
void Cancel(bool innScreen) {
    if (!IsTopWindowActive() || !(FreshRightButton() || FreshCancelKey())) {
        return;
    }
    if (innScreen) {
        MenuChoice = kValueCancel;
        if (lastInnWindow != InnWindow::None) {
            ui::PlayEffect(kSeChoose, true);
        }
        return;
    }
    MenuChoice = TownCancelGoesBack() ? kValueBack : kValueCancel;
    if (TopId() == kWindowYesNo) {
        ui::PlayEffect(kSeNo, false);
    } else {
        ui::PlayEffect(kSeChoose, true);
    }
}

// ---- the generic grid and the windows with key values of their own

struct Grid {
    // Positions run down the columns: K columns of R rows, p = column x R + row. With K = 3 and R
    // = 4, Left(1) wraps to 9, Right(9) returns to 1, Up(4) wraps to 7 and Down(7) to 4. Up and
    // Down test R for 0 because they divide by it.
    int64_t K, R;
    int64_t Left(int64_t p) const { return p - R >= 0 ? p - R : p + (K - 1) * R; }
    int64_t Right(int64_t p) const { return p + R < K * R ? p + R : p - (K - 1) * R; }
    int64_t Up(int64_t p) const { return R == 0 ? p : (p % R == 0 ? p + (R - 1) : p - 1); }
    int64_t Down(int64_t p) const { return R == 0 ? p : (p % R == R - 1 ? p - (R - 1) : p + 1); }
};

// The key values of the creation window by row: row 0 has 36 and 37, rows 1..8 have 20 + 2 x (row
// - 1) and the value after it. MenuKeyStep holds the inverse, so the two must change together.
constexpr int64_t kStatLeft[9] = {36, 20, 22, 24, 26, 28, 30, 32, 34};
constexpr int64_t kStatRight[9] = {37, 21, 23, 25, 27, 29, 31, 33, 35};

void Choose(int32_t value) { MenuChoice = value; }

// Left and right: a new grid position, or a window key value handed on as the choice.
int64_t SideStep(WindowId id, const Grid& g, int64_t p, bool left) {
    const bool generic =
        id != kWindowCreation && id != kWindowArrowPair && id != kWindowMusicPlayer && id != kWindowWarehouse;
    // These windows move first, so the cases below see the position stepped to, not the one left.
    // The four excluded windows handle p themselves.
    if (generic) {
        p = left ? g.Left(p) : g.Right(p);
    }
    const bool row0 = g.R > 0 ? p % g.R == 0 : p == 0;
    switch (id) {
        case kWindowStatus: Choose(left ? 1 : 2); break;
        case kWindowNameGrid:
            if (!left) {
                // Only steps to the right are redirected, and by the position already reached: a
                // step landing on 199 or 209 goes on to 219.
                switch (p) {
                    case 189: p = 199; break;
                    case 199: case 209: p = 219; break;
                    case 219: case 229: p = 239; break;
                    case 247: p = 7; break;
                    case 239: case 249: p = 9; break;
                    default: break;
                }
            }
            break;
        case kWindowCreation:
            if (p >= 0 && p <= 8) Choose(static_cast<int32_t>(left ? kStatLeft[p] : kStatRight[p]));
            break;
        case kWindowPassTime: Choose(left ? 4 : 5); break;
        case kWindowHerbMix: case kWindowLuxuryGoods: Choose(left ? 9 : 10); break;
        case kWindowSettings:
            // Each row owns a pair of values: row 2 gives 14 for left and 15 for right.
            if (p >= 0 && p <= 3) Choose(static_cast<int32_t>((left ? 10 : 11) + 2 * p));
            break;
        case kWindowAcademyList: Choose(left ? 20 : 21); break;
        case kWindowScenarios: Choose(left ? 10 : 11); break;
        case kWindowArrowPair: Choose(left ? 30 : 31); break;
        case kWindowMusicPlayer:
            if (row0) Choose(left ? 1 : 2);
            break;
        case kWindowWarehouse:
            // Positions 0..31 are the item grid and 32..40 a separate line that wraps within
            // itself. Stepping over a side edge of the grid chooses 41 or 42 and also enters from
            // the opposite side: with 2 columns of 16, left from 3 chooses 41 and lands on 19.
            if (p < 32) {
                if (left) {
                    if (p - g.R >= 0) {
                        p -= g.R;
                    } else {
                        Choose(41);
                        p += (g.K - 1) * g.R;
                    }
                } else if (p + g.R < 32) {
                    p += g.R;
                } else {
                    Choose(42);
                    p -= (g.K - 1) * g.R;
                }
            } else if (left) {
                p = p == 32 ? 40 : p - 1;
            } else {
                p = p >= 40 ? 32 : p + 1;
            }
            break;
        case kWindowEquipment: Choose(left ? 7 : 8); break;
        case kWindowVolume: Choose(row0 ? (left ? 2 : 3) : (left ? 4 : 5)); break;
        default: break;
    }
    return p;
}

// Most windows wrap within a column. The creation window is a ring of 0..9, and the kana row
// chooses a value without moving.
int64_t VerticalStep(WindowId id, const Grid& g, int64_t p, bool up) {
    switch (id) {
        case kWindowCreation: return up ? (p == 0 ? 9 : p - 1) : (p == 9 ? 0 : p + 1);
        case kWindowKanaRow: Choose(up ? 16 : 17); return p;
        case kWindowWarehouse:
            // The line below 16-row columns joins both ends: up from row 0 or down from row 15
            // reaches 32, and from the line up gives 15 and down gives 0, in the first column
            // whichever column was left.
            if (p >= 32) return up ? 15 : 0;
            if (up && p % 16 == 0) return 32;
            if (!up && p % 16 == 15) return 32;
            return up ? g.Up(p) : g.Down(p);
        default: return up ? g.Up(p) : g.Down(p);
    }
}

// The key step of an ordinary menu: the new grid position and the pointer on its item.
void MenuKeyStep(WindowId id) {
    WindowRecord& w = Windows[id];
    const Grid g{w.columns, w.rows};
    int64_t p = w.currentValue;
    // Hover stores the last grid cell for a cancel or back item, and no item need have that value.
    // The step then starts at the list position of the first such item, or at 0 if there is none.
    if (ItemWithValue(w, p) == nullptr) {
        p = 0;
        for (int64_t i = 0; MenuItem* item = ItemAt(w, i); ++i) {
            if (IsCancelLike(*item)) {
                p = i;
                break;
            }
        }
    }
    // An arrow or picture is no starting point for a grid step. Highlighted items are redrawn in
    // their own attribute and the step starts from the first selectable item instead.
    if (const MenuItem* item = ItemAt(w, p); item != nullptr && id != kWindowCreation &&
                                             item->glyph[0] >= kGlyphArrowLeft && item->glyph[0] < kGlyphStatusMark) {
        for (MenuItem* h = w.items; h->glyph[0] != kGlyphEnd; ++h) {
            if (h->highlight) {
                h->highlight = 0;
                DrawItemText(*h, h->attr, static_cast<int32_t>(h->x), static_cast<int32_t>(h->y), id, true);
            }
        }
        if (const MenuItem* first = FirstSelectable(w)) {
            p = first - w.items;
        }
    }
    // An arrow's key value is turned back into its row before stepping: 24 gives (24 - 20) / 2 + 1
    // = 3, and 36 or more gives row 0.
    if (id == kWindowCreation && p >= 20) {
        p = p < 36 ? (p - 20) / 2 + 1 : 0;
        if (const MenuItem* item = ItemWithValue(w, p)) {
            PointerTo(w, *item);
        }
    }
    const uint8_t keys = InputButtons;
    // Left wins over right and up over down, but one of each pair can act in the same step,
    // sideways first.
    if (keys & kButtonLeft) {
        p = SideStep(id, g, p, true);
    } else if (keys & kButtonRight) {
        p = SideStep(id, g, p, false);
    }
    const bool up = keys & kButtonUp, down = !up && (keys & kButtonDown);
    if (up || down) {
        p = VerticalStep(id, g, p, up);
    }
    // Cancel and back items are found by list position, because their values are not grid
    // positions; all others are found by value.
    MenuItem* target = ItemAt(w, p);
    if (target == nullptr || !IsCancelLike(*target)) {
        target = ItemWithValue(w, p);
    }
    if (target != nullptr && Selectable(*target)) {
        // Only the pointer moves here. currentValue follows in Hover on a later pass without a key
        // step.
        PointerTo(w, *target);
    } else if (MouseMode == 0 && (up || down)) {
        // Walk on past the holes of the grid to the next item that can be chosen.
        for (int64_t n = 0; n < g.K * g.R; ++n) {
            p = VerticalStep(id, g, p, up);
            if (MenuItem* next = ItemWithValue(w, p); next != nullptr && Selectable(*next)) {
                PointerTo(w, *next);
                break;
            }
        }
    }
    FinishKeyStep();
}

// Hover and choice over one window: highlights what lies under the pointer, and a fresh press
// chooses it once the choice is armed. Returns the hovered item, or null.
MenuItem* Hover(WindowRecord& w, bool keyStep, Rect& hoverRect) {
    // Highlights are rebuilt from nothing on each pass, so an item the pointer has left loses its
    // mark here. If items overlap, the last one in the list is returned.
    for (MenuItem* item = w.items; item != nullptr && item->glyph[0] != kGlyphEnd; ++item) {
        item->highlight = 0;
    }
    int32_t px = 0, py = 0;
    ui::GetPointer(px, py);
    MenuItem* hovered = nullptr;
    for (MenuItem* item = w.items; item != nullptr && item->glyph[0] != kGlyphEnd; ++item) {
        const Rect r = ItemRect(w, *item);
        if (!Selectable(*item) || !r.Holds(px, py)) {
            continue;
        }
        item->highlight = 1;
        // A cancel or back value would be no use as a grid position, so the last cell stands in
        // for it: 9 in a grid of 2 x 5.
        if (!keyStep) {
            w.currentValue = IsCancelLike(*item) ? static_cast<uint32_t>(w.columns * w.rows - 1)
                                                  : static_cast<uint32_t>(item->value);
        }
        // A held left button chooses again whenever ClickCooldown is 0. TownMenuMouse lowers it by
        // one per call, so holding the button there repeats the choice every 15 calls.
        const bool click = FreshLeftButton() || ((MouseButtons & kMouseLeft) && ClickCooldown == 0);
        if ((click || FreshConfirmKey()) && ChoiceArmed) {
            MenuChoice = item->value;
            ClickCooldown = 15;
            ui::PlayEffect(kSeChoose, true);
        }
        // Arming needs a pass with an item hovered and no confirm button held. While the choice is
        // unarmed, a button that is still down chooses nothing.
        if (!ConfirmHeld()) {
            ChoiceArmed = 1;
        }
        hoverRect = r;
        hovered = item;
    }
    return hovered;
}

void DrawHovered(const MenuItem& item, WindowId windowId, const Rect& rect, int slot) {
    // Codes from the arrows upward are shown pressed while a confirm button is down; text items
    // keep the cursor attribute.
    const bool picture = item.glyph[0] >= kGlyphArrowLeft;
    const uint32_t attr = picture && ConfirmHeld() ? kAttrPressed : kAttrCursor;
    DrawThroughSlot1(item, attr, windowId, rect);
    const WindowRecord& w = Windows[windowId];
    // The index comes from the item's address, so the item must be the element in the window's own
    // list, not a copy.
    hoverRestore[ui::DisplayPage()][slot] = HoverEntry{rect, windowId, static_cast<int32_t>(&item - w.items)};
}

void RestoreEntry(HoverEntry& entry, bool draw) {
    if (draw && entry.index >= 0 && entry.window < kWindowCount) {
        const WindowRecord& w = Windows[entry.window];
        // The list may have become shorter since the highlight was drawn, so the stored index is
        // checked again through ItemAt.
        if (const MenuItem* item = ItemAt(w, entry.index)) {
            DrawThroughSlot1(*item, item->attr, entry.window, entry.rect);
        }
    }
    // The entry is dropped even when nothing was drawn, so a stale highlight cannot be painted on
    // a later pass.
    entry = HoverEntry{};
}

void FinishFrame(bool chosenOnly) {
    // Stored before the handlers run, so FreshMenuPress no longer reports this press when asked
    // from inside them.
    RememberMenuInput();
    if (MessageMode() && !chosenOnly) {
        return;
    }
    // In message mode neither handler runs unless chosenOnly is set. A ClearFlag of 1 holds a
    // choice back, and the pass then counts as idle.
    if (MenuChoice != -1 && ClearFlag != 1) {
        TownHandleChoice();
    } else if (!chosenOnly) {
        TownIdle();
    }
}

// ---- the inn's loot windows

constexpr uint32_t kLootValues = 9;
// Values 0..23 form two columns of 12 rows: even values on the left, odd ones on the right. A step
// of 2 therefore stays in its column.
constexpr uint32_t kItemValues = 24;

bool HasSelectable(const WindowRecord& w, int64_t value) {
    const MenuItem* item = ItemWithValue(w, value);
    return item != nullptr && Selectable(*item);
}

void LootKeyStep() {
    WindowRecord& loot = Windows[kWindowInnLoot];
    int64_t p = loot.currentValue;
    // The current loot may have gone since the last pass; the step then starts from the first loot
    // that can still be chosen.
    if (!HasSelectable(loot, p)) {
        if (const MenuItem* first = FirstSelectable(loot)) {
            PointerTo(loot, *first);
            p = first->value;
        }
    }
    const uint8_t keys = InputButtons;
    if (keys & kButtonRight) {
        if (FirstSelectable(Windows[kWindowInnItems]) != nullptr) {
            PointerTo(Windows[kWindowInnItems], *FirstSelectable(Windows[kWindowInnItems]));
        }
    } else if (keys & (kButtonUp | kButtonDown)) {
        const bool up = keys & kButtonUp;
        // Nine tries cover the ring 0..8 once, ending at the starting value, so the loop stops
        // even if that is the only loot left.
        for (uint32_t n = 0; n < kLootValues; ++n) {
            p = up ? (p == 0 ? 8 : p - 1) : (p >= 8 ? 0 : p + 1);
            if (HasSelectable(loot, p)) {
                PointerTo(loot, *ItemWithValue(loot, p));
                break;
            }
        }
    }
    FinishKeyStep();
}

// Searches down one column of the members' items from value v by 2, wrapping at most twice; -1 when the
// column holds nothing.
int64_t SearchColumn(const WindowRecord& w, int64_t v) {
    for (int wraps = 0, n = 0; wraps <= 2 && n < 3 * 12; ++n) {
        if (HasSelectable(w, v)) {
            return v;
        }
        v += 2;
        if (v >= kItemValues) {
            // Taking off 24, an even number, keeps the column: from 21 the search tests 21, 23,
            // then 1.
            v -= kItemValues;
            ++wraps;
        }
    }
    return -1;
}

void ItemsKeyStep() {
    WindowRecord& items = Windows[kWindowInnItems];
    WindowRecord& loot = Windows[kWindowInnLoot];
    const MenuItem* firstLoot = FirstSelectable(loot);
    // With no item to choose, any key step leads back to the loot window.
    if (FirstSelectable(items) == nullptr) {
        if (firstLoot != nullptr) PointerTo(loot, *firstLoot);
        FinishKeyStep();
        return;
    }
    const int64_t start = items.currentValue;
    int64_t p = start;
    const uint8_t keys = InputButtons;
    if (keys & (kButtonLeft | kButtonRight)) {
        const bool left = keys & kButtonLeft;
        if (left && p % 2 == 0) {
            if (firstLoot != nullptr) PointerTo(loot, *firstLoot);
            FinishKeyStep();
            return;
        }
        // Both sideways keys go to the other column, starting at the same row and searching down:
        // from 7 the order is 6, 8, 10. Right from the right column thus wraps to the left one. If
        // that column is empty, left goes to the loot and right stays put.
        const int64_t found = SearchColumn(items, p % 2 == 0 ? p + 1 : p - 1);
        if (found >= 0) {
            PointerTo(items, *ItemWithValue(items, found));
        } else if (left) {
            if (firstLoot != nullptr) PointerTo(loot, *firstLoot);
        } else if (HasSelectable(items, start)) {
            PointerTo(items, *ItemWithValue(items, start));
        }
    } else if (keys & (kButtonUp | kButtonDown)) {
        const bool up = keys & kButtonUp;
        for (uint32_t n = 0; n < kItemValues; ++n) {
            // The wrap keeps the column: up from 1 gives 23 and down from 22 gives 0.
            p = up ? (p < 2 ? p + 22 : p - 2) : (p >= 22 ? p - 22 : p + 2);
            if (HasSelectable(items, p)) {
                PointerTo(items, *ItemWithValue(items, p));
                break;
            }
        }
    }
    FinishKeyStep();
}

// From `from`, counting up and wrapping, the first value that has a selectable item.
void PointerToNextValue(WindowRecord& w, uint32_t values) {
    int64_t v = w.currentValue;
    // The current value is tested first, so the pointer stays on it while it can still be chosen.
    // If nothing can be, neither the pointer nor currentValue changes.
    for (uint32_t n = 0; n < values; ++n, v = (v + 1) % values) {
        if (HasSelectable(w, v)) {
            PointerTo(w, *ItemWithValue(w, v));
            w.currentValue = static_cast<uint32_t>(v);
            return;
        }
    }
}

}  // namespace

bool FreshMenuPress() {
    const bool mouse = (MouseButtons & (kMouseLeft | kMouseRight)) && MouseButtons != lastMouse;
    const bool keys = (InputButtons & kPressKeys) && !(lastButtons & kPressKeys);
    return mouse || keys;
}

void RememberMenuInput() {
    lastButtons = InputButtons;
    lastMouse = MouseButtons;
}

InnWindow LastHoveredInnWindow() { return lastInnWindow; }

void ResetMenuInput() {
    // The repeat's clock runs on: only what was held, chosen and hovered is forgotten.
    const uint32_t repeatTime = KeyRepeatTime;
    // The assignment replaces the contents in place, so the references bound to these members at
    // the top of the namespace stay valid.
    uiMenuInput = UiMenuInputState{};
    KeyRepeatTime = repeatTime;
}

void ForgetMenuHover() {
    // Entries name a window and a list index. Clearing them on every page keeps
    // RedrawHoverHighlight from applying old indexes to a list that has since been replaced.
    for (auto& page : hoverRestore) {
        page[0] = page[1] = HoverEntry{};
    }
}

bool IsTopWindowActive() {
    return WindowStackDepth > 0 && (Windows[TopId()].flags & kWindowBusy) == 0 && !MessageMode();
}

bool IsPointerInTopWindow() {
    if (!IsTopWindowActive()) {
        return false;
    }
    // With a key down or in key mode the pointer's place does not matter; otherwise a menu could
    // not be stepped while the pointer rests outside it.
    if (InputButtons != 0 || MouseMode == 0) {
        return true;
    }
    return PointerInWindowBox(Windows[TopId()]);
}

void TownMenuKeyboard() {
    MenuChoice = -1;
    const WindowId top = TopId();
    // In these two windows a message is closed by any fresh press, which counts as cancel. The
    // press is remembered before returning so that the next pass does not see it as fresh again.
    if (WindowStackDepth > 0 && (top == kWindowYearReport || top == kWindowCharacterInfo) && MessageMode()) {
        if (FreshMenuPress()) {
            SubState &= static_cast<uint16_t>(~kSubStateMessage);
            MenuChoice = kValueCancel;
            ui::PlayEffect(kSeChoose, true);
            TownHandleChoice();
            RememberMenuInput();
            return;
        }
        ui::RefreshCursorShape();
    }
    // Cancel comes first, so an item chosen by Hover in the same pass replaces its value.
    Cancel(false);
    if (IsPointerInTopWindow()) {
        WindowRecord& w = Windows[top];
        const bool keyStep = w.kind == WindowKind::Menu && KeyStepDue();
        // The step precedes Hover so that the highlight appears on the new item in this same pass.
        if (keyStep) {
            MenuKeyStep(top);
        } else {
            CountDownRepeat();
        }
        Rect hoverRect;
        MenuItem* hovered = Hover(w, keyStep, hoverRect);
        if ((w.flags & kWindowBusy) == 0 && hovered != nullptr && MenuChoice == -1) {
            DrawHovered(*hovered, top, hoverRect, 0);
        }
    }
    FinishFrame(false);
}

void RedrawHoverHighlight() {
    const uint32_t page = ui::DisplayPage();
    const WindowId top = TopId();
    if (TownInnScreenShown() && WindowStackDepth > 0 && top == kWindowInnLoot) {
        const bool busy = (Windows[kWindowInnLoot].flags & kWindowBusy) || (Windows[kWindowInnItems].flags & kWindowBusy);
        // The two inn windows are restored together, one slot each, and if either is busy or a
        // message is up both entries are discarded undrawn.
        const bool draw = !busy && !MessageMode();
        RestoreEntry(hoverRestore[page][0], draw);
        RestoreEntry(hoverRestore[page][1], draw);
        return;
    }
    HoverEntry& entry = hoverRestore[page][0];
    const bool standing = WindowStackDepth > 0 && (Windows[top].flags & kWindowBusy) == 0;
    // An entry of a window that is no longer on top is discarded, since drawing it would paint
    // over the window now there.
    RestoreEntry(entry, standing && entry.window == top);
}

InnWindow PointerOverInnWindows() {
    const WindowRecord& loot = Windows[kWindowInnLoot];
    const WindowRecord& items = Windows[kWindowInnItems];
    if ((loot.flags & (kWindowOpening | kWindowRedraw)) || WindowStackDepth != 4 || TownOfferingPending()) {
        return InnWindow::None;
    }
    // The first pass that gets this far puts the pointer on a loot item and reports the loot
    // window without looking at where the pointer was.
    if (!innEntered) {
        innEntered = true;
        MoveCursorToNextLoot();
        return InnWindow::Loot;
    }
    if ((loot.flags & kWindowBusy) || (items.flags & kWindowBusy) || MessageMode()) {
        return InnWindow::None;
    }
    if (PointerInWindowBox(loot)) {
        return InnWindow::Loot;
    }
    return PointerInWindowBox(items) ? InnWindow::Items : InnWindow::None;
}

void MoveCursorToNextLoot() { PointerToNextValue(Windows[kWindowInnLoot], kLootValues); }

void MoveCursorToNextItem() {
    if (MouseMode != 0) {
        return;
    }
    // When the members' items have run out, the cursor moves to the loot, searching from value 0.
    if (FirstSelectable(Windows[kWindowInnItems]) == nullptr) {
        Windows[kWindowInnLoot].currentValue = 0;
        MoveCursorToNextLoot();
        return;
    }
    PointerToNextValue(Windows[kWindowInnItems], kItemValues);
}

void TownMenuMouse() {
    MenuChoice = -1;
    if (ClickCooldown > 0) {
        --ClickCooldown;
    }
    Cancel(true);
    const InnWindow over = PointerOverInnWindows();
    if (over != InnWindow::None) {
        const WindowId id = over == InnWindow::Loot ? kWindowInnLoot : kWindowInnItems;
        const bool keyStep = KeyStepDue();
        if (keyStep) {
            if (over == InnWindow::Loot) {
                LootKeyStep();
            } else {
                ItemsKeyStep();
            }
        } else {
            CountDownRepeat();
        }
        WindowRecord& w = Windows[id];
        Rect hoverRect;
        if (MenuItem* hovered = Hover(w, keyStep, hoverRect); hovered != nullptr && MenuChoice == -1) {
            DrawHovered(*hovered, id, hoverRect, over == InnWindow::Loot ? 0 : 1);
        }
    }
    // Set only after Cancel has read the value of the previous pass.
    lastInnWindow = over;
    FinishFrame(false);
}
