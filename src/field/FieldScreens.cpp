/*
 * Builds the lines of each field screen and opens them in the message window. An opener clears the
 * window that stood before, writes its list through ListWriter, closes it with an end item and
 * hands it to the window with its size and cursor grid. The value given to a line is the contract
 * with the screen handler, which finds lines by it and decodes members, slots, option rows and
 * arrows from it. FieldScreens carries what must last between frames: the option draft, the
 * pending save and load slots and the saved pointer position.
 */
#include "field/FieldScreens.h"

#include <algorithm>
#include <cstring>

#include "engine/Cursor.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/CommandBar.h"
#include "field/FieldScene.h"
#include "field/MessageWindow.h"
#include "gamedata/ItemRecord.h"
#include "gamedata/Roster.h"
#include "gamedata/SaveGame.h"
#include "gamedata/SavedState.h"
#include "script/MessageEngine.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHooks.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"

// Shared by the openers here and the handler. A pending slot of -1 means that no question is open.
FieldScreenState FieldScreens;

namespace {

// AddMemberStatus writes 46 items for a member, so this leaves one to spare; ListWriter does not
// check, so it must grow with any new lines.
constexpr int kStatusItemsPerMember = 47;
// The name, the line for using no magic and up to six item slots. The array adds three more: two
// appraisal lines and the end item.
constexpr int kMagicItemsPerMember = 8;
constexpr uint16_t kPictureBase = 0xE000;
constexpr uint16_t kCategoryPicture = 0xFFF1;
// The handler has a constant of the same value for moving the mark, and the two must agree.
constexpr uint16_t kMagicMarker = 0xFFF0;
constexpr uint32_t kAttrPlain = 240;
constexpr uint32_t kUnableToAct = kStatusFrozen | kStatusStoned | kStatusDead;
constexpr int kObjectVarType = 54;

// Each screen keeps its lines in a list of its own; the quit and restart questions share one.
MenuItem StatusLines[kPartySize * kStatusItemsPerMember + 1];
// At most 15 are used: the heading, eight found items, a blank, two each for gold and experience,
// and the end item.
MenuItem InventoryLines[16];
MenuItem MagicLines[kPartySize * kMagicItemsPerMember + 3];
MenuItem SaveLines[kSlotMenuItems + 1];
MenuItem LoadLines[kSlotMenuItems + 1];
// Exactly filled by 7 names, 2 blanks, 7 values, 14 arrows and the end item.
MenuItem OptionLines[31];
MenuItem QuestionLines[3];

// Fills the list from `next` on and returns the item after it.
class ListWriter {
public:
    // Writes without a bounds check, so each array must be large enough for its longest list.
    explicit ListWriter(MenuItem* items) : next_(items) {}
    MenuItem& Add(const char* utf8, uint32_t attr, int column, int row, int32_t value = kValueNone) {
        SetFieldMenuItem(*next_, Sjis(utf8), attr, column, row, value);
        return *next_++;
    }
    MenuItem& AddCode(MenuCode code, uint32_t attr, int column, int row, int32_t value) {
        SetFieldMenuItem(*next_, code, attr, column, row, value);
        return *next_++;
    }
    // A picture in a one-cell item.
    MenuItem& AddPicture(uint16_t glyph, uint32_t attr, int column, int row) {
        // The dash only shapes an item one cell long; its glyph is then replaced by the picture.
        MenuItem& item = Add("－", attr, column, row);
        item.glyph[0] = glyph;
        return item;
    }
    // Must come last, since the loops over a list stop only at this item.
    void End() { SetEndItem(*next_); }
    // For lines whose text is not a literal: the caller fills this item itself and then puts a new
    // writer after it.
    MenuItem* Next() const { return next_; }

private:
    MenuItem* next_;
};

// Uses the height of the window that stood before, so it must run before SetupMessageWindow
// replaces it.
void ClearPreviousWindow() {
    ClearMessageRows(0, static_cast<int>(MessageWindow.height));
    ClearMessageMasks(0, static_cast<int>(MessageWindow.height));
}

void Setup(MenuItem* items, uint32_t type, uint32_t column, uint32_t row, uint32_t width, uint32_t height,
           uint32_t columns, uint32_t rows, int button) {
    SetupMessageWindow(items, type, column, row, width, height, columns, rows);
    // A negative button lights nothing, for a screen without a place on the command bar.
    if (button >= 0) CommandBarHighlight[button] = 1;
    PlaySe(kSeChoose);
}

// Eleven full-width spaces with the member's name copied over their start.
void AddName(ListWriter& list, const CharacterRecord& c, int column, int row) {
    MenuItem& item = list.Add("　　　　　　　　　　　", kAttrUnderlined, column, row);
    const uint32_t n = std::min<uint32_t>(GlyphStringLength(c.name, kNameGlyphs), 11);
    std::copy(c.name, c.name + n, item.glyph);
    // Shortens the item to the name itself, at most 11 cells, so the spaces behind it do not count
    // as part of the line.
    item.count = n;
}

// A number written over the start of an item of blanks.
void AddNumber(ListWriter& list, const char* blanks, int32_t value, int width, bool signCell, uint32_t attr,
               int column, int row) {
    MenuItem& item = list.Add(blanks, attr, column, row);
    const uint32_t count = item.count;
    NumberToGlyphs(item.glyph, kMenuItemGlyphs, value, width, signCell, 0);
    // Puts the end mark back at the length of the blanks, whatever the number left there, so the
    // item keeps its width.
    item.glyph[count] = kGlyphEnd;
}

// The order is that of the stats array, because label k is printed beside stats[k]. The herb names
// follow their counts in the same way.
const char* const kStatLabels[kStatCount] = {"ＳＴＲ", "ＩＮＴ", "ＰＲＴ", "ＭＧＲ", "ＶＩＴ", "ＤＥＸ", "ＫＲＭ"};
const char* const kHerbNames[kHerbKinds] = {"ベルベーヌ", "ラベンダー", "セージ", "ヒソップ", "セボリー"};
struct StatusMark {
    const char* text;
    uint32_t bit;
};
const StatusMark kStatusMarks[5] = {
    {"毒", kStatusPoisoned}, {"呪", kStatusCursed}, {"凍", kStatusFrozen}, {"石", kStatusStoned}, {"透", kStatusInvisible}};
// In a member's flags, bits 0 to 4 are the techniques and bits 5 to 12 the skills.
constexpr int kTechniques = 5;
constexpr int kSkills = 8;

// Places the members in a grid of two by two: member 3 starts at column 16, row 12. Everything
// else is set relative to that corner.
void AddMemberStatus(ListWriter& list, const CharacterRecord& c, int i) {
    const int x0 = 16 * (i % 2);
    const int y0 = 12 * ((i / 2) % 2);
    AddName(list, c, x0, y0);
    for (uint32_t k = 0; k < kStatCount; ++k) list.Add(kStatLabels[k], kAttrHeading, x0, y0 + 1 + static_cast<int>(k));
    for (uint32_t k = 0; k < kHerbKinds; ++k) list.Add(kHerbNames[k], kAttrHerb, x0 + 7, y0 + 1 + static_cast<int>(k));
    for (uint32_t k = 0; k < kStatCount; ++k) {
        AddNumber(list, "　　　", c.stats[k], 2, true, kAttrNormal, x0 + 3, y0 + 1 + static_cast<int>(k));
    }
    for (uint32_t k = 0; k < kHerbKinds; ++k) {
        AddNumber(list, "　　", c.herbs[k], 2, false, kAttrHerb, x0 + 12, y0 + 1 + static_cast<int>(k));
    }
    list.Add("状態", kAttrHeading, x0 + 7, y0 + 7);
    for (int k = 0; k < 5; ++k) {
        // All five marks are drawn for every member shown; those that do not apply are greyed.
        list.Add(kStatusMarks[k].text, (c.status & kStatusMarks[k].bit) != 0 ? kAttrNormal : kAttrGreyed, x0 + 9 + k,
                 y0 + 7);
    }
    list.Add("知　識", kAttrHeading, x0, y0 + 9);
    for (int k = 0; k < kTechniques; ++k) {
        list.AddPicture(static_cast<uint16_t>(kPictureBase + k), (c.flags & (1u << k)) != 0 ? kAttrPlain : kAttrGreyed,
                        x0 + 4 + k, y0 + 9);
    }
    list.Add("スキル", kAttrHeading, x0, y0 + 10);
    for (int k = 0; k < kSkills; ++k) {
        // Skills go on after the techniques in both the bits and the pictures: the first has bit 5
        // and picture 0xE005.
        const int bit = kTechniques + k;
        list.AddPicture(static_cast<uint16_t>(kPictureBase + bit),
                        (c.flags & (1u << bit)) != 0 ? kAttrPlain : kAttrGreyed, x0 + 4 + k, y0 + 10);
    }
}

// Row order must match OptionValue, OptionText and the cases of ChangeOption.
const char* const kOptionNames[7] = {"ダッシュ速度　", "ステータス　　", "更新間隔　　　", "描画精度　　　",
                                     "フレームレート", "ＢＧＭ　　　　", "効果音　　　　"};
constexpr int kOptionRows = 7;
// The value lines follow seven names and two blanks in OptionLines, so row r is item 9 + r. A line
// added before them in OpenOptions would shift this.
constexpr int kOptionValueItem = 9;
constexpr int32_t kFirstArrowValue = 20;
constexpr int32_t kLastArrowValue = 33;

uint32_t OptionValue(const OptionValues& o, int row) {
    switch (row) {
        case 0: return o.runType;
        case 1: return o.statusStyle;
        case 2: return o.vsync;
        case 3: return o.frameSkip;
        case 4: return o.showFps;
        case 5: return o.bgmFlag;
        default: return o.efcFlag;
    }
}

// The text of an option's value; values only a hand-edited setting holds show as dashes.
const char* OptionText(int row, uint32_t value) {
    static const char* const kRun[3] = {"低→中", "低→高", "中→高"};
    static const char* const kStatus[2] = {"タ　テ", "ヨ　コ"};
    static const char* const kVsync[2] = {"自　動", "同　期"};
    static const char* const kSkip[3] = {"細かい", "粗　い", "低　い"};
    static const char* const kOnOff[2] = {"ＯＦＦ", "Ｏ　Ｎ"};
    // The last three rows share the texts for off and on.
    switch (row) {
        case 0: return value < 3 ? kRun[value] : "－－－";
        case 1: return value < 2 ? kStatus[value] : "－－－";
        case 2: return value < 2 ? kVsync[value] : "－－－";
        case 3: return value < 3 ? kSkip[value] : "－－－";
        default: return value < 2 ? kOnOff[value] : "－－－";
    }
}

// Rewrites the line from the draft without drawing it, so it can also run before the window is set
// up.
void SetOptionValueLine(int row) {
    MenuItem& item = OptionLines[kOptionValueItem + row];
    SetFieldMenuItem(item, Sjis(OptionText(row, OptionValue(FieldScreens.optionDraft, row))), kAttrHeading, 7, row,
                     kValueNone);
}

// The question goes into the message window, whose type later leads FieldMenuUpdate to AnswerQuit,
// while the answers get a window of their own.
void OpenQuestion(const char* first, uint32_t firstAttr, const char* second, uint32_t secondAttr, uint32_t type,
                  uint32_t column, uint32_t width, int answerColumn, int pointerX, int button) {
    ClearPreviousWindow();
    ListWriter list(QuestionLines);
    list.Add(first, firstAttr, 0, 0);
    list.Add(second, secondAttr, 0, 1);
    list.End();
    SetupMessageWindow(QuestionLines, type, column, 12, width, 4, 0, 0);
    static const char* answers[2] = {nullptr, nullptr};
    answers[0] = Sjis("は　い");
    answers[1] = Sjis("いいえ");
    CreateTextListWindow(answerColumn, 12, 5, 4, kAttrNormal, answers);
    FieldChoiceLine = 0;
    // Saved before the pointer is moved; CloseQuestion puts it back.
    FieldScreens.savedPointerPos = PointerPos;
    // 216 = 13 * 16 + 8 is the middle of the second row of a window at row 12. The callers pass
    // the middle of its five columns: for column 23 that is 23 * 16 + 40 = 408.
    PointerPos = {pointerX, 216};
    SetMousePos(pointerX, 216);
    if (button >= 0) CommandBarHighlight[button] = 1;
}

}  // namespace

