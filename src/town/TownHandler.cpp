// The town's front handler: the idle step, the dispatch by top window, the main menu, the talk
// window's idle call and the yes/no window.
#include <cstring>

#include "engine/Display.h"
#include "engine/GameGlobals.h"
#include "engine/Quit.h"
#include "town/TownFrameSteps.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "gamedata/Gold.h"
#include "gamedata/PassYears.h"
#include "gamedata/Roster.h"
#include "gamedata/SaveGame.h"
#include "gamedata/SavedState.h"
#include "platform/Events.h"
#include "sound/BgmTable.h"
#include "sound/SoundEffects.h"
#include "town/Creation.h"
#include "town/InnLoot.h"
#include "town/InnScreen.h"
#include "town/PartyForming.h"
#include "town/Town.h"
#include "town/TownMenus.h"
#include "town/ScenarioChoice.h"
#include "town/SystemWindows.h"
#include "town/Dojo.h"
#include "town/JobWindows.h"
#include "town/MagicAcademy.h"
#include "town/MedicineShop.h"
#include "town/MusicWindows.h"
#include "town/Temple.h"
#include "town/ElderHouse.h"
#include "town/TownVisit.h"
#include "town/WeaponShop.h"
#include "town/WizardHouse.h"
#include "town/TownScreen.h"
#include "town/TownLists.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

constexpr int32_t kValueEraseLast = 219;
constexpr uint32_t kStatusOldAgeBit = 0x40;
constexpr uint32_t kRemakeJob = 50;  // a re-made character starts as a farmer

WindowId TopId() { return TownWindowId; }

// The range test comes first because it guards the array index; an id outside the table counts as
// not settled.
bool Settled(WindowId id) { return id < kWindowCount && (Windows[id].flags & kWindowBusy) == 0; }

// This just marks the window. The stack depth is not changed here, so steps that need the window
// gone test WindowStackDepth in a later frame.
void CloseWindow(WindowId id) {
    if (id < kWindowCount) {
        Windows[id].flags |= kWindowClosing;
    }
}

MenuText Text(const char* utf8) { return TalkText(utf8); }
const MenuText kNoText = kNoTalkText;

void OpenYesNo(int32_t column, int32_t row) {
    OpenWindow(TownMenuList(kWindowYesNo), kWindowYesNo,
               {.column = column, .row = row, .width = 3, .height = 2, .columns = 1, .rows = 2});
}

// The save and the load window share one place and size.
void OpenSlotWindow(WindowId id) {
    OpenWindow(TownMenuList(id), id,
               {.column = 5, .row = 8, .width = 28, .height = 12, .columns = 1, .rows = 11});
}

void OpenMainMenu(bool findHighlight) {
    OpenWindow(TownMenuList(kWindowMainMenu), kWindowMainMenu,
               {.column = 9, .row = 9, .width = 20, .height = 11, .columns = 2, .rows = 8,
                .findHighlight = findHighlight});
}

// A saved count larger than the array is held to the array's size, so loops over the roster and
// the party stay in bounds.
uint32_t RosterCount() { return Saved.rosterCount < kRosterSize ? Saved.rosterCount : kRosterSize; }
uint32_t PartyCount() { return Saved.partyCount < kPartySize ? Saved.partyCount : kPartySize; }

// A party member whose roster record lacks a weapon, armour or shield cannot depart.
bool PartyLacksEquipment() {
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        const int32_t index = Saved.partyIndex[i];
        // Places without a valid roster index are skipped and do not count as lacking equipment.
        if (index < 0 || index >= static_cast<int32_t>(kRosterSize)) {
            continue;
        }
        const CharacterRecord& record = Saved.roster[index];
        for (uint32_t slot = 0; slot < kEquipmentSlots; ++slot) {
            // An empty equipment slot is recognised by an item name that starts with zero; one
            // such slot in the party is enough.
            if (record.items[slot].name[0] == '\0') {
                return true;
            }
        }
    }
    return false;
}

// ---- idle steps, each true when it acted (which ends the idle step)

