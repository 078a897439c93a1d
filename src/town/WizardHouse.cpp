// The wizard's house. Enchanting walks from the item list through the enchant sheet and the
// planet menu to a quote; curses and revivals are quoted at once; every quote is answered in the
// request window.
#include "town/WizardHouse.h"

#include <cstring>

#include "engine/Random.h"
#include "gamedata/Jobs.h"
#include "gamedata/Prices.h"
#include "gamedata/Roster.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/FacilityKit.h"
#include "town/WarehouseAgent.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/StatusWindow.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

namespace {

// The sheet's first row has nine cells, one for each planet chosen.
constexpr uint32_t kMostPlanets = 9;
constexpr uint8_t kPlanetRaisedMost = 3;  // by choosing it
constexpr uint8_t kPlanetMixedMost = 5;   // by the mixing of others
// Follows the planets' own values 0 to 6 in the planet menu.
constexpr int32_t kPlanetDecide = 7;
constexpr int32_t kCurseCost = 20;
constexpr int64_t kRevivalCostMost = 30000;
// A modifier of 15 or more shortens an enchantment, one of -15 or less lengthens it.
constexpr int32_t kKeeperGood = 15;
constexpr uint32_t kAgelessLifespan = 250;
constexpr uint32_t kYoungerBy = 10;
// Positions in the sheet as FillSheet lays it out; the two must be changed together.
enum : uint32_t { kSheetPlanets = 0, kSheetCost = 1, kSheetYears = 4 };

const char* const kPlanetKanji[kPlanetCount] = {"火", "水", "木", "月", "太", "金", "土"};
const char* const kPlanetMenu[kPlanetCount] = {"火星の魔法", "水星の魔法", "木星の魔法", "月　の魔法",
                                               "太陽の魔法", "金星の魔法", "土星の魔法"};
// In the order of CharacterRecord's stats, so a stat's index picks its line.
const char* const kStatLines[kStatCount] = {"ＳＴＲが", "ＩＮＴが", "ＰＲＴが", "ＭＧＲが",
                                            "ＶＩＴが", "ＤＥＸが", "ＫＲＭが"};

// Row: the planet just added; column: a planet already present. High nibble first; nibble n > 0
// gives k = n - 1: 0..6 raises planet k, 8..14 lowers planet k - 8. The eighth byte is never read.
constexpr uint8_t kPlanetMixTable[kPlanetCount][8] = {
    {0x00, 0x7a, 0x00, 0x9c, 0x00, 0x1e, 0x79, 0},  // 火
    {0x00, 0x00, 0x1a, 0x00, 0x6d, 0x00, 0x00, 0},  // 水
    {0x39, 0x00, 0x00, 0x00, 0x00, 0x4e, 0x3b, 0},  // 木
    {0x00, 0x4a, 0x3b, 0x00, 0x00, 0x2a, 0x00, 0},  // 月
    {0x59, 0x00, 0x00, 0x6c, 0x00, 0x00, 0x00, 0},  // 太
    {0x00, 0xae, 0x00, 0x00, 0x3e, 0x00, 0x00, 0},  // 金
    {0x00, 0x00, 0xbf, 0x00, 0x00, 0x1e, 0x00, 0},  // 土
};

// Rows are age stages, columns the spans of years since death from RevivalChanceOf. Each pair is
// the success rate in percent and the number of the side effect, 0 for none.
constexpr RevivalChance kRevivalTable[3][4] = {
    {{100, 0}, {90, 0}, {80, 1}, {70, 2}},
    {{100, 0}, {80, 1}, {60, 3}, {30, 4}},
    {{100, 0}, {50, 3}, {20, 5}, {10, 6}},
};

auto& modifier = townFacility.wizardModifier;  // the visitor's, taken with each menu choice

void Close(WindowId id) { Windows[id].flags |= kWindowClosing; }
// Takes away only the menu flag; the window stays open.
void DropMenuFlag(WindowId id) { Windows[id].flags = static_cast<uint16_t>(Windows[id].flags & ~kWindowIsMenu); }

void ClearHighlights(WindowId id) {
    // Runs until the end glyph, so the list must already have been filled and closed with an end
    // item.
    for (MenuItem* item = TownMenuList(id); item->glyph[0] != kGlyphEnd; ++item) item->highlight = 0;
}

// As a page it follows a line already being said; otherwise it is said at once.
void ChooseItemPrompt(bool asPage) {
    const char* first = KeeperFrame == 2 ? "魔法をかける持ち物を" : "どの持ち物に魔法をかけるのか";
    const char* second = KeeperFrame == 1 ? "お決めください。" : "決めてください。";
    if (asPage) PageLines(0, first, second);
    else SayLines(first, second);
}

// The evil visitor's curt question answers a declined quote only.
void AskWhomToRevive(bool asPage, uint32_t page, bool declined = false) {
    const char* second = declined && KeeperFrame == 2 ? "呼び戻しますか？" : "呼び戻しましょうか？";
    if (asPage) PageLines(page, "どなたを死の国から", second);
    else SayLines("どなたを死の国から", second);
}

// ---- the menu

void AskEnchant(CharacterRecord& visitor) {
    // commissionSlot counts from 1, with 0 for no commission, and a character can have one at a
    // time.
    if (visitor.commissionSlot != 0) {
        SayLines("残念ですが、ウチではすでに", "あなたの物を預かっています。",
                   KeeperFrame == 2 ? "ご遠慮ください。" : "どうかご遠慮ください。");
        SayAnythingElse(true, 0);
    } else if (BuildItemList(visitor, false) == 0) {
        SayLines(KeeperFrame == 2 ? "装備を持っていない様ですね。" : "装備をお持ちでない様ですね。");
        SayAnythingElse(true, 0);
    } else {
        ChooseItemPrompt(false);
    }
}

void AskLiftCurse(const CharacterRecord& visitor) {
    if ((visitor.status & kStatusCursed) == 0) {
        SayLines("あなたは呪われていませんよ。");
        SayAnythingElse(true, 0);
        return;
    }
    // The modifier was taken in MenuChosen, which has to run before this.
    QuotedPrice = BuyingPrice(kCurseCost, modifier);
    TalkLines()
        .Text("費用は", kAttrNormal, 0, 0)
        .Number(QuotedPrice, 2, kAttrHeading, 3, 0)
        .Text("ＧＯＬＤ", kAttrNormal, 5, 0)
        .Text("かかりますがよろしいですか？", kAttrNormal, 0, 1)
        .Show();
    OpenRequestWindow();
}

void AskRevive() {
    // The returned number of dead characters decides between the question and the reply that there
    // are none.
    if (OpenCharacterList(kListDead, false, true) == 0) {
        SayLines("お亡くなりになっている方は", "いないようですね。");
        SayAnythingElse(true, 0);
    } else {
        AskWhomToRevive(false, 0);
    }
}

void AskReturn(CharacterRecord& visitor) {
    const uint32_t slot = visitor.commissionSlot;
    // A number beyond the last commission slot is treated like none, because slot - 1 is used as
    // an index below.
    if (slot == 0 || slot > kCommissionSlots) {
        const char* second = KeeperFrame == 1 ? "ウチではあなたの物は" : "ウチではあなたの物など";
        const char* third = KeeperFrame == 0 ? "何も預かっていませんよ。"
                            : KeeperFrame == 1 ? "何も預かっていませんが。" : "何も預かっていません。";
        SayLines("何かの間違いでは？", second, third);
        SayAnythingElse(true, 0);
        return;
    }
    // The years count on below zero once they are over.
    const int32_t years = Saved.commissionYears[slot - 1];
    // While years remain the visitor is asked first, and Accepted hands the item back unchanged.
    // With none left the finished item is handed over here without a question.
    if (years > 0) {
        TalkLines()
            .Text("魔法をかけ終わるまで", kAttrNormal, 0, 0)
            .Text("あと", kAttrNormal, 0, 1)
            .Number(years, 2, kAttrHeading, 2, 1)
            .Text("年かかりますが、", kAttrNormal, 4, 1)
            .Text("それでも返すのですか？", kAttrNormal, 0, 2)
            .Show();
        OpenRequestWindow();
        return;
    }
    // False means the item was handed over, and only then are the chime and the success lines
    // given.
    if (!ReturnCommission(visitor, slot, true)) {
        PlaySe(kSeChime, true);
        SayLines("はい、", "ちゃんとお望み通りの", "魔法をかけておきましたよ。");
    }
    SayAnythingElse(true, 0);
}

void MenuChosen(int32_t value) {
    CharacterRecord& visitor = Visitor();
    // Taken anew with each choice, so curse and enchantment prices follow the visitor as they are
    // now.
    modifier = PriceModifierOf(visitor);
    if (value == kValueBack) {
        SayFarewell();
        return;
    }
    if (value < 0 || value > static_cast<int32_t>(kReturnCommission)) return;
    // Kept until the request is answered, since Accepted and Declined choose their branch by it.
    WizardAction = static_cast<uint32_t>(value);
    switch (WizardAction) {
        case kEnchant: AskEnchant(visitor); break;
        case kLiftCurse: AskLiftCurse(visitor); break;
        case kRevive: AskRevive(); break;
        case kReturnCommission: AskReturn(visitor); break;
        default: break;
    }
}

// ---- enchanting

MenuItem* Sheet() { return TownMenuList(kWindowEnchantSheet); }

void FillSheet() {
    // Nine blank cells, which PlanetChosen overwrites from the left.
    SetTownItem(kWindowEnchantSheet, 0, TalkText("　　　　　　　　　"), kAttrNormal, 0, 0, kValueNone);
    SetTownItem(kWindowEnchantSheet, 1, TalkText("　　　　０"), kAttrHeading, 0, 1, kValueNone);
    SetTownItem(kWindowEnchantSheet, 2, TalkText("ＧＯＬＤ"), kAttrNormal, 5, 1, kValueNone);
    SetTownItem(kWindowEnchantSheet, 3, TalkText("所要年数"), kAttrNormal, 0, 2, kValueNone);
    SetTownItem(kWindowEnchantSheet, 4, TalkText("　０"), kAttrHeading, 4, 2, kValueNone);
    SetTownItem(kWindowEnchantSheet, 5, TalkText("年"), kAttrNormal, 6, 2, kValueNone);
    SetEndItem(Sheet()[6]);
}

void FillPlanetValues() {
    SetTownItem(kWindowPlanetValues, 0, TalkText("火水木月太金土"), kAttrNormal, 0, 0, kValueNone);
    for (uint32_t k = 0; k < kPlanetCount; ++k) {
        MenuItem& item = TownMenuList(kWindowPlanetValues)[1 + k];
        SetMenuItem(item, TalkText("　"), kAttrHeading, static_cast<int32_t>(k), 1, kValueNone);
        // Each value has a single digit cell, so more than 9 is shown as 9. The draft itself is
        // not changed.
        const int32_t value = PlanetDraft[k] > 9 ? 9 : PlanetDraft[k];
        item.glyph[0] = static_cast<uint16_t>(kGlyphDigitZero + value);
    }
    SetEndItem(TownMenuList(kWindowPlanetValues)[1 + kPlanetCount]);
}

void FillPlanetMenu() {
    for (uint32_t k = 0; k < kPlanetCount; ++k) {
        // The menu value is the planet's index, which goes straight to PlanetChosen.
        SetTownItem(kWindowPlanets, k, TalkText(kPlanetMenu[k]), kAttrNormal, 0, static_cast<int32_t>(k),
                    static_cast<int32_t>(k));
    }
    SetTownItem(kWindowPlanets, 7, TalkText("　決　定　"), kAttrHighlight, 0, 7, kPlanetDecide);
    SetTownItem(kWindowPlanets, 8, TalkText("キャンセル"), kAttrHeading, 0, 8, kValueBack);
    SetEndItem(TownMenuList(kWindowPlanets)[9]);
}

void OpenPlanetMenu() {
    OpenWindow(TownMenuList(kWindowPlanets), kWindowPlanets,
               {.column = 28, .row = 8, .width = 5, .height = 9, .columns = 1, .rows = 9});
}

// An item of the list chosen to be enchanted. A visitor who already has a commission, or a slot
// that holds nothing, cannot be enchanted (a list left from a paid enchantment would allow both).
void ItemChosen(int32_t value) {
    CharacterRecord& visitor = Visitor();
    if (value == kValueBack) {
        SayAnythingElse(false, 0);
        Close(kWindowItemList);
        return;
    }
    if (value < 0 || value >= static_cast<int32_t>(kItemSlots)) return;
    // The list row is turned into the item slot it stands for before the checks and before
    // ChosenIndex is set.
    const uint32_t slot = ItemListSlots[value];
    if (visitor.commissionSlot != 0 || slot >= kItemSlots || visitor.items[slot].Empty()) return;
    ChosenIndex = static_cast<int32_t>(slot);
    FillSheet();
    // The planet menu is not opened here: the sheet reports kValueNone, and SheetOpened carries on
    // from there.
    OpenWindow(Sheet(), kWindowEnchantSheet,
               {.column = 1, .row = 20, .width = 9, .height = 3, .kind = WindowKind::Display, .horizontal = true});
    YearsNeeded = 0;
    // Choices change this copy. The item keeps its own values until Enchant, so cancelling needs
    // no undoing.
    std::memcpy(PlanetDraft, visitor.items[slot].planets, kPlanetCount);
    SayLines(KeeperFrame == 2 ? "何の魔法をかけるんですか？" : "何の魔法をかけましょうか？");
}

void SheetOpened() {
    // The count and the price start at zero for each sheet; PlanetChosen adds to both.
    PlanetsChosen = 0;
    QuotedPrice = 0;
    FillPlanetMenu();
    // A visitor with the stars flag gets the value window first, and its turn in
    // HandleWizardWindows then opens the planet menu. Others go straight to the menu.
    if ((Visitor().flags & kFlagStars) != 0) {
        FillPlanetValues();
        OpenWindow(TownMenuList(kWindowPlanetValues), kWindowPlanetValues,
                   {.column = 3, .row = 24, .width = 7, .height = 2, .kind = WindowKind::Display});
    } else {
        OpenPlanetMenu();
    }
}

void QuoteEnchantment() {
    TalkLines()
        .Text("費用として", kAttrNormal, 0, 0)
        .Number(QuotedPrice, 5, kAttrHeading, 5, 0)
        .Text("ＧＯＬＤ", kAttrNormal, 10, 0)
        .Text("所要年数", kAttrNormal, 0, 1)
        .Number(YearsNeeded, 2, kAttrHeading, 4, 1)
        .Text("年ほど", kAttrNormal, 6, 1)
        .Text("かかりますがよろしいですか？", kAttrNormal, 0, 2)
        .Show();
    OpenRequestWindow();
    // The planet window stays on screen behind the request, but no longer as a menu.
    DropMenuFlag(kWindowPlanets);
    ClearHighlights(kWindowPlanets);
}

void PlanetChosen(uint32_t planet) {
    MenuItem& planets = Sheet()[kSheetPlanets];
    const MenuText kanji = TalkText(kPlanetKanji[planet]);
    uint16_t glyph[2];
    SjisToGlyphs(kanji.text, 2, glyph, 2);
    // PlanetsChosen is raised only further down, so here it is still the next free cell, 0 for the
    // first planet.
    if (PlanetsChosen < kMostPlanets) planets.glyph[PlanetsChosen] = glyph[0];
    uint32_t sum = 0;
    for (uint8_t v : PlanetDraft) sum += v;
    // The sum is taken before this planet is added. On an item with no magic the first planet has
    // a base price of 10; if that leaves a sum of 1, the next costs 20. The visitor's modifier
    // goes on the new part alone, and the running total is passed with modifier 0 so that it is
    // not charged twice. The addition is done in 64 bits.
    QuotedPrice = BuyingPrice(int64_t{QuotedPrice} + BuyingPrice((sum + 1) * 10, modifier), 0);
    AddPlanet(PlanetDraft, planet);
    if (PlanetsChosen == 0) {
        // The first planet sets 5, 3 or 1 years by the modifier and each later one adds a year.
        // Four planets at modifier 0 take 3 + 3 = 6 years.
        YearsNeeded = modifier <= -kKeeperGood ? 5 : (modifier >= kKeeperGood ? 1 : 3);
    } else {
        ++YearsNeeded;
    }
    MenuItem* sheet = Sheet();
    SetMenuItem(sheet[kSheetCost], TalkText("　"), kAttrHeading, 0, 1, kValueNone);
    // Only the display stops at 99999, to fit five digits; QuotedPrice keeps the full amount. The
    // years are shown the same way, up to 99.
    SetNumberItem(sheet[kSheetCost], QuotedPrice > 99999 ? 99999 : QuotedPrice, 5, false);
    SetNumberItem(sheet[kSheetYears], static_cast<int32_t>(YearsNeeded > 99 ? 99 : YearsNeeded), 2, false);
    MarkWindowForRedraw(kWindowEnchantSheet, 0);
    ++PlanetsChosen;
    // The window's record must carry its own id before the values are refreshed, and the visitor
    // must be able to see them.
    if (Windows[kWindowPlanetValues].id == kWindowPlanetValues && (Visitor().flags & kFlagStars) != 0) {
        FillPlanetValues();
        MarkWindowForRedraw(kWindowPlanetValues, 0);
    }
    // The ninth planet fills the row, so the quote comes without the visitor choosing to decide.
    if (PlanetsChosen >= kMostPlanets) QuoteEnchantment();
}

void PlanetMenuChosen(int32_t value) {
    if (value >= 0 && value < static_cast<int32_t>(kPlanetCount)) {
        PlanetChosen(static_cast<uint32_t>(value));
    } else if (value == kPlanetDecide && PlanetsChosen > 0) {
        QuoteEnchantment();
    } else if (value == kPlanetDecide || value == kValueBack) {
        ClearHighlights(kWindowPlanets);
        Close(kWindowPlanets);
        SayTooBad(false, 0);
        ChooseItemPrompt(true);
    }
}

// Paid: the item gets its new planet values and waits at the wizard's in the first free
// commission slot; with all ten taken it stays with its owner as it is now.
void Enchant(CharacterRecord& visitor) {
    TalkLines()
        .Text("わかりました。", kAttrNormal, 0, 0)
        .Text("それでは", kAttrNormal, 0, 1)
        .Number(YearsNeeded, 2, kAttrHeading, 4, 1)
        .Text("年後に", kAttrNormal, 6, 1)
        .Text("またおいでください。", kAttrNormal, 0, 2)
        .Show();
    SayAnythingElse(true, 0);
    // An index outside the item slots falls back to slot 0, so the reference below stays within
    // the array.
    const uint32_t slot = ChosenIndex >= 0 && ChosenIndex < static_cast<int32_t>(kItemSlots) ? static_cast<uint32_t>(ChosenIndex) : 0;
    ItemRecord& item = visitor.items[slot];
    // Done before a commission slot is looked for, so that both the stored copy and an item left
    // with its owner carry the new values.
    std::memcpy(item.planets, PlanetDraft, kPlanetCount);
    for (uint32_t c = 0; c < kCommissionSlots; ++c) {
        if (!Saved.commissionItems[c].Empty()) continue;
        Saved.commissionItems[c] = item;
        std::memset(&item, 0, sizeof item);
        // Stored counting from 1: array place 0 becomes commission slot 1, as 0 means none.
        visitor.commissionSlot = c + 1;
        Saved.commissionYears[c] = static_cast<int32_t>(YearsNeeded);
        // The slot has been zeroed just above, so a spare item can move into it.
        RefillVacatedSlot(visitor, slot);
        break;
    }
    // The item list behind the sheet is out of date: it closes behind the request window.
    DropMenuFlag(kWindowItemList);
}

void LiftCurse(CharacterRecord& visitor) {
    // Clears the curse alone and leaves the other status bits as they are.
    visitor.status &= ~kStatusCursed;
    SayLines("これでもう安心です。", "あなたにかけられた呪いは", "すべて解かれました。");
    DrawMemberPortrait(static_cast<int>(visitor.portrait), 0, false);
    SayAnythingElse(true, 0);
}

// ---- revival

void AskRevivalOf(int32_t row) {
    if (row == kValueBack) {
        Close(kWindowDeadList);
        SayAnythingElse(false, 0);
        return;
    }
    if (row < 0 || static_cast<uint32_t>(row) >= DeadListCount) return;
    RevivalTarget = DeadListIndex[row];
    // Checked again at the moment of choice, so that nobody living is revived.
    if (RevivalTarget >= kRosterSize || !Saved.roster[RevivalTarget].Dead()) return;
    const CharacterRecord& dead = Saved.roster[RevivalTarget];
    ComputeEquipmentBonus(dead);
    const RevivalChance chance = RevivalChanceOf(dead.AgeStage(), dead.yearsSinceDeath);
    // The rate and the effect are fixed with the quote, and Revive uses these same values once it
    // is paid.
    RevivalRate = chance.rate;
    RevivalEffect = chance.effect;
    // The modifier here is the dead character's own KRM with equipment, not the visitor's.
    QuotedPrice = BuyingPrice(RevivalCost(dead.level, dead.yearsSinceDeath), KrmWithEquipment(dead));
    TalkLines()
        .Text("復活の成功率は", kAttrNormal, 0, 0)
        .Number(RevivalRate, 3, kAttrHeading, 7, 0)
        .Text("％で", kAttrNormal, 10, 0)
        .Text("費用は", kAttrNormal, 0, 1)
        .Number(QuotedPrice, 5, kAttrHeading, 3, 1)
        .Text("ＧＯＬＤ", kAttrNormal, 8, 1)
        .Text("になりますがよろしいですか？", kAttrNormal, 0, 2)
        .Show();
    OpenRequestWindow();
}

// The side effect of a revival on page 1; false for none.
bool SideEffect(CharacterRecord& record, uint32_t effect) {
    switch (effect) {
        case 1: {
            uint32_t highest = 0;
            for (uint32_t k = 1; k < kStatCount; ++k) {
                // A strict comparison, so among equal stats the first one is lowered: 5, 9, 9
                // picks the second.
                if (record.stats[k] > record.stats[highest]) highest = k;
            }
            // The stat does not go below the negative of statMax.
            if (record.stats[highest] > -static_cast<int32_t>(record.statMax)) --record.stats[highest];
            TalkLines()
                .Text(kStatLines[highest], kAttrNormal, 0, 0)
                .Text("１下がって", kAttrNormal, 4, 0)
                .Text("しまいました。", kAttrNormal, 0, 1)
                .SetPage(1);
            return true;
        }
        case 2:
        case 3: {
            const uint64_t kept = effect == 2 ? 90 : 80;
            // The product is taken in 64 bits and rounded down: 55 at 90 percent gives 49. A
            // result of 0 becomes 1, so the character keeps at least one point.
            const uint64_t reduced = uint64_t{record.maxHp} * kept / 100;
            record.maxHp = reduced == 0 ? 1 : static_cast<uint32_t>(reduced);
            record.hp = record.maxHp;
            PageLines(1, effect == 2 ? "ＭＡＸ　ＨＰが１０％下がって" : "ＭＡＸ　ＨＰが２０％下がって", "しまいました。");
            return true;
        }
        case 4:
            // A script can leave an age below ten: it stops at 0.
            record.age = record.age > kYoungerBy ? record.age - kYoungerBy : 0;
            // Tested with the age already lowered. A character now below its race's adult age
            // whose stage is not young goes back one portrait.
            if (record.age < AdultAge[record.Race()] && record.AgeStage() != kStageYoung) --record.portrait;
            PageLines(1, "１０才若返りました。");
            return true;
        case 5:
            // Negative stats rise to 0; the others are left alone.
            for (int32_t& stat : record.stats) stat = stat < 0 ? 0 : stat;
            PageLines(1, "短所が全てなくなりました。");
            return true;
        case 6:
            // The first time the lifespan becomes 250. A character who already has 250 stops
            // ageing instead.
            if (record.lifespan == kAgelessLifespan) {
                record.ageingStop = 1;
                PageLines(1, "不老不死になりました。");
            } else {
                record.lifespan = kAgelessLifespan;
                PageLines(1, "寿命が２５０才になりました。");
            }
            return true;
        default: return false;
    }
}

void Revive() {
    const uint32_t target = RevivalTarget;
    if (target >= kRosterSize) return;
    CharacterRecord& record = Saved.roster[target];
    uint32_t nextPage = 0;
    // The roll runs from 0 to 100, so a rate of 100 always succeeds, and a rate of 10 succeeds on
    // 11 of the 101 values.
    if (RevivalRate >= RevivalRoll()) {
        // Clears every status bit, not just death.
        record.status = 0;
        record.hp = record.maxHp;
        record.mp = record.maxMp;
        record.yearsSinceDeath = 0;
        TalkLines().Name(record, kAttrHeading, 0, 0).Text("は復活しました。", kAttrNormal, 0, 1).Show();
        if (RevivalEffect != 0) {
            PageLines(0, "復活の魔法の副作用で");
            // The introduction takes page 0 and the effect page 1, so the next question goes on
            // page 2. For an effect number SideEffect does not know it goes on page 1, and without
            // any effect on page 0.
            nextPage = SideEffect(record, RevivalEffect) ? 2 : 1;
        }
    } else {
        // The page keeps its own copy of the name before the character is gone.
        TalkLines().Name(record, kAttrNormal, 0, 0).Text("の体は灰になりました。", kAttrNormal, 0, 1).SetPage(0);
        // Comes after the last use of record, which refers to this very roster entry.
        DeleteCharacter(target);
        SayLines("復活に失敗しました。");
        nextPage = 1;
    }
    // Whether revived or deleted, the character is no longer among the dead, so the list is
    // rebuilt and the number left is taken.
    const uint32_t left = OpenCharacterList(kListDead, true, true);
    TownMenuList(kWindowDeadList)[0].highlight = 1;
    MarkWindowForRedraw(kWindowDeadList, 16);
    WindowRecord& list = Windows[kWindowDeadList];
    // The list has one entry fewer, so the window shrinks by a row. Each field is tested first, so
    // that none drops below zero.
    if (list.rows > 0) --list.rows;
    if (list.height > 0) --list.height;
    // The step count sits in the low bits of flags, so lowering the whole word lowers the count.
    // At zero it would borrow from the other flags.
    if (list.flags & kWindowStepMask) --list.flags;
    if (left > 0) AskWhomToRevive(true, nextPage);
    else SayAnythingElse(true, nextPage);
}

// ---- the request window

void Declined() {
    PlaySe(kSeNo, false);
    switch (WizardAction) {
        case kEnchant:
            SayTooBad(false, 0);
            ChooseItemPrompt(true);
            break;
        case kLiftCurse:
            SayTooBad(false, 0);
            SayAnythingElse(true, 0);
            break;
        case kRevive:
            SayTooBad(false, 0);
            // Asks with the wording kept for a declined quote.
            AskWhomToRevive(true, 0, true);
            break;
        // Only the question about an early return is left here: declining it means that the item
        // stays with the wizard.
        default:
            SayLines("それはよかった。");
            SayAnythingElse(true, 0);
            break;
    }
}

void Accepted() {
    CharacterRecord& visitor = Visitor();
    // Played before the gold is checked, so it is heard even when the visitor cannot pay.
    PlaySe(WizardAction == kRevive ? kSeBlessing : kSeYes, false);
    // Settled before the gold check, as an early return is free and QuotedPrice may still hold the
    // price of another service.
    if (WizardAction == kReturnCommission) {
        // Handed back before the years are over: free, and the item keeps its old spell.
        if (!ReturnCommission(visitor, visitor.commissionSlot, false)) SayLines("わかりました。", "お返しいたします。");
        SayAnythingElse(true, 0);
        return;
    }
    // Gold is unsigned and the price signed, so the two are compared in 64 bits.
    if (static_cast<int64_t>(visitor.gold) < QuotedPrice) {
        SayNotEnoughMoney(false, 0);
        if (WizardAction == kEnchant) PageLines(0, "魔法をかける持ち物を", "お決めください。");
        else SayAnythingElse(true, 0);
        return;
    }
    // Nothing is carried out unless the payment went through.
    if (!PayGold(visitor, QuotedPrice)) return;
    switch (WizardAction) {
        case kEnchant: Enchant(visitor); break;
        case kLiftCurse: LiftCurse(visitor); break;
        case kRevive: Revive(); break;
        default: break;
    }
}

void RequestAnswered(int32_t value) {
    if (value == kValueBack) {
        Declined();
    } else if (value == 0) {
        Accepted();
    } else {
        // Any other value is no answer: returning here skips EndRequest, so the request stays
        // open.
        return;
    }
    // Runs last, after the answer has used the quote and said its lines.
    EndRequest();
}

}  // namespace