void OpenPartyStatus() {
    ClearPreviousWindow();
    ListWriter list(StatusLines);
    for (uint32_t i = 0; i < Saved.partyCount && i < kPartySize; ++i) {
        const CharacterRecord& c = Saved.party[i];
        // The list ends at the first dead member, so anyone behind that member is not shown
        // either.
        if ((c.status & kStatusDead) != 0) break;
        AddMemberStatus(list, c, static_cast<int>(i));
    }
    list.End();
    Setup(StatusLines, kScreenStatus, 4, 1, 32, 25, 0, 0, kScreenStatus);
}

void OpenInventory() {
    ClearPreviousWindow();
    ListWriter list(InventoryLines);
    list.Add("－ＩＮＶＥＮＴＯＲＹ－", kAttrHeading, 0, 0);
    // A found item is listed once the party has it (its bit in the found-item mask) and while its
    // record is filled.
    const uint16_t found = Saved.scriptFlags[kFlagsWordFoundItems];
    // Counts the lines listed so far, which closes the gaps left by items that are skipped.
    int m = 0;
    for (int k = 0; k < 8; ++k) {
        const ItemRecord* item = FoundItem(k);
        if (item == nullptr || item->name[0] == 0 || (found & (1u << k)) == 0) continue;
        // The leading space keeps a cell free for the category picture written over it below.
        std::string text = Sjis("　");
        // The length is bounded because a name may fill its field without a terminating zero.
        text.append(item->name, strnlen(item->name, kItemNameBytes));
        SetFieldMenuItem(*list.Next(), std::string_view(text), kAttrNormal, 0, ++m, kValueNone);
        list.Next()->glyph[0] = static_cast<uint16_t>(kCategoryPicture + ItemCategory(*item, 8));
        list = ListWriter(list.Next() + 1);
    }
    list.Add("　", kAttrHeading, 0, m + 1);
    list.Add("ＧＯＬＤ", kAttrHeading, 0, m + 2);
    AddNumber(list, "　　　　　", ScenarioEarned.gold, 5, false, kAttrNormal, 6, m + 2);
    list.Add("ＥＸＰ．", kAttrHeading, 0, m + 3);
    AddNumber(list, "　　　　　", ScenarioEarned.experience, 5, false, kAttrNormal, 6, m + 3);
    list.End();
    // The last line stands on row m + 3, which makes m + 4 rows; two more cells are added to the
    // height.
    Setup(InventoryLines, kScreenInventory, 14, 1, 13, static_cast<uint32_t>(m + 6), 0, 0, kScreenInventory);
}

