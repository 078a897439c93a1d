/*
 * Handles the player's choices while loot is shared out at the inn. Window events enter through
 * HandleInnWindows, which picks a handler by TownWindowId, and yes/no answers enter through
 * AnswerInnQuestion. A chosen row is kept in InnLoot as an index and its source, the actions
 * window adds the action, and a later yes reads all three back to sell or send the item.
 * OfferingPending and InnFinishAsked tell which question an answer belongs to, so they have to
 * match the question on screen.
 */
#include "town/InnLoot.h"

#include <algorithm>
#include <string>

#include "script/ScenarioState.h"
#include "sound/SoundEffects.h"
#include "town/InnScreen.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "town/WarehouseAgent.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

namespace {

// Window 44's actions on a found item and on a member's item.
enum FoundAction : int32_t { kDistribute = 0, kSellFound = 1, kAppraiseFound = 2, kSendFound = 3 };
enum MemberAction : int32_t { kSellMember = 0, kAppraiseMember = 1, kSendMember = 2 };

constexpr uint32_t kOfferingValueHundreds = 100;
// Items 0 to 3 of the loot list are the gold and experience figures with their labels, so found
// item k is list item 4 + k.
constexpr uint32_t kLootFirstRow = 4;
// Each member fills nine list items: the name, the gold, its label, and then the item slots from
// offset 3.
constexpr uint32_t kMemberItems = 9;

MenuText Text(const char* utf8) { return TalkText(utf8); }

void Close(WindowId id) { Windows[id].flags |= kWindowClosing; }

void OpenYesNoAtFinish() {
    OpenWindow(TownMenuList(kWindowYesNo), kWindowYesNo,
               {.column = 18, .row = 15, .width = 3, .height = 2, .columns = 1, .rows = 2});
}

void SayChooseItem() { ShowTalk(Text("アイテムを選んで下さい。"), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0); }

// Refers to the party's or scenario's own record, so it shows whatever the slot holds at that
// moment. A negative index counts as 0, which keeps the unsigned cast from producing a huge one.
const ItemRecord& ChosenItem() {
    const uint32_t i = static_cast<uint32_t>(std::max(InnLoot.chosenIndex, 0));
    return InnLoot.fromMembers ? MemberItem(i) : FoundItemRecord(i);
}

uint32_t Chosen() { return static_cast<uint32_t>(std::max(InnLoot.chosenIndex, 0)); }

// Window 43 has opened: the king asks for the quest item, or the experience is given at once.
void InnTitleShown() {
    const ItemRecord& quest = FoundItemRecord(kQuestItem);
    // The offering needs both the quest item's bit still set and a nonzero value in spare32[0].
    // Otherwise no question is asked and the reward starts here.
    if ((FoundItemMask() & (1u << kQuestItem)) != 0 && quest.spare32[0] != 0) {
        const std::string name = ItemNameTrimmed(quest);
        SetMenuItem(TalkItems[0], Text("勇者よ、よく"), kAttrNormal, 0, 0, kValueNone);
        SetMenuItem(TalkItems[1], MenuText(std::string_view(name)), kAttrHerb, 0, 1, kValueNone);
        // The text starts right after the name at two bytes a cell: a 12-byte name puts it at
        // column 6.
        SetMenuItem(TalkItems[2], Text("を持ち帰ってくれた。"), kAttrNormal, static_cast<int32_t>(name.size() / 2), 1,
                    kValueNone);
        SetEndItem(TalkItems[3]);
        // Routes the next yes/no answer to OfferingAnswered, which gives the experience that is
        // held back here.
        OfferingPending = 1;
    } else {
        ShowTalk(Text("　"), kAttrNormal, Text("　"), kAttrNormal, Text("　"), kAttrNormal);
        GiveScenarioExp();
        RewardRunning = 1;
    }
    OpenTalk(8, 5, 23, 2);
}

// A row's value is its position in `texts`, so the order of the texts has to match the enum that
// ActionChosen compares against. The list needs room for count + 2 items: the actions, the cancel
// row and the end item.
void OpenActionsWindow(const char* const* texts, uint32_t count, const WindowPlacement& placement) {
    MenuItem* list = TownMenuList(kWindowInnActions);
    for (uint32_t a = 0; a < count; ++a) {
        SetMenuItem(list[a], Text(texts[a]), kAttrNormal, 0, static_cast<int32_t>(a), static_cast<int32_t>(a));
    }
    SetMenuItem(list[count], Text("キャンセル"), kAttrHeading, 0, static_cast<int32_t>(count), kValueBack);
    SetEndItem(list[count + 1]);
    OpenWindow(list, kWindowInnActions, placement);
}

// Shows just the question. HandleInnWindows opens the yes/no window when this window reports back.
void AskFinish() {
    MenuItem* list = TownMenuList(kWindowInnFinish);
    if (FoundItemMask() != 0) {
        SetMenuItem(list[0], Text("まだ戦利品が残っていますが"), kAttrNormal, 0, 0, kValueNone);
        SetMenuItem(list[1], Text("分配を終了しますか？"), kAttrNormal, 0, 1, kValueNone);
        SetEndItem(list[2]);
        OpenWindow(list, kWindowInnFinish,
                   {.column = 13, .row = 11, .width = 13, .height = 2, .kind = WindowKind::Display, .horizontal = true});
    } else {
        SetMenuItem(list[0], Text("トラベラーズＩＮＮを終了しますか？"), kAttrNormal, 0, 0, kValueNone);
        SetEndItem(list[1]);
        OpenWindow(list, kWindowInnFinish,
                   {.column = 11, .row = 11, .width = 17, .height = 1, .kind = WindowKind::Display, .horizontal = true});
    }
}

void LootChosen(int32_t value) {
    if (value < 0) return;
    InnLoot.chosenIndex = value;
    // Choices from both item windows arrive here, and both number their rows from 0. The window
    // last hovered is what tells found item 3 from member item 3.
    InnLoot.fromMembers = LastHoveredInnWindow() == InnWindow::Items;
    if (!InnLoot.fromMembers) {
        if (value == kLootFinish) {
            AskFinish();
            return;
        }
        if (value >= static_cast<int32_t>(kFoundItemSlots)) return;
        static const char* const kActions[] = {"分配する　", "売る　　　", "鑑定する　", "倉庫へ送る"};
        const MenuItem& row = TownMenuList(kWindowInnLoot)[kLootFirstRow + Chosen()];
        // Dividing y by 16 turns it into a row, so a y of 48 opens the window at row 3 + 8 = 11.
        OpenActionsWindow(kActions, 4,
                          {.column = 6, .row = static_cast<int32_t>(row.y / 16 + 8), .width = 5, .height = 5,
                           .columns = 1, .rows = 5});
    } else {
        if (value >= static_cast<int32_t>(kPartySize * kItemSlots)) return;
        static const char* const kActions[] = {"売る　　　", "鑑定する　", "倉庫へ送る"};
        const uint32_t i = Chosen();
        // With six slots a member, item 8 is slot 2 of member 1 and its list item is 9 * 1 + 3 + 2
        // = 14.
        const MenuItem& row = TownMenuList(kWindowInnItems)[kMemberItems * (i / kItemSlots) + 3 + i % kItemSlots];
        OpenActionsWindow(kActions, 3,
                          {.column = static_cast<int32_t>(row.x / 16 + 19),
                           .row = std::min(static_cast<int32_t>(row.y / 16 + 8), 22), .width = 5, .height = 4,
                           .columns = 1, .rows = 4});
    }
    AskAboutItem(ChosenItem());
}

void ActionChosen(int32_t action) {
    if (action == kValueBack) {
        SayChooseItem();
        Close(kWindowInnActions);
        return;
    }
    // Kept for ItemAnswered, which runs after the yes/no window and needs to know whether to sell
    // or send.
    InnLoot.action = action;
    const uint32_t i = Chosen();
    // The same number means different things for the two sources: 1 sells a found item but
    // appraises a member's item.
    if (!InnLoot.fromMembers) {
        switch (action) {
            case kDistribute: AskDistributeFoundItem(i); break;
            case kSellFound: AskSellFoundItem(i); break;
            case kAppraiseFound: AppraiseFoundItem(i); break;
            case kSendFound:
                if (GameWarehouseAgent != nullptr) GameWarehouseAgent->AskSendFoundItemToWarehouse(i);
                break;
            default: break;
        }
        return;
    }
    switch (action) {
        case kSellMember: AskSellMemberItem(i); break;
        case kAppraiseMember: AppraiseMemberItem(i); break;
        case kSendMember:
            if (GameWarehouseAgent != nullptr) GameWarehouseAgent->AskSendMemberItemToWarehouse(i);
            break;
        default: break;
    }
}

void ReceiverChosen(int32_t value) {
    if (value == kValueBack || value == kValueCancel) {
        AskAboutItem(ChosenItem());
        Close(kWindowReceivers);
        return;
    }
    if (value < 0 || value >= static_cast<int32_t>(kPartySize)) return;
    // The value is a row of the receivers list, which leaves out members who cannot take the item.
    // If party member 0 was left out, row 0 stands for member 1.
    const uint32_t member = CharacterListIndex[value];
    // A refused gift leaves the window open, so another receiver can be picked.
    if (GiveFoundItem(member, Chosen())) Close(kWindowReceivers);
}

void OfferingAnswered(bool yes) {
    OfferingPending = 0;
    if (yes) {
        // The item's value counts in hundreds: 12 adds 1,200 experience.
        const uint32_t gained = FoundItemRecord(kQuestItem).spare32[0] * kOfferingValueHundreds;
        // Cleared before BuildFoundItemMenu runs, since that draws its rows from the mask.
        SetFoundItemMask(FoundItemMask() & ~(1u << kQuestItem));
        // The cap comes before the cast, so the 16-bit pool stops at kMaxMoney rather than
        // wrapping.
        ScenarioEarned.experience = static_cast<uint16_t>(std::min<uint32_t>(ScenarioEarned.experience + gained, kMaxMoney));
        ShowInnNumbers();
        if (GameInnScreen != nullptr) GameInnScreen->BuildFoundItemMenu();
        MarkWindowForRedraw(kWindowInnLoot, 0);
        SetMenuItem(TalkItems[0], Text("経験値が"), kAttrNormal, 0, 0, kValueNone);
        SetMenuItem(TalkItems[1], Text("　　　　　"), kAttrHeading, 4, 0, kValueNone);
        NumberToGlyphs(TalkItems[1].glyph, 5, static_cast<int32_t>(std::min<uint32_t>(gained, kMaxMoney)), 5, false,
                       kGlyphSpace);
        SetMenuItem(TalkItems[2], Text("ＥＸＰ"), kAttrNormal, 9, 0, kValueNone);
        SetMenuItem(TalkItems[3], Text("増えました。"), kAttrNormal, 12, 0, kValueNone);
        SetEndItem(TalkItems[4]);
        MarkWindowForRedraw(kWindowTalk, 0);
        EmptyPage(0);
    }
    // Has to follow the addition above, because it reads the pool to pay the members and to set
    // the exchange steps. A refused offering gets here too, with the pool unchanged.
    GiveScenarioExp();
    RewardRunning = 1;
}

void FinishAnswered(bool yes) {
    if (!yes) {
        // With the flag cleared, the next yes/no answer belongs to an item again.
        InnFinishAsked = 0;
        return;
    }
    // What is left of the loot stays behind, unless the gold is already being shared.
    if (GoldSharingStarted == 0) SetFoundItemMask(0);
    YearPending = 1;
}

void ItemAnswered(bool yes) {
    if (!yes) {
        AskAboutItem(ChosenItem());
        return;
    }
    // Only selling and sending are completed here. Distributing ends in ReceiverChosen, and
    // appraising asks no question.
    const uint32_t i = Chosen();
    if (!InnLoot.fromMembers) {
        if (InnLoot.action == kSellFound) SellFoundItem(i);
        if (InnLoot.action == kSendFound && GameWarehouseAgent != nullptr) GameWarehouseAgent->SendFoundItemToWarehouse(i);
    } else {
        if (InnLoot.action == kSellMember) SellMemberItem(i);
        if (InnLoot.action == kSendMember && GameWarehouseAgent != nullptr) GameWarehouseAgent->SendMemberItemToWarehouse(i);
    }
    SayChooseItem();
    WindowRecord& actions = Windows[kWindowInnActions];
    // After a sale the chosen index no longer stands for the item this window was opened for, so
    // its menu flag is dropped.
    actions.flags = static_cast<uint16_t>(actions.flags & ~kWindowIsMenu);
}

}  // namespace

