// The elder's house. An appraisal is paid before anything is told; the pages it fills can end in
// an offer to awaken the spell the item's planets make, answered in window 17 once they are read.
#include "town/ElderHouse.h"

#include <cstring>
#include <string>

#include "gamedata/ItemMagic.h"
#include "gamedata/Roster.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/Creation.h"
#include "town/FacilityKit.h"
#include "town/NameEntry.h"
#include "town/SpellTexts.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

constexpr uint8_t kMedicineType = 3;
constexpr uint32_t kMixtures = 32;
// The low seven bits of an item's magic hold its spell number, 0 meaning none. The planet pattern
// is compared with this number directly.
constexpr uint8_t kSpellBits = 0x7F;
constexpr uint32_t kLinesFirstPage = 2;  // stat lines under "これを装備した者は、"
constexpr uint32_t kNameCellsMost = 11;

// Indexed by planet: the value of planet k is told as a rise of stat k.
const char* const kStatLines[kStatCount] = {"ＳＴＲが", "ＩＮＴが", "ＰＲＴが", "ＭＧＲが",
                                            "ＶＩＴが", "ＤＥＸが", "ＫＲＭが"};
constexpr const char* kEffect = "効果がある薬じゃの。";
constexpr const char* kAble = "ことができる薬じゃの。";
// The row is the mixture number. Row 0 holds nulls, so callers must rule out mixture 0 before
// reading a note.
const char* const kMedicineNotes[kMixtures][2] = {
    {nullptr, nullptr},
    {"毒の状態を解除する", kEffect},
    {"凍結の状態を解除する", kEffect},
    {"呪いの状態を解除する", kEffect},
    {"ＨＰの回復を行うことが", "できる薬じゃの。"},
    {"楯を発生させる", kEffect},
    {"氷の壁を発生させる", kEffect},
    {"地のモンスターを停止させる", kEffect},
    {"石化の状態を解除する", kEffect},
    {"炎の壁を発生させる", kEffect},
    {"防御力を上昇させる", kEffect},
    {"風のモンスターを封じ込める", kAble},
    {"霧を発生させることが", "できる薬じゃの。"},
    {"水のモンスターを封じ込める", kAble},
    {"炎のモンスターを封じ込める", kAble},
    {"水のモンスターを全滅させる", kEffect},
    {"死者を復活させる", kAble},
    {"モンスターの魔法を", "無効果する薬じゃの。"},
    {"パーティーを透明化させる", kEffect},
    {"霊のモンスターを停止させる", kEffect},
    {"一時的に無敵となる", kAble},
    {"モンスターを老化させ、", "攻撃力を弱める薬じゃの。"},
    {"モンスターを凍結させる", kEffect},
    {"地のモンスターを全滅させる", kEffect},
    {"一時的に時間を停止させる", kEffect},
    {"モンスターを石化させる", kEffect},
    {"流星雨を降らせる", kAble},
    {"火のモンスターを全滅させる", kEffect},
    {"モンスター全体に死を与える", kAble},
    {"風のモンスターを全滅させる", kEffect},
    {"地のモンスターを全滅させる", kEffect},
    {"パーティ全員の状態を", "完全に回復できる薬じゃの。"},
};

constexpr WindowPlacement kAwakenPlacement{.column = 28, .row = 21, .width = 8, .height = 2, .columns = 1, .rows = 2};

// Set when a choice is made in the elder's menu and read again for the appraisal fee and the
// awakening price, so it has to outlive a single handler call.
auto& modifier = townFacility.elderModifier;

const char* AppraisalPrompt() {
    return ByMood("どの持ち物を調べるかね？", "どの持ち物を調べるかの？", "どの持ち物を調べるんじゃ？");
}
void AppraisalPromptPage(uint32_t page) { PageLines(page, AppraisalPrompt()); }

// "有効元素は" + the letters (243) + "じゃ。" on a row.
void ElementsRow(TalkLines& lines, uint8_t elements, int32_t row) {
    const std::string letters = Sjis(ElementLetters(elements));
    // The closing word is placed by the width of the letters: two cells of letters from column 5
    // put it in column 7.
    lines.Text("有効元素は", kAttrNormal, 0, row).Sjis(letters, kAttrHerb, 5, row).Text("じゃ。", kAttrNormal, 5 + SjisCells(letters), row);
}

ItemRecord& ChosenItem() {
    // An index out of range falls back to slot 0, so the returned reference always lies within the
    // visitor's items.
    const int32_t slot = ChosenIndex >= 0 && ChosenIndex < static_cast<int32_t>(kItemSlots) ? ChosenIndex : 0;
    return Visitor().items[slot];
}