void UnlockNotice() {
    if (ClearFlag != 1 || WindowStackDepth == 0 || !Settled(TopId())) {
        return;
    }
    PlaySe(kSeUnlockNotice, false);
    Talk("５本のシナリオが追加されました！！", "サウンドモードが追加されました！！", kAttrNormal, 11, 13, 16, 2);
    // Without a page the talk window would close as soon as it opened, before it could be read.
    EmptyPage(0);
    // TalkIdle has no question for this command, so it closes the notice instead of asking yes or
    // no for whatever command was pending before.
    PendingCommand = kCommandTown;
    ClearFlag = 2;
    SaveSettings();
    EnumerateScenarios();
    LoadScenarioTitles();
}

// Acts once when a visit has ended and the top window has no redraw outstanding.
bool LeaveFacility() {
    const WindowId top = TopId();
    if (KeeperPictureShown == 0 || CurrentFacility != kFacilityEnded || (Windows[top].flags & kWindowRedraw)) {
        return false;
    }
    PictureZoom |= kZoomOutRunning;
    CloseWindow(top);
    // With the keeper's picture still shown and no facility set, TalkIdle closes a remaining talk
    // window instead of calling the facility again.
    CurrentFacility = kNoFacility;
    // The visit may have brought a character back or lost one for good (everybody after it
    // moves up a place): the town's list below must name whoever its rows now choose.
    RefreshCharacterList();
    return true;
}

// Windows whose owner goes on once they have settled.
bool HandsOver(WindowId top) {
    const WindowRecord& w = Windows[top];
    if (w.kind == WindowKind::Display || top == kWindowInnItems) {
        return true;
    }
    switch (top) {
        // The creation window hands over while its item 4 starts with the end glyph; otherwise it
        // waits for a choice.
        case kWindowCreation: return TownMenuList(kWindowCreation)[4].glyph[0] == kGlyphEnd;
        case kWindowJobs:
        case kWindowHerbMix:
        case kWindowWarehouse:
        case kWindowEquipment: return true;
        // The character list normally waits for a choice. While a party is formed or a character
        // deleted, its handler also has to run without one.
        case kWindowCharacters: return PendingCommand == kCommandFormParty || PendingCommand == kCommandDelete;
        default: return false;
    }
}

// With one window left on the stack, the background changes back to the menu's. The test of
// BackgroundKind keeps this from redrawing the frame on each idle step.
bool BackToMenuBackground() {
    if (WindowStackDepth != 1 || BackgroundKind == kBackgroundMenu) {
        return false;
    }
    BackgroundKind = kBackgroundMenu;
    if (GameTownScreen != nullptr) {
        GameTownScreen->RedrawFrame();
    }
    return true;
}

// A character or item list whose rows are all gone but its cancel line closes by itself.
bool CloseEmptyList() {
    const WindowId top = TopId();
    if ((top != kWindowCharacters && top != kWindowDeadList && top != kWindowItemList) || Windows[top].height != 1 ||
        !Settled(top)) {
        return false;
    }
    CloseWindow(top);
    return true;
}

// The years notice first; once it is put away, the report of what the years did (remembered by
// the passing of years) opens with its pages.
bool AnnounceYears() {
    if (WindowStackDepth != 1) {
        return false;
    }
    if (YearsToAnnounce != 0) {
        OpenWindow(YearWindowItems, kWindowYearReport,
                   {.column = 13, .row = 6, .width = 12, .height = 1, .kind = WindowKind::Display});
        // Cleared as soon as the notice opens, so that the next pass goes on to the remembered
        // report.
        YearsToAnnounce = 0;
        PlaySe(kSeChime, true);
        return true;
    }
    if (!ReopenRememberedWindow()) {
        return false;
    }
    EmptyPage(YearReportPage);
    YearReportPage = 0;
    return true;
}

bool ReopenCreation() {
    if (LastCancelledWindow != kWindowCreation || WindowStackDepth != 1) {
        return false;
    }
    // The cancel is forgotten before creation opens again, so that one cancel leads to one
    // reopening.
    LastCancelledWindow = -1;
    EmptyTownItem(kWindowCreation, 4);
    OpenCreationWindow();
    return true;
}

