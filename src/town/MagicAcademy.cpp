// The magic academy.
#include "town/MagicAcademy.h"

#include <algorithm>
#include <string>

#include "gamedata/Bargain.h"
#include "gamedata/ItemMagic.h"
#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/FacilityKit.h"
#include "town/SpellTexts.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "town/WizardHouse.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

constexpr uint32_t kKinds = 4;
constexpr uint32_t kPageRows = 12;
// Above the row values 0..11, so SpellChosen can tell a page turn from a spell.
constexpr int32_t kPreviousPage = 20, kNextPage = 21;
// Item indices in the paged list. The arrows and the page display come behind twelve spells and
// the cancel row, and ShowPageDigits and TurnPage find the digits by these numbers.
enum : uint32_t { kCancelRow = 12, kLeftArrow = 13, kRightArrow = 14, kPageShown = 15, kPageSlash = 16, kPageLast = 17 };
// A spell number is a set of planets, one bit each, which is why it can be taken apart in
// TellComposition and counted for a price in QuoteExample.
constexpr uint8_t kSpellBits = 0x7F;
constexpr uint32_t kExamplePerPlanet = 5;

constexpr WindowPlacement kKindsPlacement{.column = 28, .row = 8, .width = 5, .height = 5, .columns = 1, .rows = 5};

// Both have to outlast a single call of HandleAcademyWindows: MenuChosen sets the modifier that
// later quotes use, and OpenSpellList sets the row count that FillRows runs through on every page
// turn.
auto& modifier = townFacility.academyModifier;
auto& listRows = townFacility.academyListRows;

// Lets one prompt serve two places: the talk window when it is said at once, or a message page
// when it follows another text.
void Lines(bool asPage, uint32_t page, const char* line1, const char* line2) {
    if (asPage) PageLines(page, line1, line2);
    else SayLines(line1, line2);
}

bool Casting() { return WizardAction == kCastOnItem; }

void KindPrompt(bool asPage, uint32_t page = 0) {
    if (Casting()) {
        Lines(asPage, page, "魔法の種類を", KeeperFrame == 0 ? "お選びください。" : "選んでください。");
    } else {
        Lines(asPage, page, ByMood("どの種類の魔法を", "どの種類の魔法をお知りに", "どの種類の魔法を"),
              ByMood("お知りになりたいのですか？", "なりたいのでしょうか？", "知りたいのですか？"));
    }
}

void SpellPrompt(bool asPage, uint32_t page = 0) {
    if (Casting()) Lines(asPage, page, "かけたい魔法を", "お選びください。");
    else Lines(asPage, page, "どの魔法について", "お教えしましょうか？");
}

void ItemPrompt(bool asPage, uint32_t page = 0) { Lines(asPage, page, "魔法をかける持ち物を", "お決めください。"); }

void Close(WindowId id) { Windows[id].flags |= kWindowClosing; }
void DropMenuFlag(WindowId id) { Windows[id].flags = static_cast<uint16_t>(Windows[id].flags & ~kWindowIsMenu); }

// ---- the menu and the kinds

void OpenKinds() { OpenWindow(TownMenuList(kWindowMagicKinds), kWindowMagicKinds, kKindsPlacement); }

// The modifier is taken afresh with each menu choice and then holds for the quotes that follow
// from it.
void MenuChosen(int32_t value) {
    CharacterRecord& visitor = Visitor();
    modifier = PriceModifierOf(visitor);
    if (value == kValueBack) {
        SayFarewell();
        return;
    }
    if (value < 0 || value > static_cast<int32_t>(kCastOnItem)) return;
    WizardAction = static_cast<uint32_t>(value);
    // Asked before the kinds open, so a visitor with nothing to put a spell on is turned away
    // before picking one.
    if (Casting() && BuildItemList(visitor, true) == 0) {
        SayLines(KeeperFrame == 2 ? "装備を持っていない様ですね。" : "装備をお持ちでない様ですね。");
        SayAnythingElse(true, 0);
        return;
    }
    OpenKinds();
    KindPrompt(false);
}

// Rows 0..11 from the kind's list at the current page; past its end a blank row nobody can choose.
void FillRows() {
    uint32_t count = 0;
    const uint8_t* spells = AcademySpellList(FacilityAction, count);
    for (uint32_t row = 0; row < listRows; ++row) {
        // Page 1, row 3 is spell 15 of the list. With 20 spells, page 1 fills rows 0..7 and blanks
        // rows 8..11.
        const uint32_t i = ListPage * kPageRows + row;
        if (i < count) {
            SetTownItem(kWindowAcademyList, row, MenuText(SpellNameSjis(spells[i])), kAttrNormal, 0, static_cast<int32_t>(row),
                        static_cast<int32_t>(row));
            // The menu item carries its row as value; the spell itself is kept here, where
            // SpellChosen looks it up.
            ListRowValue[row] = spells[i];
        } else {
            SetTownItem(kWindowAcademyList, row, TalkText("　"), kAttrNormal, 0, static_cast<int32_t>(row), kValueNone);
        }
    }
}