// Sets bit k for each planet with a value, whatever its size: planets 1, 0, 2 and then zeros give
// binary 101, which is 5. The result serves as the number of the spell those planets make.
uint32_t Pattern(const ItemRecord& item) {
    uint32_t pattern = 0;
    for (uint32_t k = 0; k < kPlanetCount; ++k) {
        if (item.planets[k] != 0) pattern |= 1u << k;
    }
    return pattern;
}

void Plain() { SayLines("…ふむ、", "一見して特に変わった所は", "無いようじゃのう。"); }

// The planet digits, the stat lines, the spell and perhaps the hidden spell's offer, on pages.
void TellPlanets(const ItemRecord& item) {
    // This text is shown at once, while everything after it is queued as numbered pages. The
    // variable page holds the next free number, so each optional part must advance it to leave no
    // gap.
    SayLines("かけられている魔法の数は…");
    TalkLines digits;
    digits.Text("火水木月太金土", kAttrNormal, 0, 0);
    for (uint32_t k = 0; k < kPlanetCount; ++k) digits.Number(item.planets[k], 1, kAttrHeading, static_cast<int32_t>(k), 1);
    digits.Text("となっておる。", kAttrNormal, 0, 2).SetPage(0);
    uint32_t page = 1;
    TalkLines stats;
    stats.Text("これを装備した者は、", kAttrNormal, 0, 0);
    int32_t row = 1;
    for (uint32_t k = 0; k < kPlanetCount; ++k) {
        if (item.planets[k] == 0) continue;
        // A page has three rows, and the heading takes one on the first. With three planets set,
        // two lines go under the heading and the third opens a new page at row 0. Flushing only
        // when another line is waiting avoids an empty page.
        if (row > 2) {
            stats.SetPage(page++);
            stats = TalkLines();
            row = 0;
        }
        stats.Text(kStatLines[k], kAttrNormal, 0, row).Number(item.planets[k], 1, kAttrHeading, 4, row);
        stats.Text("アップする。", kAttrNormal, 5, row);
        ++row;
    }
    stats.SetPage(page++);
    const uint32_t spell = item.magic & kSpellBits;
    if (spell != 0) {
        TalkLines magic;
        magic.Text("また、", kAttrNormal, 0, 0).Sjis(SpellNameSjis(spell), kAttrHeading, 3, 0);
        magic.Text("の魔法を使うことができる。", kAttrNormal, 0, 1);
        if (item.spellParam2 != 0) ElementsRow(magic, item.spellParam2, 2);
        magic.SetPage(page++);
    }
    const uint32_t pattern = Pattern(item);
    // An offer needs a pattern that differs from the spell the item already has and a table entry
    // with a name. An item whose spell equals its pattern is therefore not offered the same
    // awakening again.
    if (pattern != spell && ItemMagicTable()[pattern].name[0] != 0) {
        // Replaces the appraisal fee, which has been paid by now, so that a yes in window 17
        // charges this price. It starts from ten times the base of the appraisal: a planet sum of
        // 3 gives 400 against 40, before the modifier.
        QuotedPrice = BuyingPrice(int64_t{PlanetSumPlusOne} * 100, modifier);
        PageLines(page++, "むっ、これは…！！", "力を感じる。");
        TalkLines()
            .Sjis(TrimmedItemName(item), kAttrHeading, 0, 0)
            .Text("には、大いなる力が", kAttrNormal, 0, 1)
            .Text("秘められておる。", kAttrNormal, 0, 2)
            .SetPage(page++);
        TalkLines()
            .Text("その魔力を引き出せば、", kAttrNormal, 0, 0)
            .Sjis(SpellNameSjis(pattern), kAttrHeading, 0, 1)
            .Text("の魔法を使うことができるぞ。", kAttrNormal, 0, 2)
            .SetPage(page++);
        TalkLines()
            .Number(QuotedPrice, 5, kAttrHeading, 0, 0)
            .Text("ＧＯＬＤ払えば", kAttrNormal, 5, 0)
            .Text("それを引き出してやっても", kAttrNormal, 0, 1)
            .Text("よいが、どうじゃな？", kAttrNormal, 0, 2)
            .SetPage(page);
        // This path queues no appraisal prompt, because Answered adds it after the visitor has
        // replied.
        RememberWindowForReopen(TownMenuList(kWindowRequest), kWindowAwakenSpell, kAwakenPlacement);
        return;
    }
    // Reached without an offer. The plain remark is added only if the item has no spell, and the
    // prompt for the next item takes the last page.
    if (spell == 0) PageLines(page++, "…ふむ、", "一見して特に変わった所は", "無いようじゃのう。");
    AppraisalPromptPage(page);
}

