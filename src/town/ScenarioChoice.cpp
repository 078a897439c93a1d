/*
 * Finds the scenario files, shows them in pages and takes the party from a chosen one to its
 * start. EnumerateScenarios fills ScenarioList, which the other functions index; entry 0 belongs
 * to the extra row and the rest fill the pages. Reading a title or description switches the open
 * archive to the scenario's, so the functions that do it go back to the town archive at the end. A
 * departure only queues the start: FinishScenarioStart makes the attempt later, and a failure is
 * kept as a flag until AnnounceScenarioFailure can show it.
 */
#include "town/ScenarioChoice.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "engine/DataArchive.h"
#include "engine/GameGlobals.h"
#include "engine/Log.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "field/MapLoadPending.h"
#include "field/Sheets.h"
#include "gamedata/Neighbours.h"
#include "gamedata/SavedState.h"
#include "platform/Files.h"
#include "script/ScenarioLoader.h"
#include "sound/BgmTable.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"
#include "town/TownFrameSteps.h"
#include "town/TownMenus.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

constexpr WindowId kListWindow = kWindowScenarios;
constexpr WindowId kDescriptionWindow = kWindowScenarioText;
constexpr uint32_t kScenarioRows = 5;
// The sixth row, below the five that turn with the pages. It shows list entry 0.
constexpr uint32_t kExtraRow = 5;
constexpr uint32_t kCancelItem = 6;
constexpr uint32_t kPageItem = 9;
constexpr uint32_t kPagesItem = 11;
constexpr uint32_t kRightArrowItem = 8;
// Items 12 to 17 hold the marks, one for each of the six rows.
constexpr uint32_t kFirstMarkItem = 12;
// The page values lie above the row values 0..5, so ListChoice can tell them apart.
constexpr int32_t kPreviousPage = 10;
constexpr int32_t kNextPage = 11;
constexpr uint32_t kRowGlyphs = 16;
constexpr uint32_t kDescriptionLines = 29;
constexpr uint16_t kMarkPicture = 0xFFFD;
constexpr uint32_t kExtraAttr = 240;
constexpr uint32_t kClearedBitsForExtra = 10;
constexpr uint32_t kTitleSkip = 6;  // a numbering prefix before the colon
// In a scenario's text, words below this are glyph codes; from here on they are control codes.
constexpr uint16_t kTextEnd = 0x8000;
constexpr uint16_t kTextNewLine = 0x8002;
constexpr uint16_t kTextColour = 0x8008;
constexpr const char* kBlankRow = "　　　　　　　　　　　　　　　　";  // sixteen full-width spaces
constexpr const char* kStartMember = "SCENINIT.SIN";

// Set when a start has failed and cleared when the message opens, so that one failure is announced
// once.
auto& g_cannotStart = townGame.cannotStart;
// One value per row: 0 for no mark, 1 for a greyed mark, 2 for a mark in the normal colour, which
// means cleared.
auto& g_marks = townGame.scenarioMarks;
// The start mode queued for FinishScenarioStart, or kNoScenarioStart.
auto& g_waitingStart = townGame.waitingStart;

uint32_t PartyCount() { return std::min<uint32_t>(Saved.partyCount, kPartySize); }

// The roster records of the party: in the town they are the ones that count.
const CharacterRecord* PartyRecord(uint32_t i) {
    // A saved index outside the roster gives null, and the callers pass over such a member.
    const int32_t index = Saved.partyIndex[i];
    return index >= 0 && index < static_cast<int32_t>(kRosterSize) ? &Saved.roster[index] : nullptr;
}

// SCEN + three digits + .BIN in either case: nothing else can name a scenario, so that no name
// leads outside the folder or sorts past the list.
bool ScenarioFileName(const std::string& name) {
    // Eleven characters are four letters, three digits and the four of ".BIN". The length is
    // tested first, so the comparison from position 7 stays inside the name.
    if (name.size() != 11 || strncasecmp(name.c_str(), "SCEN", 4) != 0 || strcasecmp(name.c_str() + 7, ".BIN") != 0) {
        return false;
    }
    return std::isdigit(static_cast<unsigned char>(name[4])) && std::isdigit(static_cast<unsigned char>(name[5])) &&
           std::isdigit(static_cast<unsigned char>(name[6]));
}

