/*
 * Lets years pass for the saved roster and turns what happened into pages for the talk window.
 * PassYears repeats OneYear, which ages the party, then those at home, then handles work and
 * training, and notes roster indices in a YearEvents. ComposeReport reads names through those
 * indices into LastYearReport before it deletes anyone, because a deletion shifts the roster.
 * PublishReport then copies the sections to the window items. The years stop early once somebody
 * dies or turns to ash, so those two lists cover a single year, while the trained and dismissed
 * may come from several.
 */
#include "gamedata/PassYears.h"

#include <climits>
#include <initializer_list>
#include <cstring>

#include "gamedata/Bargain.h"
#include "gamedata/Jobs.h"
#include "gamedata/Neighbours.h"
#include "gamedata/Prices.h"
#include "engine/Random.h"
#include "gamedata/Roster.h"
#include "gamedata/SavedState.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

// Roster indices, in the order the year's events happened to them.
struct IndexList {
    uint32_t count = 0;
    uint32_t index[kRosterSize] = {};

    void Add(uint32_t i) {
        if (count < kRosterSize) {
            index[count++] = i;
        }
    }
    bool Holds(uint32_t i) const {
        for (uint32_t k = 0; k < count; ++k) {
            if (index[k] == i) {
                return true;
            }
        }
        return false;
    }
};

struct YearEvents {
    IndexList died, ash, dismissed, trained;
};

uint32_t RosterCount() { return Saved.rosterCount < kRosterSize ? Saved.rosterCount : kRosterSize; }

// Keeps a stat between -statMax and statMax.
void ClampStat(const CharacterRecord& record, int32_t& stat) {
    const int32_t limit = static_cast<int32_t>(record.statMax);
    stat = stat > limit ? limit : stat < -limit ? -limit : stat;
}

void CountDownCommissions() {
    for (uint32_t s = 0; s < kCommissionSlots; ++s) {
        // Empty slots do not count. The number runs on below zero for an overdue item, which
        // LostCommissionsSection relies on, and the INT_MIN test keeps the decrement from
        // overflowing.
        if (!Saved.commissionItems[s].Empty() && Saved.commissionYears[s] > INT_MIN) {
            --Saved.commissionYears[s];
        }
    }
}

void DieOfOldAge(uint32_t i, YearEvents& events) {
    Saved.roster[i].status = kStatusDiedOfOldAge;
    events.died.Add(i);
}

// Party members age and may die of old age; the dead among them do not count towards ash.
void PartyMemberYear(uint32_t i, YearEvents& events) {
    CharacterRecord& record = Saved.roster[i];
    if (record.ageingStop != 0) {
        return;
    }
    // The year that brings age up to lifespan is still lived; death comes the year after. With a
    // lifespan of 60, a character of 59 turns 60 now and dies next year.
    if (record.age < record.lifespan) {
        AgeOneYear(record);
    } else {
        DieOfOldAge(i, events);
    }
}

void StayingHomeYear(uint32_t i, YearEvents& events) {
    CharacterRecord& record = Saved.roster[i];
    if (record.ageingStop != 0) {
        return;
    }
    // The return keeps the year of death itself out of yearsSinceDeath, which starts to count a
    // year later.
    if (record.age >= record.lifespan && !record.Dead()) {
        DieOfOldAge(i, events);
        return;
    }
    if (!record.Dead() && record.yearsSinceDeath == 0) {
        AgeOneYear(record);
        return;
    }
    if (record.yearsSinceDeath < kYearsToAsh) {
        ++record.yearsSinceDeath;
        if (record.yearsSinceDeath == kYearsToAsh) {
            // kAshes replaces the count once the limit is reached, and the index goes on the list
            // by which ComposeReport deletes the character.
            record.yearsSinceDeath = kAshes;
            events.ash.Add(i);
        }
    }
}