void Appraise(const ItemRecord& item) {
    // Any planet value takes precedence: the item is then told by its planets, even if it is a
    // medicine, and TellPlanets queues its own closing page.
    if (Pattern(item) != 0) {
        TellPlanets(item);
        return;
    }
    const uint32_t spell = item.magic & kSpellBits;
    // Scenario items are of the medicine type too: only a mixture number has a note.
    const uint32_t mixture = item.spellMpCost;
    if (item.slotType == kMedicineType && mixture > 0 && mixture < kMixtures) {
        SayLines("…ふむ、", kMedicineNotes[mixture][0], kMedicineNotes[mixture][1]);
    } else if (item.slotType != kMedicineType && spell != 0) {
        TalkLines talk;
        talk.Sjis(SpellNameSjis(spell), kAttrHeading, 0, 0).Text("の魔法を使うことができる。", kAttrNormal, 0, 1);
        if (item.spellParam2 != 0) ElementsRow(talk, item.spellParam2, 2);
        talk.Show();
    } else {
        Plain();
    }
    AppraisalPromptPage(0);
}

// ---- the menu and the item list

void MenuChosen(int32_t value) {
    CharacterRecord& visitor = Visitor();
    // Taken before the choice is examined, so later prices use the modifier of the current
    // visitor.
    modifier = PriceModifierOf(visitor);
    if (value == kValueBack) {
        SayFarewell();
        return;
    }
    if (value != static_cast<int32_t>(kAppraise) && value != static_cast<int32_t>(kRename)) return;
    FacilityAction = static_cast<uint32_t>(value);
    // The list is built for both services, and a count of 0 turns the visitor away before any item
    // can be picked.
    if (BuildItemList(visitor, false) == 0) {
        PlaySe(kSeRefusal, false);
        SayLines(KeeperFrame == 1 ? "装備がないようじゃの？" : "装備がないようじゃが？");
        SayAnythingElse(true, 0);
    } else if (FacilityAction == kAppraise) {
        SayLines(AppraisalPrompt());
    } else {
        SayLines(ByMood("どの持ち物を変えるかね？", "どの持ち物を変えるかの？", "どの持ち物を変えるんじゃ？"));
    }
}

void OpenRenameLine(const ItemRecord& item) {
    MenuItem* line = TownMenuList(kWindowNameLine);
    const std::string name = TrimmedItemName(item);
    // The leading blank sits one cell to the left, so that the name starts in the first cell.
    SetMenuItem(line[0], MenuText(Sjis("　") + name), kAttrNormal, -1, 0, kValueNone);
    // Leaves out the leading blank. A name of five cells gives a count of 6, so the cursor goes to
    // x 96, just after the last glyph at 16 per cell.
    const uint32_t cells = line[0].count - 1;
    SetMenuItem(line[1], TalkText("＿"), kAttrCursor, 0, 0, kValueNone);
    line[1].x = line[0].count * 16;
    // A name that fills all eleven cells leaves no room for a cursor, so its item is emptied but
    // stays in the list ahead of the end item.
    if (cells >= kNameCellsMost) {
        line[1].glyph[0] = kGlyphEnd;
        line[1].count = 0;
    }
    SetEndItem(line[2]);
    OpenWindow(line, kWindowNameLine,
               {.column = 7, .row = 11, .width = 11, .height = 1, .kind = WindowKind::Display, .horizontal = true});
}