// Gives member i the values from 8 * i on: the first for using no magic, then one for each filled
// slot. The cursor arithmetic of MoveMagicCursor depends on this layout.
void OpenMagicSelect() {
    ClearPreviousWindow();
    ListWriter list(MagicLines);
    for (uint32_t i = 0; i < Saved.partyCount && i < kPartySize; ++i) {
        const CharacterRecord& c = Saved.party[i];
        // Ends the list at the first member who cannot act, so the members shown are always the
        // first ones without a gap.
        if ((c.status & kUnableToAct) != 0) break;
        const int x0 = 14 * static_cast<int>(i % 2);
        const int y0 = (i & 2) != 0 ? 9 : 0;
        const int32_t base = 8 * static_cast<int32_t>(i);
        AddName(list, c, x0, y0);
        MenuItem* none = &list.Add("　魔法は使わない　　　　", kAttrHighlight, x0, y0 + 1, base);
        // Remembers which line carries the mark. If the chosen slot is empty, this stays null and
        // no line is marked.
        MenuItem* marked = c.magicSlot == -1 ? none : nullptr;
        for (int k = 0; k < static_cast<int>(kItemSlots); ++k) {
            const ItemRecord& item = c.items[k];
            const uint32_t attr = k >= 4 ? kAttrGreyed : kAttrNormal;
            if (item.name[0] == 0) {
                // A blank without a value, so neither the keys nor the pointer can stop on an
                // empty slot.
                list.Add("　", attr, x0 + 1, y0 + 2 + k);
                continue;
            }
            // Two cells are kept free in front of the name: the first for the mark, the second for
            // the category picture.
            std::string text = Sjis("　　");
            text.append(item.name, strnlen(item.name, kItemNameBytes));
            MenuItem& line = *list.Next();
            SetFieldMenuItem(line, std::string_view(text), attr, x0, y0 + 2 + k, base + k + 1);
            line.glyph[1] = static_cast<uint16_t>(kCategoryPicture + ItemCategory(item, 7));
            list = ListWriter(&line + 1);
            if (c.magicSlot == k) marked = &line;
        }
        if (marked != nullptr) {
            marked->glyph[0] = kMagicMarker;
            marked->attr = kAttrHeading;
        }
    }
    uint32_t height = 19;
    // The taller window is also the sign by which MagicAppraisalLine knows that the two appraisal
    // lines exist.
    if (PartyHasFlag(1)) {
        list.Add("魔法：－－－－－－－－－－－", kAttrHeading, 0, 18);
        list.Add("火－水－木－月－太－金－土－", kAttrHighlight, 0, 19);
        height = 22;
    }
    list.End();
    Setup(MagicLines, kScreenMagic, 5, 1, 30, height, 2, 14, kScreenMagic);
}

