/*
 * Keeps the warehouse and the characters' item slots in step: it fills the warehouse, equipment
 * and item magic windows from the records, exchanges and sorts items, and takes in items sent from
 * the inn. A slot is free when its record is empty, so moving an item means copying the record and
 * zeroing the source. EquipFromWarehouse only exchanges two records; RearrangeSpareSlots and
 * RefillVacatedSlot then close the gaps among a character's slots. For the inn, the asking methods
 * check for room and put the question, and the sending methods store the item before they rebuild
 * the inn's menus.
 */
#include "town/WarehouseAgent.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/ItemMagic.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "script/ScenarioLoader.h"
#include "town/InnScreen.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

WarehouseAgent* GameWarehouseAgent = nullptr;

namespace {

constexpr uint32_t kCategoryOther = 7;  // medicines and whatever no race may use
constexpr uint32_t kCategories = 8;
// Slots 0 to 3 take an item from the warehouse only if its slotType equals the slot number. Slots
// 4 and 5 are spares and take any type the character's race may use.
constexpr uint32_t kSpareFirst = 4;
constexpr uint32_t kSpareSecond = 5;
constexpr uint8_t kMedicineType = 3;

// The first glyph of an item row: the category picture, code (category - 15).
uint16_t Icon(uint32_t category) { return static_cast<uint16_t>(category - 15u); }

// Empty-slot pictures of window 54 by race and slot (slots 4 and 5 share one).
constexpr uint8_t kEmptySlotIcons[4][kItemSlots] = {
    {0, 3, 5, 7, 13, 13},
    {2, 4, 6, 7, 13, 13},
    {1, 3, 5, 7, 13, 13},
    {2, 4, 6, 7, 13, 13},
};

// The category order of each sort button.
constexpr uint8_t kSortOrders[kCategories][kCategories] = {
    {0, 3, 5, 7, 1, 2, 4, 6}, {1, 3, 5, 7, 0, 2, 4, 6}, {2, 4, 6, 7, 0, 1, 3, 5}, {3, 0, 1, 5, 7, 2, 4, 6},
    {4, 2, 6, 7, 0, 1, 3, 5}, {5, 0, 1, 3, 7, 2, 4, 6}, {6, 2, 4, 7, 0, 1, 3, 5}, {7, 0, 1, 2, 3, 4, 5, 6},
};
// The position is the category number and also the row of kSortOrders, so both tables must keep
// the same order.
const char* const kSortButtons[kCategories] = {"剣", "斧", "杖", "鎧", "衣", "盾", "飾", "薬"};

// The rows of a page come first and the eight sort buttons follow them, so kWarehousePageItems + 8
// must not pass this index. The arrows take two items, 42 and 43, which is why the page number
// starts at 44.
constexpr uint32_t kListDoneItem = 40;
constexpr uint32_t kListLabelItem = 41;
constexpr uint32_t kListArrowItem = 42;
constexpr uint32_t kListPageItem = 44;
constexpr uint32_t kListCountItem = 45;
constexpr uint32_t kListEndItem = 46;

void Set(WindowId id, uint32_t index, const char* utf8, uint32_t attr, int32_t column, int32_t row,
         int32_t value = kValueNone) {
    SetTownItem(id, index, TalkText(utf8), attr, column, row, value);
}

void SetCode(WindowId id, uint32_t index, MenuCode code, uint32_t attr, int32_t column, int32_t row,
             int32_t value = kValueNone) {
    SetTownItem(id, index, MenuText(code), attr, column, row, value);
}

// A number written over blank cells of an item, from glyph `at`, `width` digits.
void PutNumber(MenuItem& item, uint32_t at, uint32_t value, int32_t width, uint16_t pad) {
    NumberToGlyphs(item.glyph + at, static_cast<size_t>(width), static_cast<int32_t>(value), width, false, pad);
}

uint32_t PlanetSum(const ItemRecord& item) {
    uint32_t sum = 0;
    for (uint8_t v : item.planets) sum += v;
    return sum;
}

void Clear(ItemRecord& item) { std::memset(&item, 0, sizeof item); }

// Overwrites whatever `to` holds, so callers make sure it is empty first. The two must be
// different records, or the item would be erased.
void MoveItem(ItemRecord& from, ItemRecord& to) {
    to = from;
    Clear(from);
}

// A refusal of the equipment exchange: one line in the talk window and the refusal sound. An
// empty page keeps the line up until a press; without one the talk would close as it opened.
void RefuseExchange(const char* utf8) {
    ShowTalk(TalkText(utf8), kAttrHeading, kNoTalkText, 0, kNoTalkText, 0);
    CurrentMessagePage = 0;
    EmptyPage(0);
    OpenTalk(13, 9, 12, 1);
    PlaySe(kSeRefusal, false);
}

// Caps the saved count at the array size, so a loop over it stays inside Saved.roster.
uint32_t RosterCount() { return std::min(Saved.rosterCount, kRosterSize); }

// A medicine's name by its mixture number, from the table the field's appraisal line reads too.
const char* MedicineName(const ItemRecord& item) { return ::MedicineName(item.spellMpCost); }

}  // namespace

