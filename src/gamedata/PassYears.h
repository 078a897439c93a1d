#pragma once
// The passing of years between adventures: ageing and death by old age, the dead turning to
// ash, a year's work and pay, trainings coming to an end, commissions waiting at the wizard's
// house and the weapon shop's bargain; then the report for the talk window, the message pages
// and the window that announces how many years passed.
#include <cstdint>

#include "gamedata/CharacterRecord.h"
#include "ui/MenuItem.h"
#include "ui/MessagePages.h"

constexpr uint32_t kReportSections = 5;  // training, dismissed, ash, died, commissions lost

// The years to announce, the report's page, the re-make count, the years window's items and the
// last report (LastYearReport) live in the game data layer's state.

// The report of the last call, as composed: section 0 is shown in the talk window, sections 1..
// on message pages 0.. (each list ends with an end item).
struct YearReport {
    uint32_t sectionCount;
    uint32_t largestRows;  // rows of the longest section
    MenuItem sections[kReportSections][kTalkItems];
};

// Lets up to n years pass, stopping after a year in which somebody died or turned to ash.
void PassYears(uint32_t n);

// One year of age for a living character: the age stage moves on at the race's ages, and an old
// character loses a point of a random stat.
void AgeOneYear(CharacterRecord& record);

// The values named above live in the game data layer's state; it needs this file's types first.
#include "gamedata/GamedataState.h"
