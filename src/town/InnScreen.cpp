/*
 * Brings a party back from a scenario and does the inn's work on its records: settling members,
 * building the lists, converting and sharing the earnings, and selling, giving or appraising
 * items. Earnings sit in ScenarioEarned, found items in CurrentScenario with one mask bit each in
 * the script flags, and members' items in Saved.party. An action changes those records first and
 * then rebuilds the lists drawn from them. Settling has to precede both the building of the lists
 * and StorePartyToRoster, which copies the party out and then drops its dead.
 */
#include "town/InnScreen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "engine/Log.h"
#include "field/PartyRecovery.h"
#include "gamedata/ItemMagic.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"
#include "sound/SoundEffects.h"
#include "town/TownFrameSteps.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "town/WarehouseAgent.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

// Can be null, so the free functions below test it before they rebuild a menu.
InnScreen* GameInnScreen = nullptr;

namespace {

// A member with any of these is passed over for experience, for the equal gold shares, as a
// receiver and as an appraiser.
constexpr uint32_t kUnable = kStatusFrozen | kStatusStoned | kStatusDead;
constexpr uint32_t kCleared = kStatusPoisoned | kStatusInvisible;
constexpr uint32_t kFoundCategoryFallback = 8;
constexpr uint32_t kMemberCategoryFallback = 7;
// One cell for the category picture and eleven for the name.
constexpr uint32_t kRowGlyphs = 12;
constexpr uint8_t kMedicineType = 3;
constexpr uint32_t kMedicineKinds = 32;
constexpr uint32_t kSpareFirst = 4;
constexpr uint32_t kSpareSecond = 5;
constexpr uint32_t kLootFirstRow = 4;  // window 41's item of found item 0
constexpr uint32_t kMemberItems = 9;   // window 42's items per member

// What an appraisal says of a medicine, by its mixture number.
const char* const kMedicineEffects[kMedicineKinds] = {
    "",
    "毒の状態を解除する",
    "凍結の状態を解除する",
    "呪いの状態を解除する",
    "ＨＰを回復する",
    "楯を発生させる",
    "氷の壁を発生させる",
    "地のモンスターを停止させる",
    "石化の状態を解除する",
    "炎の壁を発生させる",
    "防御力を上昇させる",
    "風のモンスターを封じ込める",
    "霧を発生させる",
    "水のモンスターを封じ込める",
    "炎のモンスターを封じ込める",
    "水のモンスターを全滅させる",
    "死者を復活させる",
    "モンスターの魔法を無効化する",
    "パーティーを透明化させる",
    "霊のモンスターを停止させる",
    "一時的に無敵となる",
    "モンスターを老化させる",
    "モンスターを凍結させる",
    "霊のモンスターを全滅させる",
    "一時的に時間を停止させる",
    "モンスターを石化させる",
    "流星雨を降らせる",
    "火のモンスターを全滅させる",
    "モンスター全体に死を与える",
    "風のモンスターを全滅させる",
    "地のモンスターを全滅させる",
    "パーティ全員の状態を回復する",
};

const char* const kJunkNames[] = {"小石", "木の棒", "枯れ葉", "一握りの砂", "石版"};

uint32_t PartyCount() { return std::min(Saved.partyCount, kPartySize); }
bool Able(const CharacterRecord& c) { return (c.status & kUnable) == 0; }
// Adds in 32 bits and caps before narrowing, so 65,000 + 1,000 stops at kMaxMoney instead of
// wrapping to 464.
uint16_t AddCapped(uint32_t a, uint32_t b) { return static_cast<uint16_t>(std::min<uint32_t>(a + b, kMaxMoney)); }
void AddGold(uint32_t& gold, uint32_t amount) { gold = std::min<uint32_t>(gold + amount, kMaxMoney); }

uint16_t Icon(const ItemRecord& item, uint32_t fallback) {
    // The cast keeps the low 16 bits of an unsigned subtraction, so a category below 15 lands at
    // the top of the glyph range: 8 becomes 0xFFF9.
    return static_cast<uint16_t>(ItemCategory(item, fallback) - 15u);
}

MenuText Text(const char* utf8) { return TalkText(utf8); }

void Put(MenuItem* list, uint32_t index, MenuText text, uint32_t attr, int32_t column, int32_t row,
         int32_t value = kValueNone) {
    SetMenuItem(list[index], text, attr, column, row, value);
}

// A number of `width` digits written over blank cells.
void PutNumber(MenuItem* list, uint32_t index, uint32_t value, uint32_t width, uint32_t attr, int32_t column,
               int32_t row) {
    // Indexed by width, so a width above 5 would read past the table.
    static const char* const kBlanks[] = {"", "　", "　　", "　　　", "　　　　", "　　　　　"};
    Put(list, index, Text(kBlanks[width]), attr, column, row);
    // The ceiling keeps a value within its cells: 1,234 in three cells shows 999. Widths other
    // than 3 that are below 5 are held to 9; the callers pass 1, 3 or 5.
    const uint32_t limit = width >= 5 ? kMaxMoney : (width == 3 ? 999u : 9u);
    NumberToGlyphs(list[index].glyph, width, static_cast<int32_t>(std::min(value, limit)), static_cast<int32_t>(width),
                   false, kGlyphSpace);
}

// An item row: the category picture and the name padded to eleven cells.
void PutItemRow(MenuItem* list, uint32_t index, const ItemRecord& item, uint32_t fallback, int32_t column,
                int32_t row, int32_t value) {
    // Sets the attribute, cell and value first; the lines below then replace just the glyphs and
    // the count.
    Put(list, index, Text("　"), kAttrNormal, column, row, value);
    uint16_t name[kMenuItemGlyphs];
    const uint32_t n = SjisToGlyphs(item.name, kItemNameBytes, name, kRowGlyphs);
    list[index].glyph[0] = Icon(item, fallback);
    // Cell 0 holds the picture, so the name is shifted right by one. A five-glyph name fills cells
    // 1 to 5, and blanks fill 6 to 11.
    for (uint32_t g = 1; g < kRowGlyphs; ++g) list[index].glyph[g] = g - 1 < n ? name[g - 1] : kGlyphSpace;
    list[index].glyph[kRowGlyphs] = kGlyphEnd;
    list[index].count = kRowGlyphs;
}

// Characters of a Shift-JIS name, double-byte only.
int32_t Characters(const std::string& sjis) { return static_cast<int32_t>(sjis.size() / 2); }

// The index is the number of pieces written, so the end item lands right behind the last one and
// cuts off what a longer text left there.
void EndTalkAt(uint32_t index) {
    SetEndItem(TalkItems[index]);
    MarkWindowForRedraw(kWindowTalk, 0);
}

// The talk's first row: a name (245) and a text after it (246).
uint32_t NameAndText(MenuItem* list, const std::string& name, const char* utf8) {
    Put(list, 0, MenuText(std::string_view(name)), kAttrHeading, 0, 0);
    Put(list, 1, Text(utf8), kAttrNormal, Characters(name), 0);
    // The next free index, from which callers add further pieces.
    return 2;
}

void ShowItemQuestionPage(const ItemRecord& item) {
    CurrentMessagePage = 0;
    // Goes before the pieces, because it fills page 0 itself and would overwrite them.
    SetMessagePage(kNoTalkText, 0, kNoTalkText, 0, kNoTalkText, 0, 0);
    const uint32_t n = NameAndText(MessagePages[0], ItemNameTrimmed(item), "をどうしますか？");
    SetEndItem(MessagePages[0][n]);
}

void AskSell(const ItemRecord& item, uint32_t value) {
    const std::string name = ItemNameTrimmed(item);
    // Everything after the name is placed from its length. A four-character name puts the particle
    // at column 4, the number at 5 to 9 and the currency at 10.
    const int32_t at = Characters(name);
    uint32_t n = NameAndText(TalkItems, name, "は");
    PutNumber(TalkItems, n++, value, 5, kAttrHeading, at + 1, 0);
    Put(TalkItems, n++, Text("ＧＯＬＤ"), kAttrNormal, at + 6, 0);
    Put(TalkItems, n++, Text("になりますがよろしいですか？"), kAttrNormal, 0, 1);
    EndTalkAt(n);
    OpenItemYesNo();
}

uint32_t ItemValue(const ItemRecord& item) {
    uint32_t sum = 0;
    for (uint8_t v : item.planets) sum += v;
    // Half of what ItemWorth gives for the same item: planet values adding up to 14 make 75, and
    // an item with none is still worth 5.
    return (sum + 1) * 5;
}

void MarkLootWindows() {
    MarkWindowForRedraw(kWindowInnLoot, 0);
    MarkWindowForRedraw(kWindowInnItems, 0);
}

void SettleMember(CharacterRecord& c, uint32_t lostStatus) {
    // Takes the planet values of the equipment off the stats again. Nothing records that this was
    // done, so a second call on the same record would subtract them twice. Slots from
    // kEquipmentSlots up do not count.
    for (uint32_t slot = 0; slot < kEquipmentSlots; ++slot) {
        const ItemRecord& item = c.items[slot];
        if (item.Empty()) continue;
        for (uint32_t k = 0; k < kStatCount; ++k) c.stats[k] -= item.planets[k];
    }
    const uint16_t penalty = Saved.scriptFlags[kFlagsWordMaxHpDoubled];
    // The word has one bit for each roster index, so index 3 tests 0x0008. Indices from 16 up have
    // no bit, and checking that first also keeps the shift in range.
    if (c.rosterIndex < 16 && (penalty & (1u << c.rosterIndex)) != 0) c.maxHp /= 2;
    // Follows the halving, or the member would be left with more HP than the maximum.
    c.hp = c.maxHp;
    c.mp = c.maxMp;
    c.status &= ~kCleared;
    // Replaces the whole status, not just the unable bits. With kStatusDead a frozen or stoned
    // member comes home dead; with 0 the member is able again.
    if ((c.status & kUnable) != 0) c.status = lostStatus;
}

// The party copies in the order of the party's roster indices, the guest left out. A copy whose
// roster index is not a roster character's cannot be written back: it is dropped and logged.
void FollowPartyOrder() {
    std::array<CharacterRecord, kPartySize> ordered{};
    std::array<bool, kPartySize> used{};
    uint32_t n = 0;
    const uint32_t count = PartyCount();
    auto take = [&](uint32_t i) {
        // Gathers into a separate array, because writing straight into Saved.party would overwrite
        // copies that have not been placed yet.
        ordered[n] = Saved.party[i];
        Saved.partyIndex[n] = static_cast<int32_t>(Saved.party[i].rosterIndex);
        used[i] = true;
        ++n;
    };
    // The guest never stays, even where the list names its index.
    const uint32_t roster = std::min(Saved.rosterCount, kRosterSize);
    auto member = [&](uint32_t i) { return Saved.party[i].rosterIndex < roster; };
    // A copy of the list, since `take` overwrites Saved.partyIndex while the loop below is still
    // reading the order.
    const std::array<int32_t, kPartySize> order = std::to_array(Saved.partyIndex);
    for (int32_t index : order) {
        for (uint32_t i = 0; i < count; ++i) {
            // `used` stops an index listed twice from taking the same copy twice. With the list 2,
            // 0 and copies of roster characters 0 and 2, the result is 2, 0.
            if (!used[i] && member(i) && index >= 0 && Saved.party[i].rosterIndex == static_cast<uint32_t>(index)) {
                take(i);
                break;
            }
        }
    }
    // Second pass: valid members the list did not name are added behind the others in their
    // present order. The guest is left out without a log entry.
    for (uint32_t i = 0; i < count; ++i) {
        if (used[i] || Saved.party[i].rosterIndex == kGuestRosterIndex) continue;
        if (member(i)) {
            take(i);
        } else {
            LogFault(LogChannel::Save, "party", "a party member with roster index " +
                                                    std::to_string(Saved.party[i].rosterIndex) + " is left out");
        }
    }
    for (uint32_t j = 0; j < n; ++j) Saved.party[j] = ordered[j];
    // Copies past the new count keep their old data; the count and the cleared indices are what
    // end the party.
    for (uint32_t j = n; j < kPartySize; ++j) Saved.partyIndex[j] = kNoMember;
    Saved.partyCount = n;
}

void Settle(uint32_t lostStatus) {
    for (uint32_t i = 0; i < PartyCount(); ++i) SettleMember(Saved.party[i], lostStatus);
    // Cleared after each member's bit has been read, so a later settling does not halve the
    // maximum HP again.
    Saved.scriptFlags[kFlagsWordMaxHpDoubled] = 0;
    FollowPartyOrder();
}

void Appraise(const ItemRecord& item) {
    // Without an able appraiser nothing about the item is written. The callers still queue the
    // question about it, so the player can choose another action.
    if (!FindAppraiser()) {
        InnRefusal("鑑定できるメンバーがいません。");
        return;
    }
    uint32_t n = 0;
    if (item.slotType == kMedicineType) {
        // For a medicine, spellMpCost holds the index into the effects table rather than a cost.
        // An index past the table gives an empty text.
        Put(TalkItems, n++, Text(item.spellMpCost < kMedicineKinds ? kMedicineEffects[item.spellMpCost] : ""),
            kAttrNormal, 0, 0);
        Put(TalkItems, n++, Text("　　薬"), kAttrHeading, 20, 0);
        EndTalkAt(n);
        return;
    }
    // The mask drops the top bit of `magic`, so 0x85 looks up entry 5.
    const char* spell = ItemMagicTable()[item.magic & 0x7F].name;
    if (spell[0] != '\0') {
        Put(TalkItems, n++, Text("使える魔法は"), kAttrNormal, 0, 0);
        Put(TalkItems, n++, MenuText(spell, kItemNameBytes), kAttrHeading, 6, 0);
    } else {
        Put(TalkItems, n++, Text("　"), kAttrNormal, 0, 0);
        Put(TalkItems, n++, Text("魔法はかかっていません。"), kAttrNormal, 6, 0);
    }
    static const char* const kKinds[3][4] = {{"　　剣", "　　杖", "　　斧", "　　杖"},
                                             {"　　鎧", "　　衣", "　　鎧", "　　衣"},
                                             {"　　盾", "装飾品", "　　盾", "装飾品"}};
    if (item.raceMask == 0 || item.slotType >= kMedicineType) {
        Put(TalkItems, n++, Text("　"), kAttrHerb, 20, 0);
    } else {
        // The lowest set race bit picks the wording: a mask of 0x06 gives race 1 and so the second
        // column. The mask is known to be nonzero here, and `race & 3` keeps the column within the
        // table.
        const uint32_t race = static_cast<uint32_t>(std::countr_zero(item.raceMask));
        Put(TalkItems, n++, Text(kKinds[item.slotType][race & 3]), kAttrHeading, 20, 0);
    }
    static const char* const kPlanets[kPlanetCount] = {"火", "水", "木", "月", "太", "金", "土"};
    // Each planet takes two cells, a label and one digit, so the third pair sits at columns 4 and
    // 5 and values above 9 show as 9. The whole page takes 19 talk items plus the end item, which
    // kTalkItems has to hold.
    for (uint32_t k = 0; k < kPlanetCount; ++k) {
        Put(TalkItems, n++, Text(kPlanets[k]), kAttrNormal, static_cast<int32_t>(2 * k), 1);
        PutNumber(TalkItems, n++, item.planets[k], 1, kAttrHeading, static_cast<int32_t>(2 * k + 1), 1);
    }
    Put(TalkItems, n++, Text("消費ＭＰ"), kAttrNormal, 16, 1);
    PutNumber(TalkItems, n++, item.spellMpCost, 3, kAttrHeading, 20, 1);
    EndTalkAt(n);
}

}  // namespace

