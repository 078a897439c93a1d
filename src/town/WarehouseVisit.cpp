// A character's visit to the warehouse: the place banner, the magic line for a character who
// knows items, the warehouse list with its pages and sorting, and the equipment window in which
// a warehouse item changes places with one of the character's slots.
#include "town/WarehouseVisit.h"

#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/FacilityKit.h"
#include "town/PartyForming.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "town/WarehouseAgent.h"
#include "ui/MenuInput.h"
#include "ui/TownWindows.h"

namespace {

constexpr uint32_t kRowsPerColumn = 16;
constexpr int32_t kRowWidth = 192;  // a warehouse row: the icon and eleven name cells

// Remembers which item window 55 shows: 0 to 255 for a warehouse item, kWarehouseSlots + slot for
// a carried one, so the two kinds share one key without clashing. kNoMagicLine matches no item and
// forces the next line to be rebuilt.
auto& magicLineShown = townFacility.magicLineShown;

void Close(WindowId id) { Windows[id].flags |= kWindowClosing; }

void OpenWarehouseList() {
    magicLineShown = kNoMagicLine;
    // Two columns of sixteen rows make up the 32 items of a page.
    OpenWindow(TownMenuList(kWindowWarehouse), kWindowWarehouse,
               {.column = 7, .row = 5, .width = 24, .height = 18, .columns = 2, .rows = 16});
}

// The banner has opened: a character who knows items sees the magic line first.
void BannerOpened() {
    ItemKnowledgeShown = (Visitor().flags & kFlagAppraisal) != 0 ? 1 : 0;
    // Without the knowledge flag the list opens at once. Otherwise the magic window opens first,
    // and its own turn in HandleWarehouseWindows opens the list.
    if (ItemKnowledgeShown == 0) {
        OpenWarehouseList();
        return;
    }
    OpenWindow(TownMenuList(kWindowItemMagic), kWindowItemMagic,
               {.column = 7, .row = 24, .width = 14, .height = 2, .kind = WindowKind::Display, .horizontal = true});
}

void ShowMagicLine(const ItemRecord& item, uint32_t shown) {
    // Runs again and again while the cursor rests, so an item already on show costs no rebuild and
    // no redraw.
    if (ItemKnowledgeShown == 0 || shown == magicLineShown) return;
    magicLineShown = shown;
    BuildItemMagicLine(item);
    MarkWindowForRedraw(kWindowItemMagic, 0);
}

// Row 5 of page 2 is item 2 x 32 + 5 = 69.
uint32_t WarehouseIndex(uint32_t row) { return WarehousePage * kWarehousePageItems + row; }

void ShowPage() {
    BuildWarehouseListMenu(WarehousePage);
    MarkWindowForRedraw(kWindowWarehouse, 0);
    // After a page change or a sort the same key may stand for another item, so the remembered one
    // is dropped.
    magicLineShown = kNoMagicLine;
}

void WarehouseChoice(int32_t value) {
    if (value == kValueNone) {
        const uint32_t cursor = Windows[kWindowWarehouse].currentValue;
        // The cursor can also rest on the sort and page buttons (32 and up); the line then stays
        // as it was.
        if (cursor < kWarehousePageItems) ShowMagicLine(Warehouse.items[WarehouseIndex(cursor)], WarehouseIndex(cursor));
    } else if (value >= 0 && value < static_cast<int32_t>(kWarehousePageItems)) {
        // This is the row on the page, not the warehouse index; the page is added when the
        // exchange is made.
        ChosenIndex = value;
        ListRosterAvailable();
        // The list of the living has just been rebuilt, so the position is checked before it is
        // used as an index.
        if (ListPosition >= CharacterListCount) return;
        SelectedCharacter = CharacterListIndex[ListPosition];
        BuildEquipmentMenu(SelectedCharacter);
        magicLineShown = kNoMagicLine;
        OpenWindow(TownMenuList(kWindowEquipment), kWindowEquipment,
                   {.column = 13, .row = 6, .width = 12, .height = 9, .columns = 1, .rows = 7});
    } else if (value >= kWarehouseSortFirst && value <= kWarehouseSortLast) {
        // Value 35, for example, is sort button 3.
        SortWarehouse(static_cast<uint32_t>(value - kWarehouseSortFirst));
        ShowPage();
        PlaySe(kSeYes, false);
    } else if (value == kWarehouseDone) {
        Close(kWindowWarehouse);
    } else if (value == kWarehousePreviousPage || value == kWarehouseNextPage) {
        const bool back = value == kWarehousePreviousPage;
        // Pages wrap round: back from 0 leads to 7, forward from 7 leads to 0.
        WarehousePage = back ? (WarehousePage == 0 ? kWarehousePages - 1 : WarehousePage - 1)
                             : (WarehousePage + 1 >= kWarehousePages ? 0 : WarehousePage + 1);
        ShowPage();
    }
}

// The exchange is done: the spare slots settle, both lists show it, and the equipment closes
// with the pointer back on the warehouse row.
void Exchanged(uint32_t slot) {
    // Must come before the equipment menu is built, or that menu would show the slots as they were
    // before the spares moved.
    RearrangeSpareSlots(SelectedCharacter, slot);
    BuildEquipmentMenu(SelectedCharacter);
    BuildWarehouseListMenu(WarehousePage);
    const WindowRecord& list = Windows[kWindowWarehouse];
    const uint32_t row = static_cast<uint32_t>(ChosenIndex);
    // Row 20 lies in the second column, fifth line: 192 to the right of the first column and 64
    // below the top row.
    const int32_t left = list.x + 16 + static_cast<int32_t>(row / kRowsPerColumn) * kRowWidth;
    const int32_t top = list.y + 16 + static_cast<int32_t>(row % kRowsPerColumn) * 16;
    SetRedrawRegion(left, left + kRowWidth, top, top + 16, 0);
    RedrawRegionKeep[0] = 1;
    // Set after the list has been rebuilt, so that the rebuild cannot overwrite it.
    TownMenuList(kWindowWarehouse)[row].highlight = 1;
    magicLineShown = kNoMagicLine;
    Close(kWindowEquipment);
}

void EquipmentChoice(int32_t value) {
    if (value == kValueNone) {
        const uint32_t slot = Windows[kWindowEquipment].currentValue;
        if (slot < kItemSlots && SelectedCharacter < kRosterSize) {
            ShowMagicLine(Saved.roster[SelectedCharacter].items[slot], kWarehouseSlots + slot);
        }
    } else if (value >= 0 && value < static_cast<int32_t>(kItemSlots)) {
        const uint32_t slot = static_cast<uint32_t>(value);
        // On a refusal EquipFromWarehouse has already given the reason, and the window stays open
        // for another slot.
        if (ChosenIndex >= 0 && EquipFromWarehouse(SelectedCharacter, slot, WarehouseIndex(static_cast<uint32_t>(ChosenIndex)))) {
            Exchanged(slot);
        }
    } else if (value == kEquipmentCancel) {
        Close(kWindowEquipment);
    } else if ((value == kEquipmentPrevious || value == kEquipmentNext) && CharacterListCount > 0) {
        const uint32_t last = CharacterListCount - 1;
        // With four characters, back from position 0 leads to 3, as does a position beyond the
        // end; forward from 3 leads to 0.
        if (value == kEquipmentPrevious) ListPosition = ListPosition == 0 || ListPosition > last ? last : ListPosition - 1;
        else ListPosition = ListPosition >= last ? 0 : ListPosition + 1;
        SelectedCharacter = CharacterListIndex[ListPosition];
        BuildEquipmentMenu(SelectedCharacter);
        MarkWindowForRedraw(kWindowEquipment, 0);
        magicLineShown = kNoMagicLine;
    }
}

}  // namespace

void OpenWarehouse() {
    WarehousePage = 0;
    // The first page is built here, before the banner opens, because OpenWarehouseList opens the
    // list without filling it.
    BuildWarehouseListMenu(0);
    SetTownItem(kWindowPlaceBanner, 0, TalkText("倉庫"), kAttrNormal, 0, 0, kValueNone);
    OpenWindow(TownMenuList(kWindowPlaceBanner), kWindowPlaceBanner,
               {.column = 18, .row = 2, .width = 2, .height = 1, .kind = WindowKind::Display, .horizontal = true});
}

void HandleWarehouseWindows() {
    const int32_t value = MenuChoice;
    switch (TownWindowId) {
        case kWindowPlaceBanner: BannerOpened(); break;
        case kWindowItemMagic: OpenWarehouseList(); break;
        case kWindowWarehouse: WarehouseChoice(value); break;
        case kWindowEquipment: EquipmentChoice(value); break;
        default: break;
    }
}
