/*
 * Sells medicines from a fixed stock or mixes them from the visitor's herbs. Both services share
 * one list window, so FacilityAction, set by the menu, tells the later steps which is meant. A
 * chosen row leads through ListRowValue to a mixture number, which Quote keeps in ChosenIndex
 * beside QuotedPrice until the request window is answered. Accept then makes the item once gold
 * and a free slot are found and the price is paid. After mixing, the herbs are used up and the
 * list is built anew.
 */
#include "town/MedicineShop.h"

#include <cstring>

#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/FacilityKit.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

namespace {

// What the shop's list serves (FacilityAction).
enum : uint32_t { kMix = 0, kBuy = 1 };
// Outside the row values 0..7 of a page, so List can tell an arrow from a mixture.
enum : int32_t { kPreviousPage = 9, kNextPage = 10 };

constexpr uint32_t kMixRowsPerPage = 8;
constexpr uint32_t kStockCount = 8;
constexpr int32_t kMixingPrice = 10;
constexpr uint8_t kAllRaces = 15;
constexpr uint32_t kSpecialSlot = 3;
// Herb stock window: the cell of herb k's needed count is item 2k + 1, its held count 16 + k.
constexpr uint32_t kHeldItems = 16;

// One row of the stock: the mixture number and its price before the visitor's modifier.
struct Medicine {
    uint32_t mixture;
    int32_t price;
};
// A row's position here is also its row in the list, by which List finds the price. The mixture
// number is a set of herbs, one bit each: 21 is 16 + 4 + 1, herbs 0, 2 and 4.
const Medicine kMedicineStock[kStockCount] = {{4, 20}, {16, 50}, {1, 20}, {2, 20}, {3, 20}, {8, 20}, {21, 10}, {24, 100}};

constexpr const char* kEffect = "効果があるものじゃ。";
constexpr const char* kAble = "ことができるものじゃ。";
// Two lines under each mixture's name, by mixture number.
const char* const kDescriptions[kHerbCombinations][2] = {
    {nullptr, nullptr},
    {"毒の状態を解除する", kEffect},
    {"凍結の状態を解除する", kEffect},
    {"呪いの状態を解除する", kEffect},
    {"ＨＰの回復を行うことが", "できるものじゃ。"},
    {"楯を発生させる", kEffect},
    {"氷の壁を発生させる", kEffect},
    {"地のモンスターを停止させる", kEffect},
    {"石化の状態を解除する", kEffect},
    {"炎の壁を発生させる", kEffect},
    {"防御力を上昇させる", kEffect},
    {"風のモンスターを封じ込める", kAble},
    {"霧を発生させることが", "できるようになるものじゃ。"},
    {"水のモンスターを封じ込める", kAble},
    {"炎のモンスターを封じ込める", kAble},
    {"水のモンスターを全滅させる", kEffect},
    {"死者を復活させる", kAble},
    {"モンスターの魔法を", "無効果するものじゃ。"},
    {"パーティーを透明化させる", kEffect},
    {"霊のモンスターを停止させる", kEffect},
    {"一時的に無敵となる", kAble},
    {"モンスターを老化させ、", "攻撃力を弱めるものじゃ。"},
    {"モンスターを凍結させる", kEffect},
    {"霊のモンスターを全滅させる", kEffect},
    {"一時的に時間を停止させる", kEffect},
    {"モンスターを石化させる", kEffect},
    {"流星雨を降らせる", kAble},
    {"火のモンスターを全滅させる", kEffect},
    {"モンスター全体に死を与える", kAble},
    {"風のモンスターを全滅させる", kEffect},
    {"地のモンスターを全滅させる", kEffect},
    {"パーティ全員の状態を", "完全に回復できるものじゃ。"},
};

// How many rows of the current page can be chosen; List refuses a row at or past it. It is kept in
// townFacility because the list is opened and answered in different calls.
auto& pageRows = townFacility.medicinePageRows;

const char* Prompt() {
    if (FacilityAction == kMix) return ByMood("どの薬を調合するかね？", "どの薬を調合するのかな？", "どの薬を調合するんじゃ？");
    return ByMood("どの薬を買ってゆくかね。", "どの薬を買ってゆくのかな。", "どの薬を買うんじゃ。");
}

void SayPage(uint32_t page, const char* line) {
    SetMessagePage(TalkText(line), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0, page);
}

// A line left null is passed on as kNoTalkText, so callers give just the lines they need.
void Say(const char* line1, const char* line2 = nullptr, const char* line3 = nullptr) {
    auto text = [](const char* line) { return line != nullptr ? TalkText(line) : kNoTalkText; };
    ShowTalk(text(line1), kAttrNormal, text(line2), kAttrNormal, text(line3), kAttrNormal);
}

// The list's size follows its mixtures: a row each, the cancel row, and the arrows' row when
// the mixtures take several pages.
void OpenMixList() {
    // Five mixtures on a single page make 6 rows; eight with further pages make 10. The menu's own
    // row count leaves out the arrows' row.
    const uint32_t height = MixRowCount + 1 + (ListLastPage > 0 ? 1 : 0);
    OpenWindow(TownMenuList(kWindowHerbMix), kWindowHerbMix,
               {.column = 27, .row = 8, .width = 11, .height = height, .columns = 1, .rows = MixRowCount + 1});
    pageRows = MixRowCount;
}

void OpenStockList() {
    MenuItem* list = TownMenuList(kWindowHerbMix);
    for (uint32_t r = 0; r < kStockCount; ++r) {
        const HerbMixRecord& mix = HerbMixTable()[kMedicineStock[r].mixture];
        SetTownItem(kWindowHerbMix, r, MenuText(mix.name, sizeof(mix.name)), kAttrNormal, 0, static_cast<int32_t>(r),
                    static_cast<int32_t>(r));
        // The item's value is its row, which gives the price; the mixture number is kept here.
        ListRowValue[r] = kMedicineStock[r].mixture;
    }
    SetTownItem(kWindowHerbMix, kStockCount, TalkText("キャンセル　　　　　　"), kAttrHeading, 0, kStockCount, kValueBack);
    // Ends the list right behind the cancel row, whatever a mix list left in the same items.
    SetEndItem(list[kStockCount + 1]);
    OpenWindow(list, kWindowHerbMix, {.column = 27, .row = 8, .width = 11, .height = 9, .columns = 1, .rows = 9});
    pageRows = kStockCount;
}

// Buying opens its list at once. For mixing, the list window opens later, in OpenMixList, when
// kWindowHerbStock comes up in HandleMedicineWindows.
void ShopMenu(int32_t value) {
    if (value == kValueBack) {
        SayFarewell();
        return;
    }
    if (value != kMix && value != kBuy) return;
    FacilityAction = static_cast<uint32_t>(value);
    if (value == kBuy) {
        OpenStockList();
        Say(Prompt());
        return;
    }
    // Zero means that no mixture can be made, so the keeper refuses and no list is offered.
    if (BuildHerbMixList(Visitor(), false) == 0) {
        PlaySe(kSeRefusal, false);
        if (KeeperFrame == 2) {
            Say("ハーブを持っておらぬ者に", "調合してやることはできぬ。");
        } else {
            Say(ByMood("ハーブを持ってないようだね。", "ハーブは持ってないようだね。", nullptr));
        }
        SayAnythingElse(true, 0);
        return;
    }
    Say(Prompt());
}

// The herb stock shows what the mixture under the cursor needs and what the visitor holds.
void FollowCursor() {
    if (FacilityAction != kMix) return;
    const uint32_t row = Windows[kWindowHerbMix].currentValue;
    // With the cursor off the mixtures, the herb stock stays as last shown.
    if (row >= pageRows || row >= kListRows) return;
    const uint32_t mixture = ListRowValue[row];
    MenuItem* stock = TownMenuList(kWindowHerbStock);
    bool changed = false;
    for (uint32_t k = 0; k < kHerbKinds; ++k) {
        // A mixture takes at most one of each herb, so its bit is the digit itself: mixture 6
        // shows 1 for herbs 1 and 2 and 0 for the others.
        const uint16_t needed = static_cast<uint16_t>(kGlyphDigitZero + ((mixture >> k) & 1u));
        const uint8_t heldCount = Visitor().herbs[k];
        // The held count has a single cell, so ten or more show as 9.
        const uint16_t held = static_cast<uint16_t>(kGlyphDigitZero + (heldCount > 9 ? 9 : heldCount));
        // Compared before the new digits are written. List comes here whenever no choice was made,
        // and without this test each such call would ask for a redraw.
        changed |= stock[2 * k + 1].glyph[0] != needed || stock[kHeldItems + k].glyph[0] != held;
        stock[2 * k + 1].glyph[0] = needed;
        stock[kHeldItems + k].glyph[0] = held;
    }
    if (!changed) return;
    const WindowRecord& w = Windows[kWindowHerbStock];
    SetRedrawRegion(w.x + 96, w.x + 160, w.y + 32, w.y + 112, 4);
    RedrawRegionKeep[4] = 1;
}

void ShowMixPage() {
    MenuItem* list = TownMenuList(kWindowHerbMix);
    pageRows = 0;
    for (uint32_t r = 0; r < kMixRowsPerPage; ++r) {
        // Page 1, row 2 is entry 10 of the mixable combinations. Past the table's end -1 stands
        // in, which makes a blank row.
        const uint32_t n = ListPage * kMixRowsPerPage + r;
        const int32_t mixture = n < kHerbCombinations ? MixableCombinations[n] : -1;
        if (mixture <= 0) {
            SetTownItem(kWindowHerbMix, r, TalkText("　"), kAttrNormal, 0, static_cast<int32_t>(r), kValueNone);
            // Mixture 0 needs no herbs and is no medicine; List turns it away, so a blank row
            // cannot be quoted.
            ListRowValue[r] = 0;
            continue;
        }
        const HerbMixRecord& mix = HerbMixTable()[mixture];
        SetTownItem(kWindowHerbMix, r, MenuText(mix.name, sizeof(mix.name)), kAttrNormal, 0, static_cast<int32_t>(r),
                    static_cast<int32_t>(r));
        ListRowValue[r] = static_cast<uint32_t>(mixture);
        // Ends up one past the last row filled, which is the limit List checks against.
        pageRows = r + 1;
    }
    list[11].glyph[0] = static_cast<uint16_t>(kGlyphDigitZero + ListPage + 1);
    MarkWindowForRedraw(kWindowHerbMix, 0);
}

void Quote(uint32_t mixture, int32_t price) {
    // Accept reads the mixture and the price from these two, so both are set before the request
    // window opens.
    ChosenIndex = static_cast<int32_t>(mixture);
    QuotedPrice = BuyingPrice(price, PriceModifierOf(Visitor()));
    const HerbMixRecord& mix = HerbMixTable()[mixture];
    // ItemNameThen takes an item, so the mixture's name is put into an otherwise zeroed one that
    // serves just for this line.
    ItemRecord named{};
    std::memcpy(named.name, mix.name, sizeof(mix.name));
    TalkLines talk;
    talk.ItemNameThen(named, "の薬は", 0);
    talk.Text(kDescriptions[mixture][0], kAttrNormal, 0, 1).Text(kDescriptions[mixture][1], kAttrNormal, 0, 2).Show();
    TalkLines cost;
    cost.Text("費用は", kAttrNormal, 0, 0).Number(QuotedPrice, 3, kAttrHeading, 3, 0).Text("ＧＯＬＤ", kAttrNormal, 6, 0);
    cost.Text("になるけどそれでいいかい？", kAttrNormal, 0, 1).SetPage(0);
    // The price stands on page 0, behind the description, so the request window has to wait for
    // the pages.
    OpenRequestWindowAfterPages();
}

// Called with kValueNone too, when nothing was chosen; the herb stock then follows the cursor.
void List(int32_t value) {
    if (value == kValueNone) {
        FollowCursor();
        return;
    }
    if (value == kValueBack) {
        SayAnythingElse(false, 0);
        Windows[kWindowHerbMix].flags |= kWindowClosing;
        return;
    }
    // The stock fits on one page, so the arrows count for mixing alone. At the first or last page
    // nothing is redrawn.
    if (FacilityAction == kMix && (value == kPreviousPage || value == kNextPage)) {
        if (value == kPreviousPage && ListPage > 0) --ListPage;
        else if (value == kNextPage && ListPage < ListLastPage) ++ListPage;
        else return;
        ShowMixPage();
        return;
    }
    if (value < 0 || static_cast<uint32_t>(value) >= pageRows) return;
    const uint32_t mixture = ListRowValue[value];
    if (mixture == 0 || mixture >= kHerbCombinations) return;
    if (FacilityAction == kMix) {
        // Mixing costs the same for each mixture, 10 before the modifier, as the visitor brings
        // the herbs.
        Quote(mixture, kMixingPrice);
    } else if (static_cast<uint32_t>(value) < kStockCount) {
        Quote(mixture, kMedicineStock[value].price);
    }
}

// The list is done with: it closes behind the request window.
void DropList() {
    MenuItem* list = TownMenuList(kWindowHerbMix);
    // Takes the highlight off every item up to the end mark; the capacity bounds the search should
    // the mark not be found.
    for (uint32_t i = 0; i < TownMenuCapacity(kWindowHerbMix) && list[i].glyph[0] != kGlyphEnd; ++i) list[i].highlight = 0;
    Windows[kWindowHerbMix].flags &= static_cast<uint16_t>(~kWindowIsMenu);
}

ItemRecord MakeMedicine(uint32_t mixture) {
    const HerbMixRecord& mix = HerbMixTable()[mixture];
    ItemRecord item{};
    std::memcpy(item.name, mix.name, sizeof(mix.name));
    item.slotType = kSlotSpecial;
    item.raceMask = kAllRaces;
    item.spellKind = mix.bytes[0];
    item.spellVisual = mix.bytes[1];
    item.spellParam1 = mix.bytes[2];
    item.spellParam2 = mix.bytes[3];
    // Holds the mixture number, not an MP cost, so the item still tells which medicine it is.
    item.spellMpCost = static_cast<uint8_t>(mixture);
    return item;
}

void AfterMixing(CharacterRecord& visitor, uint32_t mixture) {
    for (uint32_t k = 0; k < kHerbKinds; ++k) {
        // Mixture 21 takes one each of herbs 0, 2 and 4. The test for more than 0 keeps an
        // unsigned count from wrapping.
        if ((mixture >> k) & 1u && visitor.herbs[k] > 0) --visitor.herbs[k];
    }
    // Built after the herbs are taken, so mixtures they no longer suffice for drop out. With none
    // left, the list is given up.
    const uint32_t left = BuildHerbMixList(visitor, true);
    if (left == 0) {
        SayAnythingElse(false, 0);
        DropList();
        return;
    }
    TownMenuList(kWindowHerbMix)[0].highlight = 1;
    pageRows = MixRowCount;
    WindowRecord& list = Windows[kWindowHerbMix];
    if (ListLastPage == 0) {
        // The window is already open, so its size is changed in place: with four mixtures left,
        // both height and rows become 5. With several pages the size stays as it was.
        list.height = MixRowCount + 1;
        list.rows = MixRowCount + 1;
        MarkWindowRectForRedraw(kWindowHerbMix, 11, list.height + 1);
    } else {
        MarkWindowForRedraw(kWindowHerbMix, 0);
    }
    Say("では、", "お望みの薬を渡してやろう。", "大事に使いなされ。");
    SayPage(0, ByMood("どの薬を調合するかね？", "どの薬を調合のするかな？", "どの薬を調合するんじゃ？"));
}

void Accept() {
    PlaySe(kSeYes, false);
    CharacterRecord& visitor = Visitor();
    const uint32_t mixture = static_cast<uint32_t>(ChosenIndex);
    if (mixture == 0 || mixture >= kHerbCombinations) return;
    // Looked up early but judged after the gold, so a visitor short of both hears about the money.
    // Payment comes last, so a visitor without a free slot pays nothing.
    const int32_t slot = FreeSlotFor(visitor, kSpecialSlot);
    if (visitor.gold < static_cast<uint32_t>(QuotedPrice)) {
        SayNotEnoughMoney(false, 0);
        SayPage(0, FacilityAction == kBuy && KeeperFrame == 2 ? "どの薬を買ってゆくんじゃ。" : Prompt());
    } else if (slot < 0) {
        PlayRefusalSound();
        Say("これ以上、", "薬を持てないようだね。");
        SayAnythingElse(true, 0);
        // Without a free slot no other medicine could be taken either, so the list goes as well.
        // When the gold is short it stays open for another choice.
        DropList();
    } else if (PayGold(visitor, QuotedPrice)) {
        visitor.items[slot] = MakeMedicine(mixture);
        if (FacilityAction == kMix) {
            // The herbs go after the payment and after the medicine is in its slot, so a refused
            // request costs none.
            AfterMixing(visitor, mixture);
        } else {
            Say("では、", "お望みの薬を渡してやろう。", "大事に使いなされ。");
            SayPage(0, Prompt());
        }
    }
}

// Nothing has been taken by now, so the keeper just asks again over the open list.
void Decline() {
    SayTooBad(false, 0);
    SayPage(0, Prompt());
}

}  // namespace

void HandleMedicineWindows() {
    const int32_t value = MenuChoice;
    switch (TownWindowId) {
        case kWindowMedicineShop: ShopMenu(value); break;
        case kWindowHerbStock: OpenMixList(); break;  // the herb stock has opened beside the list
        case kWindowHerbMix: List(value); break;
        // Accept and Decline are handed over as the two answers; both rely on the quote that List
        // made before this window opened.
        case kWindowRequest: AnswerRequest(value, Accept, Decline); break;
        default: break;
    }
}
