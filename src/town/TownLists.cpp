/*
 * Builds the town's character, item, herb and goods lists as menu items and speaks the facility
 * keepers' stock lines. The builders filter their source records, write the rows into the window's
 * shared menu array, finish with a cancel row and an end item, and may then open a window. Because
 * filtering changes positions, the character, item and herb lists also store which record or
 * combination each row stands for. The lists and paging live in shared state, so a new build
 * replaces the previous contents. The keepers' lines are chosen by CurrentFacility, which the
 * farewell finally resets.
 */
#include "town/TownLists.h"

#include <cstring>
#include <string>

#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

constexpr uint32_t kRowGlyphs = 12;     // an item row: the icon and eleven name cells
constexpr uint32_t kCategoryFallback = 7;
constexpr uint8_t kMedicineType = 3;
constexpr uint32_t kHerbMixRows = 8;
constexpr uint32_t kGoodsRows = 9;
constexpr int32_t kCellPixels = 16;

// Remembers the last filter used for the ordinary character list, so that RefreshCharacterList can
// rebuild it under the same rule.
auto& characterListFilter = townLists.characterListFilter;

// The saved count is capped at the array size, so loops bounded by it stay inside Saved.roster.
uint32_t RosterCount() { return Saved.rosterCount < kRosterSize ? Saved.rosterCount : kRosterSize; }

// The index must be within the roster, since the record is read before the filter is looked at. An
// unknown filter lets nobody through.
bool Passes(uint32_t filter, uint32_t index) {
    const bool party = InParty(Saved, index);
    const bool dead = Saved.roster[index].Dead();
    switch (filter) {
        case kListNotInParty: return !party;
        case kListAll: return true;
        case kListInParty: return party;
        case kListJoinable: return !party && !dead;
        case kListAlive: return !dead;
        case kListAliveInParty: return party && !dead;
        case kListDead: return dead;
        default: return false;
    }
}

// The mark behind a listed name: in the party, in training, dead; the later one wins.
uint16_t StateMark(uint32_t index) {
    const CharacterRecord& record = Saved.roster[index];
    uint16_t mark = kGlyphSpace;
    if (InParty(Saved, index)) mark = kGlyphInParty;
    if (record.training != 0) mark = kGlyphInTraining;
    if (record.Dead() || record.yearsSinceDeath != 0) mark = kGlyphDead;
    return mark;
}

uint16_t CategoryIcon(const ItemRecord& item) {
    return static_cast<uint16_t>(ItemCategory(item, kCategoryFallback) - 15u);
}

void SetItem(WindowId id, uint32_t index, const char* utf8, uint32_t attr, int32_t column, int32_t row,
             int32_t value) {
    SetTownItem(id, index, TalkText(utf8), attr, column, row, value);
}

void SetCode(WindowId id, uint32_t index, MenuCode code, uint32_t attr, int32_t column, int32_t row, int32_t value) {
    SetTownItem(id, index, MenuText(code), attr, column, row, value);
}

// Replaces only the glyphs and their count, so the item must already have its position and colour.
// There is room for one digit: 12 is shown as 9.
void SetDigit(MenuItem& item, uint32_t value) {
    item.glyph[0] = static_cast<uint16_t>(kGlyphDigitZero + (value > 9 ? 9 : value));
    item.glyph[1] = kGlyphEnd;
    item.count = 1;
}

}  // namespace

// Writes roster indices in roster order and without an end marker; the returned count is the only
// bound. The two output arrays let a dead list be built without disturbing the ordinary one.
uint32_t ListCharacters(uint32_t filter, bool second) {
    uint32_t* out = second ? DeadListIndex : CharacterListIndex;
    uint32_t n = 0;
    for (uint32_t i = 0; i < RosterCount(); ++i) {
        if (Passes(filter, i)) out[n++] = i;
    }
    return n;
}

