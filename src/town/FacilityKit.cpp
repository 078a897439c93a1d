/*
 * Gives the town's facilities their shared money, request-window and talk-line steps. A quote runs
 * from a base price through the character's modifier and a clamp, and PayGold or ReceiveGold then
 * changes the record. A request's answer runs the facility's own function first, after which
 * EndRequest refreshes the gold banner and closes the window. TalkLines gathers pieces in its own
 * array, and they reach the shared TalkItems or MessagePages when Show or SetPage copies them
 * there.
 */
#include "town/FacilityKit.h"

#include <algorithm>
#include <cstring>

#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/StatusWindow.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

// The gold banner's line 2; its line 0, the visitor's name, is written where the banner opens.
constexpr uint32_t kGoldBannerGold = 2;
constexpr int32_t kGoldCells = 5;
constexpr uint32_t kCarriedFirst = 4;
constexpr uint32_t kCarriedLast = 5;

const WindowPlacement kRequestPlacement{.column = 28, .row = 21, .width = 8, .height = 2, .columns = 1, .rows = 2};

// Clamping before the cast keeps the narrowing from wrapping: -5 gives 0, and 3,000,000,000 gives
// 2,147,483,647.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}

}  // namespace

// A SelectedCharacter at or past kRosterSize falls back to entry 0 instead of indexing beyond the
// roster.
CharacterRecord& Visitor() { return Saved.roster[SelectedCharacter < kRosterSize ? SelectedCharacter : 0]; }

int32_t PriceModifierOf(const CharacterRecord& record) {
    // Has to run before the read below, because EquipmentBonus is shared and may still hold
    // another character's sums.
    ComputeEquipmentBonus(record);
    return record.stats[kStatKrm] + EquipmentBonus[kStatKrm];
}

int32_t BuyingPrice(int64_t base, int32_t modifier) {
    return Saturate(PriceWithModifier(Saturate(base), modifier));
}

int32_t SellingPrice(int64_t base, int32_t modifier) {
    // The halving truncates, so an adjusted price of 25 pays 12.
    return Saturate(SellPriceWithModifier(Saturate(base), modifier) / 2);
}

int32_t ItemWorth(const ItemRecord& item) {
    int32_t sum = 0;
    for (uint8_t planet : item.planets) sum += planet;
    // The +1 gives an item with no planet values a worth of 10; values adding up to 14 give 150.
    return (sum + 1) * 10;
}

bool PayGold(CharacterRecord& record, int32_t price) {
    // A negative price is refused rather than turned into a gain. A price equal to the gold is
    // covered.
    if (price < 0 || record.gold < static_cast<uint32_t>(price)) return false;
    record.gold = AddMoney(record.gold, -int64_t{price});
    return true;
}

void ReceiveGold(CharacterRecord& record, int32_t amount) { record.gold = AddMoney(record.gold, std::max(0, amount)); }

void PlayRefusalSound() {
    StopSe(kSeYes);
    PlaySe(kSeRefusal, false);
}

int32_t FreeSlotFor(const CharacterRecord& record, uint32_t first) {
    // A `first` at or past kItemSlots is passed over, which leaves the two carried slots to
    // search.
    if (first < kItemSlots && record.items[first].Empty()) return static_cast<int32_t>(first);
    for (uint32_t slot = kCarriedFirst; slot <= kCarriedLast; ++slot) {
        if (record.items[slot].Empty()) return static_cast<int32_t>(slot);
    }
    return -1;
}

const char* ByMood(const char* neutral, const char* good, const char* evil) {
    switch (KeeperFrame) {
        case 1: return good;
        case 2: return evil;
        default: return neutral;
    }
}

void OpenRequestWindow() { OpenWindow(TownMenuList(kWindowRequest), kWindowRequest, kRequestPlacement); }

void OpenRequestWindowAfterPages() {
    RememberWindowForReopen(TownMenuList(kWindowRequest), kWindowRequest, kRequestPlacement);
}

void RefreshGoldBanner() {
    SetNumberItem(TownMenuList(kWindowGoldBanner)[kGoldBannerGold], static_cast<int32_t>(Visitor().gold), kGoldCells,
                  true);
    MarkWindowForRedraw(kWindowGoldBanner, 0);
}

void EndRequest() {
    RefreshGoldBanner();
    Windows[kWindowRequest].flags |= kWindowClosing;
}

void AnswerRequest(int32_t value, void (*accepted)(), void (*declined)()) {
    if (value == kRequestYes) {
        accepted();
    } else if (value == kRequestNo) {
        PlaySe(kSeNo, false);
        declined();
    } else {
        return;
    }
    // Comes after the callback, so gold paid or received there already shows in the refreshed
    // banner.
    EndRequest();
}

