// Days of the year, as the player files store them and the weeding counts
// them. Years are not stored, so ages count within a 365-day cycle.
#pragma once
#include <cstdint>
#include <string>

// The day of the year stored in a last-play text ("Apr 27 117": the third
// piece between spaces), or -1 when there is none.
int32_t DaysOrdinal(const std::string& ALastPlay);

// Today's day of the year, 1 for 1 January.
int32_t TodayDayOfYear();

// Days since ALastDay when today is AToday; a later day of the year than
// today was in the previous year.
int32_t DaysInactive(int32_t ALastDay, int32_t AToday);