void JobYear(uint32_t i, YearEvents& events) {
    CharacterRecord& record = Saved.roster[i];
    // A job number outside the table is paid and changed as kNoJob here. The check further down
    // uses the raw record.job, which then fails and resets it.
    const uint32_t job = record.job < kJobCount ? record.job : kNoJob;
    // EquipmentBonus is shared state, so this call must come right before the read of it below.
    ComputeEquipmentBonus(record);
    const int32_t pay =
        PriceWithModifier(JobTable[job].pay, record.stats[kStatKrm] + EquipmentBonus[kStatKrm]);
    record.gold = AddMoney(record.gold, pay);
    // Experience makes up for low pay: a pay of 10 brings 50, and a pay above 60 makes the amount
    // negative.
    record.exp = AddMoney(record.exp, 60 - int64_t{pay});
    for (uint32_t k = 0; k < kStatCount; ++k) {
        record.stats[k] += JobStatChanges[job][k];
        ClampStat(record, record.stats[k]);
    }
    // Checked after the pay and the stat changes, so a character whom this year's changes make
    // unfit still earns for the year and loses the job from the next.
    if (!MeetsJobRequirements(record, record.job)) {
        record.job = kNoJob;
        events.dismissed.Add(i);
    }
}

void TrainingYear(uint32_t i, YearEvents& events) {
    CharacterRecord& record = Saved.roster[i];
    // The field holds the kind of training plus kTrainingYear for each further year. A value of 3
    // + 2 * kTrainingYear is still running after the first year and comes down to 3 after the
    // second, which completes kind 3.
    if (record.training >= kTrainingYear) {
        record.training -= kTrainingYear;
    }
    if (record.training >= kTrainingYear || record.training == 0) {
        return;
    }
    const uint32_t kind = record.training;
    // Kinds 1 to kStatCount raise stats[kind - 1]; kinds 8 to 12 set flag bits 0 to 4, so kind 10
    // sets bit 2.
    if (kind >= 1 && kind <= kStatCount) {
        int32_t& stat = record.stats[kind - 1];
        const int32_t limit = static_cast<int32_t>(record.statMax);
        const int32_t raised = stat + static_cast<int32_t>(TrainingGain[record.Race()]);
        // Training stops at the limit but does not pull down a stat already above it: with limit
        // 20 and gain 7, 16 becomes 20 and 22 stays 22.
        stat = raised > limit ? (stat > limit ? stat : limit) : raised;
    } else if (kind >= 8 && kind <= 12) {
        record.flags |= 1u << (kind - 8);
    }
    record.training = 0;
    events.trained.Add(i);
}

// Returns true when nobody died or turned to ash, which tells PassYears to go on. The party pass
// comes first, so its deaths stand before those at home in the died list.
bool OneYear(YearEvents& events) {
    CountDownCommissions();
    const uint32_t count = RosterCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (InParty(Saved, i)) {
            Saved.roster[i].TemplePenance() = 0;
            Saved.roster[i].TemplePrayerState() = 0;
            PartyMemberYear(i, events);
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!InParty(Saved, i)) {
            Saved.roster[i].TemplePenance() = 0;
            Saved.roster[i].TemplePrayerState() = 0;
            StayingHomeYear(i, events);
        }
    }
    // Work and training: characters at home who are alive. The ageing stop leaves a character
    // wholly unchanged, so it skips these too.
    for (uint32_t i = 0; i < count; ++i) {
        const CharacterRecord& record = Saved.roster[i];
        if (InParty(Saved, i) || record.Dead() || record.ageingStop != 0) {
            continue;
        }
        // A character in training does not work, not even in the year the training ends. After
        // JobYear the training is still 0, so TrainingYear returns at once.
        if (record.training == 0) {
            JobYear(i, events);
        }
        TrainingYear(i, events);
    }
    ++YearsToAnnounce;
    return events.died.count == 0 && events.ash.count == 0;
}

// ---- the report

struct SectionWriter {
    // Points at the report section being filled. The row count is both the index of the next item
    // and its row in the window.
    MenuItem* items;
    uint32_t rows = 0;