// ---- the party

void InnScreen::SettleParty() { Settle(kStatusDead); }

// Unlike SettleParty, clears an unable member's status to 0, so that frozen, stoned and dead
// members can all take part again.
void InnScreen::ResetPartyForRestart() { Settle(0); }

void InnScreen::StorePartyToRoster() {
    const uint32_t roster = std::min(Saved.rosterCount, kRosterSize);
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        const CharacterRecord& copy = Saved.party[i];
        // Without this test, a copy that belongs to no roster character would be written outside
        // the roster entries in use.
        if (copy.rosterIndex >= roster) {
            LogFault(LogChannel::Save, "party", "a member with roster index " + std::to_string(copy.rosterIndex) +
                                                    " is not written back");
            continue;
        }
        CharacterRecord& record = Saved.roster[copy.rosterIndex];
        // The roster's own flags survive the copy; whatever the party copy has in its flags is not
        // written back.
        const uint32_t flags = record.flags;
        record = copy;
        record.flags = flags;
    }
    // Runs after the write-back, so the dead are recorded in the roster before they leave the
    // party. Packing in place works because `kept` never passes i: with the second of three dead,
    // the third moves to index 1 and the count becomes 2.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        if (Saved.party[i].Dead()) continue;
        Saved.party[kept] = Saved.party[i];
        Saved.partyIndex[kept] = Saved.partyIndex[i];
        ++kept;
    }
    for (uint32_t j = kept; j < kPartySize; ++j) Saved.partyIndex[j] = kNoMember;
    Saved.partyCount = kept;
}