// A start member of a scenario file, read and checked; false (logged) when it is missing or
// damaged.
struct StartMember {
    // The offsets in the view point into these bytes, so the two are kept together.
    std::vector<uint8_t> bytes;
    ScenInitView view;
};

bool ReadStartMember(const char* fileName, StartMember& member) {
    // From here the scenario's archive may be the open one, on failure too. The callers go back
    // with BackToTownArchive when they have finished reading.
    const ScenarioArchiveOpen opened = OpenScenarioArchive(fileName);
    if (opened != ScenarioArchiveOpen::Changed && opened != ScenarioArchiveOpen::Same) {
        LogFault(LogChannel::Archive, fileName, "the scenario archive cannot be read; it is left off the list");
        return false;
    }
    member.bytes.assign(kMapMemberBytes, 0);
    size_t loaded = 0;
    if (!LoadArchiveFile(kStartMember, member.bytes.data(), member.bytes.size(), &loaded)) {
        LogFault(LogChannel::Script, std::string(fileName) + " " + kStartMember,
                 "missing or larger than 65536 bytes; the scenario is left off the list");
        return false;
    }
    // Cut to what was loaded, so that the parser and WordAt stop at the end of the file and not of
    // the buffer.
    member.bytes.resize(loaded);
    std::string reason;
    if (!ParseScenInit(member.bytes.data(), member.bytes.size(), member.view, reason)) {
        LogFault(LogChannel::Script, std::string(fileName) + " " + kStartMember, reason);
        return false;
    }
    return true;
}

void BackToTownArchive() {
    OpenTownArchive();
    // The remembered name is emptied along with the switch, as the scenario archive is no longer
    // the open one.
    LastScenarioArchive[0] = '\0';
}

uint16_t WordAt(const StartMember& member, size_t offset) {
    // The low byte comes first: 02 80 reads as 0x8002. Past the end the answer is the end code, so
    // a text without one still stops.
    return offset + 2 <= member.bytes.size()
               ? static_cast<uint16_t>(member.bytes[offset] | member.bytes[offset + 1] << 8)
               : kTextEnd;
}

// A code that is no glyph of the font and no picture shows as the blank cell.
uint16_t Shown(uint16_t code) { return code < kFontGlyphCount ? code : 0; }

// The title's glyphs up to its end; with the colon rule a title holding "：" loses its first six.
std::vector<uint16_t> Title(const StartMember& member, bool colonRule) {
    // The font's code for the full-width colon, looked up once and kept.
    static const uint16_t colon = [] {
        uint16_t g[2];
        SjisToGlyphs(Sjis("："), 2, g, 2);
        return g[0];
    }();
    std::vector<uint16_t> glyphs;
    for (size_t at = member.view.offsets[kSectionTitle];; at += 2) {
        const uint16_t code = WordAt(member, at);
        // The length limit also ends a title that runs on without its end code.
        if (code == kTextEnd || glyphs.size() >= kMenuItemGlyphs) break;
        glyphs.push_back(code);
    }
    if (colonRule && std::find(glyphs.begin(), glyphs.end(), colon) != glyphs.end()) {
        // The colon may stand anywhere, and six glyphs are dropped whatever its place. A title of
        // 20 glyphs keeps 14; one shorter than six ends up empty.
        glyphs.erase(glyphs.begin(), glyphs.begin() + std::min<size_t>(kTitleSkip, glyphs.size()));
    }
    return glyphs;
}

// A blank row with the title over it from its first cell, no wider than the row.
void SetRow(uint32_t item, const std::vector<uint16_t>& title, uint32_t attr, int32_t row, int32_t value) {
    SetTownItem(kListWindow, item, MenuText(Sjis(kBlankRow)), attr, 0, row, value);
    MenuItem& out = TownMenuList(kListWindow)[item];
    // The blank row already has its full length, so a short title also wipes out the rest of a
    // longer one shown before.
    for (size_t i = 0; i < title.size() && i < kRowGlyphs; ++i) out.glyph[i] = Shown(title[i]);
}