void OpenInnItemsWindow() {
    OpenWindow(TownMenuList(kWindowInnItems), kWindowInnItems,
               {.column = 14, .row = 9, .width = 24, .height = 16, .columns = 2, .rows = 12});
}

const char* OfferedItemName() {
    // Static so that the returned pointer outlives the call; the next call replaces the text
    // behind it.
    static std::string name;
    name = ItemNameTrimmed(FoundItemRecord(kQuestItem));
    return name.c_str();
}

void AnswerInnQuestion(bool yes) {
    if (OfferingPending != 0) {
        OfferingAnswered(yes);
    } else if (InnFinishAsked != 0) {
        FinishAnswered(yes);
    } else {
        ItemAnswered(yes);
    }
}

void HandleInnWindows() {
    const int32_t value = MenuChoice;
    switch (TownWindowId) {
        case kWindowInnTitle: InnTitleShown(); break;
        case kWindowInnItems:
            // The state test opens the loot window once; moving on to kInnLootOpen makes later
            // events from this window do nothing.
            if (InnState == kInnItemsOpen) {
                OpenWindow(TownMenuList(kWindowInnLoot), kWindowInnLoot,
                           {.column = 0, .row = 9, .width = 12, .height = 13, .columns = 1, .rows = 9});
                InnState = kInnLootOpen;
            }
            break;
        case kWindowInnLoot: LootChosen(value); break;
        case kWindowInnActions: ActionChosen(value); break;
        case kWindowReceivers: ReceiverChosen(value); break;
        case kWindowInnFinish:
            // Set before the answer can come, so that AnswerInnQuestion takes it for the finish
            // question.
            InnFinishAsked = 1;
            OpenYesNoAtFinish();
            break;
        case kWindowOffering: OpenYesNoAtFinish(); break;
        default: break;
    }
}

uint32_t AdventureExperience() { return ScenarioEarned.experience; }

uint32_t FoundItemsLeft() { return FoundItemMask(); }