// The row is first filled with blanks, then overlaid up to the name's end mark, so a short name
// leaves no stale glyphs. Glyph codes from kGlyphPortraitStrip upward are replaced by spaces.
void SetNameRow(MenuItem& row, const uint16_t name[kNameGlyphs], uint32_t attr, int32_t column, int32_t rowIndex,
                int32_t value) {
    SetMenuItem(row, TalkText("　　　　　　　　　　　"), attr, column, rowIndex, value);
    for (uint32_t g = 0; g + 1 < kNameGlyphs && name[g] != kGlyphEnd; ++g) {
        row.glyph[g] = name[g] < kGlyphPortraitStrip ? name[g] : kGlyphSpace;
    }
}

// The items are n names, the cancel row, n state marks and the end item. With two characters,
// names are 0 and 1, cancel is 2, marks are 3 and 4, and the end is 5. The marks sit on the names'
// own rows, so the window height is only n + 1. With no matches the list is still filled but no
// window opens.
uint32_t OpenCharacterList(uint32_t filter, bool buildOnly, bool deadList) {
    uint32_t& count = deadList ? DeadListCount : CharacterListCount;
    count = 0;
    // The dead list leaves the filter alone; otherwise a later refresh of the ordinary list would
    // show the wrong characters.
    if (!deadList) characterListFilter = filter;
    if (RosterCount() == 0 && !buildOnly) {
        return 0;
    }
    const WindowId id = deadList ? kWindowDeadList : kWindowCharacters;
    const uint32_t n = ListCharacters(filter, deadList);
    const uint32_t* rows = deadList ? DeadListIndex : CharacterListIndex;
    MenuItem* list = TownMenuList(id);
    for (uint32_t r = 0; r < n; ++r) {
        const CharacterRecord& record = Saved.roster[rows[r]];
        SetNameRow(list[r], record.name, kAttrNormal, 0, static_cast<int32_t>(r), static_cast<int32_t>(r));
        // A name is shown without the blank cells behind it.
        list[r].count = NameLength(record);
        list[r].glyph[list[r].count] = kGlyphEnd;
    }
    SetItem(id, n, "キャンセル　　　　　　", kAttrHeading, 0, static_cast<int32_t>(n), deadList ? kValueBack : kValueCancel);
    for (uint32_t r = 0; r < n; ++r) {
        SetItem(id, n + 1 + r, "　", kAttrNormal, 11, static_cast<int32_t>(r), kValueNone);
        list[n + 1 + r].glyph[0] = StateMark(rows[r]);
    }
    SetCode(id, 2 * n + 1, MenuCode::End, 0, 0, 0, kValueNone);
    count = n;
    if (buildOnly || n == 0) {
        return n;
    }
    OpenWindow(list, id,
               {.column = 0, .row = static_cast<int32_t>(deadList ? DeadListRow : CharacterListRow), .width = 12,
                .height = n + 1, .columns = 1, .rows = n + 1});
    return n;
}

uint32_t LastCharacterListCount() { return CharacterListCount; }

// Rebuilds the open list in place after roster or party changes. Build-only mode avoids opening
// the window again, so the size, step and selection that opening would set are adjusted here.
void RefreshCharacterList() {
    bool open = false;
    for (uint32_t i = 0; i < WindowStackDepth; ++i) open = open || WindowStack[i] == kWindowCharacters;
    if (!open) return;
    WindowRecord& list = Windows[kWindowCharacters];
    // The old height must be read before it is overwritten below; the difference gives the area to
    // wipe.
    const uint32_t before = list.height;
    const uint32_t n = OpenCharacterList(characterListFilter, true, false);
    list.height = n + 1;
    list.rows = n + 1;
    // The step bits hold the row count, names plus cancel, and are replaced without touching the
    // other flags.
    list.flags = static_cast<uint16_t>((list.flags & ~kWindowStepMask) | ((n + 1) & kWindowStepMask));
    if (list.currentValue > n) list.currentValue = 0;
    // A shorter list leaves its old rows to be wiped by the redraw below it.
    const int32_t gone = before > list.height ? static_cast<int32_t>(before - list.height) : 0;
    // Going from six rows to four gives gone = 2, so 32 extra pixels. A list that grew passes 0,
    // the test above having kept the unsigned subtraction from wrapping.
    MarkWindowForRedraw(kWindowCharacters, gone * kCellPixels);
}