// ---- the windows

void InnScreen::Setup() {
    MenuItem* title = TownMenuList(kWindowInnTitle);
    Put(title, 0, Text("ＴＲＡＶＥＬＥＲＳ　ＩＮＮ"), kAttrNormal, 1, 0);
    SetEndItem(title[1]);
    ShowInnNumbers();
    MenuItem* loot = TownMenuList(kWindowInnLoot);
    Put(loot, 1, Text("ＧＯＬＤ"), kAttrHeading, 7, 0);
    Put(loot, 3, Text("ＥＸＰ．"), kAttrHeading, 7, 1);
    // Settling comes before the lists are built because it changes who is able and in what order
    // the members stand, and both decide the rows.
    SettleParty();
    for (ItemRecord& item : CurrentScenario.foundItems) {
        const uint8_t junk = item.spare32[1];
        // The number is 1-based: 1 picks the first name, and 0 leaves the item's name alone.
        // Zeroing it afterwards keeps the item from being renamed again.
        if (junk >= 1 && junk <= std::size(kJunkNames)) {
            SetItemName(item, Sjis(kJunkNames[junk - 1]));
            item.spare32[1] = 0;
        }
    }
    BuildFoundItemMenu();
    InnLoot = InnLootState{};
    BuildMemberItemMenus();
    // Just the title is opened here. Its opening leads to InnTitleShown, which starts the offering
    // or the reward.
    OpenWindow(title, kWindowInnTitle,
               {.column = 12, .row = 2, .width = 15, .height = 1, .kind = WindowKind::Display, .horizontal = true});
}

