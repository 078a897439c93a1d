// The main menu's system settings, SAVE and LOAD: the settings window edits copies of the help,
// music and sound-effect switches and commits them when it closes; saving and loading use the
// ten slots; loading a game saved in a scenario resumes it.
#include <cstring>

#include "engine/DataArchive.h"
#include "engine/GameGlobals.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "field/FieldView.h"
#include "field/MapLoadPending.h"
#include "field/Sheets.h"
#include "gamedata/SaveGame.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioLoader.h"
#include "sound/BgmTable.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"
#include "town/TownMenuLinks.h"
#include "town/TownMenus.h"
#include "town/ScenarioChoice.h"
#include "town/SystemWindows.h"
#include "town/MusicWindows.h"
#include "town/TownState.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

constexpr WindowId kSettingsWindow = kWindowSettings;
constexpr uint32_t kFirstStateItem = 9;
constexpr uint32_t kSoundModeItem = 5;
// The speed takes four bits, 7 to 10, of Saved.fieldFlags, so the mask is 0x780; speed 3, for
// example, is stored as 0x180.
constexpr uint16_t kSpeedBitsShift = 7;
constexpr uint16_t kSpeedBits = 0x0F << kSpeedBitsShift;
const MenuText kNoText{static_cast<const char*>(nullptr)};

// Both values of a left and right pair flip the same switch, so neither one means on or off by
// itself.
enum SettingsValue : int32_t {
    kVolume = 3,
    kDiscExchange = 4,
    kSoundMode = 5,
    kHelpLeft = 10,
    kHelpRight = 11,
    kMusicLeft = 12,
    kMusicRight = 13,
    kEffectsLeft = 14,
    kEffectsRight = 15,
};

auto& g_edit = townGame.settingsEdit;
auto& g_chosenSlot = townGame.chosenSlot;

MenuText Text(const char* utf8) { return MenuText(Sjis(utf8)); }

// k is 0 for help, 1 for music and 2 for effects, and selects state item 9, 10 or 11. The item
// carries kValueNone because it just shows the state; the switching values 10 to 15 come from
// other items.
void ShowSwitch(uint32_t k, uint32_t on) {
    SetTownItem(kSettingsWindow, kFirstStateItem + k, Text(on != 0 ? "Ｏ　Ｎ" : "ＯＦＦ"), kAttrHeading, 7,
                static_cast<int32_t>(k), kValueNone);
}

// Changes the edited copy, so the running setting keeps its value until CommitSystemSettings.
// Flipping with ^= 1 relies on the copy being exactly 0 or 1, which OpenSystemSettings ensures.
void Toggle(uint32_t k, uint32_t& copy) {
    copy ^= 1;
    ShowSwitch(k, copy);
    const WindowRecord& w = Windows[kSettingsWindow];
    const MenuItem& item = TownMenuList(kSettingsWindow)[kFirstStateItem + k];
    // Item positions are relative to the window, so its corner is added. The region of 48 by 16
    // pixels covers the three full-width characters of the state text.
    const int32_t x = w.x + static_cast<int32_t>(item.x), y = w.y + static_cast<int32_t>(item.y);
    SetRedrawRegion(x, x + 48, y, y + 16, FindFreeRegionSlot());
}

void SettingsChoice(int32_t value) {
    switch (value) {
        case kHelpLeft:
        case kHelpRight: Toggle(0, g_edit.help); break;
        case kMusicLeft:
        case kMusicRight: Toggle(1, g_edit.music); break;
        case kEffectsLeft:
        case kEffectsRight: Toggle(2, g_edit.effects); break;
        case kVolume: OpenVolumeWindow(); break;
        case kSoundMode: OpenMusicPlayer(); break;
        case kDiscExchange:
            ShowTalk(Text("対応したＣＤに入れ替えて下さい。"), kAttrNormal, kNoText, 0, kNoText, 0);
            OpenWindow(TalkItems, kWindowTalk,
                       {.column = 11, .row = 14, .width = 16, .height = 1, .kind = WindowKind::Display,
                        .horizontal = true});
            SetMessagePage(kNoText, 0, kNoText, 0, kNoText, 0, 0);
            PlaySe(kSeYes, false);
            StopAllBgm();
            // The music has just been stopped; this mark makes the commit request it again even if
            // the switch itself did not change.
            g_edit.discExchanged = 1;
            break;
        default: break;  // the labels
    }
}

// A save or load slot chosen: the question beside it.
void AskAboutSlot(const char* line1, int32_t slot) {
    // The answer arrives in a later call, when the yes/no window is on top, so the slot is kept in
    // the town state for AnswerSaveOrLoad.
    g_chosenSlot = static_cast<uint32_t>(slot);
    ShowTalk(Text(line1), kAttrNormal, Text("よろしいですか？"), kAttrNormal, kNoText, 0);
    OpenWindow(TalkItems, kWindowTalk,
               {.column = 13, .row = slot + 9, .width = 8, .height = 2, .kind = WindowKind::Display,
                .horizontal = true});
}