// Cell 0 is the category icon and the name starts at cell 1, hence the g - 1. Short names are
// padded with spaces to the full twelve cells, and a twelfth name glyph is dropped.
void SetItemRowGlyphs(MenuItem& row, const ItemRecord& item) {
    uint16_t name[kMenuItemGlyphs];
    const uint32_t n = SjisToGlyphs(item.name, kItemNameBytes, name, kRowGlyphs);
    row.glyph[0] = CategoryIcon(item);
    for (uint32_t g = 1; g < kRowGlyphs; ++g) {
        row.glyph[g] = g - 1 < n ? name[g - 1] : kGlyphSpace;
    }
    row.glyph[kRowGlyphs] = kGlyphEnd;
    row.count = kRowGlyphs;
}

// Medicines are listed only in the weapon shop and at the elder's. Skipped slots make rows and
// slots differ: with slots 0 and 2 filled, rows 0 and 1 store 0 and 2 in ItemListSlots, which must
// be used to get back to the record. An empty result still has its cancel row but opens nothing.
uint32_t BuildItemList(const CharacterRecord& record, bool noOpen) {
    const bool medicines = CurrentFacility == kFacilityWeaponShop || CurrentFacility == kFacilityElder;
    MenuItem* list = TownMenuList(kWindowItemList);
    uint32_t n = 0;
    for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
        const ItemRecord& item = record.items[slot];
        if (item.Empty() || (item.slotType == kMedicineType && !medicines)) continue;
        SetItem(kWindowItemList, n, "　", kAttrNormal, 0, static_cast<int32_t>(n), static_cast<int32_t>(n));
        SetItemRowGlyphs(list[n], item);
        ItemListSlots[n] = slot;
        ++n;
    }
    SetItem(kWindowItemList, n, "キャンセル　　　　　　", kAttrHeading, 0, static_cast<int32_t>(n), kValueBack);
    SetCode(kWindowItemList, n + 1, MenuCode::End, 0, 0, 0, kValueNone);
    if (!noOpen && n > 0) {
        OpenWindow(list, kWindowItemList,
                   {.column = 0, .row = 7, .width = 12, .height = n + 1, .columns = 1, .rows = n + 1});
    }
    return n;
}