// Pages count from 0 but show from 1, in one digit each: index 2 shows 3, and a tenth page would
// show 0.
void ShowPageDigits() {
    MenuItem* list = TownMenuList(kWindowAcademyList);
    list[kPageShown].glyph[0] = static_cast<uint16_t>(kGlyphDigitZero + (ListPage + 1) % 10);
    list[kPageLast].glyph[0] = static_cast<uint16_t>(kGlyphDigitZero + (ListLastPage + 1) % 10);
}

// The whole list is laid out again for every kind: the short lists end right after their cancel
// row, where the paged ones keep their arrows.
void OpenSpellList(uint32_t kind) {
    FacilityAction = kind;
    uint32_t count = 0;
    AcademySpellList(kind, count);
    ListPage = 0;
    // 12 spells give last page 0, 13 give 1, 25 give 2. An empty list is handled apart because
    // count - 1 would wrap.
    ListLastPage = count == 0 ? 0 : (count - 1) / kPageRows;
    const bool paged = ListLastPage > 0;
    // Has to be set before FillRows, which writes exactly this many rows.
    listRows = paged ? kPageRows : count;
    FillRows();
    SetTownItem(kWindowAcademyList, listRows, TalkText("キャンセル　　　　　　"), kAttrHeading, 0,
                static_cast<int32_t>(listRows), kValueBack);
    // Eight spells make a window 9 high with 9 menu rows. A paged one is 14 high but has 13 menu
    // rows, since the arrows share the row below the cancel row.
    uint32_t height = listRows + 1;
    if (paged) {
        SetTownItem(kWindowAcademyList, kLeftArrow, MenuText(MenuCode::LeftArrow), kAttrHighlight, 4, 13, kPreviousPage);
        SetTownItem(kWindowAcademyList, kRightArrow, MenuText(MenuCode::RightArrow), kAttrHighlight, 6, 13, kNextPage);
        SetTownItem(kWindowAcademyList, kPageShown, TalkText("　"), kAttrHighlight, 8, 13, kValueNone);
        SetTownItem(kWindowAcademyList, kPageSlash, TalkText("／"), kAttrHighlight, 9, 13, kValueNone);
        SetTownItem(kWindowAcademyList, kPageLast, TalkText("　"), kAttrHighlight, 10, 13, kValueNone);
        SetEndItem(TownMenuList(kWindowAcademyList)[kPageLast + 1]);
        // Comes after the items are laid out, because SetTownItem would put the blanks back over
        // the digits.
        ShowPageDigits();
        height = 14;
    } else {
        // The same item array serves every kind, so the end mark also cuts off what a longer list
        // left behind.
        SetEndItem(TownMenuList(kWindowAcademyList)[listRows + 1]);
    }
    OpenWindow(TownMenuList(kWindowAcademyList), kWindowAcademyList,
               {.column = 27, .row = 4, .width = 11, .height = height, .columns = 1, .rows = paged ? 13u : listRows + 1});
    SpellPrompt(false);
}

void KindChosen(int32_t value) {
    if (value == kValueBack) {
        SayAnythingElse(false, 0);
        Close(kWindowMagicKinds);
        return;
    }
    if (value >= 0 && value < static_cast<int32_t>(kKinds)) OpenSpellList(static_cast<uint32_t>(value));
}

// ---- the spell list

void TurnPage(bool next) {
    // Stops at both ends without wrapping round; below page 0 the unsigned page number would
    // underflow.
    if (next ? ListPage >= ListLastPage : ListPage == 0) return;
    ListPage = next ? ListPage + 1 : ListPage - 1;
    FillRows();
    ShowPageDigits();
    const WindowRecord& w = Windows[kWindowAcademyList];
    const MenuItem* list = TownMenuList(kWindowAcademyList);
    // Redraws just what a page turn changes: the twelve rows inside the window's 16-pixel border,
    // and the digit of the page shown. The last page's digit stays the same.
    SetRedrawRegion(w.x + 16, w.x + 16 + 11 * 16, w.y + 16, w.y + 16 + 16 * static_cast<int32_t>(kPageRows),
                    FindFreeRegionSlot());
    const int32_t x = w.x + static_cast<int32_t>(list[kPageShown].x), y = w.y + static_cast<int32_t>(list[kPageShown].y);
    SetRedrawRegion(x, x + 16, y, y + 16, FindFreeRegionSlot());
}