void SlotChoice(WindowId window, int32_t value) {
    if (value == kSlotMenuCancel) {
        Windows[window].flags |= kWindowClosing;
        LastCancelledWindow = static_cast<int32_t>(window);
        return;
    }
    // The slot is used later to save or load, so a value outside the slot range, such as that of a
    // label, is dropped here.
    if (value < 0 || value >= static_cast<int32_t>(kSaveSlots)) return;
    if (window == kWindowSave) {
        AskAboutSlot("セーブを行います", value);
        return;
    }
    // A slot never saved cannot be loaded.
    const MenuItem* items = TownMenuList(kWindowLoad);
    // The row is looked up by its value rather than its position, and the search ends at the
    // 0xFFFF end glyph. A row in the heading attribute marks an unused slot and gets no question.
    for (uint32_t i = 0; i < kSlotMenuItems && items[i].glyph[0] != 0xFFFF; ++i) {
        if (items[i].value == value && items[i].attr == kAttrHeading) return;
    }
    AskAboutSlot("ロードを行います", value);
}

// A game saved in a scenario goes on there; one that cannot stays in the town.
void ResumeScenario() {
    FadeOut(16, 0);
    GameMode = kModeTransition;
    LoadMagicGraphics();
    LoadSpellFrameTables();
    // These names still belong to what was played before the load, so they are emptied before the
    // scenario start is requested.
    std::memset(PartySheetNames, 0, sizeof PartySheetNames);
    LastScenarioArchive[0] = '\0';
    StartScenarioNextTurn(kStartResume);
}

// A scenario save leaves through ResumeScenario before the speed bits are touched and so keeps its
// own; a town save takes over the present SpeedIndex.
void LoadChosenSlot() {
    // No longer a menu: it closes behind the question.
    Windows[kWindowLoad].flags = static_cast<uint16_t>((Windows[kWindowLoad].flags & ~kWindowIsMenu) | kWindowGreyed);
    // A failed load returns before GameLoaded is set. OpenFirstWindow reads that flag when the
    // load window has gone, to choose how the main menu opens.
    if (!LoadGame(g_chosenSlot)) {
        PlaySe(kSeRefusal, false);
        return;
    }
    GameLoaded = 1;
    if (Saved.header.kind != kSavedInTown) {
        ResumeScenario();
        return;
    }
    // A town save goes on at the speed the game runs at now.
    Saved.fieldFlags = static_cast<uint16_t>((Saved.fieldFlags & ~kSpeedBits) |
                                             ((SpeedIndex << kSpeedBitsShift) & kSpeedBits));
    // The main menu reopens on the loaded roster: its commands are greyed by it.
    UpdateMainMenuAvailability();
}

}  // namespace

void OpenSystemSettings() {
    // The flags may hold other non-zero values, so they are reduced to 0 or 1, which both Toggle
    // and the comparisons at commit need.
    g_edit = SettingsEdit{HelpFlag != 0 ? 1u : 0u, BgmFlag != 0 ? 1u : 0u, EfcFlag != 0 ? 1u : 0u, 0};
    ShowSwitch(0, g_edit.help);
    ShowSwitch(1, g_edit.music);
    ShowSwitch(2, g_edit.effects);
    // ClearFlag becomes 2 when the unlock notice has been shown. Before that, item 5 is blanked,
    // has no value, and the window has 5 rows instead of 6.
    const bool soundMode = ClearFlag == 2;
    if (soundMode) {
        SetTownItem(kSettingsWindow, kSoundModeItem, Text("サウンドモード"), kAttrNormal, 0, 5, kSoundMode);
    } else {
        SetTownItem(kSettingsWindow, kSoundModeItem, Text("　　　　　　　"), kAttrNormal, 0, 5, kValueNone);
    }
    OpenWindow(TownMenuList(kSettingsWindow), kSettingsWindow,
               {.column = 13, .row = 19, .width = 12, .height = 6, .columns = 1, .rows = soundMode ? 6u : 5u});
}

// Runs when the settings window is cancelled. The music comparison must come before BgmFlag is
// overwritten below, or no change would be seen.
void CommitSystemSettings() {
    if (g_edit.discExchanged != 0 && g_edit.music != 0) BgmRequest.pending = 1;
    // After a disc exchange with music switched off nothing is requested, because StopAllBgm has
    // already run. Switching music off without an exchange does make a request, with
    // ForceScenarioBgm set beside it.
    if (g_edit.music != (BgmFlag != 0 ? 1u : 0u) && !(g_edit.discExchanged != 0 && g_edit.music == 0)) {
        BgmRequest.pending = 1;
        if (g_edit.music == 0) ForceScenarioBgm = 1;
    }
    if (g_edit.help != (HelpFlag != 0 ? 1u : 0u) || g_edit.music != (BgmFlag != 0 ? 1u : 0u) ||
        g_edit.effects != (EfcFlag != 0 ? 1u : 0u)) {
        HelpFlag = g_edit.help;
        BgmFlag = g_edit.music;
        EfcFlag = g_edit.effects;
        SaveSettings();
    }
    g_edit.discExchanged = 0;
}

// The top window is the yes/no by now, so PendingCommand tells saving from loading. The save list
// is rebuilt after the save so that its row shows the new contents.
void AnswerSaveOrLoad() {
    if (PendingCommand == kCommandSave) {
        SaveGame(g_chosenSlot, kSavedInTown);
        BuildSaveSlotMenu(TownMenuList(kWindowSave), SlotMenu::Save);
        MarkWindowForRedraw(kWindowSave, 0);
    } else if (PendingCommand == kCommandLoad) {
        LoadChosenSlot();
    }
}

uint32_t ChosenSaveSlot() { return g_chosenSlot; }

void HandleSystemWindows() {
    const WindowId top = TownWindowId;
    if (top == kSettingsWindow) {
        SettingsChoice(MenuChoice);
    } else if (top == kWindowSave || top == kWindowLoad) {
        SlotChoice(top, MenuChoice);
    }
}