void BlankRow(uint32_t item, int32_t row) { SetRow(item, {}, kAttrHeading, row, kValueNone); }

uint32_t ClearedBitCount(const CharacterRecord& record) {
    // Counts the scenarios a character has cleared, one bit each across three words.
    return std::popcount(record.cleared[0]) + std::popcount(record.cleared[1]) + std::popcount(record.cleared[2]);
}

void WriteNumber(uint32_t item, uint32_t number) {
    MenuItem& out = TownMenuList(kListWindow)[item];
    uint16_t digits[4];
    // Two cells are written, so larger numbers stop at 99. The item must have been set up before,
    // since only its glyphs change.
    NumberToGlyphs(digits, 4, static_cast<int32_t>(std::min<uint32_t>(number, 99)), 2, false, 0);
    out.glyph[0] = digits[0];
    out.glyph[1] = digits[1];
}

void TalkAt(const char* text, uint32_t attr, int32_t column, int32_t row, uint32_t width) {
    ShowTalk(MenuText(Sjis(text)), attr, MenuText(static_cast<const char*>(nullptr)), 0,
             MenuText(static_cast<const char*>(nullptr)), 0);
    OpenWindow(TalkItems, kWindowTalk,
               {.column = column, .row = row, .width = width, .height = 1, .kind = WindowKind::Display,
                .horizontal = true});
}

void ChooseEntry(uint32_t index, int32_t column) {
    if (index >= ScenarioCount) return;
    // The file name is copied here and used at departure, so turning the page afterwards does not
    // change the choice.
    std::memcpy(ChosenScenarioFile, ScenarioList[index], kScenarioFileNameBytes);
    // Fills the description items, so it has to come before the window opens on them. It also sets
    // ScenarioHasGuest, which DescriptionShown reads.
    ShowScenarioDescription(index);
    OpenWindow(TownMenuList(kDescriptionWindow), kDescriptionWindow,
               {.column = column, .row = 6, .width = 16, .height = 10, .kind = WindowKind::Display});
    ScenarioPictureState = kScenarioPictureShown;
    if (GameTownScreen != nullptr) GameTownScreen->ShowPicture(ChosenScenarioFile);
}

void TurnPage() {
    // The rows change in place while the window stays open, so only two parts are redrawn: the
    // seven lines of the list, from 16 to 128 pixels down, and the right arrow's 32 by 32 pixels.
    BuildScenarioList(ScenarioPage);
    const WindowRecord& w = Windows[kListWindow];
    SetRedrawRegion(w.x + 16, w.x + static_cast<int32_t>(w.width + 1) * 16, w.y + 16, w.y + 128, 2);
    const MenuItem& arrow = TownMenuList(kListWindow)[kRightArrowItem];
    const int32_t ax = w.x + static_cast<int32_t>(arrow.x), ay = w.y + static_cast<int32_t>(arrow.y);
    SetRedrawRegion(ax, ax + 32, ay, ay + 32, 3);
    RedrawRegionKeep[2] = 1;
    RedrawRegionKeep[3] = 1;
}

void ListChoice(int32_t value) {
    if (value >= 0 && value < static_cast<int32_t>(kScenarioRows)) {
        // The page is an entry offset in steps of five, and entry 0 is left out of the pages. Row
        // 2 on the second page is 5 + 2 + 1 = entry 8.
        ChooseEntry(ScenarioPage + static_cast<uint32_t>(value) + 1, 20);
    } else if (value == static_cast<int32_t>(kExtraRow)) {
        ChooseEntry(0, 19);
    } else if (value == kPreviousPage && ScenarioPage > 0) {
        ScenarioPage -= kScenarioRows;
        TurnPage();
    } else if (value == kNextPage && ScenarioPage + kScenarioRows + 1 < ScenarioCount) {
        // Moves on only if the next page has an entry. With 12 entries the offset goes 0, 5, 10
        // and stops there, as entry 16 does not exist.
        ScenarioPage += kScenarioRows;
        TurnPage();
    }
}