// Rebuilds every item of the list for one page; a page past the end shows the last one. The rows
// fill two columns of 16, so row item 17 stands at column 12, row 1. Each row's value is its place
// on the page, and the warehouse index is page * kWarehousePageItems plus that value.
void BuildWarehouseListMenu(uint32_t page) {
    page = std::min(page, kWarehousePages - 1);
    const WindowId id = kWindowWarehouse;
    MenuItem* list = TownMenuList(id);
    for (uint32_t n = 0; n < kWarehousePageItems; ++n) {
        const int32_t column = static_cast<int32_t>(n / 16) * 12;
        const int32_t row = static_cast<int32_t>(n % 16);
        const ItemRecord& item = Warehouse.items[page * kWarehousePageItems + n];
        if (item.Empty()) {
            Set(id, n, "　－－－－－－－－－－－", kAttrHeading, column, row, static_cast<int32_t>(n));
        } else {
            // The blank text sets up the item's place, colour and value; SetItemRowGlyphs then
            // writes the row into it, so this order must stay.
            Set(id, n, "　", kAttrNormal, column, row, static_cast<int32_t>(n));
            SetItemRowGlyphs(list[n], item);
        }
    }
    for (uint32_t b = 0; b < kCategories; ++b) {
        Set(id, kWarehousePageItems + b, kSortButtons[b], kAttrHeading, static_cast<int32_t>(5 + 2 * b), 16,
            kWarehouseSortFirst + static_cast<int32_t>(b));
    }
    Set(id, kListDoneItem, "終了", kAttrHighlight, 22, 16, kWarehouseDone);
    Set(id, kListLabelItem, "並べ替え：　／　／　／　／　／　／　／　　", kAttrHeading, 0, 16);
    SetCode(id, kListArrowItem, MenuCode::LeftArrow, kAttrHighlight, 1, 17, kWarehousePreviousPage);
    SetCode(id, kListArrowItem + 1, MenuCode::RightArrow, kAttrHighlight, 3, 17, kWarehouseNextPage);
    Set(id, kListPageItem, "　／　", kAttrHighlight, 5, 17);
    // The digits go into the blank cells around the slash, here glyphs 0 and 2, and the page is
    // counted from 1 for display. In the count item below, the slash is glyph 3, so the two
    // three-digit numbers start at 0 and 4.
    PutNumber(list[kListPageItem], 0, page + 1, 1, kGlyphSpace);
    PutNumber(list[kListPageItem], 2, kWarehousePages, 1, kGlyphSpace);
    Set(id, kListCountItem, "　　　／　　　個", kAttrHighlight, 15, 17);
    PutNumber(list[kListCountItem], 0, CountWarehouseItems(), 3, kGlyphSpace);
    PutNumber(list[kListCountItem], 4, kWarehouseSlots, 3, kGlyphSpace);
    SetCode(id, kListEndItem, MenuCode::End, 0, 0, 0);
}

uint32_t CountWarehouseItems() {
    return static_cast<uint32_t>(
        std::count_if(std::begin(Warehouse.items), std::end(Warehouse.items), [](const ItemRecord& i) { return !i.Empty(); }));
}

// Returns the lowest free index, or -1 when the warehouse is full. Callers must test for -1 before
// using it as an index.
int32_t FindFreeWarehouseSlot() {
    for (uint32_t w = 0; w < kWarehouseSlots; ++w) {
        if (Warehouse.items[w].Empty()) return static_cast<int32_t>(w);
    }
    return -1;
}

