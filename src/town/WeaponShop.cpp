/*
 * Runs the shop's conversation, from the menu through a quote to the exchange of gold and goods.
 * Building the menu fixes the visitor's race bit and the goods behind each row, so it has to come
 * before any choice is handled. A choice leaves the entry or slot in ChosenIndex, the price in
 * QuotedPrice and the kind of deal in SellMode and LuxuryMode, then opens the request window. The
 * answer reads that shared state again to sell, buy or return to the right question, so the price
 * paid is the price quoted.
 */
#include "town/WeaponShop.h"

#include <cstring>

#include "gamedata/Bargain.h"
#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/FacilityKit.h"
#include "town/WarehouseAgent.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

namespace {

// These are entries 0 to 6 of WantedGoods, in the order of kRequestLines.
constexpr uint32_t kStandardGoods = 7;
constexpr uint32_t kGoodsPerPage = 9;
constexpr uint16_t kGoodsIcon = 0xFFF1;  // + the goods entry: its item-type picture
// One base price for all seven standard goods; the visitor's modifier is applied to it.
constexpr int32_t kStandardPrice = 10;

// Shop menu values after the goods rows.
enum : int32_t { kAskLuxury = 3, kAskBargain = 4, kAskToBuy = 5 };
// Luxury list page arrows.
enum : int32_t { kPreviousPage = 9, kNextPage = 10 };

// A single bit for the visitor's race, compared with an item's raceMask in the menu and again in
// Buy.
auto& RaceBit = townFacility.RaceBit;
// 1 while the visitor is selling to the shop, 0 while buying.
auto& SellMode = townFacility.SellMode;
// 1 while ChosenIndex counts luxury goods, 0 while it counts entries of WantedGoods.
auto& LuxuryMode = townFacility.LuxuryMode;

// Index k picks both the line and the WantedGoods entry, so the two orders must agree. Each line
// starts with a blank cell, which the menu replaces with the item picture.
const char* const kRequestLines[kStandardGoods] = {
    "　剣を売ってほしい　", "　斧を売ってほしい　", "　杖を売ってほしい　", "　鎧を売ってほしい　",
    "　衣を売ってほしい　", "　盾を売ってほしい　", "　指輪を売ってほしい",
};

void SetItem(uint32_t index, const char* utf8, uint32_t attr, int32_t row, int32_t value) {
    SetTownItem(kWindowWeaponShop, index, TalkText(utf8), attr, 0, row, value);
}

bool FightsWithSteel(const CharacterRecord& record) {
    return record.Race() == kRaceFighter || record.Race() == kRaceDwarf;
}

void Say(const char* line1, const char* line2 = nullptr, const char* line3 = nullptr) {
    // A line left out becomes kNoTalkText, so callers may pass one, two or three lines.
    auto text = [](const char* line) { return line != nullptr ? TalkText(line) : kNoTalkText; };
    ShowTalk(text(line1), kAttrNormal, text(line2), kAttrNormal, text(line3), kAttrNormal);
}

// Fills a numbered message page, for a question that follows what Say has just shown.
void SayPage(uint32_t page, const char* line) {
    SetMessagePage(TalkText(line), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0, page);
}

const char* WhatToSellPrompt() { return ByMood("なにを買ってほしいんだ？", "なにを買ってほしいんだい？", "なにを買ってほしいんだ？"); }

// ---- the shop menu
void QuoteStandard(int32_t row, int32_t modifier) {
    if (row < 0 || static_cast<uint32_t>(row) >= kListRows) return;
    // Goods of other races are left out of the menu, so a row is not a goods entry. If a race
    // could use entries 0, 3 and 5, row 1 would stand for entry 3.
    ChosenIndex = static_cast<int32_t>(ListRowValue[row]);
    QuotedPrice = BuyingPrice(kStandardPrice, modifier);
    TalkLines talk;
    // The returned column is where the name and its particle end, so the two-digit price follows a
    // name of any length.
    const int32_t column = talk.ItemNameThen(WantedGoods()[ChosenIndex], "は", 0);
    talk.Number(QuotedPrice, 2, kAttrHeading, column, 0).Text("ＧＯＬＤ。", kAttrNormal, column + 2, 0);
    if (KeeperFrame == 1) {
        talk.Text("まあ、ゆっくり選んでくれ。", kAttrNormal, 0, 1);
    } else {
        talk.Text(KeeperFrame == 2 ? "さっさと決めろ。" : "さっさと決めな。", kAttrNormal, 0, 1)
            .Text("グズはきらいだぜ。", kAttrNormal, 0, 2);
    }
    talk.Show();
    OpenRequestWindow();
}

void QuoteBargain(int32_t modifier) {
    if (BargainInStock == 0) {
        PlaySe(kSeRefusal, false);
        Say("悪いな、", "今のところ品切れだ。");
        return;
    }
    // This entry number is how Buy later tells the bargain from the standard goods.
    ChosenIndex = static_cast<int32_t>(kBargainEntry);
    QuotedPrice = BuyingPrice(BargainPrice(), modifier);
    TalkLines talk;
    talk.Text("今回の掘り出し物は、", kAttrNormal, 0, 0);
    talk.ItemNameThen(BargainItem(), "だ。", 1);
    talk.Number(QuotedPrice, 5, kAttrHeading, 0, 2).Text("ＧＯＬＤになるが？", kAttrNormal, 5, 2).Show();
    OpenRequestWindow();
}

void OfferToBuy() {
    // Set before the list opens, because ItemChosen ignores its rows while this is 0.
    SellMode = 1;
    if (BuildItemList(Visitor(), false) == 0) {
        Say(ByMood("装備がないぜ。", "装備がないようだな。", "装備がないぜ。"));
        SayAnythingElse(true, 0);
        return;
    }
    Say(ByMood("何を買ってほしいんだ？", "何を買ってほしいんだい？", "何を買ってほしいんだ？"));
}

void ShopMenu(int32_t value) {
    const int32_t modifier = PriceModifierOf(Visitor());
    if (value == kValueBack) {
        SayFarewell();
        return;
    }
    if (value < 0 || value > kAskToBuy) return;
    // Handled before the two modes are cleared, since OfferToBuy sets SellMode itself.
    if (value == kAskToBuy) {
        OfferToBuy();
        return;
    }
    // Both modes are cleared first, so that one left from an earlier deal cannot steer the answer
    // to this quote.
    SellMode = 0;
    LuxuryMode = 0;
    if (value == kAskLuxury) {
        LuxuryMode = 1;
        ListPage = 0;
        // The eighteen goods at nine a page fill pages 0 and 1.
        ListLastPage = 1;
        BuildLuxuryGoodsPage(false);
        Say("どれがほしいんだ？");
    } else if (value == kAskBargain) {
        QuoteBargain(modifier);
    } else {
        QuoteStandard(value, modifier);
    }
}

// ---- the luxury goods
void LuxuryList(int32_t value) {
    if (value == kValueBack) {
        SayAnythingElse(false, 0);
        Windows[kWindowLuxuryGoods].flags |= kWindowClosing;
        return;
    }
    if (value == kPreviousPage || value == kNextPage) {
        // The arrows stop at the first and last page instead of wrapping round.
        if (value == kPreviousPage && ListPage > 0) --ListPage;
        if (value == kNextPage && ListPage != ListLastPage) ++ListPage;
        BuildLuxuryGoodsPage(true);
        MarkWindowForRedraw(kWindowLuxuryGoods, 0);
        return;
    }
    if (value < 0 || value >= static_cast<int32_t>(kGoodsPerPage)) return;
    // Row 4 of page 1 is entry 1 x 9 + 4 = 13.
    ChosenIndex = static_cast<int32_t>(ListPage * kGoodsPerPage) + value;
    if (ChosenIndex >= static_cast<int32_t>(kLuxuryGoods)) return;
    // A flag other than 0 marks a luxury item as sold; Buy sets it, so each is sold once.
    if (Warehouse.stockFlags[ChosenIndex] != 0) {
        PlaySe(kSeRefusal, false);
        Say("悪いな、", "そいつは品切れだ。");
        return;
    }
    const ItemRecord& item = LuxuryGoods()[ChosenIndex];
    QuotedPrice = BuyingPrice(ItemWorth(item), PriceModifierOf(Visitor()));
    TalkLines talk;
    talk.ItemNameThen(item, "は", 0);
    talk.Number(QuotedPrice, 5, kAttrHeading, 0, 1).Text("ＧＯＬＤだが？", kAttrNormal, 5, 1).Text("　", kAttrNormal, 0, 2);
    talk.Show();
    OpenRequestWindow();
}

// ---- the visitor's items
void ItemChosen(int32_t value) {
    if (value == kValueBack) {
        SayAnythingElse(false, 0);
        Windows[kWindowItemList].flags |= kWindowClosing;
        return;
    }
    if (SellMode == 0 || value < 0 || static_cast<uint32_t>(value) >= kItemSlots) return;
    // The list row is turned into the item slot it stands for; from here on ChosenIndex is a slot.
    ChosenIndex = static_cast<int32_t>(ItemListSlots[value]);
    const ItemRecord& item = Visitor().items[ChosenIndex];
    if (item.Empty()) return;
    QuotedPrice = SellingPrice(ItemWorth(item), PriceModifierOf(Visitor()));
    TalkLines talk;
    talk.ItemNameThen(item, "は", 0);
    talk.Number(QuotedPrice, 5, kAttrHeading, 0, 1).Text("ＧＯＬＤでよければ", kAttrNormal, 5, 1);
    talk.Text("買い取ってもいいぜ。", kAttrNormal, 0, 2).Show();
    OpenRequestWindow();
}

// ---- the answers to the request
void Sell() {
    CharacterRecord& visitor = Visitor();
    const uint32_t slot = static_cast<uint32_t>(ChosenIndex);
    // A negative ChosenIndex becomes a huge unsigned number and fails the same range check.
    if (slot >= kItemSlots || visitor.items[slot].Empty()) return;
    ReceiveGold(visitor, QuotedPrice);
    std::memset(&visitor.items[slot], 0, sizeof(ItemRecord));
    // The slot has to be zeroed first, as a spare item may now move up into it. The list is
    // rebuilt afterwards so that it shows the final places.
    RefillVacatedSlot(visitor, slot);
    BuildItemList(visitor, true);
    TownMenuList(kWindowItemList)[0].highlight = 1;
    MarkWindowForRedraw(kWindowItemList, 16);
    ShrinkListWindow(kWindowItemList);
    Say(ByMood("ありがとよ。", "どうもありがとよ。", "ありがとよ。"));
    // A list shrunk to one row or less counts as nothing left to sell, and the talk returns to the
    // shop's general question.
    if (Windows[kWindowItemList].height <= 1) {
        SayAnythingElse(true, 0);
    } else {
        SayPage(0, WhatToSellPrompt());
    }
}

// The wording fits what the visitor's race carries: sword and armour words for fighters and
// dwarves, staff, robe and ornament words for the others. Types other than weapon and armour share
// the last line.
const char* NoRoomText(uint8_t type, bool steel) {
    switch (type) {
        case kSlotWeapon: return steel ? "武器を持てないようだな。" : "杖を持てないようだな。";
        case kSlotArmour: return steel ? "鎧を持てないようだな。" : "衣を持てないようだな。";
        default: return steel ? "盾を持てないようだな。" : "装飾品を持てないようだな。";
    }
}

void Buy() {
    CharacterRecord& visitor = Visitor();
    const bool luxury = LuxuryMode != 0;
    const int32_t entry = ChosenIndex;
    // ChosenIndex counts in a different list for each mode, so each has its own upper limit.
    const bool valid = luxury ? entry >= 0 && entry < static_cast<int32_t>(kLuxuryGoods)
                              : entry >= 0 && entry < static_cast<int32_t>(kWantedGoodsCount);
    if (!valid) return;
    const ItemRecord& item = luxury ? LuxuryGoods()[entry] : WantedGoods()[entry];
    // Weapons, armour and shields ask for a slot by their type; other types pass kItemSlots
    // instead of a slot type. A negative result means there is no room.
    const int32_t slot = item.slotType <= kSlotShield ? FreeSlotFor(visitor, item.slotType) : FreeSlotFor(visitor, kItemSlots);
    // Race, gold and room are checked in this order, and gold is taken last, so a refused purchase
    // costs nothing.
    if ((item.raceMask & RaceBit) == 0 || item.Empty()) {
        PlayRefusalSound();
        Say("残念だが、", "この品物を装備できない種族", "のようだな…。");
    } else if (visitor.gold < static_cast<uint32_t>(QuotedPrice)) {
        SayNotEnoughMoney(false, 0);
    } else if (slot < 0) {
        PlayRefusalSound();
        Say("これ以上、", NoRoomText(item.slotType, FightsWithSteel(visitor)));
    } else if (PayGold(visitor, QuotedPrice)) {
        // The item is copied before the bargain is zeroed below, because item is a reference into
        // the goods and not a copy.
        visitor.items[slot] = item;
        if (luxury) {
            Warehouse.stockFlags[entry] = 1;
            const uint32_t row = static_cast<uint32_t>(entry) % kGoodsPerPage;
            // The row is greyed only while its page is on show. Entry 13 is row 4 of page 1; on
            // page 0 that row belongs to entry 4.
            if (static_cast<uint32_t>(entry) / kGoodsPerPage == ListPage) TownMenuList(kWindowLuxuryGoods)[row].attr = kAttrGreyed;
        } else if (entry == static_cast<int32_t>(kBargainEntry)) {
            std::memset(&BargainItem(), 0, sizeof(ItemRecord));
            // From now on QuoteBargain answers that the bargain is sold out.
            BargainInStock = 0;
        }
        Say(ByMood("大事に使ってくれよ。", "大事に使ってくれな。", "大事に使えよな。"));
    }
    // Reached after a refusal as well as after a sale, so the visitor is always asked what comes
    // next.
    if (luxury) {
        SayPage(0, "どれがほしいんだ？");
    } else {
        SayAnythingElse(true, 0);
    }
}

void Accept() {
    PlaySe(kSeYes, false);
    // SellMode was fixed before the quote, so it tells which of the two deals is being accepted.
    if (SellMode != 0) {
        Sell();
    } else {
        Buy();
    }
}

void Decline() {
    // Each branch leads back to the list still open behind the request, or to the general question
    // when there was none.
    if (SellMode != 0) {
        SayTooBad(false, 0);
        SayPage(0, WhatToSellPrompt());
    } else if (LuxuryMode != 0) {
        Say("どれがほしいんだ？");
    } else {
        SayAnythingElse(false, 0);
    }
}

}  // namespace

