#pragma once
// Jobs: what a character does between adventures. Each year at work pays gold and experience and
// changes the stats a little; a character who no longer fits the job loses it. Also the ages at
// which each race grows up and grows old, and what a year of training gives.
#include <cstddef>
#include <cstdint>

#include "gamedata/CharacterRecord.h"

constexpr uint32_t kJobCount = 60;
constexpr uint32_t kNoJob = 0;
constexpr uint32_t kJobFarmer = 50;  // the job of a new character
constexpr int32_t kNoMinimum = 0xF000;

// Race bits of the job table: the reverse order of the race numbers.
enum : uint8_t { kJobRaceFighter = 8, kJobRaceWizard = 4, kJobRaceDwarf = 2, kJobRaceElf = 1 };
enum : uint8_t { kJobStageYoung = 4, kJobStageAdult = 2, kJobStageOld = 1 };
enum : uint8_t { kJobSexMale = 2, kJobSexFemale = 1 };

struct JobRecord {
    uint8_t raceMask;
    uint8_t stageMask;
    uint8_t sexMask;
    uint8_t pay;                   // base yearly pay in gold
    int32_t minimum[kStatCount];   // kNoMinimum: no condition
};
static_assert(sizeof(JobRecord) == 32);

extern const JobRecord JobTable[kJobCount];
extern const int32_t JobStatChanges[kJobCount][kStatCount];
extern const uint32_t AdultAge[4];      // by race
extern const uint32_t OldAge[4];        // by race
extern const uint32_t TrainingGain[4];  // by race

// The job's name in Shift-JIS ("" for a number outside the table).
const char* JobName(uint32_t job);

// True when the character may hold the job: its race, age stage and sex fit the job's masks and
// every stat with a minimum reaches it (stats without equipment). A job outside the table fits
// nobody.
bool MeetsJobRequirements(const CharacterRecord& record, uint32_t job);