void DescriptionShown() {
    // The description window's call decides what appears beside it: the refusal, or the question
    // whether to set out.
    if (ScenarioHasGuest != 0 && PartyCount() == kPartySize) {
        // A scenario that brings a guest needs room in the party.
        TalkAt("パーティーが４人で編成されています！", kAttrHeading, 19, 18, 18);
        SetMessagePage(MenuText(static_cast<const char*>(nullptr)), 0, MenuText(static_cast<const char*>(nullptr)),
                       0, MenuText(static_cast<const char*>(nullptr)), 0, 0);
        PlaySe(kSeRefusal, false);
    } else {
        TalkAt("冒険に出発しますか？", kAttrNormal, 20, 18, 10);
    }
}

// The scenario loader's way back into the town: a map named the town.
void EnterTownFromScenario() {
    // The town's state and screen are prepared before the mode changes to the town.
    InnState = kInnPending;
    TownFadeIn.requested = 1;
    if (GameTownScreen != nullptr) GameTownScreen->Enter();
    GameMode = kModeTown;
    RequestInnBgm();
}

}  // namespace

uint32_t ScenarioNumberOf(const char* fileName, uint32_t withoutDot) {
    const char* dot = std::strchr(fileName, '.');
    if (dot == nullptr) return withoutDot;
    uint32_t number = 0;
    // Takes up to three characters before the dot and skips those that are no digits.
    // "SCEN012.BIN" gives 12; a name with fewer characters before the dot starts at its beginning.
    for (const char* p = dot - std::min<ptrdiff_t>(3, dot - fileName); p < dot; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p))) number = number * 10 + static_cast<uint32_t>(*p - '0');
    }
    return number;
}

void EnumerateScenarios() {
    std::vector<std::string> names;
    for (const std::string& name : platform::ListFiles("SCEN\\SCEN???.BIN")) {
        // The pattern's question marks admit more than digits, so the names are checked again.
        if (!ScenarioFileName(name)) continue;
        // Two names that differ only in upper and lower case count as one scenario, and the first
        // found stays.
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return strcasecmp(n.c_str(), name.c_str()) == 0; });
        if (!seen) names.push_back(name);
    }
    // With names of equal length and three digits, this order is also the order of the numbers.
    // The list depends on it: entry 0 is the extra scenario, and a sequel looks at the entry
    // before it.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    if (names.size() > kMaxScenarios) names.resize(kMaxScenarios);
    if (ClearFlag == 0) {
        // While ClearFlag is 0, scenarios 1 to 5 are left out. This happens after the cut to
        // kMaxScenarios, so names cut off there do not move up into the gap.
        std::erase_if(names, [](const std::string& n) {
            const uint32_t number = ScenarioNumberOf(n.c_str(), 0);
            return number >= 1 && number <= 5;
        });
    }
    ScenarioCount = static_cast<uint32_t>(names.size());
    // The zero fill ends the names, since the copy leaves at least the last byte of an entry
    // untouched.
    std::memset(ScenarioList, 0, sizeof ScenarioList);
    for (uint32_t i = 0; i < ScenarioCount; ++i) {
        std::memcpy(ScenarioList[i], names[i].data(), std::min(names[i].size(), kScenarioFileNameBytes - 1));
    }
}

void LoadScenarioTitles() {
    for (uint32_t i = 0; i < ScenarioCount; ++i) {
        StartMember member;
        // One unreadable scenario costs only its own title; the others are still loaded.
        if (!ReadStartMember(ScenarioList[i], member)) continue;
        const uint32_t number = ScenarioNumberOf(ScenarioList[i], 0);
        if (number >= kScenarioTitles) continue;
        std::vector<uint16_t> title = Title(member, true);
        // Control codes and pictures become blank cells before the title is stored.
        std::transform(title.begin(), title.end(), title.begin(), Shown);
        SetScenarioTitle(number, title.data(), title.size());
    }
    BackToTownArchive();
}