// Turns the held herbs into a mask and lists every combination that needs no other herb. Herbs 0
// and 2 give the mask 5, so 1, 4 and 5 pass, while 3 fails because bit 1 is missing. Amounts don't
// matter, only whether they are nonzero.
uint32_t BuildHerbMixList(const CharacterRecord& record, bool noOpen) {
    uint32_t held = 0;
    for (uint32_t k = 0; k < kHerbKinds; ++k) {
        if (record.herbs[k] != 0) held |= 1u << k;
    }
    uint32_t n = 0;
    for (uint32_t c = 1; c < kHerbCombinations; ++c) {
        if ((c & ~held) == 0) MixableCombinations[n++] = static_cast<int32_t>(c);
    }
    // The -1 ends the list, so the array needs one place more than the number of combinations
    // found.
    MixableCombinations[n] = -1;
    if (n == 0) {
        return 0;
    }
    ListPage = 0;
    // Dividing by 9 works with eight rows because n is one less than a power of two: 1, 3, 7, 15
    // or 31 combinations give last pages 0, 0, 0, 1 and 3. A different rule for choosing
    // combinations would need a different formula.
    ListLastPage = n / 9;
    MenuItem* list = TownMenuList(kWindowHerbMix);
    const uint32_t rows = n < kHerbMixRows ? n : kHerbMixRows;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t c = static_cast<uint32_t>(MixableCombinations[r]);
        SetTownItem(kWindowHerbMix, r, MenuText(HerbMixTable()[c].name, sizeof(HerbMixRecord::name)), kAttrNormal, 0,
                    static_cast<int32_t>(r), static_cast<int32_t>(r));
        // The menu item's value is just the row number; the combination behind it is kept here.
        ListRowValue[r] = c;
    }
    SetItem(kWindowHerbMix, rows, "キャンセル　　　　　　", kAttrHeading, 0, static_cast<int32_t>(rows), kValueBack);
    SetCode(kWindowHerbMix, rows + 1, MenuCode::End, 0, 0, 0, kValueNone);
    MixRowCount = rows;
    MenuItem* stock = TownMenuList(kWindowHerbStock);
    for (uint32_t k = 0; k < kHerbKinds; ++k) SetDigit(stock[2 * k + 1], 0);
    if (ListLastPage >= 1) {
        // With more than one page there are eight rows, so the end item was just placed at 9. The
        // arrow overwrites it, letting the menu run on to the paging items behind it.
        SetCode(kWindowHerbMix, 9, MenuCode::LeftArrow, kAttrHighlight, 4, 9, 9);
        SetDigit(list[11], ListPage + 1);
        SetDigit(list[13], ListLastPage + 1);
    }
    if (!noOpen) {
        // Only the stock display is opened here; the mixture list is built but not opened.
        OpenWindow(stock, kWindowHerbStock,
                   {.column = 1, .row = 20, .width = 9, .height = 6, .kind = WindowKind::Display});
    }
    return n;
}

uint32_t BuildLuxuryGoodsPage(bool noOpen) {
    const WindowId id = kWindowLuxuryGoods;
    MenuItem* list = TownMenuList(id);
    const uint32_t page = ListPage < 2 ? ListPage : 1;
    for (uint32_t r = 0; r < kGoodsRows; ++r) {
        // Row 2 of page 1 is entry 9 + 2 = 11, 英雄の盾. Sold goods are greyed rather than removed, so
        // this sum stays valid.
        const uint32_t entry = kGoodsRows * page + r;
        const bool sold = Warehouse.stockFlags[entry] != 0;
        SetItem(id, r, "　", sold ? kAttrGreyed : kAttrNormal, 0, static_cast<int32_t>(r), static_cast<int32_t>(r));
        SetItemRowGlyphs(list[r], LuxuryGoods()[entry]);
    }
    SetItem(id, 9, "キャンセル　　　　　　", kAttrHeading, 0, 9, kValueBack);
    SetCode(id, 10, MenuCode::LeftArrow, kAttrHighlight, 4, 10, 9);
    SetCode(id, 11, MenuCode::RightArrow, kAttrHighlight, 6, 10, 10);
    // The zero is a placeholder that sets position and colour; SetDigit must come after it to put
    // in the real page number.
    SetItem(id, 12, "０", kAttrHighlight, 8, 10, kValueNone);
    SetDigit(list[12], ListPage + 1);
    SetItem(id, 13, "／", kAttrHighlight, 9, 10, kValueNone);
    SetItem(id, 14, "０", kAttrHighlight, 10, 10, kValueNone);
    SetDigit(list[14], ListLastPage + 1);
    SetCode(id, 15, MenuCode::End, 0, 0, 0, kValueNone);
    if (!noOpen) {
        OpenWindow(list, id, {.column = 0, .row = 7, .width = 12, .height = 11, .columns = 1, .rows = 10});
    }
    return kGoodsRows;
}

