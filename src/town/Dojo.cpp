/*
 * Turns the choices made in three windows into a year of training for the visiting character.
 * Picking a training stores it in FacilityAction and, unless the visitor is turned down, Offer
 * stores the fee in QuotedPrice and asks for consent. A yes in the request window takes that fee,
 * writes the training into the record and drops the character from the party. Both values are
 * shared state carried from one handler call to the next, so a training must be chosen before the
 * request is answered.
 */
#include "town/Dojo.h"

#include "gamedata/Jobs.h"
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

constexpr uint32_t kStatTrainings = 7;
constexpr uint32_t kTrainings = 12;
constexpr int32_t kTrainingPrice = 20;
// One more than kTrainings, matching the 13 rows of the list window, so that clearing the
// highlights reaches its last row too.
constexpr uint32_t kTrainingItems = 13;

// Indexed by training values 0 to 6, which also index the record's stats, so all three orders must
// agree.
const char* const kStatLines[kStatTrainings] = {"ＳＴＲが", "ＩＮＴが", "ＰＲＴが", "ＭＧＲが", "ＶＩＴが", "ＤＥＸが", "ＫＲＭが"};
// The row is the training value minus kStatTrainings: value 8 reads row 1, the trap training.
const char* const kTechniqueTalks[kTrainings - kStatTrainings][3] = {
    {"アイテムの修行をすると、", "町の施設以外でアイテムの", "鑑定ができるようになる。"},
    {"トラップの修行をすると、", "罠がかかっているかを見破る", "ことができるようになる。"},
    {"モンスターの修行をすると、", "モンスターについての知識を", "身につけることができる。"},
    {"ハーブの修行をすると、", "薬を使ったときに", "補充できるようになる。"},
    {"星の知識の修行をすると、", "魔法を作るときに現在の", "星の数がわかるようになる。"},
};

const char* WhichTraining() { return ByMood("どんな修行をしたいのかね？", "どんな修行をしたいのかな？", "どんな修行をしたいのかね？"); }

// Absent lines become kNoTalkText here, so TalkText is not called with a null.
void Say(const char* line1, const char* line2 = nullptr, const char* line3 = nullptr) {
    auto text = [](const char* line) { return line != nullptr ? TalkText(line) : kNoTalkText; };
    ShowTalk(text(line1), kAttrNormal, text(line2), kAttrNormal, text(line3), kAttrNormal);
}

void Menu(int32_t value) {
    if (value == kValueBack) {
        SayFarewell();
    } else if (value >= 0) {
        OpenWindow(TownMenuList(kWindowTrainings), kWindowTrainings,
                   {.column = 28, .row = 5, .width = 10, .height = 13, .columns = 1, .rows = 13});
        Say(WhichTraining());
    }
}

void Offer() {
    // Kept in shared state because StartTraining charges it only once the request window has been
    // answered.
    QuotedPrice = BuyingPrice(kTrainingPrice, PriceModifierOf(Visitor()));
    TalkLines page;
    page.Text("修行期間は", kAttrNormal, 0, 0).Text("１", kAttrHeading, 5, 0).Text("年で", kAttrNormal, 6, 0);
    page.Text("かかる費用は", kAttrNormal, 0, 1).Number(QuotedPrice, 2, kAttrHeading, 6, 1).Text("ＧＯＬＤ", kAttrNormal, 8, 1);
    page.Text("になるが、それでもいいかね？", kAttrNormal, 0, 2).SetPage(0);
    OpenRequestWindowAfterPages();
}

