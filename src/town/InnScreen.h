#pragma once
// The inn screen after an adventure ("ＴＲＡＶＥＬＥＲＳ　ＩＮＮ"): the party comes back settled
// (equipment bonuses off, HP and MP refilled, the lost marked dead), the items found in the
// scenario are listed beside the members' own (window 41 the found list with the adventure's
// gold and experience, window 42 the members' items), and each can be sold, appraised, given to
// a member or sent to the warehouse. The adventure's experience goes to the members and can be
// exchanged for the king's gold; the gold is shared; the party goes back into the roster.
#include <cstdint>
#include <string>

#include "field/FieldScreenHandler.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/ItemRecord.h"
#include "town/TownState.h"

constexpr uint32_t kFoundItemSlots = 8;
constexpr uint32_t kQuestItem = 7;      // found item 7 can be offered to the king
constexpr int32_t kLootFinish = 8;      // window 41's "終了する"

class InnScreen {
public:
    // Builds the inn's windows, settles the party and opens the title window.
    void Setup();
    // The party as it comes back: equipment bonuses off, HP halved where the scenario doubled it,
    // HP and MP full, poison and transparency gone, the frozen, petrified and dead marked dead; the
    // copies follow the party's roster order and the guest leaves.
    void SettleParty();
    // The same for a scenario started again, except that nobody is marked dead: all are healthy.
    void ResetPartyForRestart();
    void BuildFoundItemMenu();
    void BuildMemberItemMenus();
    // The party copies go back into their roster records (each keeps its own skill word); the
    // dead leave the party.
    void StorePartyToRoster();
};

extern InnScreen* GameInnScreen;

// The town entered after an adventure: the inn screen after a success; after a loss the town
// menus, with the party settled into the roster unless a script's backup was put back.
void EnterTownAfterScenario(ScenarioEnd end);

// The found items still to be settled: bit k for found item k.
uint32_t FoundItemMask();
void SetFoundItemMask(uint32_t mask);
const ItemRecord& FoundItemRecord(uint32_t k);
// The party copy behind member item i, and its slot.
CharacterRecord& MemberOfItem(uint32_t i);
ItemRecord& MemberItem(uint32_t i);
// An item's name without its full-width padding (Shift-JIS).
std::string ItemNameTrimmed(const ItemRecord& item);

// Window 41's gold and experience numbers, written again.
void ShowInnNumbers();
// Each able member's EXP grows by the adventure's experience; the king's exchange rate is set.
void GiveScenarioExp();
// One step of the king's exchange: true while experience was left for it.
bool ExchangeExpForGold();
// The adventure's gold goes to the able members in equal shares, the rest to the first member.
void ShareGold();
uint32_t CountAbleMembers();
uint32_t FoundItemValue(uint32_t k);
uint32_t MemberItemValue(uint32_t i);

void AskSellFoundItem(uint32_t k);
void AskSellMemberItem(uint32_t i);
void SellFoundItem(uint32_t k);
void SellMemberItem(uint32_t i);
void AskDistributeFoundItem(uint32_t k);
// The receivers window (47): the able members who may use found item k; their number.
uint32_t ListReceivers(uint32_t k);
// Gives found item k to party member `member`; false (said in the talk window) when the member
// has no free slot for it.
bool GiveFoundItem(uint32_t member, uint32_t k);
// "<name>をどうしますか？" as the next message page.
void ShowFoundItemMenu(uint32_t k);
void ShowMemberItemMenu(uint32_t i);
void AppraiseFoundItem(uint32_t k);
void AppraiseMemberItem(uint32_t i);
bool FindAppraiser();

// The talk window's first row: the item's name and the question after it.
void AskAboutItem(const ItemRecord& item);
// A refusal of the inn: the reason in the talk window (245) and the refusal sound.
void InnRefusal(const char* utf8);
// The yes/no window of the inn's questions about an item.
void OpenItemYesNo();