RevivalChance RevivalChanceOf(uint32_t ageStage, uint32_t yearsSinceDeath) {
    // The columns stand for 0 to 3, 4 to 9, 10 to 19 and 20 or more years. Stage 1 after 12 years
    // gives a rate of 60 with effect 3.
    const uint32_t column = yearsSinceDeath < 4 ? 0 : yearsSinceDeath < 10 ? 1 : yearsSinceDeath < 20 ? 2 : 3;
    // Stages above 2 use the last row.
    return kRevivalTable[ageStage < 3 ? ageStage : 2][column];
}

// The cost is (level + 1) x (years + 1) x 10, at most 30000. Level 4 after 2 years costs 5 x 3 x
// 10 = 150; level 99 after 49 years would come to 50000 and costs 30000.
int32_t RevivalCost(uint32_t level, uint32_t yearsSinceDeath) {
    // Level and years are checked one by one, so that no product of script-set values overflows.
    const int64_t levels = int64_t{level} + 1, years = int64_t{yearsSinceDeath} + 1;
    if (levels > kRevivalCostMost || years > kRevivalCostMost || levels * years * 10 > kRevivalCostMost) {
        return static_cast<int32_t>(kRevivalCostMost);
    }
    return static_cast<int32_t>(levels * years * 10);
}

