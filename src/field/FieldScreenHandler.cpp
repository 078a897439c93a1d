/*
 * Runs the open field screen for one frame on each call of FieldMenuUpdate, which picks a handler
 * by MessageWindow.type. The list screens share one path: count down the pause, poll a pending
 * question, take a cancel, settle the highlighted line, then take a confirm. A question lives
 * across frames: AskQuestion stores the slot in FieldScreens, and SaveQuestion or LoadQuestion
 * finds it there until it is answered. Lines are known by their value, which MessageWindow.cursor
 * holds and FieldScreenLine looks up. The town is reached through installed function pointers.
 */
#include "field/FieldScreenHandler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Cursor.h"
#include "engine/Display.h"
#include "engine/GameGlobals.h"
#include "engine/Log.h"
#include "engine/Palette.h"
#include "engine/Quit.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/CommandBar.h"
#include "field/FieldCommandBar.h"
#include "field/FieldScene.h"
#include "field/FieldScreens.h"
#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "field/MessageWindow.h"
#include "gamedata/ItemMagic.h"
#include "gamedata/Prices.h"
#include "gamedata/SaveGame.h"
#include "gamedata/SavedState.h"
#include "platform/Events.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "sound/BgmTable.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"

namespace {

// Empty until SetFieldTownLinks fills it, so each use tests its pointer for null first.
FieldTownLinks townLinks;

constexpr int kSeMagicChosen = 77;
constexpr uint16_t kMagicMarker = 0xFFF0;
constexpr uint8_t kDirections = kButtonLeft | kButtonUp | kButtonRight | kButtonDown;
// Frames a held key waits before its first repeat, and then between the repeats after that.
constexpr uint32_t kRepeatFirst = 20;
constexpr uint32_t kRepeatHeld = 4;
constexpr int kCellPixels = 16;
// Option row r has its left arrow at 20 + 2r and its right arrow at 21 + 2r, so seven rows end at
// 33.
constexpr int32_t kFirstArrowValue = 20;
constexpr int32_t kLastArrowValue = 33;
// On the options screen a cursor from here up came from the pointer resting on an arrow; smaller
// values are row numbers.
constexpr int32_t kArrowCursor = 16;
constexpr int32_t kOptionRowsWithArrows = 8;
constexpr uint16_t kSpeedBitsShift = 7;
constexpr uint16_t kSpeedBitsMask = 0x0F << kSpeedBitsShift;

const char* const kSaveQuestion[2] = {"セーブを行います", "よろしいですか？"};
const char* const kLoadQuestion[2] = {"ロードを行います", "よろしいですか？"};

void CloseScreen() { CloseMessageWindow(); }

// Sets both the mouse and PointerPos back to where AskQuestion or OpenQuestion saved them, so the
// pointer does not stay on the closed answer.
void CloseQuestion() {
    CloseAllFieldWindows();
    SetMousePos(FieldScreens.savedPointerPos.x, FieldScreens.savedPointerPos.y);
    PointerPos = FieldScreens.savedPointerPos;
}

// Yes/no windows of the field screens: "は　い" is line 0.
bool Answered(bool& yes) {
    // False means the question is still open and yes was not written; callers must return and ask
    // again on the next frame.
    if (!UpdateMenuSelection(1, 1, kAttrNormal)) return false;
    yes = FieldChoiceLine == 0;
    return true;
}

void EnterTown() {
    RequestTownBgm();
    if (townLinks.enterTown != nullptr) townLinks.enterTown();
    // Replaces bits 7 to 10 and keeps the rest of FieldFlags. A SpeedIndex of 18 gives 18 % 16 =
    // 2, stored as 0x100.
    FieldFlags = static_cast<uint16_t>((FieldFlags & ~kSpeedBitsMask) | ((SpeedIndex % 16) << kSpeedBitsShift));
    ScenarioChange.restarted = 1;
    FieldScreens.pause = 1;
    GameMode = kModeTown;
}

// Serves both the quit and the restart question. Only the quit screen lights a button of the bar,
// so only its refusal has one to put out.
void AnswerQuit(bool restart) {
    bool yes = false;
    if (!Answered(yes)) return;
    if (!yes) {
        CloseQuestion();
        CloseScreen();
        if (!restart) CommandBarHighlight[kScreenQuit] = 0;
        return;
    }
    FadeOut(16, 0);
    if (!restart) {
        ClearScreen();
        QuitRequested = 1;
        platform::PostQuit(0);
        return;
    }
    // The party is reset before StartScenario, so the scenario begins with the party as it
    // departed and not with what it has become since.
    if (townLinks.resetPartyForRestart != nullptr) townLinks.resetPartyForRestart();
    CloseAllFieldWindows();
    ResetMessageWindow();
    // A scenario that cannot start again leaves the party in the town rather than nowhere.
    if (GameScriptEngine == nullptr || GameScriptEngine->StartScenario(0) == 0) EnterTown();
}

// Opens the question and its two answers as separate windows and returns at once; the answer is
// read on later frames.
void AskQuestion(const char* const* question, int32_t& pending, int32_t slot) {
    const char* texts[2] = {Sjis(question[0]), nullptr};
    std::string second = Sjis(question[1]);
    texts[1] = second.c_str();
    CreateTextListWindow(20, 15, 10, 4, kAttrNormal, texts);
    const char* answers[2] = {nullptr, nullptr};
    std::string yes = Sjis("は　い");
    std::string no = Sjis("いいえ");
    answers[0] = yes.c_str();
    answers[1] = no.c_str();
    CreateTextListWindow(30, 15, 5, 4, kAttrNormal, answers);
    FieldChoiceLine = 0;
    // A value other than -1 is what makes SaveQuestion or LoadQuestion take over the following
    // frames.
    pending = slot;
    // Must be saved before the next line overwrites it, because CloseQuestion restores it.
    FieldScreens.savedPointerPos = PointerPos;
    // In the answer window at column 30, row 15: 30 * 16 + 40 is the middle of its five cells, and
    // 16 * 16 + 8 the middle of its second row.
    PointerPos = {520, 264};
    SetMousePos(520, 264);
    // UpdateListScreen skips one frame for this, so the answer is not polled on the frame right
    // after the slot was chosen.
    FieldScreens.pause = 1;
}

// The save question; true while it holds the frame.
bool SaveQuestion() {
    int32_t& slot = FieldScreens.pendingSaveSlot;
    // -1 means no question stands and the list screen may go on.
    if (slot == -1) return false;
    bool yes = false;
    if (!Answered(yes)) return true;
    if (yes) {
        // The leader's position and the scenario's earnings are copied into the party records
        // before SaveGame, so that they are part of what it saves.
        Saved.party[0].FieldColumn() = static_cast<uint32_t>(ActorTable[0].col);
        Saved.party[0].FieldRow() = static_cast<uint32_t>(ActorTable[0].row);
        Saved.party[1].ScenarioGold() = ScenarioEarned.gold;
        Saved.party[1].ScenarioExp() = ScenarioEarned.experience;
        SaveGame(static_cast<uint32_t>(slot), static_cast<uint16_t>(Saved.scenarioNumber + 1));
        // The whole list is rebuilt in place to show the new save, but only the line of the
        // written slot is drawn again.
        BuildFieldSaveSlotMenu(kScreenSave);
        if (MenuItem* line = FieldScreenLine(slot)) DrawMessageLine(*line, 0);
    }
    CloseQuestion();
    slot = -1;
    FieldScreens.pause = 1;
    return true;
}

void LoadChosenSlot(uint32_t slot) {
    FadeOut(16, 0);
    FieldMenuOpen = 0;
    // Holds for the length of the load; each way out of this function sets another mode.
    GameMode = kModeTransition;
    SaveProblem problem{};
    if (!LoadGame(slot, &problem)) {
        // The slot was refused and nothing of the game changed: back to the field as it was.
        FadeIn(16, kFullBrightness);
        GameMode = kModeScenario;
        CloseQuestion();
        FieldScreens.pendingLoadSlot = -1;
        FieldScreens.pause = 1;
        ScenarioChange.restarted = 1;
        return;
    }
    CloseAllFieldWindows();
    ResetMessageWindow();
    // The load screen is gone with the game that opened it: no button of the bar stays lit over
    // the loaded one.
    for (uint32_t& lit : CommandBarHighlight) lit = 0;
    // StartScenario is tried only for a game not saved in the town. It gets 1 here, where the
    // restart passes 0, and a result of 0 falls through to the town.
    if (Saved.header.kind != kSavedInTown && GameScriptEngine != nullptr &&
        GameScriptEngine->StartScenario(1) != 0) {
        ScenarioChange.restarted = 1;
        FieldScreens.pause = 1;
        GameMode = kModeScenario;
        return;
    }
    // A game saved in the town, or a scenario that cannot be resumed: the town.
    EnterTown();
}

bool LoadQuestion() {
    int32_t& slot = FieldScreens.pendingLoadSlot;
    if (slot == -1) return false;
    bool yes = false;
    if (!Answered(yes)) return true;
    if (yes) {
        // slot refers to the pending field itself, so the number is copied before the field is
        // cleared. LoadChosenSlot closes the question on success and on failure, which is why this
        // branch does not.
        const uint32_t chosen = static_cast<uint32_t>(slot);
        slot = -1;
        LoadChosenSlot(chosen);
        return true;
    }
    CloseQuestion();
    slot = -1;
    FieldScreens.pause = 1;
    return true;
}

// Takes the draft over into the live settings when the options screen closes. An unchanged draft
// returns early and saves nothing.
void ApplyOptions() {
    const OptionValues& d = FieldScreens.optionDraft;
    // Compared before the copying below, after which the two flags would be equal and the change
    // could not be seen.
    if (d.bgmFlag != BgmFlag) {
        BgmRequest.pending = 1;
        if (d.bgmFlag == 0) ForceScenarioBgm = 1;
    }
    if (d.runType == RunType && d.statusStyle == StatusStyle && d.vsync == Vsync && d.frameSkip == FrameSkip &&
        d.showFps == ShowFPS && d.bgmFlag == BgmFlag && d.efcFlag == EfcFlag) {
        return;
    }
    RunType = d.runType;
    StatusStyle = d.statusStyle;
    Vsync = d.vsync;
    FrameSkip = d.frameSkip;
    ShowFPS = d.showFps;
    BgmFlag = d.bgmFlag;
    EfcFlag = d.efcFlag;
    // The walking and dashing rows of each run type.
    static constexpr uint8_t kDashRows[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // Picks the row by run type and by whether the party is dashing: run type 1 gives row 0
    // walking and row 2 dashing. Types above 2 are read as 2, which keeps the index inside the
    // table.
    MoveStep.speedRow = kDashRows[std::min<uint32_t>(RunType, 2)][DashFlag != 0 ? 1 : 0];
    SaveSettings();
}

// Compares in pixels, with both edges included. In a window at column 5, an item with x = 15 and
// count = 12 covers pixels 320 to 511 across.
bool LineHoldsPointer(const MenuItem& item) {
    const int x = (static_cast<int>(MessageWindow.column) + static_cast<int>(item.x)) * kCellPixels;
    const int y = (static_cast<int>(MessageWindow.row) + static_cast<int>(item.y)) * kCellPixels;
    return PointerPos.x >= x && PointerPos.x <= x + kCellPixels * static_cast<int>(item.count) - 1 &&
           PointerPos.y >= y && PointerPos.y <= y + kCellPixels - 1;
}

// Aims at the middle of the line: for pixels 320 to 511 that is 320 + 191 / 2 = 415. With the
// pointer there, the mouse branch of UpdateListScreen finds the same line once the keys are
// released.
void MovePointerTo(const MenuItem& item) {
    PointerPos.x = (static_cast<int>(MessageWindow.column) + static_cast<int>(item.x)) * kCellPixels +
                   (kCellPixels * static_cast<int>(item.count) - 1) / 2;
    PointerPos.y = (static_cast<int>(MessageWindow.row) + static_cast<int>(item.y)) * kCellPixels + 8;
    SetMousePos(PointerPos.x, PointerPos.y);
}

void MoveMagicCursor() {
    int32_t& cursor = MessageWindow.cursor;
    if (MessageWindow.items == nullptr || MessageWindow.items[0].glyph[0] == kGlyphEnd) return;  // nobody listed
    // A cursor that names no line, such as one left on an empty slot, starts from the first
    // member's top line.
    if (FieldScreenLine(cursor) == nullptr) cursor = 0;
    const int32_t start = cursor;
    // Empty slots have no line of their value, so the step is repeated until one is found. The
    // limit ends the search in any case, and the cursor then goes back to its start.
    for (int pass = 0; pass < 64; ++pass) {
        const uint8_t b = InputButtons;
        if ((b & kButtonUp) != 0) {
            // Members stand two by two with eight values each: 0 and 8 in the upper row, 16 and 24
            // below. Up from 16, the top of member 2, goes to 7, the bottom of member 0; down
            // reverses this, and each column wraps on itself.
            cursor = cursor == 0 ? 23 : cursor == 8 ? 31 : cursor == 16 ? 7 : cursor == 24 ? 15 : cursor - 1;
        } else if ((b & kButtonDown) != 0) {
            cursor = cursor == 7 ? 16 : cursor == 15 ? 24 : cursor == 23 ? 0 : cursor == 31 ? 8 : cursor + 1;
        } else if ((b & (kButtonLeft | kButtonRight)) != 0) {
            if (pass == 0) {
                // The first pass crosses to the neighbour at the same height: 5 goes to 13, and 13
                // back to 5.
                cursor = cursor % 16 < 8 ? cursor + 8 : cursor - 8;
            } else {
                // Later passes climb the neighbour's lines, from 13 to 12 and so on. If even its
                // top line, 8, is missing, the member is not listed and the cursor returns to its
                // start.
                cursor = cursor % 8 == 0 ? start : cursor - 1;
            }
        } else {
            return;
        }
        if (const MenuItem* line = FieldScreenLine(cursor)) {
            MovePointerTo(*line);
            return;
        }
    }
    cursor = start;
}

void MoveCursor(uint32_t type) {
    int32_t& cursor = MessageWindow.cursor;
    if (type == kScreenMagic) {
        MoveMagicCursor();
        return;
    }
    if (type == kScreenOptions && cursor >= kArrowCursor) {
        for (MenuItem* item = MessageWindow.items; item->glyph[0] != kGlyphEnd; ++item) {
            if (item->highlight != 0) {
                DrawMessageLine(*item, 0);
                item->highlight = 0;
                break;
            }
        }
        // Arrow values do not fit the row arithmetic below, so the keys start again from row 0.
        cursor = 0;
    }
    // At least 1, since the remainders below divide by it.
    const int32_t rows = static_cast<int32_t>(std::max<uint32_t>(MessageWindow.rows, 1));
    if ((InputButtons & kButtonUp) != 0) {
        // Wraps within the column: with 7 rows, up from 0 gives 6, and down from 6 gives 6 + 1 - 7
        // = 0.
        cursor = cursor % rows == 0 ? cursor + rows - 1 : cursor - 1;
    } else if ((InputButtons & kButtonDown) != 0) {
        cursor = cursor % rows == rows - 1 ? cursor + 1 - rows : cursor + 1;
    } else if (type == kScreenOptions && cursor < kOptionRowsWithArrows) {
        // The keys do what a click on the row's arrow does: on row 3, left sends 26 and right 27.
        if ((InputButtons & kButtonLeft) != 0) ChangeOption(2 * cursor + kFirstArrowValue);
        if ((InputButtons & kButtonRight) != 0) ChangeOption(2 * cursor + kFirstArrowValue + 1);
    }
}

// Shows the spell and planet values of the item under the cursor. It does nothing when
// OpenMagicSelect added no appraisal lines, because MagicAppraisalLine then returns null.
void UpdateAppraisal() {
    MenuItem* spell = MagicAppraisalLine(0);
    MenuItem* planets = MagicAppraisalLine(1);
    if (spell == nullptr || planets == nullptr) return;
    const int32_t cursor = MessageWindow.cursor;
    std::string spellText = Sjis("魔法：－－－－－－－－－－－");
    // Both lines start from dashes each time, so nothing of the item shown before remains.
    SetFieldMenuItem(*planets, Sjis("火－水－木－月－太－金－土－"), kAttrHighlight, 0, 19, kValueNone);
    // A multiple of 8 is a member's line for using no magic and has no item. Cursor 13 means
    // member 1, slot 13 % 8 - 1 = 4.
    if (cursor != -1 && cursor % 8 != 0 && cursor / 8 < static_cast<int32_t>(kPartySize)) {
        const ItemRecord& item = Saved.party[cursor / 8].items[std::min<int>(cursor % 8 - 1, kItemSlots - 1)];
        // A medicine names its mixture; a number that names none keeps the dashes.
        const char* name = item.slotType == kSlotSpecial ? MedicineName(item.spellMpCost)
                           : item.magic != 0             ? SpellName(item.magic & 127)
                                                         : "";
        if (name[0] != '\0') {
            spellText = Sjis("魔法：");
            spellText.append(name, strnlen(name, kItemNameBytes));
        }
        for (uint32_t k = 0; k < kStatCount; ++k) {
            uint16_t digit[2] = {};
            NumberToGlyphs(digit, 1, item.planets[k] % 10, 1, false, 203);
            // The text alternates a planet sign with a dash, so the digit of planet k replaces
            // cell 1 + 2k: the fourth one goes to cell 7.
            planets->glyph[1 + 2 * k] = digit[0];
        }
    }
    SetFieldMenuItem(*spell, std::string_view(spellText), kAttrHeading, 0, 18, kValueNone);
    DrawMessageLine(*spell, kAttrHeading);
    DrawMessageLine(*planets, kAttrHighlight);
}

// Moves the mark and stores the choice at once; the items themselves change places only in
// ApplyMagicSelect, when the screen is cancelled.
void MoveMagicMarker(int32_t value) {
    const int m = value / 8;
    if (m >= static_cast<int>(kPartySize)) return;
    CharacterRecord& c = Saved.party[m];
    // The line that carries the mark now: for member 1, a magicSlot of -1 gives 8 and slot 2 gives
    // 11.
    const int32_t old = c.magicSlot == -1 ? 8 * m : 8 * m + c.magicSlot + 1;
    if (MenuItem* line = FieldScreenLine(old)) {
        line->glyph[0] = 0;
        // Gives the line back the attribute OpenMagicSelect had chosen for it. This comes before
        // the new line is marked, so choosing the marked line again leaves it marked.
        line->attr = c.magicSlot == -1 ? kAttrHighlight : (c.magicSlot >= 4 ? kAttrGreyed : kAttrNormal);
        DrawMessageLine(*line, 0);
    }
    if (MenuItem* line = FieldScreenLine(value)) {
        line->glyph[0] = kMagicMarker;
        line->attr = kAttrHeading;
        DrawMessageLine(*line, 0);
    }
    c.magicSlot = value % 8 - 1;
}

void Choose(uint32_t type, MenuItem& line) {
    const int32_t value = line.value;
    switch (type) {
        case kScreenMagic: MoveMagicMarker(value); break;
        case kScreenSave:
            if (value == kSlotMenuCancel) {
                CloseScreen();
                CommandBarHighlight[kScreenSave] = 0;
            } else {
                AskQuestion(kSaveQuestion, FieldScreens.pendingSaveSlot, value);
            }
            break;
        case kScreenLoad:
            if (value == kSlotMenuCancel) {
                CloseScreen();
                CommandBarHighlight[kScreenLoad] = 0;
            } else if (line.attr != kAttrHeading) {
                // A line in the heading attribute takes the press but asks nothing.
                AskQuestion(kLoadQuestion, FieldScreens.pendingLoadSlot, value);
            }
            break;
        case kScreenOptions:
            // Confirming an option's name only redraws it, because its value is a row number below
            // the arrow values.
            if (value >= kFirstArrowValue && value <= kLastArrowValue) ChangeOption(value);
            DrawMessageLine(line, kAttrNormal);
            break;
        default: break;
    }
}

// Magic, save, load and options.
void UpdateListScreen(uint32_t type) {
    // The magic screen asks no questions and so skips both the pause and the polling.
    if (type != kScreenMagic) {
        if (FieldScreens.pause > 0) {
            --FieldScreens.pause;
            return;
        }
        // While a question is open nothing below runs, so the list under it neither moves nor
        // closes.
        if ((type == kScreenSave || type == kScreenOptions) && SaveQuestion()) return;
        if (LoadQuestion()) return;
    }
    if (CancelPressed()) {
        PlaySe(kSeChoose);
        CloseScreen();
        // The lit buttons tell which screen is closing and what must be applied, so each is tested
        // before it is put out.
        if (CommandBarHighlight[kScreenMagic] != 0) ApplyMagicSelect();
        CommandBarHighlight[kScreenMagic] = CommandBarHighlight[kScreenSave] = CommandBarHighlight[kScreenLoad] = 0;
        if (CommandBarHighlight[kScreenOptions] != 0) {
            ApplyOptions();
            CommandBarHighlight[kScreenOptions] = 0;
        }
        // A confirm in the same frame must not open a question on a closing screen.
        return;
    }
    if (FieldKeyRepeat > 0) --FieldKeyRepeat;
    // Ends the frame for the keys as well as the mouse, and leaves the last highlight standing.
    if (!PointerInMessageWindow()) return;
    for (MenuItem* item = MessageWindow.items; item->glyph[0] != kGlyphEnd; ++item) {
        if (item->highlight != 0) {
            DrawMessageLine(*item, 0);
            item->highlight = 0;
            break;
        }
    }
    int32_t& cursor = MessageWindow.cursor;
    if (InputButtons == 0 && MouseMode != 0) {
        // Stays 0 when the pointer is on no line. No line is highlighted then, and the confirm
        // below finds nothing to choose.
        cursor = 0;
        for (MenuItem* item = MessageWindow.items; item->glyph[0] != kGlyphEnd; ++item) {
            if (item->value != kValueNone && LineHoldsPointer(*item)) {
                item->highlight = 1;
                DrawMessageLine(*item, kAttrCursor);
                cursor = item->value;
                break;
            }
        }
    } else {
        const bool fresh = InputButtons != PreviousButtons;
        // A changed button state acts at once; a held one acts after 20 frames and then every 4.
        if (fresh || (InputButtons != 0 && FieldKeyRepeat == 0)) {
            MoveCursor(type);
            FieldKeyRepeat = fresh ? kRepeatFirst : kRepeatHeld;
            if ((InputButtons & kDirections) != 0) PlaySe(kSeCursorMove);
        }
        if (MenuItem* line = FieldScreenLine(cursor)) {
            line->highlight = 1;
            DrawMessageLine(*line, kAttrCursor);
        }
    }
    if (type == kScreenMagic) UpdateAppraisal();
    MenuItem* line = FieldScreenLine(cursor);
    // The highlight is required besides the line, because a cursor of 0 also stands for a pointer
    // that rests on nothing.
    if (line != nullptr && line->highlight != 0 && ConfirmPressed()) {
        PlaySe(type == kScreenMagic ? kSeMagicChosen : kSeChoose);
        Choose(type, *line);
    }
}

}  // namespace

void SetFieldTownLinks(const FieldTownLinks& links) { townLinks = links; }

void ReturnFromScenario(ScenarioEnd end) {
    if (townLinks.returnFromScenario != nullptr) townLinks.returnFromScenario(end);
}

// The screen type doubles as the index of its bar button, and it is read before CloseScreen so
// that the right button is put out.
void FieldMenuUpdate() {
    const uint32_t type = MessageWindow.type;
    switch (type) {
        case kScreenStatus:
        case kScreenInventory:
            if (WaitAnyPress()) {
                PlaySe(kSeChoose);
                CloseScreen();
                CommandBarHighlight[type] = 0;
            }
            break;
        case kScreenQuit: AnswerQuit(false); break;
        case kScreenRestart: AnswerQuit(true); break;
        case kScreenMagic:
        case kScreenSave:
        case kScreenLoad:
        case kScreenOptions: UpdateListScreen(type); break;
        default: break;
    }
}

void ApplyMagicSelect() {
    for (uint32_t i = 0; i < Saved.partyCount && i < kPartySize; ++i) {
        CharacterRecord& c = Saved.party[i];
        // Only slots 4 and 5 hold carried items; a choice of -1 or of an item already equipped
        // needs no move.
        if (c.magicSlot != 4 && c.magicSlot != 5) continue;
        const uint32_t t = c.items[c.magicSlot].slotType;
        // An item whose type names no equipment slot stays where it is.
        if (t > kSlotSpecial) continue;
        // The bonus is taken off while the old item is still equipped and applied after the swap.
        // With magicSlot 5 and an item of type 1, items 5 and 1 change places and magicSlot
        // becomes 1, still naming the chosen item.
        RemoveEquipmentBonus(c);
        std::swap(c.items[c.magicSlot], c.items[t]);
        c.magicSlot = static_cast<int32_t>(t);
        ApplyEquipmentBonus(c);
    }
}
