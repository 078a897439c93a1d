// Going into town with one character: the gold banner, the facility choice, the way into a
// facility (banner, keeper picture with its zoom, greeting, the facility's menu) and out of it;
// and the way to the warehouse.
#include "town/TownVisit.h"

#include "gamedata/Roster.h"
#include "gamedata/SavedState.h"
#include "town/FacilityKit.h"
#include "town/PartyForming.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/TownPending.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "town/WarehouseVisit.h"
#include "town/WeaponShop.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

namespace {

// A bit mask for CharacterRecord::status, not a status value: other bits may be set beside it.
constexpr uint32_t kStatusAlternativeColours = 8;
constexpr uint32_t kGoldBannerName = 0;

// The facility names of the place banner, in the order of the facility choice.
const char* const kFacilityNames[kFacilityCount] = {
    "　武器と防具の店　　", "　　魔法使いの家　　", "　　　　薬屋　　　　", "　　　　寺院　　　　",
    "　　　長老の家　　　", "　　城の謁見室　　　", "　　　　道場　　　　", "　　　魔法学院　　　",
};

// Each facility's menu window and height, and the keeper's greeting by mood (neutral, good,
// evil), up to three lines each.
struct Greeting {
    // Lines left out of an entry are null and are shown as kNoTalkText. The height is also used as
    // the menu's row count, so it must grow with the menu.
    WindowId menu;
    uint32_t height;
    const char* lines[3][3];
};
const Greeting kGreetings[kFacilityCount] = {
    {kWindowWeaponShop, 7,
     {{"いらっしゃい。", "用件はなんだ？"}, {"いらっしゃいませ。", "用件は何かね？"}, {"用件はなんだ？"}}},
    {kWindowWizard, 5,
     {{"ようこそ我が家へ。", "わたくしに何をお望みですか？"}, {"ようこそ我が家へ、勇者様。", "お望みは何でしょうか？"},
      {"わたくしに何をお望みですか？"}}},
    {kWindowMedicineShop, 3,
     {{"いらっしゃい。", "ババに何の用じゃ？"}, {"いらっしゃい。", "よく来てくれたね。", "ババに何の用かな？"},
      {"ババに何の用じゃ？"}}},
    {kWindowTemple, 5,
     {{"これはこれは勇者殿。", "わが寺院へ、いかような", "ご用件ですか？"},
      {"ようこそ勇者殿。", "わが寺院へ、いかような", "ご用件でしょうか？"},
      {"これは勇者殿。", "わが寺院へ、いかような", "ご用件ですか？"}}},
    {kWindowElder, 3,
     {{"ワシがこの町の長老じゃが", "いったい何の用かね？"}, {"ようこそ来て下さった。", "ワシにいったい何の用かな？"},
      {"ワシにいったい何の用かね？"}}},
    {kWindowTalk, 0, {}},  // the king's audience room has no menu
    {kWindowDojo, 2,
     {{"いらっしゃいませ。", "この道場に何か用かね？"}, {"やあ、いらっしゃい。", "この道場に何か用かな？"},
      {"この道場に何か用かね？"}}},
    {kWindowAcademy, 4,
     {{"魔法学院へようこそ。", "どのようなご用でしょうか？"},
      {"いらっしゃいませ。", "魔法学院へようこそ。", "どのようなご用でしょうか？"}, {"どのようなご用でしょうか？"}}},
};

// The result picks the keeper's picture frame and is also the first index into Greeting::lines, so
// 0, 1 and 2 must keep the order neutral, good, evil in both places.
uint32_t FrameOf(const CharacterRecord& record) {
    switch (AlignmentOf(record)) {
        case Alignment::Good: return 1;
        case Alignment::Evil: return 2;
        default: return 0;
    }
}

void OpenGoldBanner(const CharacterRecord& record) {
    DrawMemberPortrait(static_cast<int>(record.portrait), 0, (record.status & kStatusAlternativeColours) != 0);
    MenuItem* banner = TownMenuList(kWindowGoldBanner);
    SetTownItem(kWindowGoldBanner, kGoldBannerName, TalkText("　"), kAttrNormal, 4, 0, kValueNone);
    // The name goes over the blank text set just above; in the other order the blank would replace
    // it.
    WriteNameGlyphs(banner[kGoldBannerName], record);
    RefreshGoldBanner();
    OpenWindow(banner, kWindowGoldBanner,
               {.column = 19, .row = 24, .width = 18, .height = 2, .kind = WindowKind::Display, .horizontal = true});
}

void GoIntoTown() {
    // PlaceBannerOpened reads this flag to tell a facility visit from a warehouse visit, so it is
    // set before any window of the visit opens.
    KeeperPictureShown = 1;
    AudienceDone = 0;
    const CharacterRecord& record = Visitor();
    // A character in training gets a talk instead of the gold banner, and as the facility choice
    // opens only after that banner, the visit ends here.
    if (record.training != 0) {
        TalkInTraining(record, 14, 8);
        return;
    }
    OpenGoldBanner(record);
}

void GoToWarehouse() {
    const CharacterRecord& record = Visitor();
    if (record.training != 0) {
        TalkInTraining(record, 14, 8);
        return;
    }
    // Turns the roster index into its place in the character list. With a list of 0, 2, 5 and
    // character 5 selected, ListPosition becomes 2. A character who is not in the list leaves
    // ListPosition as it was.
    for (uint32_t p = 0; p < CharacterListCount; ++p) {
        if (CharacterListIndex[p] == SelectedCharacter) ListPosition = p;
    }
    OpenWarehouse();
}

void OpenFacilityChoice() {
    OpenWindow(TownMenuList(kWindowFacilities), kWindowFacilities,
               {.column = 28, .row = 6, .width = 7, .height = 9, .columns = 1, .rows = 9});
}

void EnterFacility(int32_t facility) {
    // A menu value that is no facility, such as a negative one, changes nothing; past this point
    // the value indexes kFacilityNames.
    if (facility < 0 || facility >= kFacilityCount) return;
    // Kept beyond this call, because FacilityTalkIdle later picks the greeting by the same frame.
    KeeperFrame = FrameOf(Visitor());
    if (GameTownScreen != nullptr) GameTownScreen->ShowShopKeeper(facility, KeeperFrame);
    PictureZoom |= kZoomInRunning;
    CurrentFacility = facility;
    // Empties all three lines, so that the talk window PlaceBannerOpened opens stays blank until
    // FacilityTalkIdle writes the greeting.
    ShowTalk(kNoTalkText, 0, kNoTalkText, 0, kNoTalkText, 0);
    SetTownItem(kWindowPlaceBanner, 0, TalkText(kFacilityNames[facility]), kAttrNormal, 0, 0, kValueNone);
    OpenWindow(TownMenuList(kWindowPlaceBanner), kWindowPlaceBanner,
               {.column = 14, .row = 1, .width = 10, .height = 1, .kind = WindowKind::Display, .horizontal = true});
}

void PlaceBannerOpened() {
    if (KeeperPictureShown != 0) {
        OpenTalk(12, 20, 14, 3);
    } else {
        HandleWarehouseWindows();
    }
}

}  // namespace