void BuildWeaponShopMenu() {
    // Race 2, for example, gives bit 4. Buy reads the same bit later, so the menu must have been
    // built for the current visitor.
    RaceBit = static_cast<uint8_t>(1u << Visitor().Race());
    uint32_t row = 0;
    for (uint32_t k = 0; k < kStandardGoods; ++k) {
        if ((WantedGoods()[k].raceMask & RaceBit) == 0 || row >= kListRows) continue;
        // The row number is also the menu value. The shop's other offers start at value 3, so a
        // race may match three standard goods at the most.
        SetItem(row, kRequestLines[k], kAttrNormal, static_cast<int32_t>(row), static_cast<int32_t>(row));
        // Written after SetItem, which fills in the text whose blank first cell this picture
        // takes.
        TownMenuList(kWindowWeaponShop)[row].glyph[0] = static_cast<uint16_t>(kGoodsIcon + k);
        // Keeps the goods entry behind the row for QuoteStandard.
        ListRowValue[row] = k;
        ++row;
    }
    // These rows follow directly after the goods, but their values are fixed, so ShopMenu does not
    // depend on where they stand.
    SetItem(row, "高級品がほしい　　　", kAttrNormal, static_cast<int32_t>(row), kAskLuxury);
    ++row;
    SetItem(row, "掘り出し物がほしい　", kAttrNormal, static_cast<int32_t>(row), kAskBargain);
    ++row;
    SetItem(row, "買ってほしい物がある", kAttrNormal, static_cast<int32_t>(row), kAskToBuy);
    ++row;
    SetItem(row, "キャンセル　　　　　", kAttrHeading, static_cast<int32_t>(row), kValueBack);
    // The end marker goes right after the cancel row; with three goods that is index 7.
    SetTownItem(kWindowWeaponShop, row + 1, MenuText(MenuCode::End), 0, 0, 0, kValueNone);
}

void HandleWeaponShopWindows() {
    const int32_t value = MenuChoice;
    switch (TownWindowId) {
        case kWindowWeaponShop: ShopMenu(value); break;
        case kWindowLuxuryGoods: LuxuryList(value); break;
        case kWindowItemList: ItemChosen(value); break;
        // The item list and the request window are used by the wizard's house too; here the
        // answers go to the shop's own Accept and Decline.
        case kWindowRequest: AnswerRequest(value, Accept, Decline); break;
        default: break;
    }
}
