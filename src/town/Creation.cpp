/*
 * Leads the player through making a new character or remaking an old one. HandleCreationWindows
 * passes a choice to the handler of the current window, and CreationChoice finds the next step by
 * looking for creation items that are still empty, so name, race and sex are filled in that order.
 * Once they are, it serves the arrows until Decide completes the record. The handlers share the
 * window items, the chosen race and LastCancelledWindow; StartCreation must run first, because it
 * clears the record and the items. A remake reads its old values from RemakeBackup.
 */
#include "town/Creation.h"

#include <cstring>

#include "engine/Random.h"
#include "gamedata/Jobs.h"
#include "gamedata/PassYears.h"
#include "gamedata/Roster.h"
#include "gamedata/SavedState.h"
#include "town/NameEntry.h"
#include "town/StatusWindow.h"
#include "town/TownMenus.h"
#include "town/ElderHouse.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "town/WarehouseAgent.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

const uint32_t kCreationAgeStep[4] = {2, 2, 4, 9};
// Rows are race + 4 * sex: 0 to 3 male, 4 to 7 female, so a female of race 3 uses row 7.
const int32_t kRaceBaseStats[8][kStatCount] = {
    {8, 0, 9, 4, 8, 4, 2},   {-3, 10, 6, 9, 5, 5, 3},  {10, -10, 10, 7, 10, 8, 2}, {0, 4, 7, 6, 6, 7, 5},
    {7, 0, 8, 5, 7, 5, 3},   {-4, 9, 5, 10, 5, 6, 4},  {9, -9, 9, 8, 9, 9, 2},     {-1, 5, 6, 7, 5, 7, 6},
};