bool ClearedByWholeParty(uint32_t index) {
    if (index >= ScenarioCount || std::strchr(ScenarioList[index], '.') == nullptr) return false;
    const uint32_t number = ScenarioNumberOf(ScenarioList[index], 0);
    // One member who has not cleared it is enough for false. Members without a valid record are
    // passed over, and with nobody in the party the answer is true.
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        const CharacterRecord* record = PartyRecord(i);
        if (record != nullptr && !ScenarioCleared(*record, number)) return false;
    }
    return true;
}

void BuildScenarioList(uint32_t page) {
    // Starts as open and is closed by any member with fewer than ten cleared scenarios: 12, 15 and
    // 9 keep the extra row shut.
    ExtraScenarioOpen = 1;
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        const CharacterRecord* record = PartyRecord(i);
        if (record != nullptr && ClearedBitCount(*record) < kClearedBitsForExtra) ExtraScenarioOpen = 0;
    }
    for (uint32_t r = 0; r < kScenarioRows; ++r) g_marks[r] = 0;
    g_marks[kExtraRow] = 0;
    for (uint32_t r = 0; r < kScenarioRows; ++r) {
        // Entry 0 is kept for the extra row, so the first page begins at entry 1 and the second at
        // entry 6.
        const uint32_t i = page + 1 + r;
        if (i >= ScenarioCount) {
            // Past the last entry, this row and those below it are blanked together, so nothing
            // stays from the page before.
            for (uint32_t rest = r; rest < kScenarioRows; ++rest) BlankRow(rest, static_cast<int32_t>(rest));
            break;
        }
        StartMember member;
        if (!ReadStartMember(ScenarioList[i], member)) {
            // A scenario that cannot be read cannot be chosen.
            BlankRow(r, static_cast<int32_t>(r));
            continue;
        }
        const std::vector<uint16_t> title = Title(member, true);
        const bool sequel = (member.view.startFlags & kStartSequel) != 0;
        const int32_t row = static_cast<int32_t>(r);
        // Tested before the sequel rule, so a scenario the whole party has cleared can be chosen
        // again whatever comes before it.
        if (ClearedByWholeParty(i)) {
            SetRow(r, title, kAttrHeading, row, row);
            // Cleared scenarios alone get 2; the other readable rows get 1, whether they can be
            // chosen or not.
            g_marks[r] = 2;
        } else if (!sequel || ClearedByWholeParty(i - 1)) {
            // A sequel opens once the whole party has cleared the entry before it in the list.
            // Entry 4 looks at entry 3, even when that one stands on the same page.
            SetRow(r, title, kAttrNormal, row, row);
            g_marks[r] = 1;
        } else {
            // The title can be read but not chosen, because the row carries no value.
            SetRow(r, title, kAttrGreyed, row, kValueNone);
            g_marks[r] = 1;
        }
    }
    StartMember extra;
    // The file is read last, so a closed extra row opens no archive.
    if (ExtraScenarioOpen != 0 && ScenarioCount > 0 && ReadStartMember(ScenarioList[0], extra)) {
        // The colon rule is off here, so the title keeps its first six glyphs.
        SetRow(kExtraRow, Title(extra, false), kExtraAttr, static_cast<int32_t>(kExtraRow),
               static_cast<int32_t>(kExtraRow));
    } else {
        BlankRow(kExtraRow, static_cast<int32_t>(kExtraRow));
    }
    SetTownItem(kListWindow, kCancelItem, MenuText(Sjis("キャンセル　　　　　　　　　　　")), kAttrHeading, 0, 6,
                kValueCancel);
    // Six entries fit on one page, the extra one and five rows; arrows and page numbers start with
    // the seventh.
    if (ScenarioCount >= 7) {
        SetTownItem(kListWindow, 7, MenuText(MenuCode::LeftArrow), kAttrHighlight, 4, 7, kPreviousPage);
        WriteNumber(kPageItem, page / kScenarioRows + 1);
        // Rounds up over the entries without the extra one: 7 entries give (6 + 4) / 5 = 2 pages,
        // and 6 give 1.
        WriteNumber(kPagesItem, (ScenarioCount - 1 + kScenarioRows - 1) / kScenarioRows);
    }
    for (uint32_t r = 0; r < 6; ++r) {
        MenuItem& mark = TownMenuList(kListWindow)[kFirstMarkItem + r];
        mark.glyph[0] = g_marks[r] == 0 ? kGlyphSpace : kMarkPicture;
        mark.attr = g_marks[r] == 2 ? kAttrNormal : kAttrGreyed;
    }
    BackToTownArchive();
}