void InnScreen::BuildFoundItemMenu() {
    MenuItem* loot = TownMenuList(kWindowInnLoot);
    const uint32_t mask = FoundItemMask();
    for (uint32_t k = 0; k < kFoundItemSlots; ++k) {
        const int32_t row = static_cast<int32_t>(k + 3);
        if ((mask & (1u << k)) != 0) {
            PutItemRow(loot, kLootFirstRow + k, FoundItemRecord(k), kFoundCategoryFallback, 0, row, static_cast<int32_t>(k));
        } else {
            // An item already handed out leaves a blank row without a choice value, so the other
            // items keep their rows and indices.
            Put(loot, kLootFirstRow + k, Text("　"), kAttrNormal, 0, row);
        }
    }
    Put(loot, kLootFirstRow + kFoundItemSlots, Text("終了する　　　　　　　"), kAttrHeading, 0, 12, kLootFinish);
    SetEndItem(loot[kLootFirstRow + kFoundItemSlots + 1]);
}

void InnScreen::BuildMemberItemMenus() {
    MenuItem* list = TownMenuList(kWindowInnItems);
    const uint32_t count = PartyCount();
    for (uint32_t m = 0; m < count; ++m) {
        const CharacterRecord& c = Saved.party[m];
        MenuItem* items = list + kMemberItems * m;
        // Each member takes four rows: the name with the gold, then three rows of two items.
        const int32_t top = static_cast<int32_t>(4 * m);
        // An unable member still fills all nine list items with blanks. Leaving them out would
        // shift later members away from the positions that LootChosen computes.
        if (!Able(c)) {
            Put(items, 0, Text("　"), kAttrHeading, 0, top);
            Put(items, 1, Text("　"), kAttrHighlight, 14, top);
            Put(items, 2, Text("　"), kAttrHeading, 20, top);
            for (uint32_t s = 0; s < kItemSlots; ++s) {
                Put(items, 3 + s, Text("　"), kAttrNormal, s % 2 == 0 ? 1 : 13, top + 1 + static_cast<int32_t>(s / 2));
            }
            continue;
        }
        SetNameRow(items[0], c.name, kAttrHeading, 0, top, kValueNone);
        PutNumber(items, 1, c.gold, 5, kAttrNormal, 14, top);
        Put(items, 2, Text("ＧＯＬＤ"), kAttrHeading, 20, top);
        for (uint32_t s = 0; s < kItemSlots; ++s) {
            // Slots run left to right, two a row: slot 3 is the right-hand item of the member's
            // second item row.
            const int32_t row = top + 1 + static_cast<int32_t>(s / 2);
            if (c.items[s].Empty()) {
                Put(items, 3 + s, Text("　"), kAttrNormal, s % 2 == 0 ? 1 : 13, row);
            } else {
                // The value encodes member and slot, and MemberItem splits it again by kItemSlots,
                // so the 6 has to equal that constant. Member 1, slot 2 gives 8, and 8 / 6 and 8 %
                // 6 lead back to 1 and 2.
                PutItemRow(items, 3 + s, c.items[s], kMemberCategoryFallback, s % 2 == 0 ? 0 : 12, row,
                           static_cast<int32_t>(6 * m + s));
            }
        }
    }
    // Ends the list behind the present members, hiding entries left from a larger party.
    SetEndItem(list[kMemberItems * count]);
}

