/*
 * Keeps the generator's whole state in RandomState, so equal seeds replay equal draws. The clock
 * seed counts local seconds, so two seedings within one second start the same sequence.
 */
#include "engine/Random.h"

#include "platform/System.h"

void SeedRandom(uint32_t seed) { RandomState = seed; }

int32_t Random() {
    RandomState = RandomState * 214013u + 2531011u;
    return static_cast<int32_t>((RandomState >> 16) & 0x7FFF);
}

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, uint32_t month, uint32_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const uint32_t yearOfEra = static_cast<uint32_t>(year - era * 400);
    const uint32_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const uint32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

}  // namespace

uint32_t ClockSeed() {
    const platform::LocalTime now = platform::GetLocalTime();
    const uint32_t month = now.month >= 1 && now.month <= 12 ? now.month : 1;
    const int64_t days = DaysFromCivil(now.year, month, now.day);
    const int64_t seconds = days * 86400 + now.hour * 3600 + now.minute * 60 + now.second;
    return static_cast<uint32_t>(seconds);
}

void SeedRandomFromClock() { SeedRandom(ClockSeed()); }