// On success the caller's record is left zeroed, so what is needed from it must be read before the
// call. An empty item also returns false, just as a full warehouse does.
bool StoreItemInWarehouse(ItemRecord& item) {
    const int32_t slot = FindFreeWarehouseSlot();
    // A full warehouse keeps the item where it was: nothing may vanish on the way in.
    if (item.Empty() || slot < 0) return false;
    MoveItem(item, Warehouse.items[slot]);
    return true;
}

// Lists the roster indexes of the living without gaps and returns their number. If roster entry 1
// of three is dead, the list holds 0, 2 and the count is 2.
uint32_t ListRosterAvailable() {
    uint32_t n = 0;
    for (uint32_t i = 0; i < RosterCount(); ++i) {
        if (!Saved.roster[i].Dead()) CharacterListIndex[n++] = i;
    }
    CharacterListCount = n;
    return n;
}

// Item 0 is the name, and slot n stands at item n + 1 with the value n. The cancel row and the
// arrows have fixed places from item 7 on, so more than six slots would run into them.
void BuildEquipmentMenu(uint32_t rosterIndex) {
    if (rosterIndex >= kRosterSize) return;
    const CharacterRecord& record = Saved.roster[rosterIndex];
    const WindowId id = kWindowEquipment;
    MenuItem* list = TownMenuList(id);
    SetNameRow(list[0], record.name, kAttrHeading, 0, 0, kValueNone);
    for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
        const ItemRecord& item = record.items[slot];
        const int32_t row = static_cast<int32_t>(slot + 1);
        if (item.Empty()) {
            Set(id, slot + 1, "　－－－－－－－－－－－", kAttrHeading, 0, row, static_cast<int32_t>(slot));
            // Puts the picture of the missing kind of item over the first blank. For race 0, slot
            // 0 the category is 0, so the code is 0 - 15, stored as 0xFFF1. The table has four
            // rows, so Race() must stay below 4.
            list[slot + 1].glyph[0] = Icon(kEmptySlotIcons[record.Race()][slot]);
        } else {
            Set(id, slot + 1, "　", kAttrNormal, 0, row, static_cast<int32_t>(slot));
            SetItemRowGlyphs(list[slot + 1], item);
        }
    }
    Set(id, 7, "キャンセル　　　　　　", kAttrHeading, 0, 7, kEquipmentCancel);
    SetCode(id, 8, MenuCode::LeftArrow, kAttrHighlight, 5, 8, kEquipmentPrevious);
    SetCode(id, 9, MenuCode::RightArrow, kAttrHighlight, 6, 8, kEquipmentNext);
    SetCode(id, 10, MenuCode::End, 0, 0, 0);
}

// Exchanges one carried slot with one warehouse slot, either of which may be empty. The checks
// come before any change, so false means both records are untouched. True also covers two empty
// slots, where nothing moves.
bool EquipFromWarehouse(uint32_t rosterIndex, uint32_t slot, uint32_t warehouseIndex) {
    if (rosterIndex >= kRosterSize || slot >= kItemSlots || warehouseIndex >= kWarehouseSlots) return false;
    CharacterRecord& record = Saved.roster[rosterIndex];
    ItemRecord& carried = record.items[slot];
    ItemRecord& stored = Warehouse.items[warehouseIndex];
    if (carried.Empty() && stored.Empty()) return true;
    // Each race has one bit in raceMask: a mask of 5 allows races 0 and 2. An item with mask 0 is
    // refused for every race.
    if (!stored.Empty() && (stored.raceMask & (1u << record.Race())) == 0) {
        RefuseExchange("異なる種族の装備品です！");
        return false;
    }
    const bool equipmentSlot = slot < kSpareFirst;
    // For slots 0 to 3 the stored item must belong in the chosen slot and match the type of the
    // item it replaces. An empty warehouse slot passes, as that only takes the carried item off.
    if (equipmentSlot && !stored.Empty() &&
        ((!carried.Empty() && carried.slotType != stored.slotType) || stored.slotType != slot)) {
        RefuseExchange("装備する箇所が違います！");
        return false;
    }
    if (!stored.Empty()) {
        // This also serves an empty carried slot: the swap then leaves the warehouse slot empty.
        std::swap(carried, stored);
        PlaySe(kSeEquip, false);
        return true;
    }
    // Here the warehouse slot is empty and the carried one is not, since two empty slots returned
    // earlier.
    MoveItem(carried, stored);
    return true;
}