// False when nobody is marked dead of old age any more (revived, or another game loaded).
bool AskRemake() {
    for (uint32_t i = 0; i < RosterCount(); ++i) {
        if ((Saved.roster[i].status & kStatusOldAgeBit) == 0) {
            continue;
        }
        // StartRemake and DeleteCharacter use this index later, when the answer has come in.
        SelectedCharacter = i;
        ShowTalk(Text("　　　　　　　　　　　"), kAttrHeading, Text("のキャラクターを作り直しますか？"), kAttrNormal, kNoText, 0);
        MenuItem& name = TalkItems[0];
        // ShowTalk has filled the first line with blanks; the name, stored in the roster as glyphs
        // already, is copied over them and the item's count is worked out anew.
        std::memcpy(name.glyph, Saved.roster[i].name, sizeof(Saved.roster[i].name));
        name.count = GlyphStringLength(name.glyph, kMenuItemGlyphs);
        OpenWindow(TalkItems, kWindowTalk,
                   {.column = 11, .row = 8, .width = 16, .height = 2, .kind = WindowKind::Display});
        RemakeState = kRemakeAsked;
        return true;
    }
    return false;
}

void StartRemake() {
    const uint32_t i = SelectedCharacter;
    if (i >= kRosterSize) {
        return;
    }
    ClearCommission(i);
    // The record is copied before the zeroing below, which would otherwise lose the old character.
    RemakeBackup = Saved.roster[i];
    std::memset(&Saved.roster[i], 0, sizeof(Saved.roster[i]));
    Saved.roster[i].job = kRemakeJob;
    RemakeState = kRemakeRunning;
}

void OpenRemakeCreation() {
    EmptyTownItem(kWindowCreation, 1);
    EmptyTownItem(kWindowCreation, 3);
    EmptyTownItem(kWindowCreation, 4);
    MenuItem* creation = TownMenuList(kWindowCreation);
    for (uint32_t n = 42; n <= 46; ++n) {
        creation[n].attr = 0;
    }
    // Forgets an earlier cancel of the creation window, which ReopenCreation would otherwise still
    // act on.
    LastCancelledWindow = -1;
    OpenCreationWindow();
}

// Works through the marked characters one at a time, with RemakeState recording where the current
// one stands between idle steps. While the answer is still open the default case does nothing but
// returns true, which holds back the steps after this one.
bool Remake() {
    if (RemakeCount == 0 || WindowStackDepth != 1) {
        return false;
    }
    switch (RemakeState) {
        case kRemakeIdle: return AskRemake();  // nobody to ask about: the later steps go on
        case kRemakeYes:
            StartRemake();
            OpenRemakeCreation();
            break;
        // If creation has closed while the state is still running, it opens again, so the zeroed
        // record is not left behind unfinished.
        case kRemakeRunning: OpenRemakeCreation(); break;
        case kRemakeNo: {
            DeleteCharacter(SelectedCharacter);
            // The deleted character no longer counts, and the idle state lets the next marked one
            // be asked about.
            --RemakeCount;
            RemakeState = kRemakeIdle;
            TownMenuList(kWindowMainMenu)[kCommandLoad].highlight = 1;
            ClearItemHighlights();
            break;
        }
        default: break;
    }
    return true;
}

// With no window open, TownWindowId still names the last one. After the load window comes the main
// menu; otherwise the load window opens. The main menu's LOAD relies on this: it closes the menu
// and leaves the opening to this step.
bool OpenFirstWindow() {
    if (WindowStackDepth != 0) {
        return false;
    }
    if (TownWindowId == kWindowLoad) {
        if (GameLoaded == 0) {
            // LOAD may still be highlighted from the pointer that chose it; opening takes the
            // first highlighted item, and it must be character creation.
            HighlightMainMenuCommand(kCommandCreate);
        }
        // The highlighted item is looked for when no game was loaded, which is why the creation
        // command is highlighted just before.
        OpenMainMenu(GameLoaded == 0);
    } else {
        BuildSaveSlotMenu(TownMenuList(kWindowLoad), SlotMenu::Load);
        OpenSlotWindow(kWindowLoad);
    }
    return true;
}

void RedrawInnWindows() {
    MarkWindowForRedraw(kWindowInnItems, 0);
    MarkWindowForRedraw(kWindowInnLoot, 0);
}