// Costs nothing and opens no request window: the name is said at once, the effect and the kind
// follow on page 0, elements and MP on page 1, and page 2 asks for the next spell.
void TellEffect(uint32_t spell) {
    const ItemMagicRecord& record = ItemMagicTable()[spell];
    TalkLines().Sjis(SpellNameSjis(spell), kAttrHeading, 0, 0).Text("の魔法は…", kAttrNormal, 0, 1).Show();
    const char* effect = SpellEffectText(spell);
    const char* kind = SpellKindText(spell);
    // A spell without one of these texts gets an empty line in its place.
    Lines(true, 0, effect != nullptr ? effect : "", kind != nullptr ? kind : "");
    TalkLines mp;
    // With elements the MP line goes to row 2, below them; without, it moves up to row 0.
    int32_t row = 0;
    const uint8_t elements = record.bytes[3];
    if (elements != 0) {
        mp.Text(ElementLetters(elements).c_str(), kAttrHeading, 0, 0).Text("の元素に対して有効で", kAttrNormal, 0, 1);
        row = 2;
    }
    mp.Text("消費ＭＰは", kAttrNormal, 0, row).Number(record.bytes[4], 3, kAttrHeading, 5, row).Text("です。", kAttrNormal, 8, row);
    mp.SetPage(1);
    SpellPrompt(true, 2);
}

// The spell's name, then the planets it is made of as page 0.
void TellComposition(uint32_t spell) {
    TalkLines().Sjis(SpellNameSjis(spell), kAttrHeading, 0, 0).Text("の魔法は…", kAttrNormal, 0, 1).Show();
    TalkLines planets;
    planets.Text("火水木月太金土", kAttrNormal, 0, 0);
    for (uint32_t k = 0; k < kPlanetCount; ++k) {
        // Mark k stands under the k-th planet of the line above. Spell 5 has bits 0 and 2, so the
        // marks are under 火 and 木.
        planets.Text((spell >> k) & 1 ? "○" : "　", kAttrHeading, static_cast<int32_t>(k), 1);
    }
    planets.Text("で構成されています。", kAttrNormal, 0, 2).SetPage(0);
}

// No order of planets the wizard can add makes this spell: there is no example to sell, and the
// academy says so for nothing.
void TellNoExample(uint32_t spell) {
    TellComposition(spell);
    PageLines(1, "残念ながら、この魔法を作る", "方法は知られていません。");
    SpellPrompt(true, 2);
}

// Sets QuotedPrice for RequestAnswered. A spell that has no making order leaves before that, so no
// request window opens and nothing is charged.
void QuoteExample(uint32_t spell) {
    if (SpellMakingOrder(spell).empty()) {
        TellNoExample(spell);
        return;
    }
    uint32_t planets = 0;
    // Counts the planets: a spell of three costs 15 before the modifier.
    for (uint32_t k = 0; k < kPlanetCount; ++k) planets += (spell >> k) & 1;
    QuotedPrice = BuyingPrice(int64_t{planets} * kExamplePerPlanet, modifier);
    TalkLines()
        .Text("費用として", kAttrNormal, 0, 0)
        .Number(QuotedPrice, 2, kAttrHeading, 5, 0)
        .Text("ＧＯＬＤ", kAttrNormal, 7, 0)
        .Text("かかりますがよろしいですか？", kAttrNormal, 0, 1)
        .Show();
    OpenRequestWindow();
}

void SpellChosen(int32_t value) {
    if (value == kValueBack) {
        Close(kWindowAcademyList);
        KindPrompt(false);
        return;
    }
    if (value == kPreviousPage || value == kNextPage) {
        TurnPage(value == kNextPage);
        return;
    }
    if (value < 0 || value >= static_cast<int32_t>(kPageRows)) return;
    const uint32_t spell = ListRowValue[value] & kSpellBits;
    // Kept for the answer to the request window. When casting, ItemChosen overwrites it with the
    // item's slot.
    ChosenIndex = static_cast<int32_t>(spell);
    switch (WizardAction) {
        case kTellEffect: TellEffect(spell); break;
        case kTellExample: QuoteExample(spell); break;
        case kCastOnItem:
            // The spell and its price need places of their own, since ChosenIndex will name the
            // item by the time the request is answered. The price is stored without the modifier,
            // which ItemChosen applies.
            AcademySpell = spell;
            AcademyPrice = PriceTier(static_cast<int32_t>(SpellValue(spell)));
            BuildItemList(Visitor(), false);
            ItemPrompt(false);
            break;
        default: break;
    }
}