void ItemChosen(int32_t value) {
    if (value == kValueBack) {
        SayAnythingElse(false, 0);
        Windows[kWindowItemList].flags |= kWindowClosing;
        return;
    }
    if (value < 0 || value >= static_cast<int32_t>(kItemSlots)) return;
    // The chosen value is a row of the list, not an item slot. ItemListSlots translates it, and
    // the slot is checked for range and content before it is remembered.
    const uint32_t slot = ItemListSlots[value];
    if (slot >= kItemSlots || Visitor().items[slot].Empty()) return;
    ChosenIndex = static_cast<int32_t>(slot);
    const ItemRecord& item = ChosenItem();
    // Starting from 1 keeps the base price above zero for an item without planet values: such an
    // item is appraised from a base of 10.
    PlanetSumPlusOne = 1;
    for (uint8_t v : item.planets) PlanetSumPlusOne += v;
    if (FacilityAction == kRename) {
        ItemRenameMode = 1;
        // Remembers the list row as well as the slot, since ApplyItemRename rebuilds the list and
        // highlights this row again. Renaming returns here, before any price is quoted.
        RenameRow = static_cast<uint32_t>(value);
        OpenRenameLine(item);
        return;
    }
    // The 64-bit factor makes the multiplication itself 64 bits wide before BuyingPrice receives
    // it.
    QuotedPrice = BuyingPrice(int64_t{PlanetSumPlusOne} * 10, modifier);
    TalkLines talk;
    talk.ItemNameThen(item, "は", 0);
    talk.Text("費用として", kAttrNormal, 0, 1).Number(QuotedPrice, 5, kAttrHeading, 5, 1).Text("ＧＯＬＤ", kAttrNormal, 10, 1);
    talk.Text("かかるがよろしいか？", kAttrNormal, 0, 2).Show();
    OpenRequestWindow();
}

// ---- the fee and the awakening

// The answers of the request window (the fee) and of window 17 (the awakening).
void Answered(WindowId window, int32_t value) {
    // Both windows share this code because each charges whatever QuotedPrice holds at the time.
    // The window argument decides only what the payment buys and which window is closed.
    CharacterRecord& visitor = Visitor();
    if (value == kRequestNo) {
        PlaySe(kSeNo, false);
        SayTooBad(false, 0);
        AppraisalPromptPage(0);
    } else if (value == kRequestYes) {
        PlaySe(kSeYes, false);
        if (!PayGold(visitor, QuotedPrice)) {
            SayNotEnoughMoney(false, 0);
            AppraisalPromptPage(0);
        } else if (window == kWindowRequest) {
            // May overwrite QuotedPrice with the awakening price, so it must run after the fee has
            // been taken.
            Appraise(ChosenItem());
        } else {
            // ChosenIndex still names the item that was appraised, so the awakening works on that
            // same slot.
            RecomputeItemMagic(visitor, static_cast<uint32_t>(ChosenIndex));
            if (KeeperFrame == 2) {
                SayLines("では、望み通りの物を渡そう。", "大事にするがよい。");
            } else {
                SayLines("では、お望み通りの物を", "お渡ししよう。", "大事になされよ。");
            }
            AppraisalPromptPage(0);
        }
    } else {
        // Values other than yes and no leave the window open and the gold banner alone.
        return;
    }
    // Reached after a no, a failed payment or a success alike, so each real answer closes its
    // window.
    RefreshGoldBanner();
    Windows[window].flags |= kWindowClosing;
}

}  // namespace

const char* ElderMedicineNote(uint32_t mixture, uint32_t line) {
    // Mixture 0 is refused here because its row holds nulls, and a line above 1 would read past
    // the pair.
    if (mixture == 0 || mixture >= kMixtures || line > 1) return nullptr;
    return Sjis(kMedicineNotes[mixture][line]);
}

void HandleElderWindows() {
    const WindowId top = TownWindowId;
    const int32_t value = MenuChoice;
    // Tested before the facility, so that window 17 can be closed outside the elder's house too.
    if (top == kWindowAwakenSpell) {
        // Only the elder offers an awakening; anywhere else the window just closes.
        if (CurrentFacility == kFacilityElder) {
            Answered(top, value);
        } else if (value != kValueNone) {
            RefreshGoldBanner();
            Windows[top].flags |= kWindowClosing;
        }
        return;
    }
    if (CurrentFacility != kFacilityElder) return;  // the audience room has no windows of its own
    switch (top) {
        case kWindowElder: MenuChosen(value); break;
        case kWindowItemList: ItemChosen(value); break;
        case kWindowRequest: Answered(top, value); break;
        default: break;
    }
}

void ApplyItemRename(const uint16_t* glyphs) {
    CharacterRecord& visitor = Visitor();
    char name[kSjisNameBytes];
    GlyphsToSjis(name, glyphs);
    // The name must be stored before the list is rebuilt, so that the rebuilt rows can show it.
    SetItemName(ChosenItem(), name);
    BuildItemList(visitor, true);
    // RenameRow comes from ItemChosen, and the range check guards the list against a row outside
    // the item slots.
    if (RenameRow < kItemSlots) TownMenuList(kWindowItemList)[RenameRow].highlight = 1;
    ItemRenameMode = 0;
    // Whatever the elder's mood, this is how he asks again.
    SayLines("どの持ち物を変えるかね？");
}