void AskOffering() {
    // The question has its own window; the king's words stay in the talk window above it.
    MenuItem* offering = TownMenuList(kWindowOffering);
    SetMenuItem(offering[0], MenuText(OfferedItemName()), kAttrHerb, 0, 0, kValueNone);
    SetMenuItem(offering[1], Text("を王に献上しますか？"), kAttrNormal, 0, 1, kValueNone);
    SetEndItem(offering[2]);
    OpenWindow(offering, kWindowOffering,
               {.column = 14, .row = 11, .width = 11, .height = 2, .kind = WindowKind::Display,
                .horizontal = true});
}

void AnnounceReward() {
    const bool itemsLeft = FoundItemsLeft() != 0;
    if (AdventureExperience() >= 10) {
        ShowTalk(Text("勇者よ、"), kAttrNormal, Text("国王からの褒美のＧＯＬＤを受け取りなさい。"), kAttrNormal, kNoText, 0);
        // When a reward is announced, the request to choose items moves to the following page;
        // without a reward it is the first thing said.
        SetMessagePage(itemsLeft ? Text("アイテムを選んで下さい。") : kNoText, kAttrNormal, kNoText, 0, kNoText, 0, 0);
        RedrawInnWindows();
    } else if (itemsLeft) {
        ShowTalk(Text("アイテムを選んで下さい。"), kAttrNormal, kNoText, 0, kNoText, 0);
    }
    // The state moves on even when nothing was said, since ExchangeStep has to run until
    // RewardRunning becomes 0.
    InnState = kInnReward;
}

// Exchanges one portion per idle step. The result becomes RewardRunning, so a zero ends the
// exchange and lets the gold sharing start.
void ExchangeStep() {
    RewardRunning = ExchangeExpForGold();
    const WindowRecord& loot = Windows[kWindowInnLoot];
    SetRedrawRegion(loot.x, loot.x + 144, loot.y, loot.y + 96, 2);
    RedrawRegionKeep[2] = 1;
}

// Puts the party back into the roster before the inn is switched off. YearPending stays set here,
// and with InnState off it makes AfterAdventure pass the year in a later idle step.
void FinishInn() {
    if (GameInnScreen != nullptr) {
        GameInnScreen->StorePartyToRoster();
    }
    InnFinishAsked = 0;
    GoldSharingStarted = 0;
    RequestTownBgm();
    FadeOut(16, 0);
    GameMode = kModeTransition;
    InnState = kInnOff;
    TownFadeIn.requested = 1;
    if (GameTownScreen != nullptr) {
        GameTownScreen->Enter();
    }
    GameMode = kModeTown;
}