namespace {

// Creation window items and values.
enum : uint32_t {
    kNameItem = 1, kRaceItem = 3, kSexItem = 4, kBonusItem = 6, kAgeItem = 36, kPortraitFirst = 42,
    kPortraitItems = 5, kSchemeLabel = 47,
};
// For the stat and age arrows an even value lowers and an odd one raises. Values 20 to 33 give two
// to each of the seven stats.
enum : int32_t {
    kValueDecide = 9, kFirstStatArrow = 20, kAgeDown = 34, kAgeUp = 35, kSchemeLeft = 36, kSchemeRight = 37,
};
// Name grid values: the label pairs.
enum : int32_t {
    kGridSpace = 179, kGridSpace2 = 189, kGridKanji = 199, kGridKanji2 = 209, kGridErase = 219, kGridErase2 = 229,
    kGridSymbols = 237, kGridSymbols2 = 247, kGridDecide = 239, kGridDecide2 = 249,
};
// Selection row values.
enum : int32_t { kRowPageLeft = 16, kRowPageRight = 17 };

constexpr uint32_t kNameCells = 12;  // the leading space and eleven characters
constexpr uint32_t kMaxLifespan = 250;
constexpr uint32_t kStartAge = 16;
constexpr uint32_t kCreationStatMax = 10;
constexpr uint32_t kStartHp = 100;
constexpr uint32_t kStartMp = 50;
constexpr uint32_t kStartGold = 50;
constexpr uint32_t kAttrFemale = 242;

auto& chosenRace = townCreation.chosenRace;
auto& portraitBase = townCreation.portraitBase;

const char* const kRaceNames[4] = {"ＦＩＧＨＴＥＲ", "ＷＩＺＡＲＤ　", "ＤＷＡＲＦ　　", "ＥＬＦ　　　　"};
const char* const kSexNames[2] = {"ＭＡＬＥ　　", "ＦＥＭＡＬＥ"};

MenuItem* Items(WindowId id) { return TownMenuList(id); }
bool Empty(WindowId id, uint32_t index) { return Items(id)[index].glyph[0] == kGlyphEnd; }
void Close(WindowId id) { Windows[id].flags |= kWindowClosing; }
bool Remaking() { return RemakeState != kRemakeIdle; }

// A changed item of a standing window is drawn again on the next two frames.
void RedrawCells(WindowId id, uint32_t index, uint32_t cellsWide, uint32_t cellsHigh) {
    const WindowRecord& w = Windows[id];
    const MenuItem& item = Items(id)[index];
    const int32_t left = w.x + static_cast<int32_t>(item.x), top = w.y + static_cast<int32_t>(item.y);
    const uint32_t slot = FindFreeRegionSlot();
    SetRedrawRegion(left, left + 16 * static_cast<int32_t>(cellsWide), top, top + 16 * static_cast<int32_t>(cellsHigh), slot);
    RedrawRegionKeep[slot] = 1;
}

// ---- the name being entered (window 21's item 0 after its leading space)
MenuItem& NameItem() { return Items(kWindowNameLine)[0]; }
MenuItem& CursorItem() { return Items(kWindowNameLine)[1]; }

void PlaceCursor() {
    CursorItem().x = NameItem().count * 16;
    MarkWindowForRedraw(kWindowNameLine, 0);
}

void ResetNameLine() {
    SetTownItem(kWindowNameLine, 0, TalkText("　"), kAttrNormal, 0, 0, kValueNone);
    SetTownItem(kWindowNameLine, 1, TalkText("＿"), kAttrCursor, 0, 0, kValueNone);
    SetTownItem(kWindowNameLine, 2, MenuText(MenuCode::End), 0, 0, 0, kValueNone);
    CursorItem().x = 16;
}

void OpenNameLine() {
    OpenWindow(Items(kWindowNameLine), kWindowNameLine,
               {.column = 7, .row = 11, .width = 11, .height = 1, .kind = WindowKind::Display, .horizontal = true});
}

// The last character goes to index 11 and its end mark to 12, so the item needs room for thirteen
// glyphs. A full line refuses more and loses its cursor, which has no cell left.
void Append(uint16_t glyph) {
    MenuItem& name = NameItem();
    if (name.count >= kNameCells) return;
    name.glyph[name.count] = glyph;
    name.glyph[name.count + 1] = kGlyphEnd;
    ++name.count;
    if (name.count == kNameCells) EmptyTownItem(kWindowNameLine, 1);
    PlaceCursor();
}

// The leading space cannot be erased. Leaving a full line brings back the cursor item that Append
// emptied; PlaceCursor then puts it at 11 * 16 = 176.
void EraseLast() {
    MenuItem& name = NameItem();
    if (name.count <= 1) return;
    if (name.count == kNameCells) {
        SetTownItem(kWindowNameLine, 1, TalkText("＿"), kAttrCursor, 0, 0, kValueNone);
    }
    --name.count;
    name.glyph[name.count] = kGlyphEnd;
    PlaceCursor();
}

void OpenKanaRow(uint32_t group) {
    KanaGroup = group;
    KanaGroupPos = 0;
    if (FillKanaGroupRow(group, 0) < 0) return;
    OpenWindow(Items(kWindowKanaRow), kWindowKanaRow,
               {.column = 20, .row = 11, .width = 18, .height = 1, .columns = 16, .rows = 1});
}

void DecideName() {
    const MenuItem& name = NameItem();
    if (name.count <= 1) return;
    if (ItemRenameMode != 0) {
        ApplyItemRename(name.glyph + 1);
    } else {
        MenuItem& target = Items(kWindowCreation)[kNameItem];
        // Copying count glyphs from index 1 takes the end mark along: with count 4, three
        // characters and the mark are copied, and the target's count becomes 3.
        std::memcpy(target.glyph, name.glyph + 1, name.count * sizeof(uint16_t));
        target.count = name.count - 1;
    }
    Close(kWindowNameGrid);
    // A value left over from an earlier cancel would make CreationChoice step back again.
    LastCancelledWindow = -1;
}

void NameGrid(int32_t value) {
    const uint32_t count = NameItem().count;
    switch (value) {
        case kGridDecide: case kGridDecide2: DecideName(); break;
        case kGridErase: case kGridErase2: EraseLast(); break;
        case kGridKanji: case kGridKanji2:
            if (count > 0) {
                // Group 0 is kept for the symbols, so a group found for the last character is
                // opened under its number plus one.
                const int32_t group = FindGroupOfGlyph(NameItem().glyph[count - 1]);
                if (group >= 0) OpenKanaRow(static_cast<uint32_t>(group) + 1);
            }
            break;
        case kGridSymbols: case kGridSymbols2:
            if (count < kNameCells) OpenKanaRow(0);
            break;
        case kGridSpace: case kGridSpace2: Append(kGlyphSpace); break;
        case kValueBack:
            ItemRenameMode = 0;
            ShowTalk(TalkText("どの持ち物を変えるかね？"), kAttrNormal, kNoTalkText, 0, kNoTalkText, 0);
            Close(kWindowNameGrid);
            break;
        default:
            if (value >= 0 && static_cast<uint32_t>(value) < 250) Append(Items(kWindowNameGrid)[value].glyph[0]);
            break;
    }
}

void KanaRow(int32_t value) {
    if (value == kRowPageLeft || value == kRowPageRight) {
        // Pages move by 16 and stay inside the group: with 40 glyphs the start goes 0, 16, 32 and
        // then stays, as 40 > 48 fails.
        if (value == kRowPageLeft) {
            KanaGroupPos = KanaGroupPos >= 16 ? KanaGroupPos - 16 : 0;
        } else if (KanaGroupSize(KanaGroup) > KanaGroupPos + 16) {
            KanaGroupPos += 16;
        }
        FillKanaGroupRow(KanaGroup, KanaGroupPos);
        MarkWindowForRedraw(kWindowKanaRow, 0);
    } else if (value == kValueBack) {
        Close(kWindowKanaRow);
    } else if (value >= 0 && value < static_cast<int32_t>(kKanaRowCells)) {
        const uint16_t glyph = Items(kWindowKanaRow)[value].glyph[0];
        MenuItem& name = NameItem();
        // Symbols are added to the name, while a glyph of another group replaces the last
        // character. The count test protects the leading space.
        if (KanaGroup == 0) {
            Append(glyph);
        } else if (name.count > 1) {
            name.glyph[name.count - 1] = glyph;
            PlaceCursor();
        }
        Close(kWindowKanaRow);
    }
}

// ---- race, sex and the numbers
void ShowNumber(uint32_t index, int32_t value, int32_t width) {
    SetNumberItem(Items(kWindowCreation)[index], value, width, true);
}

// Places 0 to 3 follow the portrait items' attr, where bit 0 adds 1 and bit 1 adds 3. Decide works
// out the portrait by the same rule, so the two must agree.
void ShowPortraits() {
    DrawMemberPortrait(static_cast<int>(portraitBase), 0, false);
    DrawMemberPortrait(static_cast<int>(portraitBase + 1), 1, false);
    DrawMemberPortrait(static_cast<int>(portraitBase + 3), 2, false);
    DrawMemberPortrait(static_cast<int>(portraitBase + 4), 3, false);
}

void RaceChosen(int32_t value) {
    CharacterRecord* record = CreationRecord();
    if (value < 0 || value > 3 || record == nullptr) return;
    SetTownItem(kWindowCreation, kRaceItem, TalkText(kRaceNames[value]), kAttrNormal, 3, 2, kValueNone);
    Close(kWindowRace);
    chosenRace = static_cast<uint32_t>(value);
    record->raceSex = chosenRace;
    portraitBase = chosenRace * 12;
    LastCancelledWindow = -1;
}

void SexChosen(int32_t value) {
    CharacterRecord* record = CreationRecord();
    if (value < 0 || value > 1 || record == nullptr) return;
    const uint32_t sex = static_cast<uint32_t>(value);
    SetTownItem(kWindowCreation, kSexItem, TalkText(kSexNames[sex]), sex ? kAttrFemale : kAttrHighlight, 3, 3, kValueNone);
    Close(kWindowSex);
    record->raceSex = chosenRace | sex * kFemaleBit;
    // Each race has 12 portrait numbers, six for each sex: race 2, female, starts at 2 * 12 + 6 =
    // 30.
    portraitBase = chosenRace * 12 + sex * 6;
    if (Remaking()) {
        BonusPoints = 0;
    } else {
        SeedRandomFromClock();
        // The sum runs from 3 to 6 and 6 is cut to 5, so two of the four low-bit values give 5.
        const uint32_t points = (static_cast<uint32_t>(Random()) & 3) + 3;
        BonusPoints = points > 5 ? 5 : points;
    }
    const uint32_t most = sex ? 60 : 40;
    uint32_t extra = 0;
    // A draw over the limit is made again instead of being cut down, so the results do not pile up
    // at 40 or 60.
    do {
        extra = static_cast<uint32_t>(Random()) & 63;
    } while (extra > most);
    const uint32_t lifespan = extra + OldAge[chosenRace];
    record->lifespan = lifespan > kMaxLifespan ? kMaxLifespan : lifespan;
    for (uint32_t k = 0; k < kStatCount; ++k) {
        int32_t v = kRaceBaseStats[chosenRace + 4 * sex][k];
        if (Remaking()) {
            v = RemakeBackup.stats[k] < -10 ? -10 : RemakeBackup.stats[k] > 10 ? 10 : RemakeBackup.stats[k];
        }
        record->stats[k] = StatBase[k] = v;
        // Below its base a stat falls by 2, so the floor keeps the base's parity and is met
        // exactly: a base of 9 goes 7, 5, 3, 1 and stops. A negative base is its own floor.
        StatFloor[k] = v >= 0 ? (v & 1) : v;
    }
    record->age = kStartAge;
    StatCeiling = 10;
    ShowNumber(kBonusItem, static_cast<int32_t>(BonusPoints), 2);
    for (uint32_t k = 0; k < kStatCount; ++k) ShowNumber(8 + 4 * k, record->stats[k], 2);
    ShowNumber(kAgeItem, static_cast<int32_t>(record->age), 3);
    MenuItem* items = Items(kWindowCreation);
    for (uint32_t n = 0; n < kPortraitItems; ++n) items[kPortraitFirst + n].attr = 0;
    ShowPortraits();
    LastCancelledWindow = -1;
    for (uint32_t n = 0; n <= kSchemeLabel; ++n) items[n].highlight = 0;
    items[kSchemeLabel].highlight = 1;
}

// Stat arrow values: 20/21 STR, 22/23 PRT, 24/25 VIT, 26/27 KRM, 28/29 INT, 30/31 MGR, 32/33 DEX.
uint32_t StatOfArrow(int32_t value) {
    const int32_t pair = (value - kFirstStatArrow) / 2;
    return static_cast<uint32_t>(pair < 4 ? 2 * pair : 2 * (pair - 4) + 1);
}

void StatArrow(CharacterRecord& record, int32_t value) {
    const uint32_t s = StatOfArrow(value);
    int32_t& v = record.stats[s];
    const int32_t before = v;
    if (value % 2 == 0) {
        if (v > StatFloor[s]) v = v > StatBase[s] ? v - 1 : v - 2;
    } else if (BonusPoints > 0) {
        if (v < StatBase[s]) v += 2;
        else if (v < StatCeiling) v += 1;
        // At StatCeiling the value stays as it was, and no point is spent.
        if (v != before) --BonusPoints;
    }
    ShowNumber(8 + 4 * s, v, 2);
    RedrawCells(kWindowCreation, 8 + 4 * s, 3, 1);
}

// Bit 0 of attr is the look that changes with age, bit 1 the scheme. Adding or taking 1 leaves the
// scheme alone only while the calls alternate, one for each crossing of AdultAge; two in the same
// direction would spill into bit 1.
void ShiftLook(int32_t by) {
    MenuItem* items = Items(kWindowCreation);
    for (uint32_t n = 0; n < kPortraitItems; ++n) {
        items[kPortraitFirst + n].attr = static_cast<uint32_t>(static_cast<int32_t>(items[kPortraitFirst + n].attr) + by);
    }
    RedrawCells(kWindowCreation, kPortraitFirst, 4, 5);
}

// A step older earns a bonus point and a step back costs one. The age is always 16 plus whole
// steps, so the test against kStartAge is enough: with a step of 9, 34 goes to 25 and then exactly
// to 16.
void AgeArrow(CharacterRecord& record, bool older) {
    const uint32_t race = record.Race();
    const uint32_t step = kCreationAgeStep[race];
    if (!older) {
        if (BonusPoints == 0) return;
        if (record.age >= AdultAge[race] && record.age - step < AdultAge[race]) ShiftLook(-1);
        if (record.age > kStartAge) {
            record.age -= step;
            --BonusPoints;
        }
    } else {
        if (record.age < AdultAge[race] && record.age + step >= AdultAge[race]) ShiftLook(1);
        if (record.age + step < OldAge[race]) {
            record.age += step;
            ++BonusPoints;
        }
    }
    ShowNumber(kAgeItem, static_cast<int32_t>(record.age), 3);
    RedrawCells(kWindowCreation, kAgeItem, 4, 1);
}

// Runs after Decide has set the starting HP and MP, because it overwrites them. Once it sets
// RemakeState to idle, CreationRecord points at the next free roster entry, so the caller must go
// on using the record and index it already holds.
void FinishRemake(CharacterRecord& record, uint32_t index) {
    record.gold = RemakeBackup.gold;
    record.flags = RemakeBackup.flags;
    SetPartyMark(index, false);
    // A quarter of the old maximum HP and half of the MP carry over, but no less than the starting
    // values: 1000 HP give 250, while 300 give 75 and are raised to 100.
    const uint32_t hp = RemakeBackup.maxHp / 4, mp = RemakeBackup.maxMp / 2;
    record.maxHp = record.hp = hp < kStartHp ? kStartHp : hp;
    record.maxMp = record.mp = mp < kStartMp ? kStartMp : mp;
    std::memcpy(record.herbs, RemakeBackup.herbs, sizeof(record.herbs));
    // The old equipment waits in the warehouse; what does not fit there is lost.
    for (ItemRecord& item : RemakeBackup.items) StoreItemInWarehouse(item);
    CharacterHistory& history = Warehouse.histories[index];
    history.generation = history.generation + 1 > kMaxGenerations ? kMaxGenerations : history.generation + 1;
    history.deaths = 0;
    history.kills = 0;
    // The forebear comes from the backup, since the record itself was cleared by StartCreation and
    // now holds the new character's values.
    std::memcpy(history.forebearName, RemakeBackup.name, sizeof(history.forebearName));
    history.forebearAge = RemakeBackup.age;
    history.forebearRaceSex = RemakeBackup.raceSex;
    if (RemakeCount > 0) --RemakeCount;
    RemakeState = kRemakeIdle;
    TownMenuList(kWindowMainMenu)[kCommandLoad].highlight = 1;
    ClearItemHighlights();
}

void Decide(CharacterRecord& record) {
    const uint32_t attr = Items(kWindowCreation)[kPortraitFirst].attr;
    record.portrait = portraitBase + ((attr & 2) ? 3 : 0) + (attr & 1);
    record.statMax = kCreationStatMax;
    record.mp = record.maxMp = kStartMp;
    record.hp = record.maxHp = kStartHp;
    uint32_t index = SelectedCharacter;
    if (Remaking()) {
        FinishRemake(record, index);
    } else {
        // The record already lies at this index, because CreationRecord uses rosterCount for a new
        // character. Only raising the count takes it into the roster, so a creation given up
        // earlier adds nobody.
        index = Saved.rosterCount;
        record.gold = kStartGold;
        std::memset(record.herbs, 0, sizeof(record.herbs));
        ++Saved.rosterCount;
        Warehouse.histories[index].generation = 0;
    }
    record.rosterIndex = index;
    const MenuItem& name = Items(kWindowCreation)[kNameItem];
    for (uint32_t g = 0; g < kNameGlyphs; ++g) {
        // Cells after the name get the end mark, and so does the last cell in every case, so a
        // name too long for the record is cut but still ended.
        record.name[g] = g < name.count && g + 1 < kNameGlyphs ? name.glyph[g] : kGlyphEnd;
    }
    Close(kWindowCreation);
}

void CreationChoice(int32_t value) {
    // A cancel goes back one step: from the name grid it ends the creation, from the race list it
    // returns to the name line with its text kept, and from the sex list it reopens the race list.
    switch (LastCancelledWindow) {
        case kWindowNameGrid: Close(kWindowCreation); return;
        case kWindowRace:
            EmptyTownItem(kWindowCreation, kRaceItem);
            OpenNameLine();
            return;
        case kWindowSex:
            EmptyTownItem(kWindowCreation, kSexItem);
            OpenWindow(Items(kWindowRace), kWindowRace, {.column = 3, .row = 9, .width = 7, .height = 5, .columns = 1, .rows = 5});
            return;
        default: break;
    }
    // At most one window is opened per call. Its handler fills the empty item, and the next call
    // here gets one step further.
    if (Empty(kWindowCreation, kNameItem)) {
        ResetNameLine();
        OpenNameLine();
        return;
    }
    if (Empty(kWindowCreation, kRaceItem)) {
        OpenWindow(Items(kWindowRace), kWindowRace, {.column = 3, .row = 9, .width = 7, .height = 5, .columns = 1, .rows = 5});
        return;
    }
    if (Empty(kWindowCreation, kSexItem)) {
        OpenWindow(Items(kWindowSex), kWindowSex, {.column = 3, .row = 9, .width = 6, .height = 3, .columns = 1, .rows = 3});
        return;
    }
    CharacterRecord* record = CreationRecord();
    if (record == nullptr) return;
    if (value == kValueDecide) {
        Decide(*record);
        return;
    }
    if (value >= kFirstStatArrow && value < kAgeDown) {
        StatArrow(*record, value);
    } else if (value == kAgeDown || value == kAgeUp) {
        AgeArrow(*record, value == kAgeUp);
    } else if (value == kSchemeLeft || value == kSchemeRight) {
        MenuItem* items = Items(kWindowCreation);
        for (uint32_t n = 0; n < kPortraitItems; ++n) items[kPortraitFirst + n].attr ^= 2;
        RedrawCells(kWindowCreation, kPortraitFirst, 4, 5);
    } else {
        return;
    }
    ShowNumber(kBonusItem, static_cast<int32_t>(BonusPoints), 2);
    RedrawCells(kWindowCreation, kBonusItem, 3, 1);
}

}  // namespace

