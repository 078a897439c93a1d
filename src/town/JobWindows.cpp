// Changing jobs and passing time. The job list shows every job in the colour of what the chosen
// character may do with it, the details window follows the pointer with the job's pay and yearly
// stat changes, and a job the character cannot take explains its conditions instead.
#include "town/JobWindows.h"

#include "engine/GameGlobals.h"
#include "gamedata/Jobs.h"
#include "gamedata/PassYears.h"
#include "gamedata/Prices.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "town/StatusWindow.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownWindows.h"

namespace {

constexpr uint32_t kMostYears = 100;
// Pass-time window values and items.
enum : int32_t { kPassTimeGo = 0, kFewerYears = 4, kMoreYears = 5 };
constexpr uint32_t kYearCountItem = 2;
// Job details items: the pay, then the value of each stat at 3, 5, .., 15.
constexpr uint32_t kPayItem = 1;
constexpr uint32_t kFirstChangeItem = 3;

const char* const kConditionRows[kStatCount] = {
    "　ＳＴＲ　　＊＊　", "　ＩＮＴ　　＊＊　", "　ＰＲＴ　　＊＊　", "　ＭＧＲ　　＊＊　",
    "　ＶＩＴ　　＊＊　", "　ＤＥＸ　　＊＊　", "　ＫＲＭ　　＊＊　",
};
// The age stages a job allows, by its stage mask: Y young, A adult, O old, ＊ not allowed.
const char* const kStageCodes[8] = {"＊＊＊　", "＊＊Ｏ　", "＊Ａ＊　", "＊ＡＯ　",
                                    "Ｙ＊＊　", "Ｙ＊Ｏ　", "ＹＡ＊　", "ＹＡＯ　"};
// The minimum's sign cell and two digits start at this cell of a condition row.
constexpr uint32_t kConditionNumberCell = 5;
constexpr int32_t kShownMinimumMost = 99;

auto& jobShown = townGame.jobShown;

CharacterRecord& Chosen() { return Saved.roster[SelectedCharacter < kRosterSize ? SelectedCharacter : 0]; }

bool Settled(WindowId id) { return (Windows[id].flags & kWindowBusy) == 0; }

void OpenJobList() {
    OpenWindow(TownMenuList(kWindowJobs), kWindowJobs,
               {.column = 12, .row = 4, .width = 15, .height = 20, .columns = 3, .rows = 20, .findHighlight = true});
}

// The details of the job under the pointer, redrawn only when another job comes under it.
void FollowPointer() {
    const MenuItem* jobs = TownMenuList(kWindowJobs);
    int32_t job = -1;
    for (uint32_t j = 0; j < kJobCount; ++j) {
        if (jobs[j].highlight != 0) job = static_cast<int32_t>(j);
    }
    if (job < 0 || job == jobShown) return;
    jobShown = job;
    MenuItem* details = TownMenuList(kWindowJobDetails);
    const int32_t pay = PriceWithModifier(JobTable[job].pay, KrmWithEquipment(Chosen()));
    SetNumberItem(details[kPayItem], pay, 2, false);
    for (uint32_t k = 0; k < kStatCount; ++k) {
        const int32_t change = JobStatChanges[job][k];
        SetNumberItem(details[kFirstChangeItem + 2 * k], change == kNoMinimum ? 0 : change, 1, true);
    }
    const WindowRecord& w = Windows[kWindowJobDetails];
    const int32_t left = w.x + static_cast<int32_t>(details[kPayItem].x);
    const int32_t top = w.y + static_cast<int32_t>(details[kPayItem].y);
    SetRedrawRegion(left, left + 32, top, top + 16 * static_cast<int32_t>(kStatCount + 1), FindFreeRegionSlot());
}

void TakeJob(uint32_t job) {
    CharacterRecord& record = Chosen();
    MenuItem* jobs = TownMenuList(kWindowJobs);
    if (record.job < kJobCount) jobs[record.job].attr = kAttrNormal;
    jobs[job].attr = kAttrHeading;
    record.job = job;
    SetMenuItem(TalkItems[0], MenuText(JobName(job)), kAttrHeading, 0, 0, kValueNone);
    SetMenuItem(TalkItems[1], TalkText("に転職しました。"), kAttrNormal, 5, 0, kValueNone);
    SetEndItem(TalkItems[2]);
    OpenWindow(TalkItems, kWindowTalk,
               {.column = 13, .row = 11, .width = 13, .height = 1, .kind = WindowKind::Display});
    EmptyPage(0);
    PlaySe(kSeYes, false);
}

// A job the character cannot take: its stat minima and the age stages it allows. Race and sex
// are not told.
void ShowConditions(uint32_t job) {
    const JobRecord& row = JobTable[job];
    SetMenuItem(TalkItems[0], TalkText("この職業に就く条件"), kAttrNormal, 0, 0, kValueNone);
    for (uint32_t k = 0; k < kStatCount; ++k) {
        MenuItem& item = TalkItems[1 + k];
        SetMenuItem(item, TalkText(kConditionRows[k]), kAttrHeading, 0, static_cast<int32_t>(1 + k), kValueNone);
        if (row.minimum[k] == kNoMinimum) continue;
        int32_t minimum = row.minimum[k];
        if (minimum > kShownMinimumMost) minimum = kShownMinimumMost;
        if (minimum < -kShownMinimumMost) minimum = -kShownMinimumMost;
        item.glyph[kConditionNumberCell] = minimum < 0 ? kGlyphMinus : kGlyphSpace;
        NumberToGlyphs(item.glyph + kConditionNumberCell + 1, 2, minimum < 0 ? -minimum : minimum, 2, false,
                       kGlyphSpace);
    }
    SetMenuItem(TalkItems[8], TalkText("　ＡＧＥ　"), kAttrHeading, 0, 8, kValueNone);
    MenuItem& age = TalkItems[8];
    const MenuText code = TalkText(kStageCodes[row.stageMask & 7]);
    age.count += SjisToGlyphs(code.text, code.length, age.glyph + age.count, kMenuItemGlyphs - age.count);
    SetEndItem(TalkItems[9]);
    OpenWindow(TalkItems, kWindowTalk,
               {.column = 15, .row = 9, .width = 9, .height = 9, .kind = WindowKind::Display});
    EmptyPage(0);
    PlaySe(kSeRefusal, false);
}

void JobChosen(int32_t value) {
    if (value < 0 || value >= static_cast<int32_t>(kJobCount)) return;
    const uint32_t job = static_cast<uint32_t>(value);
    if (TownMenuList(kWindowJobs)[job].attr == kAttrGreyed) {
        ShowConditions(job);
    } else {
        TakeJob(job);
    }
}

void ShowYearCount() {
    MenuItem& count = TownMenuList(kWindowPassTime)[kYearCountItem];
    SetNumberItem(count, static_cast<int32_t>(YearsToPass), 3, false);
    const WindowRecord& w = Windows[kWindowPassTime];
    const int32_t left = w.x + static_cast<int32_t>(count.x), top = w.y + static_cast<int32_t>(count.y);
    SetRedrawRegion(left, left + 48, top, top + 16, FindFreeRegionSlot());
}

void PassTimeChoice(int32_t value) {
    switch (value) {
        case kFewerYears:
            if (YearsToPass > 1) --YearsToPass;
            ShowYearCount();
            break;
        case kMoreYears:
            if (YearsToPass < kMostYears) ++YearsToPass;
            ShowYearCount();
            break;
        case kPassTimeGo:
            Windows[kWindowPassTime].flags |= kWindowClosing;
            PassYears(YearsToPass);
            break;
        default: break;
    }
}

}  // namespace