void DeclineWithAnythingElse() {
    SayTooBad(false, 0);
    SayAnythingElse(true, 0);
}

void SayFarewell() {
    SayGoodbye();
    EmptyPage(0);
}

void TalkInTraining(const CharacterRecord& record, int32_t column, int32_t row) {
    TalkLines().Name(record, kAttrHeading, 0, 0).Text("は現在修行中です", kAttrNormal, 0, 1).Show();
    OpenTalk(column, row, 11, 2);
    EmptyPage(0);
}

void WriteNameGlyphs(MenuItem& item, const CharacterRecord& record) {
    uint32_t n = 0;
    // Stops one glyph early so the end mark still fits; the count leaves that mark out.
    for (; n + 1 < kNameGlyphs && record.name[n] != kGlyphEnd; ++n) item.glyph[n] = record.name[n];
    item.glyph[n] = kGlyphEnd;
    item.count = n;
}

std::string TrimmedItemName(const ItemRecord& item) {
    std::string name(item.name, strnlen(item.name, kItemNameBytes));
    // An odd byte would be half a character and would shift the two-byte comparison below off its
    // boundary.
    if (name.size() % 2 != 0) name.pop_back();
    const std::string space = ::Sjis("　");
    while (name.size() >= 2 && name.compare(name.size() - 2, 2, space) == 0) name.resize(name.size() - 2);
    return name;
}

int32_t SjisCells(const std::string& sjis) { return static_cast<int32_t>(sjis.size() / 2); }

void ShrinkListWindow(WindowId id) {
    WindowRecord& list = Windows[id];
    if (list.rows > 0) --list.rows;
    if (list.height > 0) --list.height;
    // The step sits in the lowest bits of flags, so decrementing flags lowers it by one. At step 0
    // the subtraction would borrow from the bits above, hence the test.
    if (list.flags & kWindowStepMask) --list.flags;
}

// ---- talk lines
TalkLines::TalkLines() {
    // With end items everywhere, the list is terminated wherever the pieces stop.
    for (MenuItem& item : items_) SetEndItem(item);
}

// Hands out at most kTalkItems - 1 items, so the last one stays an end item. After that it returns
// null and the callers drop the piece.
MenuItem* TalkLines::Next() { return count_ + 1 < kTalkItems ? &items_[count_++] : nullptr; }

TalkLines& TalkLines::Text(const char* utf8, uint32_t attr, int32_t column, int32_t row) {
    if (MenuItem* item = Next()) SetMenuItem(*item, TalkText(utf8), attr, column, row, kValueNone);
    return *this;
}

TalkLines& TalkLines::Sjis(const std::string& sjis, uint32_t attr, int32_t column, int32_t row) {
    if (MenuItem* item = Next()) SetMenuItem(*item, MenuText(std::string_view(sjis)), attr, column, row, kValueNone);
    return *this;
}

TalkLines& TalkLines::Number(int32_t value, int32_t cells, uint32_t attr, int32_t column, int32_t row) {
    if (MenuItem* item = Next()) {
        SetMenuItem(*item, TalkText("　"), attr, column, row, kValueNone);
        SetNumberItem(*item, value, cells, false);
    }
    return *this;
}

TalkLines& TalkLines::Name(const CharacterRecord& record, uint32_t attr, int32_t column, int32_t row) {
    if (MenuItem* item = Next()) {
        // Comes first because WriteNameGlyphs changes just the glyphs and the count, keeping the
        // attribute and cell set here.
        SetMenuItem(*item, TalkText("　　　　　　　　　　　"), attr, column, row, kValueNone);
        WriteNameGlyphs(*item, record);
    }
    return *this;
}

int32_t TalkLines::ItemNameThen(const ItemRecord& item, const char* utf8, int32_t row) {
    const std::string name = TrimmedItemName(item);
    Sjis(name, kAttrHeading, 0, row);
    const int32_t column = SjisCells(name);
    Text(utf8, kAttrNormal, column, row);
    // The member function Sjis hides the converter of the same name, hence the `::`. A
    // four-character name followed by three characters returns column 7.
    return column + SjisCells(::Sjis(utf8));
}

void TalkLines::Show() const {
    std::copy_n(items_, kTalkItems, TalkItems);
    MarkWindowForRedraw(kWindowTalk, 0);
}

void TalkLines::SetPage(uint32_t page) const {
    // The pieces replace the page's content only if SetMessagePage accepts the page.
    if (SetMessagePage(kNoTalkText, 0, kNoTalkText, 0, kNoTalkText, 0, page)) {
        std::copy_n(items_, kTalkItems, MessagePages[page]);
    }
}
