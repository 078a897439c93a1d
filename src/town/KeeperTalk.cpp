/*
 * Writes the keeper's lines straight into a menu item list, either the talk window's or one
 * message page's, and handles the price, payment and closing of a request. A chain starts with
 * Talk or Page, adds items through Next, and must end with Finish, which writes the end mark and
 * makes the text appear. The money helpers work on the roster record picked by SelectedCharacter,
 * so that selection has to stay put from quote to payment.
 */
#include "town/KeeperTalk.h"

#include <cstring>

#include "engine/GameGlobals.h"
#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"
#include "town/StatusWindow.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

uint32_t ChosenIndex = 0;

namespace {

constexpr uint32_t kGoldBannerGold = 2;
constexpr uint16_t kFullWidthSpaceLead = 0x81;
constexpr uint16_t kFullWidthSpaceTrail = 0x40;

void AppendGlyphs(MenuItem& item, const char* sjis, size_t bytes) {
    // A nearly full item drops the added text silently; otherwise the conversion is limited to the
    // cells left.
    if (item.count >= kMenuItemGlyphs - 1) return;
    item.count += SjisToGlyphs(sjis, bytes, item.glyph + item.count, kMenuItemGlyphs - item.count);
}

}  // namespace

TalkLines TalkLines::Talk() { return TalkLines(TalkItems, -1); }

TalkLines TalkLines::Page(uint32_t page) {
    // A page out of range gives a null list, on which every later call of the chain does nothing.
    return page < kMessagePageCount ? TalkLines(MessagePages[page], static_cast<int32_t>(page)) : TalkLines(nullptr, 0);
}

MenuItem* TalkLines::Next() {
    // One item is kept for the end mark.
    if (items_ == nullptr || count_ + 1 >= kTalkItems) return nullptr;
    return &items_[count_++];
}

TalkLines& TalkLines::Text(const char* utf8, uint32_t attr, int32_t column, int32_t row) {
    // When the list is full the text is dropped, and a following Append lands on the last item
    // that did fit.
    if (MenuItem* item = Next()) SetMenuItem(*item, TalkText(utf8), attr, column, row, kValueNone);
    return *this;
}

TalkLines& TalkLines::Name(const char* sjis, uint32_t bytes, uint32_t attr, int32_t column, int32_t row) {
    // Rounded down to whole two-byte characters, so the trimming below compares lead and trail
    // bytes in step.
    size_t length = strnlen(sjis, bytes) & ~size_t{1};
    while (length >= 2 && static_cast<uint8_t>(sjis[length - 2]) == kFullWidthSpaceLead &&
           static_cast<uint8_t>(sjis[length - 1]) == kFullWidthSpaceTrail) {
        length -= 2;
    }
    if (MenuItem* item = Next()) {
        // An empty text would end the list there.
        SetMenuItem(*item, length > 0 ? MenuText(sjis, length) : TalkText("　"), attr, column, row, kValueNone);
    }
    return *this;
}

TalkLines& TalkLines::CharacterName(const CharacterRecord& record, uint32_t attr, int32_t column, int32_t row) {
    if (MenuItem* item = Next()) {
        // The spaces fix the item's length before the name's glyphs overwrite them, so text
        // appended later starts after the padding, not right after a short name.
        SetMenuItem(*item, TalkText("　　　　　　　　　　　"), attr, column, row, kValueNone);
        for (uint32_t i = 0; i + 1 < kNameGlyphs && record.name[i] != kGlyphEnd; ++i) item->glyph[i] = record.name[i];
    }
    return *this;
}