    void NameRow(const uint16_t* name) {
        MenuItem& item = items[rows];
        SetMenuItem(item, Sjis("　　　　　　　　　　　"), kAttrHeading, 0, static_cast<int32_t>(rows),
                    kValueNone);
        for (uint32_t g = 0; g < kNameGlyphs - 1 && name[g] != kGlyphEnd; ++g) {
            item.glyph[g] = name[g];
        }
        ++rows;
    }
    void ItemNameRow(const ItemRecord& record) {
        SetMenuItem(items[rows], MenuText(record.name, strnlen(record.name, kItemNameBytes)),
                    kAttrHeading, 0, static_cast<int32_t>(rows), kValueNone);
        ++rows;
    }
    void Line(const char* utf8) {
        SetMenuItem(items[rows], Sjis(utf8), kAttrNormal, 0, static_cast<int32_t>(rows), kValueNone);
        ++rows;
    }
};

// Starts a section in the report; the caller adds its rows and then CloseSection.
SectionWriter OpenSection() {
    // Does not count the section yet. One left without CloseSection is simply written over by the
    // next OpenSection, which is how sections without names vanish.
    return SectionWriter{LastYearReport.sections[LastYearReport.sectionCount]};
}

void CloseSection(SectionWriter& section) {
    SetEndItem(section.items[section.rows]);
    // The highest section sets the window height, since the pages share one window.
    if (section.rows > LastYearReport.largestRows) {
        LastYearReport.largestRows = section.rows;
    }
    ++LastYearReport.sectionCount;
}

// A section of names from a list, leaving out the ones in `skip`. Names are read now, before
// any character is deleted.
void CharacterSection(const IndexList& list, const IndexList* skip,
                      std::initializer_list<const char*> lines) {
    SectionWriter section = OpenSection();
    for (uint32_t k = 0; k < list.count; ++k) {
        // Someone may finish training or lose a job in one year and die in a later one of the same
        // call; such a name is left to the section of the dead.
        if (skip == nullptr || !skip->Holds(list.index[k])) {
            section.NameRow(Saved.roster[list.index[k]].name);
        }
    }
    if (section.rows == 0) {
        return;
    }
    for (const char* line : lines) {
        section.Line(line);
    }
    CloseSection(section);
}

void LostCommissionsSection() {
    SectionWriter section = OpenSection();
    for (uint32_t s = 0; s < kCommissionSlots; ++s) {
        // An item is kept down to -10 and given up at -11. A cleared slot goes back to 0 and,
        // being empty, is not counted down, so it does not turn up here again.
        if (Saved.commissionYears[s] >= -10) {
            continue;
        }
        section.ItemNameRow(Saved.commissionItems[s]);
        for (uint32_t i = 0; i < RosterCount(); ++i) {
            // Characters store the slot number plus one, with 0 for no commission, so the link has
            // to be cleared along with the slot.
            if (Saved.roster[i].commissionSlot == s + 1) {
                Saved.roster[i].commissionSlot = 0;
            }
        }
        std::memset(&Saved.commissionItems[s], 0, sizeof(ItemRecord));
        Saved.commissionYears[s] = 0;
    }
    if (section.rows == 0) {
        return;
    }
    section.Line("は約束の魔法を付加しましたが");
    section.Line("お受け取りに来られないので");
    section.Line("処分させていただきました…。");
    CloseSection(section);
}