void GoWithChosenCharacter() {
    // An index outside the roster stops here, before either path asks for the visitor's record.
    if (SelectedCharacter >= kRosterSize) return;
    if (PendingCommand == kCommandTown) {
        GoIntoTown();
    } else if (PendingCommand == kCommandWarehouse) {
        GoToWarehouse();
    }
}

// Each window's event leads to the next step: the gold banner opens the facility choice, the
// choice opens the place banner, and the place banner opens the talk window or passes on to the
// warehouse. The greeting is not part of this chain; it comes from FacilityTalkIdle.
void HandleTownVisitWindows() {
    const int32_t value = MenuChoice;
    switch (TownWindowId) {
        case kWindowGoldBanner: OpenFacilityChoice(); break;
        case kWindowFacilities: EnterFacility(value); break;
        case kWindowPlaceBanner: PlaceBannerOpened(); break;
        case kWindowWarehouse:
        case kWindowEquipment:
        case kWindowItemMagic: HandleWarehouseWindows(); break;
        default: break;
    }
}

void FacilityTalkIdle() {
    const int32_t facility = CurrentFacility;
    if (facility < 0 || facility >= kFacilityCount) return;
    // The audience room must branch off before the table is used: its entry names the talk window
    // with height 0 and no lines, which would open an empty menu.
    if (facility == kFacilityCastle) {
        StartAudience();
        return;
    }
    const Greeting& greeting = kGreetings[facility];
    if (facility == kFacilityWeaponShop) BuildWeaponShopMenu();
    OpenWindow(TownMenuList(greeting.menu), greeting.menu,
               {.column = 28, .row = 7, .width = 10, .height = greeting.height, .columns = 1, .rows = greeting.height});
    // A frame outside the three moods falls back to the neutral greeting. Frame 2 in the weapon
    // shop gives one line and two nulls, which the lambda below turns into empty lines.
    const char* const* lines = greeting.lines[KeeperFrame < 3 ? KeeperFrame : 0];
    auto text = [](const char* line) { return line != nullptr ? TalkText(line) : kNoTalkText; };
    ShowTalk(text(lines[0]), kAttrNormal, text(lines[1]), kAttrNormal, text(lines[2]), kAttrNormal);
}