// Null when a new character is wanted and the roster is full. During a remake it is the selected
// character's own record.
CharacterRecord* CreationRecord() {
    const uint32_t index = Remaking() ? SelectedCharacter : Saved.rosterCount;
    return index < kRosterSize ? &Saved.roster[index] : nullptr;
}

void OpenCreationWindow() {
    OpenWindow(Items(kWindowCreation), kWindowCreation,
               {.column = 11, .row = 6, .width = 16, .height = 12, .columns = 1, .rows = 1});
}

void StartCreation() {
    CharacterRecord* record = CreationRecord();
    if (record == nullptr) return;
    // In a remake this wipes the old character's record, so RemakeBackup must be filled before;
    // SexChosen and FinishRemake read the old values from there.
    std::memset(record, 0, sizeof(*record));
    record->job = kJobFarmer;
    EmptyTownItem(kWindowCreation, kNameItem);
    EmptyTownItem(kWindowCreation, kRaceItem);
    EmptyTownItem(kWindowCreation, kSexItem);
    MenuItem* items = Items(kWindowCreation);
    for (uint32_t n = 0; n < kPortraitItems; ++n) items[kPortraitFirst + n].attr = 0;
    LastCancelledWindow = -1;
    OpenCreationWindow();
}

// Counts the leading space too, so 1 means that nothing has been entered.
uint32_t EnteredNameGlyphs() { return NameItem().count; }

void HandleCreationWindows(int32_t value) {
    switch (TownWindowId) {
        case kWindowCreation: CreationChoice(value); break;
        case kWindowNameLine:
            OpenWindow(Items(kWindowNameGrid), kWindowNameGrid,
                       {.column = 7, .row = 14, .width = 25, .height = 10, .columns = 25, .rows = 10});
            break;
        case kWindowNameGrid: NameGrid(value); break;
        case kWindowKanaRow: KanaRow(value); break;
        case kWindowRace: RaceChosen(value); break;
        case kWindowSex: SexChosen(value); break;
        default: break;
    }
}