void ItemChosen(int32_t value) {
    if (value == kValueBack) {
        SayLines("かけたい魔法を", "お選びください。");
        Close(kWindowItemList);
        return;
    }
    if (value < 0 || value >= static_cast<int32_t>(kItemSlots)) return;
    // The list shows chosen slots of the visitor, so its row is not the slot number. The slot is
    // checked for range and for an item before anything is quoted.
    const uint32_t slot = ItemListSlots[value];
    if (slot >= kItemSlots || Visitor().items[slot].Empty()) return;
    ChosenIndex = static_cast<int32_t>(slot);
    QuotedPrice = BuyingPrice(AcademyPrice, modifier);
    TalkLines()
        .Text("費用として", kAttrNormal, 0, 0)
        .Number(QuotedPrice, 5, kAttrHeading, 5, 0)
        .Text("ＧＯＬＤ", kAttrNormal, 10, 0)
        .Text("かかります。", kAttrNormal, 0, 1)
        .Text("よろしいですか？", kAttrNormal, 0, 2)
        .Show();
    OpenRequestWindow();
}

// ---- the request window

void Cast(CharacterRecord& visitor) {
    PlaySe(kSeChime, false);
    ItemRecord& item = visitor.items[ChosenIndex >= 0 && ChosenIndex < static_cast<int32_t>(kItemSlots) ? ChosenIndex : 0];
    item.magic = static_cast<uint8_t>(AcademySpell);
    const ItemMagicRecord& record = ItemMagicTable()[AcademySpell & kSpellBits];
    // The spell's bytes are copied into the item, replacing those of the spell it carried before.
    std::copy_n(record.bytes, kSpellBytes, SpellBytes(item));
    SayLines("はい。", "これで魔法がかかりました。");
    ItemPrompt(true, 0);
    // The lists close one after the other behind the request window: the menu is on top again.
    DropMenuFlag(kWindowItemList);
    DropMenuFlag(kWindowMagicKinds);
    DropMenuFlag(kWindowAcademyList);
}

// Page 0 is taken by TellComposition, so the order goes to page 1 and the prompt to page 2.
void ShowExample(uint32_t spell) {
    PlaySe(kSeYes, false);
    TellComposition(spell);
    const std::string order = SpellMakingOrder(spell);
    TalkLines()
        .Text("作成の一例は", kAttrNormal, 0, 0)
        .Text(order.c_str(), kAttrHeading, 0, 1)
        .Text("です。", kAttrNormal, static_cast<int32_t>(order.size() / 3), 1)
        .SetPage(1);
    SpellPrompt(true, 2);
}

// Settles the quote that QuoteExample or ItemChosen left in QuotedPrice. A value that is neither
// yes nor no returns early and leaves the request window open.
void RequestAnswered(int32_t value) {
    CharacterRecord& visitor = Visitor();
    auto pageAfter = [] {
        if (Casting()) ItemPrompt(true, 0);
        else SpellPrompt(true, 0);
    };
    if (value == kRequestNo) {
        PlaySe(kSeNo, false);
        SayTooBad(false, 0);
        pageAfter();
    } else if (value == kRequestYes) {
        // Payment comes before the service: when it fails, no spell is cast and no example told,
        // and the visitor is asked to choose again.
        if (!PayGold(visitor, QuotedPrice)) {
            SayNotEnoughMoney(false, 0);
            pageAfter();
        } else if (Casting()) {
            Cast(visitor);
        } else {
            ShowExample(static_cast<uint32_t>(ChosenIndex) & kSpellBits);
        }
    } else {
        return;
    }
    EndRequest();
}

}  // namespace

const uint8_t* AcademySpellList(uint32_t kind, uint32_t& count) {
    // The academy teaches the same four classes of spells the bargains are made with.
    const SpellList& list = BargainSpellLists[kind < kKinds ? kind + 1 : 1];
    count = list.count;
    return list.spells;
}

// The windows follow one another: menu, kinds, spell list, then the item list when casting, then
// the request. WizardAction, set by the menu, decides what a chosen spell leads to; telling its
// effect ends without a request.
void HandleAcademyWindows() {
    const int32_t value = MenuChoice;
    switch (TownWindowId) {
        case kWindowAcademy: MenuChosen(value); break;
        case kWindowMagicKinds: KindChosen(value); break;
        case kWindowAcademyList: SpellChosen(value); break;
        case kWindowItemList: ItemChosen(value); break;
        case kWindowRequest: RequestAnswered(value); break;
        default: break;
    }
}