// Raises the chosen planet, then lets it mix with each planet present. The draft changes during
// the pass, so a planet raised early can mix later in the same pass. Adding planet 0 to a draft
// with only planet 1 at 1 raises planet 6 and lowers planet 1 to 0. Planet 6, now present, then
// raises itself to 2 and lowers planet 0 to 0, leaving planet 6 alone.
void AddPlanet(uint8_t draft[kPlanetCount], uint32_t planet) {
    if (planet >= kPlanetCount) return;
    // A planet that mixing has already brought above 3 is not raised by choosing, but not lowered
    // either.
    if (draft[planet] < kPlanetRaisedMost) ++draft[planet];
    for (uint32_t i = 0; i < kPlanetCount; ++i) {
        if (draft[i] == 0) continue;
        const uint8_t mix = kPlanetMixTable[planet][i];
        // The high nibble acts first. The order matters, since both nibbles and the steps after
        // them work on the same draft.
        for (const uint32_t nibble : {uint32_t{mix} >> 4, uint32_t{mix} & 15u}) {
            if (nibble == 0) continue;
            const uint32_t k = nibble - 1;
            if (k < kPlanetCount) {
                if (draft[k] < kPlanetMixedMost) ++draft[k];
            } else if (k >= 8 && k - 8 < kPlanetCount && draft[k - 8] > 0) {
                --draft[k - 8];
            }
        }
    }
}

int32_t RevivalRoll() {
    SeedRandomFromClock();
    // Seven bits give 0 to 127. Values above 100 are drawn again instead of being folded back,
    // which would make the low numbers more likely.
    int32_t r = Random() & 127;
    while (r > 100) r = Random() & 127;
    return r;
}

void HandleWizardWindows() {
    const WindowId top = TownWindowId;
    const int32_t value = MenuChoice;
    switch (top) {
        case kWindowWizard: MenuChosen(value); break;
        case kWindowItemList: ItemChosen(value); break;
        case kWindowEnchantSheet:
            // A display window offers nothing to choose; kValueNone is its sign to go on to the
            // next window.
            if (value == kValueNone) SheetOpened();
            break;
        case kWindowPlanetValues:
            if (value == kValueNone) OpenPlanetMenu();
            break;
        case kWindowPlanets: PlanetMenuChosen(value); break;
        case kWindowDeadList: AskRevivalOf(value); break;
        // One request window serves all four services, and WizardAction tells which of them the
        // answer belongs to.
        case kWindowRequest: RequestAnswered(value); break;
        default: break;
    }
}