void ChangeJobOfChosenCharacter() {
    const CharacterRecord& record = Chosen();
    MenuItem* jobs = TownMenuList(kWindowJobs);
    for (uint32_t j = 0; j < kJobCount; ++j) {
        jobs[j].highlight = 0;
        const bool fits = MeetsJobRequirements(record, j);
        jobs[j].attr = !fits ? kAttrGreyed : (j == record.job ? kAttrHeading : kAttrNormal);
    }
    if (record.job < kJobCount) jobs[record.job].highlight = 1;
    jobShown = -1;
    OpenWindow(TownMenuList(kWindowJobDetails), kWindowJobDetails,
               {.column = 29, .row = 16, .width = 5, .height = 8, .kind = WindowKind::Display, .horizontal = true});
}

void OpenPassTimeWindow() {
    YearsToPass = 1;
    SetNumberItem(TownMenuList(kWindowPassTime)[kYearCountItem], 1, 3, false);
    OpenWindow(TownMenuList(kWindowPassTime), kWindowPassTime,
               {.column = 13, .row = 12, .width = 12, .height = 2, .columns = 1, .rows = 2});
}

void HandleJobWindows() {
    const WindowId top = TownWindowId;
    const int32_t value = MenuChoice;
    switch (top) {
        case kWindowJobDetails:
            // The details window has opened: the job list follows, on the character's job.
            if (Settled(top) && Windows[top].kind == WindowKind::Display) OpenJobList();
            break;
        case kWindowJobs:
            if (value == kValueNone) FollowPointer();
            else JobChosen(value);
            break;
        case kWindowPassTime: PassTimeChoice(value); break;
        default: break;  // the years notice: any choice closes it, as a cancel does
    }
}