// ---- the keepers' lines
namespace {

// Places not filled in by a table row are null. Line turns those into kNoTalkText, so a keeper may
// use fewer lines than there is room for.
struct FacilityLines {
    const char* notEnoughMoney[2];
    const char* anythingElse[2];
    const char* tooBad[2];
    const char* goodbye[3];
};

// Indexed by CurrentFacility, so the rows must follow the order of the facility values.
const FacilityLines kLines[kFacilityCount] = {
    {{"金が足りないようだぜ。"}, {"他にも何か", "役に立てることがあるかい。"}, {"そうか、", "それじゃ仕方がないな。"}, {"また来いよ。"}},
    {{"残念ですが、所持金が", "足りないようですね。"}, {"他にも何か", "役に立てることがありますか。"},
     {"そうですか。", "たいへん残念です。"}, {"さようなら。"}},
    {{"金が足りないようじゃの。"}, {"他にも何か用があるかい？"}, {"そうかい、それは残念じゃ。"}, {"薬が必要なら、またおいで。"}},
    {{"寄付金をお持ちでないご様子。", "お気持ちだけ感謝いたします。"}, {"他にご用はございますか？"},
     {"そうですか。では、日を改めて", "またということにしましょう。"},
     {"神の祝福とご加護が常に", "あなたと共にあらんことを。", "また、お会いいたしましょう。"}},
    {{"所持金がないようじゃのう。"}, {"他に用はあるかね。"}, {"それは、残念じゃのう。"}, {"また、いつでも来なされよ。"}},
    {{}, {}, {}, {"充分な経験を", "積んだらまた来なさい。"}},
    {{"ふむ、費用がないようだね。"}, {"どんな修行をしたいのかね？"}, {"そうか、他の修行にするかね？"},
     {"修行したくなったら", "またおいで。", "いつまでも待ってるよ。"}},
    {{"所持金が足りないようですね。"}, {"他にも何かありませんか？"}, {"そうですか。残念です。"}, {"また、おこしくださいね。"}},
};

// Null outside the table's range, which makes the callers stay silent when no facility is active.
const FacilityLines* Lines() {
    return CurrentFacility >= 0 && CurrentFacility < kFacilityCount ? &kLines[CurrentFacility] : nullptr;
}

MenuText Line(const char* utf8) { return utf8 != nullptr ? TalkText(utf8) : kNoTalkText; }

// Either stores the lines as a numbered message page or shows them at once; page matters only in
// the first case.
void Say(const char* const lines[2], bool asPage, uint32_t page) {
    if (lines[0] == nullptr) {
        return;  // the audience room has only its farewell
    }
    if (asPage) {
        SetMessagePage(Line(lines[0]), kAttrNormal, Line(lines[1]), kAttrNormal, kNoTalkText, 0, page);
    } else {
        ShowTalk(Line(lines[0]), kAttrNormal, Line(lines[1]), kAttrNormal, kNoTalkText, 0);
    }
}

}  // namespace

void SayNotEnoughMoney(bool asPage, uint32_t page) {
    if (const FacilityLines* lines = Lines()) {
        // The confirming sound is stopped first so that it doesn't play over the refusal.
        StopSe(kSeYes);
        PlaySe(kSeRefusal, false);
        Say(lines->notEnoughMoney, asPage, page);
    }
}

void SayAnythingElse(bool asPage, uint32_t page) {
    if (const FacilityLines* lines = Lines()) Say(lines->anythingElse, asPage, page);
}

void SayTooBad(bool asPage, uint32_t page) {
    if (const FacilityLines* lines = Lines()) Say(lines->tooBad, asPage, page);
}

// The lines and the keeper are chosen from CurrentFacility, so it may be reset only after the talk
// is shown. The reset of pages and facility happens even when there was nothing to say.
void SayGoodbye() {
    if (const FacilityLines* lines = Lines()) {
        const char* first = lines->goodbye[0];
        // In the weapon shop, keeper frame 1 replaces the first line of the table's farewell.
        if (CurrentFacility == kFacilityWeaponShop && KeeperFrame == 1) {
            first = "また来てくれよ。";
        }
        ShowTalk(Line(first), kAttrNormal, Line(lines->goodbye[1]), kAttrNormal, Line(lines->goodbye[2]), kAttrNormal);
    }
    MessagePageCount = 0;
    CurrentMessagePage = 0;
    CurrentFacility = kFacilityEnded;
}