// Expects items[slot] to be empty already, because the move overwrites it. The first spare of the
// right type wins. If slot 1 was vacated and the spares hold types 1 and 2, the first goes to slot
// 1 and the second moves up from slot 5 to slot 4.
void RefillVacatedSlot(CharacterRecord& record, uint32_t slot) {
    ItemRecord* items = record.items;
    if (slot < kEquipmentSlots) {
        if (!items[kSpareFirst].Empty() && items[kSpareFirst].slotType == slot) {
            MoveItem(items[kSpareFirst], items[slot]);
            if (!items[kSpareSecond].Empty()) MoveItem(items[kSpareSecond], items[kSpareFirst]);
        } else if (!items[kSpareSecond].Empty() && items[kSpareSecond].slotType == slot) {
            MoveItem(items[kSpareSecond], items[slot]);
        }
    } else if (slot == kSpareFirst && !items[kSpareSecond].Empty()) {
        MoveItem(items[kSpareSecond], items[kSpareFirst]);
    }
    // "No spell item" is slot 0 in the records the equipment exchange leaves.
    if (record.magicSlot == static_cast<int32_t>(slot)) record.magicSlot = 0;
}

// Tidies the slots after an exchange at `slot`. An emptied slot is refilled from the spares, while
// an item in a spare slot moves to its own equipment slot if that is free. A type 2 item put into
// slot 4 ends up in slot 2 when slot 2 was empty.
void RearrangeSpareSlots(uint32_t rosterIndex, uint32_t slot) {
    if (rosterIndex >= kRosterSize || slot >= kItemSlots) return;
    CharacterRecord& record = Saved.roster[rosterIndex];
    ItemRecord* items = record.items;
    if (items[slot].Empty()) {
        RefillVacatedSlot(record, slot);
        return;
    }
    if (slot < kSpareFirst) return;
    const uint8_t type = items[slot].slotType;
    // The type is used as an index, so it is compared with kEquipmentSlots before items[type] is
    // read.
    if (type < kEquipmentSlots && items[type].Empty()) MoveItem(items[slot], items[type]);
    // Spares fill from slot 4, so a lone item in slot 5 moves up, whether slot 4 was just vacated
    // or was empty before.
    if (items[kSpareFirst].Empty() && !items[kSpareSecond].Empty()) MoveItem(items[kSpareSecond], items[kSpareFirst]);
}

void BuildItemMagicLine(const ItemRecord& item) {
    const WindowId id = kWindowItemMagic;
    MenuItem* list = TownMenuList(id);
    if (item.Empty()) {
        Set(id, 0, "魔法：　　　　　　　　　　　", kAttrHeading, 0, 0);
        Set(id, 1, "火－水－木－月－太－金－土－", kAttrHighlight, 0, 1);
        SetCode(id, 2, MenuCode::End, 0, 0, 0);
        return;
    }
    // This text is built in Shift-JIS and goes straight into MenuText; TalkText expects UTF-8 and
    // would convert it again.
    std::string text = Sjis("魔法：");
    if (item.slotType == kMedicineType) {
        text += MedicineName(item);
    } else if (item.magic != 0) {
        // The spell number is the low seven bits, so 0x85 names the same spell as 5.
        text += SpellName(item.magic & 0x7F);
    } else {
        text += Sjis("－－－－－－－－－－－");
    }
    SetTownItem(id, 0, MenuText(std::string_view(text)), kAttrHeading, 0, 0, kValueNone);
    Set(id, 1, "火－水－木－月－太－金－土－", kAttrHighlight, 0, 1);
    for (uint32_t k = 0; k < kPlanetCount; ++k) {
        // Planet and dash alternate in the text, so the digit for planet k replaces glyph 2k + 1:
        // planet 2 goes to glyph 5. There is one cell per value, so 12 is shown as 9.
        PutNumber(list[1], 2 * k + 1, std::min<uint32_t>(item.planets[k], 9), 1, kGlyphDigitZero);
    }
    SetCode(id, 2, MenuCode::End, 0, 0, 0);
}