TalkLines& TalkLines::Number(int64_t value, int32_t cells, int32_t column, int32_t row, uint32_t attr) {
    if (MenuItem* item = Next()) {
        SetMenuItem(*item, TalkText("　"), attr, column, row, kValueNone);
        // Values are clamped to what the cells can show: with 3 cells, 1000 becomes 999 and -5
        // becomes 0.
        const int64_t most = cells >= 9 ? INT32_MAX : [cells] {
            int64_t m = 1;
            for (int32_t i = 0; i < cells; ++i) m *= 10;
            return m - 1;
        }();
        const int32_t shown = static_cast<int32_t>(value < 0 ? 0 : (value > most ? most : value));
        SetNumberItem(*item, shown, cells, false);
    }
    return *this;
}

TalkLines& TalkLines::Append(const char* utf8) {
    if (items_ != nullptr && count_ > 0) {
        const MenuText text = TalkText(utf8);
        AppendGlyphs(items_[count_ - 1], text.text, std::strlen(text.text));
    }
    return *this;
}

TalkLines& TalkLines::AppendSjis(const char* sjis, uint32_t bytes) {
    if (items_ != nullptr && count_ > 0) AppendGlyphs(items_[count_ - 1], sjis, strnlen(sjis, bytes));
    return *this;
}

void TalkLines::Finish() {
    if (items_ == nullptr) return;
    SetEndItem(items_[count_]);
    if (page_ < 0) {
        MarkWindowForRedraw(kWindowTalk, 0);
    } else {
        SubState = kSubStateMessage;
        // The page finished last sets the count, so pages are finished in ascending order: ending
        // with page 2 gives 3 pages.
        MessagePageCount = static_cast<uint32_t>(page_) + 1;
    }
}

namespace {

void Lines(TalkLines lines, const char* line1, const char* line2, const char* line3) {
    const char* const texts[3] = {line1, line2, line3};
    // The first null line ends the text, so a null second line also hides the third.
    for (int32_t row = 0; row < 3 && texts[row] != nullptr; ++row) lines.Text(texts[row], kAttrNormal, 0, row);
    lines.Finish();
}

}  // namespace

void KeeperSays(const char* line1, const char* line2, const char* line3) {
    Lines(TalkLines::Talk(), line1, line2, line3);
}

void KeeperPage(uint32_t page, const char* line1, const char* line2, const char* line3) {
    Lines(TalkLines::Page(page), line1, line2, line3);
}

CharacterRecord& Visitor() { return Saved.roster[SelectedCharacter < kRosterSize ? SelectedCharacter : 0]; }

int32_t VisitorModifier() {
    // Bonuses are recomputed first, so the modifier follows the current equipment.
    ComputeEquipmentBonus(Visitor());
    return KrmWithEquipment(Visitor());
}

int32_t QuotePrice(int64_t price, int32_t modifier) {
    // The modifier comes from stats that scripts and planet values can push far past 100.
    const int64_t p = modifier < 0 ? 2 * static_cast<int64_t>(modifier) : modifier;
    // A positive modifier is a percentage off, a negative one counts double as a surcharge: a
    // price of 50 becomes 40 at 20 and 60 at -10. Above 100 the result turns negative and is cut
    // to 0.
    const int64_t quoted = price * (100 - p) / 100;
    return quoted < 0 ? 0 : (quoted > INT32_MAX ? INT32_MAX : static_cast<int32_t>(quoted));
}

void PayGold(CharacterRecord& record, int32_t price) { record.gold = AddMoney(record.gold, -static_cast<int64_t>(price)); }

void OpenRequestWindow() {
    OpenWindow(TownMenuList(kWindowRequest), kWindowRequest,
               {.column = 28, .row = 21, .width = 8, .height = 2, .columns = 1, .rows = 2});
}

void EndRequest() {
    // The banner holds its own copy of the gold, so this runs after PayGold to show the new
    // amount.
    SetNumberItem(TownMenuList(kWindowGoldBanner)[kGoldBannerGold], static_cast<int32_t>(Visitor().gold), 5, true);
    MarkWindowForRedraw(kWindowGoldBanner, 0);
    Windows[kWindowRequest].flags |= kWindowClosing;
}