// Lays the description out as menu items, where one item holds a run of glyphs of a single colour
// on a single row. A new item begins with a new row or after a colour change.
void ShowScenarioDescription(uint32_t index) {
    MenuItem* items = TownMenuList(kDescriptionWindow);
    const uint32_t capacity = TownMenuCapacity(kDescriptionWindow);
    uint32_t next = 0;
    StartMember member;
    if (index < ScenarioCount && ReadStartMember(ScenarioList[index], member)) {
        // A description that uses a guest section marks the scenario as bringing one;
        // DescriptionShown then refuses a full party.
        ScenarioHasGuest = member.view.offsets[kSectionGuest] != 0 ? 1 : 0;
        uint32_t attr = kAttrNormal;
        int32_t row = 0;
        uint32_t column = 0;
        MenuItem* open = nullptr;
        auto begin = [&] {
            // One slot is held back for the end item. False means there is no room, and the layout
            // stops there.
            if (next + 1 >= capacity) return false;
            SetTownItem(kDescriptionWindow, next, MenuText(Sjis(kBlankRow)), attr, static_cast<int32_t>(column), row,
                        kValueNone);
            open = &items[next++];
            // The item was set up as a whole blank row; with the count at 0 the glyphs are written
            // from its first cell.
            open->count = 0;
            return true;
        };
        auto end = [&] {
            if (open == nullptr) return;
            open->glyph[open->count] = kGlyphEnd;
            open = nullptr;
        };
        // A line that filled its sixteen cells has begun the next one already: a new-line code
        // right after it makes no empty line.
        bool wrapped = false;
        size_t at = member.view.offsets[kSectionDescription];
        // Stops at the end code, at 29 rows, or when the items run out. The step of two bytes also
        // runs after a continue.
        for (bool done = false; !done && row < static_cast<int32_t>(kDescriptionLines); at += 2) {
            const uint16_t code = WordAt(member, at);
            if (code < kTextEnd) {
                wrapped = false;
                if (open == nullptr && !begin()) break;
                open->glyph[open->count++] = Shown(code);
                // The sixteenth glyph closes the item at once and moves to the next row.
                if (++column == kRowGlyphs) {
                    end();
                    ++row;
                    column = 0;
                    wrapped = true;
                }
            } else if (code == kTextNewLine) {
                if (wrapped) {
                    wrapped = false;
                    continue;
                }
                if (column == 0 && open == nullptr) {
                    // An empty line: a blank item of its own.
                    if (next + 1 >= capacity) break;
                    SetTownItem(kDescriptionWindow, next++, MenuText(Sjis(kBlankRow)), attr, 0, row, kValueNone);
                }
                end();
                ++row;
                column = 0;
            } else if (code == kTextColour) {
                wrapped = false;
                // The colour number is the word behind the code. This steps onto it, and the
                // loop's own step then passes it. Numbers from 9 up leave the colour as it was.
                at += 2;
                static const uint32_t kColours[9] = {247, 240, 241, 242, 243, 244, 245, 246, 247};
                const uint16_t pick = WordAt(member, at);
                if (pick < 9) attr = kColours[pick];
                // An item has one colour, so a change in the middle of a row closes it and goes on
                // in a new item from the current column. After five glyphs the second item starts
                // in column 5 of the same row. With no item open, the colour waits for the next
                // one.
                if (open != nullptr && open->count > 0) {
                    end();
                    if (!begin()) break;
                }
            } else if (code == kTextEnd) {
                end();
                done = true;
            }
        }
        // A text that ran out of rows still gets its last item closed.
        end();
    }
    // With nothing read, next is 0 and the description is simply empty.
    SetEndItem(items[std::min(next, capacity - 1)]);
    BackToTownArchive();
    // Showing a description already sets the scenario number. An index outside the list, or a name
    // without a dot, gives 1.
    Saved.scenarioNumber = index < ScenarioCount ? ScenarioNumberOf(ScenarioList[index], 1) : 1;
}

