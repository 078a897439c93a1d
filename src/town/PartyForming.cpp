/*
 * Carries out the character commands once a window reports a choice or an idle call.
 * HandleCharacterWindows picks the step by the window on top, and CharacterChosen then picks by
 * PendingCommand. Forming a party opens its windows in a chain: the panel, then the party names,
 * then the list of those who can join. The list position chosen is mapped through
 * CharacterListIndex to a roster index, which SelectedCharacter keeps for the later steps.
 * Whatever rebuilds the list must also reset panelRow, or the panel may keep the numbers of
 * somebody who has gone.
 */
#include "town/PartyForming.h"

#include <cstring>

#include "gamedata/Gold.h"
#include "gamedata/Prices.h"
#include "gamedata/Roster.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/StatusWindow.h"
#include "town/TownLists.h"
#include "town/TownMenus.h"
#include "town/JobWindows.h"
#include "town/FacilityKit.h"
#include "town/TownVisit.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

namespace {

constexpr uint32_t kStatusAlternativeColours = 8;
// The panel has two digits for the level, so a higher one shows as 99.
constexpr uint32_t kLevelShownMost = 99;
// Status window values.
enum : int32_t { kShowDetails = 0, kPrevious = 1, kNext = 2 };
// Panel items that hold the numbers.
enum : uint32_t { kPanelLevel = 1, kPanelHp = 3, kPanelMp = 5 };

// The list row whose numbers the panel shows, or -1 when they have to be written afresh.
auto& panelRow = townGame.panelRow;

const char* const kStatNames[kStatCount] = {"ＳＴＲ", "ＩＮＴ", "ＰＲＴ", "ＭＧＲ", "ＶＩＴ", "ＤＥＸ", "ＫＲＭ"};

// The saved counts are cut to the array sizes here, so that loops and indices built on them stay
// inside the arrays.
uint32_t RosterCount() { return Saved.rosterCount < kRosterSize ? Saved.rosterCount : kRosterSize; }
uint32_t PartyCount() { return Saved.partyCount < kPartySize ? Saved.partyCount : kPartySize; }
void Close(WindowId id) { Windows[id].flags |= kWindowClosing; }

void OpenPanel() {
    // Dashes stand in for the numbers until the list's first idle call. Setting panelRow to -1
    // makes that call fill the panel even when the cursor is on row 0.
    SetTownItem(kWindowLevelPanel, kPanelLevel, TalkText("　－－"), kAttrNormal, 5, 0, kValueNone);
    SetTownItem(kWindowLevelPanel, kPanelHp, TalkText("　－－－－－"), kAttrNormal, 2, 1, kValueNone);
    SetTownItem(kWindowLevelPanel, kPanelMp, TalkText("　－－－"), kAttrNormal, 4, 2, kValueNone);
    panelRow = -1;
    OpenWindow(TownMenuList(kWindowLevelPanel), kWindowLevelPanel,
               {.column = 2, .row = 20, .width = 8, .height = 3, .kind = WindowKind::Display, .horizontal = true});
}

// The panel follows the list's cursor while the party is formed or a character deleted.
void FollowListCursor() {
    const uint32_t row = Windows[kWindowCharacters].currentValue;
    // The idle call comes again and again, so a row already shown costs no redraw. A row outside
    // the list leaves the last numbers standing.
    if (row >= CharacterListCount || static_cast<int32_t>(row) == panelRow) return;
    panelRow = static_cast<int32_t>(row);
    const CharacterRecord& record = Saved.roster[CharacterListIndex[row]];
    MenuItem* panel = TownMenuList(kWindowLevelPanel);
    SetNumberItem(panel[kPanelLevel], static_cast<int32_t>(record.level > kLevelShownMost ? kLevelShownMost : record.level), 2, true);
    SetNumberItem(panel[kPanelHp], static_cast<int32_t>(record.hp), 5, true);
    SetNumberItem(panel[kPanelMp], static_cast<int32_t>(record.mp), 3, true);
    MarkWindowForRedraw(kWindowLevelPanel, 0);
}

void OpenStatusWindow() {
    FillStatusWindow(SelectedCharacter);
    OpenWindow(TownMenuList(kWindowStatus), kWindowStatus,
               {.column = 12, .row = 3, .width = 24, .height = 23, .columns = 1, .rows = 1});
}

void JoinParty() {
    const uint32_t selected = SelectedCharacter;
    const CharacterRecord& record = Saved.roster[selected];
    // The refusals come before anything is written, so a character turned away leaves the party as
    // it was.
    if (PartyAlignmentConflict(selected)) {
        Refuse("ＧＯＯＤとＥＶＩＬは", "パーティーを組めません", 14, 11, 11, 2);
        return;
    }
    if (record.training != 0) {
        TalkInTraining(record, 14, 11);
        return;
    }
    const uint32_t count = PartyCount();
    if (count >= kPartySize) return;
    // The new member takes the first free slot, and the name goes into the same row of the party
    // window. The count rises only after both are written: with two members the third goes into
    // slot 2 and the count becomes 3.
    Saved.partyIndex[count] = static_cast<int32_t>(selected);
    WriteNameGlyphs(TownMenuList(kWindowParty)[count], record);
    Saved.partyCount = count + 1;
    MarkWindowForRedraw(kWindowCharacters, 16);
    // Rebuilding the list as joinable characters takes the new member out of it, and the window
    // then shrinks to fit. The second argument is true where the list is already on screen and
    // false where it is first opened.
    OpenCharacterList(kListJoinable, true, false);
    ShrinkListWindow(kWindowCharacters);
    // The rows below move up under the cursor: the panel shows whoever stands there now.
    panelRow = -1;
    MarkWindowForRedraw(kWindowParty, 0);
    // With every place taken there is nobody left to choose, so the list closes.
    if (Saved.partyCount == kPartySize) Close(kWindowCharacters);
}

void AskDeletion() {
    const CharacterRecord& record = Saved.roster[SelectedCharacter];
    MenuItem* talk = TalkItems;
    uint32_t n = 0;
    SetMenuItem(talk[n], TalkText("　"), kAttrUnderlined, 0, 0, kValueNone);
    // The name goes over the underlined blank set just before, so n moves on only after both
    // calls.
    WriteNameGlyphs(talk[n++], record);
    for (int k = 0; k < 5; ++k) {
        // The five portrait pieces stand below each other in column 7, rows 2 to 6. This counts on
        // their menu codes following one another.
        SetMenuItem(talk[n++], static_cast<MenuCode>(static_cast<int>(MenuCode::Portrait0) + k), 0, 7, 2 + k, kValueNone);
    }
    for (uint32_t k = 0; k < kStatCount; ++k) {
        const int32_t row = 1 + static_cast<int32_t>(k);
        SetMenuItem(talk[n++], TalkText(kStatNames[k]), kAttrHeading, 0, row, kValueNone);
        // The blank item sets place and colour, and the number is then written into the same item.
        SetMenuItem(talk[n], TalkText("　　　"), kAttrNormal, 3, row, kValueNone);
        SetNumberItem(talk[n++], record.stats[k], 2, true);
    }
    SetMenuItem(talk[n++], TalkText("削除しますか？"), kAttrNormal, 0, 8, kValueNone);
    SetEndItem(talk[n]);
    DrawMemberPortrait(static_cast<int>(record.portrait), 0, (record.status & kStatusAlternativeColours) != 0);
    OpenTalk(14, 6, 11, 9);
}

void CharacterChosen(int32_t position) {
    // Turns away negative values and positions past the list before they are used as an index.
    if (position < 0 || static_cast<uint32_t>(position) >= CharacterListCount) return;
    SelectedCharacter = CharacterListIndex[position];
    // The bonus is computed before the command runs, so the windows and checks that follow find it
    // up to date for this character.
    ComputeEquipmentBonus(Saved.roster[SelectedCharacter]);
    switch (PendingCommand) {
        case kCommandTown:
        case kCommandWarehouse: GoWithChosenCharacter(); break;
        case kCommandChangeJob: ChangeJobOfChosenCharacter(); break;
        case kCommandViewParty:
        case kCommandViewCharacter:
            // The status window steps through the list from this position.
            ListPosition = static_cast<uint32_t>(position);
            OpenStatusWindow();
            break;
        case kCommandFormParty: JoinParty(); break;
        case kCommandDelete: AskDeletion(); break;
        default: break;
    }
}

void StatusChoice(int32_t value) {
    const uint32_t count = CharacterListCount;
    if (value == kShowDetails) {
        CharacterInfoMessage(CharacterListIndex[ListPosition]);
        OpenWindow(TownMenuList(kWindowCharacterInfo), kWindowCharacterInfo,
                   {.column = 12, .row = 3, .width = 24, .height = 7, .columns = 1, .rows = 1, .kind = WindowKind::Display});
        return;
    }
    // Also guards the stepping below, where an empty list would make count - 1 wrap.
    if ((value != kPrevious && value != kNext) || count == 0) return;
    if (value == kPrevious) {
        // Wraps at both ends: with six characters, back from 0 gives 5 and forward from 5 gives 0.
        // A position left over from a longer list also lands on the last one.
        ListPosition = ListPosition == 0 || ListPosition >= count ? count - 1 : ListPosition - 1;
    } else {
        ListPosition = ListPosition + 1 >= count ? 0 : ListPosition + 1;
    }
    SelectedCharacter = CharacterListIndex[ListPosition];
    ComputeEquipmentBonus(Saved.roster[SelectedCharacter]);
    FillStatusWindow(SelectedCharacter);
    MarkWindowForRedraw(kWindowStatus, 0);
}

// A character's row gathers everybody's gold to it; the last row shares it out evenly.
void GoldChoice(int32_t value) {
    // The value equal to the count is allowed, because it is the sharing row. With six characters,
    // 0..5 gather the gold and 6 splits it.
    if (value < 0 || static_cast<uint32_t>(value) > RosterCount()) return;
    PlaySe(kSeYes, false);
    if (static_cast<uint32_t>(value) == RosterCount()) {
        SplitGoldEvenly();
    } else {
        GatherGoldTo(static_cast<uint32_t>(value));
    }
    // The amounts have changed, so the rows are built again before the redraw.
    OpenGoldDistribution(true);
    MarkWindowForRedraw(kWindowGoldShare, 0);
}

}  // namespace