void ShowInnNumbers() {
    MenuItem* loot = TownMenuList(kWindowInnLoot);
    PutNumber(loot, 0, ScenarioEarned.gold, 5, kAttrNormal, 1, 0);
    PutNumber(loot, 2, ScenarioEarned.experience, 5, kAttrNormal, 1, 1);
}

// ---- found items and members' items

uint32_t FoundItemMask() { return Saved.scriptFlags[kFlagsWordFoundItems] & 0xFFu; }

void SetFoundItemMask(uint32_t mask) {
    uint16_t& word = Saved.scriptFlags[kFlagsWordFoundItems];
    // The low byte is the found-item mask and the high byte is preserved: 0x1203 with a new mask
    // of 0x01 becomes 0x1201.
    word = static_cast<uint16_t>((word & 0xFF00u) | (mask & 0xFFu));
}

// The modulo wraps an index past the last slot back into the array. It does not tell whether the
// item is still there; the mask does.
const ItemRecord& FoundItemRecord(uint32_t k) { return CurrentScenario.foundItems[k % kFoundItemSlots]; }

// Wraps within kPartySize, not the party's count, so the index has to come from a row of a present
// member.
CharacterRecord& MemberOfItem(uint32_t i) { return Saved.party[(i / kItemSlots) % kPartySize]; }