MenuItem* MagicAppraisalLine(int k) {
    if (MessageWindow.height != 22) return nullptr;
    for (MenuItem* item = MagicLines; item->glyph[0] != kGlyphEnd; ++item) {
        if (item->y == static_cast<uint32_t>(19 + k) && item->x == 1) return item;
    }
    return nullptr;
}

void OpenMonsterInfo() {
    // Ignored while the window is opening or closing.
    if ((MessageWindow.state & (kMessageWindowOpening | kMessageWindowClosing | kMessageWindowLastClose)) != 0) return;
    // Unused places stay -1, including the first one when no monster qualifies.
    std::fill(std::begin(KnowledgeTypes), std::end(KnowledgeTypes), -1);
    int found = 0;
    for (int o = 0; o < kFieldObjects && found < kKnowledgeTypes; ++o) {
        const Actor& a = ActorTable[kFirstObjectActor + o];
        if ((a.flags & kActorFree) != 0 || (a.flags & kActorMonster) == 0) continue;
        const int type = ReadObjectVariable(o, kObjectVarType);
        // Leaves out types without a knowledge entry and types already collected, so three
        // monsters of one type take one place.
        if (KnowledgeEntry(type) == -1 || std::find(KnowledgeTypes, KnowledgeTypes + found, type) != KnowledgeTypes + found) {
            continue;
        }
        KnowledgeTypes[found++] = type;
    }
    // The request is at least 1, so it is made even when nothing was found.
    ScriptRun.knowledgeRequested = found > 0 ? static_cast<uint32_t>(found) : 1;
    CommandBarHighlight[kScreenKnowledge] = 1;
    ScriptRun.eventInProgress = 1;
    PlaySe(kSeChoose);
}

