/*
 * Turns a choice in the temple menu, the dead list or the price request into a reply and a change
 * to a roster record. A revival spans several calls: the menu opens the dead list, DeadChosen
 * stores RevivalTarget and QuotedPrice in the shared town state, and then revives, declines or
 * asks the price. A yes to the price reaches PayForRevival, which charges the visitor, not the
 * dead character. Donating and confessing share the visitor's penance state, so a confession has
 * an effect only after a donation.
 */
#include "town/Temple.h"

#include <algorithm>

#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/FacilityKit.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

namespace {

enum : int32_t { kConfess = 0, kPray = 1, kRevive = 2, kDonate = 3 };

// Penance goes from kDonated, set by a donation, to kPenanceDone, set by the confession that uses
// it. A later donation does not take it back.
constexpr uint32_t kDonated = 0x80;
constexpr uint32_t kPenanceDone = 0xFF;
constexpr uint32_t kPrayed = 0x80;
constexpr uint32_t kMostPrayers = 100;
constexpr int32_t kDonation = 20;
constexpr int32_t kGoodKrm = 15;
constexpr uint32_t kPiousPrayers = 10;
constexpr int64_t kMostRevivalCost = 30000;
constexpr int kSeBlessing = 64;

void Say(const char* line1, const char* line2) { ShowTalk(TalkText(line1), kAttrNormal, TalkText(line2), kAttrNormal, kNoTalkText, 0); }

void AskWhomPage() {
    SetMessagePage(TalkText("どなたを神の国より"), kAttrNormal, TalkText("お引き戻しになるのですか？"), kAttrNormal, kNoTalkText,
                   0, 0);
}

void Confess(CharacterRecord& visitor) {
    Say("それはよい心がけです。", "心ゆくまで懺悔なさい。");
    // One confession after a donation raises a negative krm by one, for example from -3 to -2.
    // With krm at 0 or above the donation stays unused and can count later.
    if (visitor.TemplePenance() == kDonated && visitor.stats[kStatKrm] < 0) {
        ++visitor.stats[kStatKrm];
        visitor.TemplePenance() = kPenanceDone;
    }
    SayAnythingElse(true, 0);
}

void Pray(CharacterRecord& visitor) {
    Say("それはよい心がけです。", "心ゆくまで祈りを捧げなさい。");
    // Further prayers change nothing while the state is kPrayed. The count stops at 100 and later
    // decides, in DeadChosen, whether this character counts as pious.
    if (visitor.TemplePrayerState() == 0) {
        visitor.templePrayers = std::min(visitor.templePrayers + 1, kMostPrayers);
        visitor.TemplePrayerState() = kPrayed;
    }
    SayAnythingElse(true, 0);
}

void Donate(CharacterRecord& visitor) {
    if (!PayGold(visitor, kDonation)) {
        SayNotEnoughMoney(false, 0);
        SayAnythingElse(true, 0);
        return;
    }
    RefreshGoldBanner();
    Say("敬虔な信者に感謝いたします。", "神のご加護があらんことを。");
    if (visitor.TemplePenance() != kPenanceDone) visitor.TemplePenance() = kDonated;
    // The donation also earns experience equal to the visitor's level: at level 12, 12 is added.
    visitor.exp = AddMoney(visitor.exp, visitor.level);
    SayAnythingElse(true, 0);
}

void Menu(int32_t value) {
    CharacterRecord& visitor = Visitor();
    switch (value) {
        case kConfess: Confess(visitor); break;
        case kPray: Pray(visitor); break;
        case kRevive:
            if (OpenCharacterList(kListDead, false, true) == 0) {
                Say("お亡くなりなった方は", "いらっしゃいませんね。");
                SayAnythingElse(true, 0);
            } else {
                Say("どなたを神の国より", "お引き戻しになるのですか？");
            }
            break;
        case kDonate: Donate(visitor); break;
        case kValueBack: SayFarewell(); break;
        default: break;
    }
}

void Revive() {
    CharacterRecord& dead = Saved.roster[RevivalTarget];
    PlaySe(kSeBlessing, false);
    // The status must be cleared before the dead list is rebuilt below, so that the revived
    // character drops out of it and the returned count is of those still dead.
    dead.status = 0;
    dead.hp = dead.maxHp;
    dead.mp = dead.maxMp;
    dead.yearsSinceDeath = 0;
    const uint32_t left = OpenCharacterList(kListDead, true, true);
    TownMenuList(kWindowDeadList)[0].highlight = 1;
    MarkWindowForRedraw(kWindowDeadList, 16);
    ShrinkListWindow(kWindowDeadList);
    TalkLines().Name(dead, kAttrHeading, 0, 0).Text("は復活しました。", kAttrNormal, 0, 1).Show();
    if (left > 0) {
        AskWhomPage();
    } else {
        SayAnythingElse(true, 0);
    }
}

// At level 9 and 4 years dead the cost is 10 * 5 * 10 = 500; level 99 and 39 years give 40000,
// held to 30000. The 64-bit factors keep the product from overflowing before the limit applies.
int64_t RevivalCost(const CharacterRecord& dead) {
    const int64_t cost = (int64_t{dead.level} + 1) * (int64_t{dead.yearsSinceDeath} + 1) * 10;
    return std::min(cost, kMostRevivalCost);
}

void DeadChosen(int32_t value) {
    if (value == kValueBack) {
        Windows[kWindowDeadList].flags |= kWindowClosing;
        SayAnythingElse(false, 0);
        return;
    }
    // The value is checked against the list before it is used as an index, and the roster index
    // found there is checked before the record is read.
    if (value < 0 || static_cast<uint32_t>(value) >= DeadListCount || DeadListIndex[value] >= kRosterSize) return;
    RevivalTarget = DeadListIndex[value];
    const CharacterRecord& dead = Saved.roster[RevivalTarget];
    if (!dead.Dead()) return;
    const int32_t alignment = PriceModifierOf(dead);
    QuotedPrice = BuyingPrice(RevivalCost(dead), alignment);
    // Good and pious revives free of charge, neither means refusal, and just one of the two leads
    // to a price. An alignment of 14 with 10 prayers therefore has to pay.
    const bool good = alignment >= kGoodKrm;
    const bool pious = dead.templePrayers >= kPiousPrayers;
    if (good && pious) {
        Revive();
    } else if (!good && !pious) {
        TalkLines().Name(dead, kAttrHeading, 0, 0).Text("は神の国にはいないようです。", kAttrNormal, 0, 1).Show();
        AskWhomPage();
    } else if (QuotedPrice == 0) {
        Revive();
    } else {
        TalkLines talk;
        talk.Text("費用は", kAttrNormal, 0, 0).Number(QuotedPrice, 5, kAttrHeading, 3, 0).Text("ＧＯＬＤ", kAttrNormal, 8, 0);
        talk.Text("になりますがよろしいですか？", kAttrNormal, 0, 1).Show();
        OpenRequestWindow();
    }
}

void PayForRevival() {
    if (RevivalTarget >= kRosterSize || !Saved.roster[RevivalTarget].Dead()) {
        return;  // nothing left to revive: the request only closes
    }
    // Payment comes before the revival, so too little gold leaves the dead character unchanged.
    if (!PayGold(Visitor(), QuotedPrice)) {
        PlaySe(kSeYes, false);
        SayNotEnoughMoney(false, 0);
        SayAnythingElse(true, 0);
        return;
    }
    Revive();
}

}  // namespace

void HandleTempleWindows() {
    const int32_t value = MenuChoice;
    switch (TownWindowId) {
        case kWindowTemple: Menu(value); break;
        case kWindowDeadList: DeadChosen(value); break;
        case kWindowRequest: AnswerRequest(value, PayForRevival, DeclineWithAnythingElse); break;
        default: break;
    }
}