ItemRecord& MemberItem(uint32_t i) { return MemberOfItem(i).items[i % kItemSlots]; }

std::string ItemNameTrimmed(const ItemRecord& item) {
    std::string name(item.name, strnlen(item.name, kItemNameBytes));
    // Clears the lowest bit of the length, dropping half a character: 15 bytes become 14.
    name.resize(name.size() & ~size_t{1});
    // 0x81 0x40 is the full-width space in Shift-JIS. The cast is needed because a signed char
    // would hold 0x81 as a negative number and never match.
    while (name.size() >= 2 && static_cast<uint8_t>(name[name.size() - 2]) == 0x81 && name.back() == 0x40) {
        name.resize(name.size() - 2);
    }
    return name;
}

// ---- money

uint32_t CountAbleMembers() {
    uint32_t n = 0;
    for (uint32_t i = 0; i < PartyCount(); ++i) n += Able(Saved.party[i]) ? 1 : 0;
    return n;
}

void GiveScenarioExp() {
    const uint32_t exp = ScenarioEarned.experience;
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        // Each able member receives the full amount, not a share. The pool stays as it is and is
        // then exchanged for gold.
        if (Able(Saved.party[i])) AddGold(Saved.party[i].exp, exp);
    }
    // Sets the size of one exchange step. A pool of 5,000 gives 20 gold for 100 experience, so 50
    // steps yield 1,000 gold.
    InnLoot.goldPerStep = exp * 4 / 1000;
    InnLoot.expPerStep = exp * 2 / 100;
    // Below 250 experience the gold per step truncates to 0, so a fixed 2 gold for 10 experience
    // applies: a pool of 200 yields 40 gold in 20 steps.
    if (InnLoot.goldPerStep == 0) {
        InnLoot.goldPerStep = 2;
        InnLoot.expPerStep = 10;
    }
}

bool ExchangeExpForGold() {
    // The zero test rules out a step that would add gold without ever emptying the pool.
    const bool step = ScenarioEarned.experience >= InnLoot.expPerStep && InnLoot.expPerStep != 0;
    if (step) {
        ScenarioEarned.experience = static_cast<uint16_t>(ScenarioEarned.experience - InnLoot.expPerStep);
        ScenarioEarned.gold = AddCapped(ScenarioEarned.gold, InnLoot.goldPerStep);
    } else {
        // A remainder smaller than one step is dropped without gold, and the false result tells
        // the caller that the exchange is over.
        ScenarioEarned.experience = 0;
    }
    ShowInnNumbers();
    PlaySe(step ? kSeHpRegain : kSeHpFull, false);
    return step;
}

void ShareGold() {
    const uint32_t count = PartyCount();
    uint32_t left = ScenarioEarned.gold;
    const uint32_t able = CountAbleMembers();
    // Nobody able to take a share (the guest alone came back on its feet): all goes to the first
    // member, as the remainder always does.
    if (able > 0) {
        // Works in whole percent and truncates: three able members and 1,000 gold give 33 percent,
        // or 330 each. The 10 left over go to the first member below.
        const uint32_t share = ((100 / able) * left) / 100;
        for (uint32_t i = 0; i < count; ++i) {
            if (!Able(Saved.party[i])) continue;
            AddGold(Saved.party[i].gold, share);
            left -= share;
        }
    }
    if (count > 0) AddGold(Saved.party[0].gold, left);
    ScenarioEarned.gold = 0;
    ShowInnNumbers();
    PlaySe(kSeHpFull, false);
}