void BuildFieldSaveSlotMenu(uint32_t type) {
    MenuItem* items = type == kScreenLoad ? LoadLines : SaveLines;
    // Must run before each conversion below: dividing positions that are already in cells would
    // push the lines together. A position of 32 pixels becomes cell 2.
    BuildSaveSlotMenu(items, type == kScreenLoad ? SlotMenu::Load : SlotMenu::Save);
    // The town's lines count in pixels; the message window's in cells.
    for (MenuItem* item = items; item->glyph[0] != kGlyphEnd; ++item) {
        item->x /= 16;
        item->y /= 16;
    }
}

namespace {

void OpenSlotScreen(uint32_t type) {
    ClearPreviousWindow();
    BuildFieldSaveSlotMenu(type);
    FieldChoiceLine = 0;
    // Clears what an earlier screen may have left, which would otherwise be polled as an open
    // question.
    FieldScreens.pendingSaveSlot = FieldScreens.pendingLoadSlot = -1;
    Setup(type == kScreenLoad ? LoadLines : SaveLines, type, 5, 1, 30, 14, 1, 11, static_cast<int>(type));
}

}  // namespace

void OpenSaveMenu() { OpenSlotScreen(kScreenSave); }
void OpenLoadMenu() { OpenSlotScreen(kScreenLoad); }