void OpenScenarioList() {
    BuildScenarioList(ScenarioPage);
    // With page arrows the list is one cell taller; it always has seven rows.
    OpenWindow(TownMenuList(kListWindow), kListWindow,
               {.column = 2, .row = 8, .width = 17, .height = ScenarioCount < 7 ? 7u : 8u, .columns = 1, .rows = 7});
}

void HandleScenarioWindows() {
    if (TownWindowId == kListWindow) {
        // The list acts on the value chosen, while the description window below ignores it and
        // asks its question.
        ListChoice(MenuChoice);
    } else if (TownWindowId == kDescriptionWindow) {
        DescriptionShown();
    }
}

void DepartOnScenario() {
    for (uint32_t i = 0; i < PartyCount(); ++i) {
        const CharacterRecord* record = PartyRecord(i);
        // The scenario works on copies, so the party's records are taken from the roster at
        // departure.
        if (record != nullptr) Saved.party[i] = *record;
    }
    FadeOut(16, 0);
    GameMode = kModeTransition;
    LoadMagicGraphics();
    LoadSpellFrameTables();
    ScenarioPictureState = kScenarioPictureNone;
    // Cleared before the copy, so that nothing of a longer earlier name stays behind; the copy is
    // held to the smaller of the two arrays.
    std::memset(Saved.scenarioArchive, 0, sizeof Saved.scenarioArchive);
    std::memcpy(Saved.scenarioArchive, ChosenScenarioFile, std::min(sizeof Saved.scenarioArchive, sizeof ChosenScenarioFile));
    // The start itself waits for FinishScenarioStart.
    StartScenarioNextTurn(kStartNew);
}

// Keeps one mode only: a second call before the start replaces the first.
void StartScenarioNextTurn(uint32_t mode) { g_waitingStart = mode; }

bool FinishScenarioStart() {
    // False means nothing was waiting. True means an attempt was made, whether it succeeded or
    // not.
    if (g_waitingStart == kNoScenarioStart) return false;
    const uint32_t mode = g_waitingStart;
    // Taken off the queue before the attempt, so that a failing start is not tried again on the
    // next call.
    g_waitingStart = kNoScenarioStart;
    if (StartScenario(mode) != 0) {
        GameMode = kModeScenario;
        return true;
    }
    if (mode == kStartNew) ScenarioListShown = 0;
    StayInTown();
    return true;
}

void StayInTown() {
    GameMode = kModeTown;
    FadeIn(16, kFullBrightness);
    // The message cannot open here, as other windows may still be closing, so only the flag is
    // set.
    g_cannotStart = true;
}

bool AnnounceScenarioFailure() {
    // The message waits for an open window, and the flag stays set until then.
    if (!g_cannotStart || WindowStackDepth == 0) return false;
    // Once the question and the windows that close with it are gone.
    const WindowId top = TownWindowId;
    // While one of these windows is on top or the top window is busy, the answer is false and a
    // later call tries again.
    if (top == kWindowYesNo || top == kWindowTalk || top == kDescriptionWindow || top == kWindowLoad ||
        (Windows[top].flags & kWindowBusy) != 0) {
        return false;
    }
    g_cannotStart = false;
    // The talk closes after its page as a departure's refusal does.
    PendingCommand = kCommandDepart;
    ScenarioListShown = 0;
    const MenuText none{static_cast<const char*>(nullptr)};
    ShowTalk(MenuText(Sjis("このシナリオは開始できません")), kAttrHeading, none, 0, none, 0);
    OpenWindow(TalkItems, kWindowTalk,
               {.column = 12, .row = 6, .width = 14, .height = 1, .kind = WindowKind::Display, .horizontal = true});
    SetMessagePage(none, 0, none, 0, none, 0, 0);
    PlaySe(kSeRefusal, false);
    return true;
}

// The entry function is private to this file, so the hook is how the loader reaches it; it has to
// be installed before a scenario can lead back to the town.
void InstallScenarioTownHooks() { SetEnterTownHook(&EnterTownFromScenario); }