uint32_t FoundItemValue(uint32_t k) { return ItemValue(FoundItemRecord(k)); }

uint32_t MemberItemValue(uint32_t i) { return ItemValue(MemberItem(i)); }

// ---- selling, giving and appraising

void OpenItemYesNo() {
    OpenWindow(TownMenuList(kWindowYesNo), kWindowYesNo,
               {.column = 33, .row = 5, .width = 3, .height = 2, .columns = 1, .rows = 2});
}

void AskAboutItem(const ItemRecord& item) {
    EndTalkAt(NameAndText(TalkItems, ItemNameTrimmed(item), "をどうしますか？"));
}

void InnRefusal(const char* utf8) {
    PlaySe(kSeRefusal, false);
    ShowTalk(Text(utf8), kAttrHeading, kNoTalkText, 0, kNoTalkText, 0);
}

void AskSellFoundItem(uint32_t k) { AskSell(FoundItemRecord(k), FoundItemValue(k)); }

void AskSellMemberItem(uint32_t i) { AskSell(MemberItem(i), MemberItemValue(i)); }

void SellFoundItem(uint32_t k) {
    // A found item's price goes into the common pool that ShareGold divides, while SellMemberItem
    // pays the owner directly.
    ScenarioEarned.gold = AddCapped(ScenarioEarned.gold, FoundItemValue(k));
    // Clearing the bit is what removes the item; its record in the scenario stays as it was.
    SetFoundItemMask(FoundItemMask() & ~(1u << k));
    ShowInnNumbers();
    if (GameInnScreen != nullptr) GameInnScreen->BuildFoundItemMenu();
    MarkWindowForRedraw(kWindowInnLoot, 0);
    MoveCursorToNextLoot();
}

void SellMemberItem(uint32_t i) {
    CharacterRecord& member = MemberOfItem(i);
    // The value has to be read before the memset, since an emptied item would be priced at 5.
    AddGold(member.gold, MemberItemValue(i));
    // Empties the slot before RefillVacatedSlot is called for it.
    std::memset(&MemberItem(i), 0, sizeof(ItemRecord));
    RefillVacatedSlot(member, i % kItemSlots);
    if (GameInnScreen != nullptr) GameInnScreen->BuildMemberItemMenus();
    MarkWindowForRedraw(kWindowInnItems, 0);
    MoveCursorToNextItem();
}

void ShowFoundItemMenu(uint32_t k) { ShowItemQuestionPage(FoundItemRecord(k)); }

void ShowMemberItemMenu(uint32_t i) { ShowItemQuestionPage(MemberItem(i)); }

void AskDistributeFoundItem(uint32_t k) {
    const ItemRecord& item = FoundItemRecord(k);
    // An item of no slot type the members have (beyond the special items) has nowhere to go;
    // it is refused like one no race may use, so that giving it never loses it.
    if (item.raceMask == 0 || item.slotType > kMedicineType) {
        InnRefusal("このアイテムは装備できません。");
        // Queues the question about the same item behind the refusal, matching the actions window.
        ShowFoundItemMenu(k);
        return;
    }
    const uint32_t n = ListReceivers(k);
    if (n == 0) {
        ShowTalk(Text("分配できるメンバーがいません。"), kAttrHeading, kNoTalkText, 0, kNoTalkText, 0);
        ShowFoundItemMenu(k);
        return;
    }
    ShowTalk(Text("誰に分配するのか選んで下さい。"), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0);
    const MenuItem& row = TownMenuList(kWindowInnLoot)[kLootFirstRow + k];
    // One row for each receiver plus the cancel row, so three receivers make a window of four
    // rows.
    OpenWindow(TownMenuList(kWindowReceivers), kWindowReceivers,
               {.column = 14, .row = static_cast<int32_t>(row.y / 16 + 8), .width = 11, .height = n + 1,
                .columns = 1, .rows = n + 1});
}