void BeginFormParty() {
    MenuItem* names = TownMenuList(kWindowParty);
    for (uint32_t i = 0; i < kPartySize; ++i) {
        // A row is blanked before any name is written, so names from an earlier party do not stay
        // in the unused rows.
        SetTownItem(kWindowParty, i, TalkText("　　　　　　　　　　　"), kAttrHeading, 0, static_cast<int32_t>(i), kValueNone);
        const int32_t member = Saved.partyIndex[i];
        // An index outside the roster leaves its row blank rather than reading past the records.
        if (i < PartyCount() && member >= 0 && static_cast<uint32_t>(member) < kRosterSize) {
            WriteNameGlyphs(names[i], Saved.roster[member]);
        }
    }
    OpenPanel();
}

void OpenDeletePanel() { OpenPanel(); }

void DeleteChosenCharacter() {
    // The character has to go first, as the list is then rebuilt from the changed roster. The row
    // under the cursor may now belong to somebody else, hence the reset of panelRow at the end.
    DeleteCharacter(SelectedCharacter);
    MarkWindowForRedraw(kWindowCharacters, 16);
    OpenCharacterList(kListAll, true, false);
    ShrinkListWindow(kWindowCharacters);
    TownMenuList(kWindowCharacters)[0].highlight = 1;
    panelRow = -1;
}

void HandleCharacterWindows(int32_t value) {
    switch (TownWindowId) {
        case kWindowCharacters:
            if (value == kValueNone && Windows[kWindowCharacters].height <= 1) {
                // Everybody has left the list: it closes by itself. The idle step hands this
                // list over before it would look for empty lists, so the list's owner does it.
                Close(kWindowCharacters);
            } else if (value == kValueNone) {
                FollowListCursor();
            } else {
                CharacterChosen(value);
            }
            break;
        case kWindowLevelPanel:
            // The panel serves two commands. Deletion goes straight to the list of everybody,
            // while forming a party opens the party window first, whose own call then opens the
            // list.
            if (PendingCommand == kCommandDelete) {
                OpenCharacterList(kListAll, false, false);
            } else {
                OpenWindow(TownMenuList(kWindowParty), kWindowParty,
                           {.column = 14, .row = 6, .width = 11, .height = 4, .kind = WindowKind::Display, .horizontal = true});
            }
            break;
        case kWindowParty: OpenCharacterList(kListJoinable, false, false); break;
        case kWindowStatus: StatusChoice(value); break;
        case kWindowGoldShare: GoldChoice(value); break;
        default: break;
    }
}