void TrainingChosen(int32_t value) {
    if (value == kValueBack) {
        Windows[kWindowTrainings].flags |= kWindowClosing;
        return;
    }
    // A value of 12 or more stops here, before it can index past the text tables.
    if (value < 0 || static_cast<uint32_t>(value) >= kTrainings) return;
    FacilityAction = static_cast<uint32_t>(value);
    const CharacterRecord& visitor = Visitor();
    if (FacilityAction < kStatTrainings) {
        TalkLines talk;
        talk.Text("この修行をすると、", kAttrNormal, 0, 0).Text(kStatLines[value], kAttrNormal, 0, 1);
        talk.Number(static_cast<int32_t>(TrainingGain[visitor.Race()]), 1, kAttrHeading, 4, 1);
        talk.Text("上昇するぞ。", kAttrNormal, 5, 1).Show();
        // A stat already at statMax or above ends here, with no fee quoted and no request window
        // opened.
        if (visitor.stats[value] >= static_cast<int32_t>(visitor.statMax)) {
            PlayRefusalSound();
            Say("これ以上の修行をするには、", "レベルが足りないようだね。");
            return;
        }
    } else {
        const char* const* lines = kTechniqueTalks[value - kStatTrainings];
        Say(lines[0], lines[1], lines[2]);
        // Value 7 tests bit 0 and value 11 tests bit 4. A technique already known queues two pages
        // and returns before Offer.
        if (visitor.flags & (1u << (FacilityAction - kStatTrainings))) {
            SetMessagePage(TalkText("その技術はすでに"), kAttrNormal, TalkText("身につけているようだね。"), kAttrNormal,
                           kNoTalkText, 0, 0);
            SetMessagePage(TalkText("どんな修行をしたいのかね？"), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0, 1);
            return;
        }
    }
    Offer();
}

// A party member who goes into training leaves the party; those after it move up.
void LeaveParty(uint32_t rosterIndex) {
    const uint32_t count = Saved.partyCount < kPartySize ? Saved.partyCount : kPartySize;
    uint32_t kept = 0;
    // Closes the gap in place: 3, 5, 8 with 5 leaving becomes 3, 8, and the freed places get
    // kNoMember. An index that is not in the party changes nothing.
    for (uint32_t i = 0; i < count; ++i) {
        if (Saved.partyIndex[i] != static_cast<int32_t>(rosterIndex)) Saved.partyIndex[kept++] = Saved.partyIndex[i];
    }
    for (uint32_t i = kept; i < kPartySize; ++i) Saved.partyIndex[i] = kNoMember;
    Saved.partyCount = kept;
}

void StartTraining() {
    PlaySe(kSeYes, false);
    CharacterRecord& visitor = Visitor();
    // Payment comes before any change, so a visitor who cannot pay keeps both record and party as
    // they were.
    if (!PayGold(visitor, QuotedPrice)) {
        SayNotEnoughMoney(false, 0);
        SayAnythingElse(true, 0);
        return;
    }
    // The training is stored one higher than its menu value, so value 0 is written as 1 beside
    // kTrainingYear.
    visitor.training = (FacilityAction + 1) | kTrainingYear;
    LeaveParty(SelectedCharacter);
    OpenCharacterList(kListAlive, true, false);
    MarkWindowForRedraw(kWindowCharacters, 16);
    TownMenuList(kWindowCharacters)[0].highlight = 1;
    Say("ふむ。", "修行に入るとしようか。");
    TalkLines().Name(visitor, kAttrHeading, 0, 0).Text("は修行に入りました。", kAttrNormal, 0, 1).SetPage(0);
    SetMessagePage(kNoTalkText, 0, kNoTalkText, 0, kNoTalkText, 0, 1);
    CurrentFacility = kFacilityEnding;
    WindowRecord& trainings = Windows[kWindowTrainings];
    // The list is not closed but greyed, and without the menu flag it no longer counts as a menu.
    trainings.flags = static_cast<uint16_t>((trainings.flags & ~kWindowIsMenu) | kWindowGreyed);
    MenuItem* items = TownMenuList(kWindowTrainings);
    for (uint32_t i = 0; i < kTrainingItems; ++i) items[i].highlight = 0;
}

}  // namespace

void HandleDojoWindows() {
    const int32_t value = MenuChoice;
    switch (TownWindowId) {
        case kWindowDojo: Menu(value); break;
        case kWindowTrainings: TrainingChosen(value); break;
        case kWindowRequest: AnswerRequest(value, StartTraining, DeclineWithAnythingElse); break;
        default: break;
    }
}