// Sorts by the button's category order and, within a category, by falling planet sum. The items
// end up at the front without gaps. It works from a copy, because the loop below writes over
// Warehouse.items while it is still picking items.
void SortWarehouse(uint32_t button) {
    if (button >= kCategories) return;
    std::vector<ItemRecord> items;
    for (const ItemRecord& item : Warehouse.items) {
        if (!item.Empty()) items.push_back(item);
    }
    // The stable sort keeps items with equal sums in their warehouse order, and the pass over the
    // categories below keeps this order within each category.
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemRecord& a, const ItemRecord& b) { return PlanetSum(a) > PlanetSum(b); });
    uint32_t next = 0;
    // Each row of kSortOrders names all eight categories once. A category left out would lose its
    // items here, and one named twice would double them.
    for (uint8_t category : kSortOrders[button]) {
        for (const ItemRecord& item : items) {
            if (ItemCategory(item, kCategoryOther) == category) Warehouse.items[next++] = item;
        }
    }
    // The slots behind the last item still hold records from before the sort; left uncleared, they
    // would be second copies.
    for (; next < kWarehouseSlots; ++next) Clear(Warehouse.items[next]);
}

// ---- the inn sends items here

namespace {

constexpr const char* kWarehouseFull = "倉庫がいっぱいで送ることが出来ません。";

void AskSend(const ItemRecord& item) {
    const std::string name = ItemNameTrimmed(item);
    SetMenuItem(TalkItems[0], MenuText(std::string_view(name)), kAttrHeading, 0, 0, kValueNone);
    // The question starts right behind the name. Each full-width glyph takes two bytes, so a name
    // of 10 bytes puts it at column 5.
    SetMenuItem(TalkItems[1], TalkText("を倉庫へ送りますか？"), kAttrNormal, static_cast<int32_t>(name.size() / 2), 0,
                kValueNone);
    SetEndItem(TalkItems[2]);
    MarkWindowForRedraw(kWindowTalk, 0);
    OpenItemYesNo();
}

}  // namespace

// Only puts the question; the item moves in SendFoundItemToWarehouse. After a refusal the item's
// menu is shown again, so the player can choose something else. An item with raceMask 0 is turned
// away here because EquipFromWarehouse would not hand it to any race.
void WarehouseAgent::AskSendFoundItemToWarehouse(uint32_t k) {
    const ItemRecord& item = FoundItemRecord(k);
    if (FindFreeWarehouseSlot() < 0) {
        InnRefusal(kWarehouseFull);
        ShowFoundItemMenu(k);
    } else if (item.raceMask == 0) {
        InnRefusal("装備できないアイテムは倉庫に送れません。");
        ShowFoundItemMenu(k);
    } else {
        AskSend(item);
    }
}

void WarehouseAgent::AskSendMemberItemToWarehouse(uint32_t i) {
    if (FindFreeWarehouseSlot() < 0) {
        InnRefusal(kWarehouseFull);
        ShowMemberItemMenu(i);
    } else {
        // The item stays with the member until SendMemberItemToWarehouse is called, so a "no"
        // needs nothing undone.
        AskSend(MemberItem(i));
    }
}

void WarehouseAgent::SendFoundItemToWarehouse(uint32_t k) {
    if (k >= kFoundItemSlots) return;
    // The item leaves the found list only once the warehouse has taken it.
    if (!StoreItemInWarehouse(CurrentScenario.foundItems[k])) {
        InnRefusal(kWarehouseFull);
        return;
    }
    // Clears the item's own bit and leaves the others: for k = 3 the mask loses the value 8. The
    // mask changes before the menu is rebuilt and the cursor moves on.
    SetFoundItemMask(FoundItemMask() & ~(1u << k));
    if (GameInnScreen != nullptr) GameInnScreen->BuildFoundItemMenu();
    MarkWindowForRedraw(kWindowInnLoot, 0);
    MoveCursorToNextLoot();
}

void WarehouseAgent::SendMemberItemToWarehouse(uint32_t i) {
    if (!StoreItemInWarehouse(MemberItem(i))) {
        InnRefusal(kWarehouseFull);
        return;
    }
    // Storing has emptied the slot, which RefillVacatedSlot needs. The index i runs on across the
    // members, so the remainder gives the slot: with six slots each, i = 8 is slot 2. The menus
    // are rebuilt afterwards, since a spare may have moved.
    RefillVacatedSlot(MemberOfItem(i), i % kItemSlots);
    if (GameInnScreen != nullptr) GameInnScreen->BuildMemberItemMenus();
    MarkWindowForRedraw(kWindowInnItems, 0);
    MoveCursorToNextItem();
}