void ComposeReport(const YearEvents& events) {
    // Resets sectionCount and largestRows as well, which OpenSection and CloseSection build on.
    std::memset(&LastYearReport, 0, sizeof(LastYearReport));
    CharacterSection(events.trained, &events.died, {"は修行が終了しました！"});
    if (events.trained.count > 0 && LastYearReport.sectionCount == 0) {
        // Whenever a training ended, the dismissed go to the first message page, also when
        // everyone whose training ended has since died: the talk window then stays empty.
        SectionWriter empty = OpenSection();
        CloseSection(empty);
    }
    CharacterSection(events.dismissed, &events.died,
                     {"は現在の職業を解雇されて", "無職になりました…"});
    CharacterSection(events.ash, nullptr, {"の体は灰になりました…"});
    CharacterSection(events.died, nullptr, {"は安らかな眠りにつきました…"});
    RemakeCount = events.died.count;
    // The ash are deleted only now that every name above has been read: the list is in roster
    // order, so each deletion moves the later ones down by one.
    for (uint32_t k = 0; k < events.ash.count; ++k) {
        // With 2 and 5 on the list, 2 goes first and the old 5 is then deleted as 4. The indices
        // in the other lists no longer fit the roster after this.
        DeleteCharacter(events.ash.index[k] - k);
    }
    LostCommissionsSection();
}

void FillYearWindow() {
    SetMenuItem(YearWindowItems[0], Sjis("　　　"), kAttrHeading, 0, 0, kValueNone);
    NumberToGlyphs(YearWindowItems[0].glyph, 3, static_cast<int32_t>(YearsToAnnounce), 3, false,
                   kGlyphSpace);
    SetMenuItem(YearWindowItems[1], Sjis("年が経過しました…"), kAttrNormal, 3, 0, kValueNone);
    SetEndItem(YearWindowItems[2]);
}

void PublishReport() {
    if (LastYearReport.sectionCount == 0) {
        return;
    }
    for (uint32_t s = 0; s < LastYearReport.sectionCount; ++s) {
        // The first section fills the talk window and the rest wait as pages: three sections go to
        // TalkItems, MessagePages[0] and MessagePages[1], and YearReportPage becomes 2, the number
        // of pages still to come.
        MenuItem* target = s == 0 ? TalkItems : MessagePages[s - 1];
        std::memcpy(target, LastYearReport.sections[s], sizeof(LastYearReport.sections[s]));
    }
    RememberWindowForReopen(TalkItems, kWindowTalk,
                            {.column = 12, .row = 6, .width = 14, .height = LastYearReport.largestRows + 1,
                             .kind = WindowKind::Display});
    YearReportPage = LastYearReport.sectionCount - 1;
}

}  // namespace

// Adds a year and its effect. Young and adult characters move on one portrait when the age equals
// the threshold for their race, such as 40 and 60 for race 0; in the last stage a year costs one
// point of a random stat.
void AgeOneYear(CharacterRecord& record) {
    ++record.age;
    const uint32_t race = record.Race();
    switch (record.AgeStage()) {
        case kStageYoung:
            record.portrait += record.age == AdultAge[race] ? 1 : 0;
            break;
        case kStageAdult:
            record.portrait += record.age == OldAge[race] ? 1 : 0;
            break;
        default: {
            SeedRandomFromClock();
            int32_t k = Random() % 8;
            // The draw gives 8 values for 7 stats; drawing again on 7 keeps the stats equally
            // likely, where a remainder would favour the first.
            while (k >= static_cast<int32_t>(kStatCount)) {
                k = Random() % 8;
            }
            const int32_t floor = -static_cast<int32_t>(record.statMax);
            // A stat already at -statMax loses nothing, and no other stat is picked in its place.
            if (record.stats[k] > floor) {
                --record.stats[k];
            }
            break;
        }
    }
}

// Even with n at 0 the report is composed and a bargain may be made, so overdue commissions are
// still cleared.
void PassYears(uint32_t n) {
    YearReportPage = 0;
    YearsToAnnounce = 0;
    YearEvents events;
    for (uint32_t year = 0; year < n; ++year) {
        if (!OneYear(events)) {
            break;
        }
    }
    ComposeReport(events);
    // An empty stock is refilled without a draw; otherwise a new item is made when the draw is 0
    // to 69 out of 100.
    if (BargainInStock == 0 || Random() % 100 < 70) {
        MakeBargainItem();
    }
    if (LastAdventureFailed()) {
        // After a lost adventure the count of years is not announced, but the report below is
        // still published.
        YearsToAnnounce = 0;
    } else {
        FillYearWindow();
    }
    PublishReport();
}