uint32_t ListReceivers(uint32_t k) {
    const ItemRecord& item = FoundItemRecord(k);
    MenuItem* list = TownMenuList(kWindowReceivers);
    uint32_t n = 0;
    for (uint32_t m = 0; m < PartyCount(); ++m) {
        const CharacterRecord& c = Saved.party[m];
        if (!Able(c) || (item.raceMask & (1u << c.Race())) == 0) continue;
        SetNameRow(list[n], c.name, kAttrNormal, 0, static_cast<int32_t>(n), static_cast<int32_t>(n));
        // Links the list row to the party index, since skipped members make the two differ;
        // ReceiverChosen reads it back.
        CharacterListIndex[n] = m;
        ++n;
    }
    // The cancel row steps back like the cancel key does, to the question about the same item.
    Put(list, n, Text("キャンセル　　　　　　"), kAttrHeading, 0, static_cast<int32_t>(n), kValueBack);
    SetEndItem(list[n + 1]);
    return n;
}

bool GiveFoundItem(uint32_t member, uint32_t k) {
    if (member >= PartyCount() || k >= kFoundItemSlots) return false;
    CharacterRecord& c = Saved.party[member];
    const ItemRecord& item = FoundItemRecord(k);
    const uint32_t type = std::min<uint32_t>(item.slotType, kMedicineType);
    int32_t target = -1;
    // Tries the item's own slot first, then the two spare ones: an item of type 2 goes to slot 2,
    // 4 or 5, whichever is empty first.
    for (uint32_t slot : {type, kSpareFirst, kSpareSecond}) {
        if (c.items[slot].Empty()) {
            target = static_cast<int32_t>(slot);
            break;
        }
    }
    // Nothing has been changed yet at this point. The false result keeps the receivers window
    // open, and the queued page asks again who should get the item.
    if (target < 0) {
        static const char* const kFull[4][2] = {{"これ以上、武器は持てません。", "これ以上、杖は持てません。"},
                                                {"これ以上、鎧は持てません。", "これ以上、衣は持てません。"},
                                                {"これ以上、盾は持てません。", "これ以上、装飾品は持てません。"},
                                                {"これ以上、薬は持てません。", "これ以上、薬は持てません。"}};
        const bool magicFolk = c.Race() == kRaceWizard || c.Race() == kRaceElf;
        PlaySe(kSeRefusal, false);
        ShowTalk(Text(kFull[type][magicFolk ? 1 : 0]), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0);
        SetMessagePage(Text("誰に分配するのか選んで下さい。"), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0, 0);
        return false;
    }
    // Copies the record; the found item counts as handed out once its mask bit is cleared below.
    c.items[target] = item;
    SetFoundItemMask(FoundItemMask() & ~(1u << k));
    if (GameInnScreen != nullptr) {
        GameInnScreen->BuildFoundItemMenu();
        GameInnScreen->BuildMemberItemMenus();
    }
    MarkLootWindows();
    ShowTalk(Text("アイテムを選んで下さい。"), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0);
    WindowRecord& actions = Windows[kWindowInnActions];
    actions.flags = static_cast<uint16_t>((actions.flags & ~kWindowIsMenu) | kWindowGreyed);
    MoveCursorToNextLoot();
    return true;
}

bool FindAppraiser() {
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        if (Able(Saved.party[i]) && (Saved.party[i].flags & kFlagAppraisal) != 0) return true;
    }
    return false;
}

void AppraiseFoundItem(uint32_t k) {
    Appraise(FoundItemRecord(k));
    // Queues the question to follow the appraisal, or the refusal if no one could appraise.
    ShowFoundItemMenu(k);
    MarkWindowForRedraw(kWindowInnActions, 0);
}

void AppraiseMemberItem(uint32_t i) {
    Appraise(MemberItem(i));
    ShowMemberItemMenu(i);
    MarkWindowForRedraw(kWindowInnActions, 0);
}

// ---- the way back from a scenario

void EnterTownAfterScenario(ScenarioEnd end) {
    if (end == ScenarioEnd::Success) {
        // Settles nothing here because InnScreen::Setup does so later; doing it twice would take
        // the equipment's values off the stats twice.
        InnState = kInnPending;
    } else {
        ScenarioFailed = 1;
        if (end == ScenarioEnd::FailedSettled && GameInnScreen != nullptr) {
            // Has to come before the write-back, so that the roster receives the settled records
            // and members marked dead here are dropped from the party.
            GameInnScreen->SettleParty();
            GameInnScreen->StorePartyToRoster();
        } else if (end == ScenarioEnd::FailedRestored) {
            // A script may have saved the party while the guest walked with it: the guest stays
            // behind, and the count agrees with the list again for the next departure.
            FollowPartyOrder();
        }
    }
    TownFadeIn.requested = 1;
    if (GameTownScreen != nullptr) GameTownScreen->Enter();
}