void OpenOptions() {
    ClearPreviousWindow();
    // The arrows change only this copy; the live settings follow in ApplyOptions when the screen
    // closes.
    FieldScreens.optionDraft = {RunType, StatusStyle, Vsync, FrameSkip, ShowFPS, BgmFlag, EfcFlag};
    ListWriter list(OptionLines);
    // The names carry their row number as value, which is what the cursor keys count through.
    for (int r = 0; r < kOptionRows; ++r) list.Add(kOptionNames[r], kAttrNormal, 0, r, r);
    list.Add("　", kAttrHighlight, 6, 6);
    list.Add("　", kAttrHeading, 6, 6);
    // Placeholders for the value texts, filled by SetOptionValueLine once the list is complete.
    for (int r = 0; r < kOptionRows; ++r) list.Add("　", kAttrHeading, 7, r);
    for (int r = 0; r < kOptionRows; ++r) {
        list.AddCode(MenuCode::LeftArrow, kAttrHighlight, 10, r, kFirstArrowValue + 2 * r);
        list.AddCode(MenuCode::RightArrow, kAttrHighlight, 11, r, kFirstArrowValue + 2 * r + 1);
    }
    list.End();
    for (int r = 0; r < kOptionRows; ++r) SetOptionValueLine(r);
    FieldScreens.pendingSaveSlot = FieldScreens.pendingLoadSlot = -1;
    Setup(OptionLines, kScreenOptions, 13, 10, 14, 9, 1, 7, kScreenOptions);
}

void ChangeOption(int32_t value) {
    if (value < kFirstArrowValue || value > kLastArrowValue) return;
    // Undoes the numbering of the arrows: 27 gives row (27 - 20) / 2 = 3, and being odd it is the
    // right arrow.
    const int row = (value - kFirstArrowValue) / 2;
    const bool left = (value % 2) == 0;
    OptionValues& o = FieldScreens.optionDraft;
    switch (row) {
        case 0:
            // Anything outside the three speeds starts again from the first.
            if (o.runType > 2) {
                o.runType = 0;
            } else if (left) {
                // Steps round the three run types: left from 0 gives 2, and right from 2 gives 0.
                o.runType = o.runType == 0 ? 2 : o.runType - 1;
            } else {
                o.runType = o.runType == 2 ? 0 : o.runType + 1;
            }
            break;
        // The options from here on flip their lowest bit, so both arrows do the same.
        case 1: o.statusStyle ^= 1; break;
        case 2: o.vsync ^= 1; break;
        case 3:
            o.frameSkip ^= 1;
            ClearFrameCarry();
            break;
        case 4: o.showFps ^= 1; break;
        case 5: o.bgmFlag ^= 1; break;
        default: o.efcFlag ^= 1; break;
    }
    // The text is set from the changed draft first, and only then is the line drawn.
    SetOptionValueLine(row);
    DrawMessageLine(OptionLines[kOptionValueItem + row], 0);
}

void OpenQuitConfirm() {
    OpenQuestion("ゲームを終了します", kAttrNormal, "よろしいですか？", kAttrNormal, kScreenQuit, 12, 11, 23, 408,
                 kScreenQuit);
    PlaySe(kSeChoose);
}

// Passes -1 for the button, which matches AnswerQuit putting none out after a refused restart.
void OpenRestartConfirm() {
    OpenQuestion("このシナリオを最初からやり直しますか？", kAttrNormal, "※取得したものは全てクリアされます！！",
                 kAttrHeading, kScreenRestart, 7, 21, 28, 488, -1);
    PlaySe(kSeRefusal);
}

// Returns the first line with this value, or null if there is no list or no match; callers rely on
// the null to detect empty slots and absent members.
MenuItem* FieldScreenLine(int32_t value) {
    for (MenuItem* item = MessageWindow.items; item != nullptr && item->glyph[0] != kGlyphEnd; ++item) {
        if (item->value == value) return item;
    }
    return nullptr;
}