// Takes an inn visit one stage further per call: loot open, reward, sharing gold, leaving, then
// off. A pending offering is tested first, so with the loot window settled it is asked before the
// visit moves on.
bool AfterAdventure() {
    if (WindowStackDepth == 0) {
        return false;
    }
    const WindowId top = TopId();
    const bool lootSettled = top == kWindowInnLoot && Settled(top);
    const bool messageMode = (SubState & kSubStateMessage) != 0;
    if (InnState != kInnOff && OfferingPending != 0 && lootSettled) {
        AskOffering();
    } else if (RewardRunning == 0 && InnState == kInnReward && OfferingPending == 0 && GoldSharingStarted == 0 &&
               lootSettled && FoundItemsLeft() == 0) {
        ShowTalk(Text("金貨を分配します。"), kAttrNormal, kNoText, 0, kNoText, 0);
        EmptyPage(0);
        // Together with the state change this keeps the sharing from being announced twice. It was
        // held back until the exchange had ended, no offering was pending and no found item was
        // left.
        GoldSharingStarted = 1;
        RedrawInnWindows();
        InnState = kInnSharingGold;
    } else if (RewardRunning != 0 && InnState == kInnLootOpen && lootSettled) {
        AnnounceReward();
    } else if (RewardRunning != 0 && InnState == kInnReward) {
        ExchangeStep();
    } else if (GoldSharingStarted != 0 && InnState == kInnSharingGold) {
        ShowTalk(Text("分配が終了しました。"), kAttrNormal, kNoText, 0, kNoText, 0);
        EmptyPage(0);
        // The gold is shared before the member menus are built again, so that they are laid out
        // from the new state.
        ShareGold();
        if (GameInnScreen != nullptr) {
            GameInnScreen->BuildMemberItemMenus();
        }
        RedrawInnWindows();
        InnState = kInnLeaving;
    } else if (InnState == kInnLeaving && YearPending != 0 && GoldSharingStarted != 0 && !messageMode) {
        FinishInn();
    } else if (InnState == kInnOff && (YearPending != 0 || ScenarioFailed != 0) && Settled(top)) {
        // One year passes after every adventure, failed ones included.
        PendingCommand = kCommandChangeJob;
        // Both flags are cleared after one call, so an adventure that set both still costs a
        // single year.
        PassYears(1);
        YearPending = 0;
        ScenarioFailed = 0;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The order of the steps is their priority: apart from the unlock notice, the first one that acts
// ends the idle step, and the others get their turn in a later frame.
void Town::Update() {
    UnlockNotice();
    if (AnnounceScenarioFailure()) {
        return;
    }
    if (LeaveFacility()) {
        return;
    }
    const WindowId top = TopId();
    // A settled window whose owner has more to do is handled as if a choice had come, but with no
    // value chosen.
    if (WindowStackDepth > 0 && top < kWindowCount && Settled(top) && HandsOver(top)) {
        HandleMenuChoice();
        return;
    }
    if (BackToMenuBackground()) {
        return;
    }
    if (PendingCommand == kCommandDepart && WindowStackDepth > 0 && top == kWindowScenarios) {
        ScenarioPictureState = kScenarioPictureLeaving;
        return;
    }
    // The chain stops at the first step that returns true, so at most one of them opens or closes
    // a window here. The inn's progress is tried last.
    if (CloseEmptyList() || AnnounceYears() || ReopenCreation() || Remake() || OpenFirstWindow()) {
        return;
    }
    AfterAdventure();
}

void Town::HandleMenuChoice() {
    // Choices are ignored until AnnounceReward has moved the inn on to its reward state.
    if (RewardRunning != 0 && InnState == kInnLootOpen) {
        return;
    }
    const WindowId top = TopId();
    int32_t value = MenuChoice;
    if (value == kValueCancel) {
        // With a single window open, a cancel closes the load window but not the main menu, which
        // stays.
        if (WindowStackDepth == 1) {
            if (top == kWindowLoad) {
                LastCancelledWindow = static_cast<int32_t>(kWindowLoad);
                CloseWindow(top);
            }
        } else if (top == kWindowInnLoot) {
            // The loot window stays until the inn is finished.
        } else if (top == kWindowNameGrid && EnteredNameGlyphs() > 1) {
            // The cancel becomes an erase and goes on to Dispatch, leaving the name grid open.
            // With a count of 1 or less the grid closes as usual.
            value = kValueEraseLast;
        } else {
            // Recorded so that a later idle step can react to it, as ReopenCreation does for the
            // creation window.
            LastCancelledWindow = static_cast<int32_t>(top);
            CloseWindow(top);
            // Closing the settings window by cancel keeps the edits; there is no way to discard
            // them here.
            if (top == kWindowSettings) {
                CommitSystemSettings();
            }
        }
        if (value != kValueEraseLast) {
            // Cancelling while the re-make question is open counts as no, after which Remake
            // deletes the character.
            if (RemakeState == kRemakeAsked) {
                RemakeState = kRemakeNo;
            }
            return;
        }
    }
    if (top >= kWindowCount) {
        return;
    }
    Dispatch(top, value);
}

// Routes by the top window alone. Handlers such as the temple's read MenuChoice themselves, so a
// replaced value like kValueEraseLast reaches just the handlers that are given value.
void Town::Dispatch(WindowId top, int32_t value) {
    switch (top) {
        case kWindowMainMenu: MainMenu(value); break;
        case kWindowCharacters:
        case kWindowStatus:
        case kWindowParty:
        case kWindowGoldShare:
        case kWindowLevelPanel: HandleCharacterWindows(value); break;
        case kWindowDeadList:
            // The wizard and the temple share the dead list, so the facility being visited decides
            // whose rules apply to the choice.
            if (CurrentFacility == kFacilityWizard) HandleWizardWindows();
            else HandleTempleWindows();
            break;
        case kWindowFacilities:
        case kWindowGoldBanner:
        case kWindowPlaceBanner:
        case kWindowWarehouse:
        case kWindowEquipment:
        case kWindowItemMagic: HandleTownVisitWindows(); break;
        case kWindowWeaponShop:
        case kWindowLuxuryGoods: HandleWeaponShopWindows(); break;
        case kWindowWizard:
        case kWindowPlanets:
        case kWindowEnchantSheet:
        case kWindowPlanetValues: HandleWizardWindows(); break;
        case kWindowMedicineShop:
        case kWindowHerbMix:
        case kWindowHerbStock: HandleMedicineWindows(); break;
        case kWindowTemple: HandleTempleWindows(); break;
        case kWindowElder:
        case kWindowAwakenSpell: HandleElderWindows(); break;
        case kWindowDojo:
        case kWindowTrainings: HandleDojoWindows(); break;
        case kWindowAcademy:
        case kWindowMagicKinds:
        case kWindowAcademyList: HandleAcademyWindows(); break;
        case kWindowTalk: TalkIdle(); break;
        case kWindowYesNo: YesNo(value); break;
        case kWindowRequest:
        case kWindowItemList: FacilityWindows(); break;
        case kWindowNameGrid:
        case kWindowNameLine:
        case kWindowCreation:
        case kWindowRace:
        case kWindowSex:
        case kWindowKanaRow: HandleCreationWindows(value); break;
        case kWindowJobs:
        case kWindowJobDetails:
        case kWindowPassTime:
        case kWindowYearReport: HandleJobWindows(); break;
        case kWindowSave:
        case kWindowLoad:
        case kWindowSettings: HandleSystemWindows(); break;
        case kWindowQuit: QuitQuestion(); break;
        case kWindowScenarios:
        case kWindowScenarioText: HandleScenarioWindows(); break;
        case kWindowInnLoot:
        case kWindowInnItems:
        case kWindowInnTitle:
        case kWindowInnActions:
        case kWindowInnFinish:
        case kWindowOffering:
        case kWindowReceivers: HandleInnWindows(); break;
        case kWindowMusicPlayer:
        case kWindowVolume: HandleMusicWindows(); break;
        case kWindowArrowPair:
        case kWindowCharacterInfo: break;  // nothing to do
    }
}

// The request window and the item list serve the facility being visited.
void Town::FacilityWindows() {
    switch (CurrentFacility) {
        case kFacilityWeaponShop: HandleWeaponShopWindows(); break;
        case kFacilityWizard: HandleWizardWindows(); break;
        case kFacilityMedicineShop: HandleMedicineWindows(); break;
        case kFacilityTemple: HandleTempleWindows(); break;
        case kFacilityElder:
        case kFacilityCastle: HandleElderWindows(); break;
        case kFacilityDojo: HandleDojoWindows(); break;
        case kFacilityAcademy: HandleAcademyWindows(); break;
        default: break;
    }
}

void Town::MainMenu(int32_t value) {
    if (value < 0) {
        return;
    }
    // The command is remembered because its questions are answered later, with other windows on
    // top: TalkIdle and YesNo both branch on it. A negative value returns earlier and leaves it
    // unchanged.
    PendingCommand = static_cast<uint32_t>(value);
    CharacterListRow = DeadListRow = 6;
    switch (static_cast<uint32_t>(value)) {
        case kCommandDepart:
            // Cleared before the checks, so that after a refusal TalkIdle closes the talk window
            // instead of asking whether to depart.
            ScenarioListShown = 0;
            if (PartyCount() == 0) {
                Refuse("パーティー編成を行って下さい", nullptr, 12, 6, 14, 1);
            } else if (PartyLacksEquipment()) {
                Refuse("パーティー内に装備不足の", "キャラクターが存在します", 13, 5, 12, 2);
            } else {
                ScenarioListShown = 1;
                OpenScenarioList();
            }
            break;
        case kCommandTown:
            // The call returns how many characters the list offers; 0 leads to a refusal. The
            // background and music change only when somebody can go.
            if (OpenCharacterList(4, false, false) == 0) {
                Refuse("町へ行けるキャラクターがいません", "　キャラクターを作成して下さい　", 11, 5, 16, 2);
            } else {
                RequestTownViewBgm();
                BackgroundKind = kBackgroundTown;
                if (GameTownScreen != nullptr) GameTownScreen->RedrawFrame();
            }
            break;
        case kCommandWarehouse:
            if (OpenCharacterList(4, false, false) == 0) {
                Refuse("倉庫へ出かけられるキャラクターがいません", "　　　キャラクターを作成して下さい", 9, 5, 20, 2);
            }
            break;
        case kCommandViewParty:
            if (OpenCharacterList(2, false, false) == 0) {
                Refuse("パーティー編成を行って下さい", nullptr, 12, 6, 14, 1);
            }
            break;
        case kCommandFormParty:
            // The checks run from the general to the particular, so the player hears the first
            // reason that applies: a full party, an empty roster, then nobody able to join.
            if (PartyCount() >= kPartySize) {
                Refuse("すでに４人で編成されています", nullptr, 12, 6, 14, 1);
            } else if (RosterCount() == 0) {
                Refuse("　キャラクターがいません　　", "キャラクターを作成して下さい", 12, 5, 14, 2);
            } else if (OpenCharacterList(kListJoinable, true, false) == 0) {
                Refuse("パーティーを組めるキャラクターがいません", "　　　キャラクターを作成して下さい", 9, 5, 20, 2);
            } else {
                BeginFormParty();
            }
            break;
        case kCommandDissolveParty:
            if (PartyCount() == 0) {
                Refuse("パーティー編成を行って下さい", nullptr, 12, 6, 14, 1);
            } else {
                Talk("パーティーを解散します", "よろしいですか？　　　", kAttrNormal, 11, 11, 12, 2);
            }
            break;
        case kCommandSave:
            BuildSaveSlotMenu(TownMenuList(kWindowSave), SlotMenu::Save);
            OpenSlotWindow(kWindowSave);
            break;
        case kCommandLoad:
            // Nothing is opened here. When the stack is empty, OpenFirstWindow opens the load
            // window, and GameLoaded at 0 lets it notice later that no game was loaded.
            CloseWindow(kWindowMainMenu);
            GameLoaded = 0;
            break;
        case kCommandChangeJob:
            if (OpenCharacterList(4, false, false) == 0) {
                Refuse("変更できるキャラクターがいません", nullptr, 11, 6, 16, 1);
            }
            break;
        case kCommandPassTime:
            if (RosterCount() == 0) {
                Refuse("キャラクターがいないので", "　時間を進められません　", 13, 5, 12, 2);
            } else {
                OpenPassTimeWindow();
            }
            break;
        case kCommandShareGold:
            if (RosterCount() == 0) {
                Refuse("キャラクターを作成して下さい", nullptr, 12, 6, 14, 1);
            } else {
                OpenGoldDistribution(false);
            }
            break;
        case kCommandViewCharacter:
            if (OpenCharacterList(1, false, false) == 0) {
                Refuse("表示できるキャラクターがいません", "　キャラクターを作成して下さい　", 11, 5, 16, 2);
            }
            break;
        case kCommandCreate:
            if (RosterCount() >= kRosterSize) {
                Refuse("作成できるキャラクターは", "１０人までです", 13, 5, 12, 2);
            } else {
                StartCreation();
            }
            break;
        case kCommandDelete:
            if (OpenCharacterList(1, true, false) == 0) {
                Refuse("削除できるキャラクターがいません", nullptr, 11, 6, 16, 1);
            } else {
                OpenDeletePanel();
            }
            break;
        case kCommandSettings: OpenSystemSettings(); break;
        case kCommandQuit:
            OpenWindow(TownMenuList(kWindowQuit), kWindowQuit,
                       {.column = 12, .row = 12, .width = 9, .height = 2, .kind = WindowKind::Display,
                        .horizontal = true});
            break;
        default: break;
    }
}

void Town::TalkIdle() {
    // While the keeper's picture is still zooming in, neither the facility nor a question goes on.
    if (PictureZoom & kZoomInRunning) {
        return;
    }
    // A visit is tested before PendingCommand, which can still hold the main-menu command that led
    // to it.
    if (KeeperPictureShown != 0) {
        if (CurrentFacility == kNoFacility) {
            CloseWindow(kWindowTalk);
        } else if (CurrentFacility >= 0 && CurrentFacility < kFacilityCount) {
            FacilityTalkIdle();
        }
        return;
    }
    if (RemakeState != kRemakeIdle) {
        OpenYesNo(17, 12);
        return;
    }
    if (InnState == kInnPending) {
        OpenInnItemsWindow();
        InnState = kInnItemsOpen;
        return;
    }
    switch (PendingCommand) {
        case kCommandDepart:
            // A guest needs a place in the party: with a guest and a full party no question is
            // asked and the talk window closes.
            if (ScenarioListShown != 0 && !(ScenarioHasGuest != 0 && PartyCount() == kPartySize)) {
                OpenYesNo(32, 18);
            } else {
                CloseWindow(kWindowTalk);
            }
            break;
        case kCommandDissolveParty:
            // A refusal uses the same talk window as the question. The party count tells them
            // apart: with no members there is nothing to confirm.
            if (PartyCount() > 0) OpenYesNo(24, 12);
            else CloseWindow(kWindowTalk);
            break;
        case kCommandSave:
        // The offset of 9 is the one AskAboutSlot uses for its text, so the answer window opens
        // level with it: slot 3 gives row 12.
        case kCommandLoad: OpenYesNo(23, static_cast<int32_t>(ChosenSaveSlot() + 9)); break;
        case kCommandDelete:
            if (LastCharacterListCount() > 0) OpenYesNo(18, 17);
            else CloseWindow(kWindowTalk);
            break;
        default: CloseWindow(kWindowTalk); break;
    }
}

// Carries out the answer for whatever asked: first a re-make, then the inn, and otherwise the
// pending command. The order matters because PendingCommand can still hold an older command during
// the first two.
void Town::YesNo(int32_t value) {
    if (value == kAnswerYes) {
        PlaySe(kSeYes, false);
        // A re-make question answered yes starts the re-make; no command may act on it.
        if (RemakeState != kRemakeIdle) {
            CloseWindow(kWindowYesNo);
            RemakeState = kRemakeYes;
            return;
        }
        if (InnState != kInnOff) {
            AnswerInnQuestion(true);
        } else {
            switch (PendingCommand) {
                case kCommandDepart: DepartOnScenario(); break;
                case kCommandDissolveParty: {
                    Saved.partyCount = 0;
                    // The count, the member places and the party window's rows are all emptied;
                    // the characters' roster records stay as they are.
                    for (int32_t& index : Saved.partyIndex) index = kNoMember;
                    MenuItem* names = TownMenuList(kWindowParty);
                    for (uint32_t i = 0; i < kPartySize; ++i) names[i].glyph[0] = kGlyphEnd;
                    break;
                }
                case kCommandSave:
                case kCommandLoad: AnswerSaveOrLoad(); break;
                case kCommandDelete: DeleteChosenCharacter(); break;
                case kCommandQuit:
                    // The picture is faded out and cleared before the quit is requested and
                    // posted.
                    FadeOut(16, 0);
                    ClearScreen();
                    QuitRequested = 1;
                    platform::PostQuit(0);
                    break;
                default: break;
            }
        }
        CloseWindow(kWindowYesNo);
    } else if (value == kAnswerNo || value == kValueBack) {
        PlaySe(kSeNo, false);
        CloseWindow(TopId());
        // The no is just noted here; Remake deletes the character once a single window is left on
        // the stack.
        if (RemakeState == kRemakeAsked) {
            RemakeState = kRemakeNo;
        }
        if (InnState != kInnOff) {
            AnswerInnQuestion(false);
        }
    } else {
        // A value that is neither yes nor no closes the window without an answer or a sound.
        CloseWindow(kWindowYesNo);
    }
}

// The quit question asks once more when it has opened; the answer comes back to the yes/no.
void Town::QuitQuestion() { OpenYesNo(23, 12); }
