/*
 * Reads the day of the year from a player's last-play text and counts days of inactivity within a
 * 365-day cycle, since no years are stored.
 */
#include "maint/maint_dates.h"

#include <cstdio>
#include <vector>

#include "platform/clock.h"
#include "platform/text.h"

namespace {

constexpr int32_t kCycleDays = 365;

std::vector<std::string> PiecesBetweenSpaces(const std::string& AText) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < AText.size()) {
    const size_t end = AText.find(' ', start);
    const size_t stop = end == std::string::npos ? AText.size() : end;
    // Consecutive spaces give no empty pieces.
    if (stop > start) pieces.push_back(AText.substr(start, stop - start));
    start = stop + 1;
  }
  return pieces;
}

}  // namespace

int32_t DaysOrdinal(const std::string& ALastPlay) {
  const std::vector<std::string> pieces = PiecesBetweenSpaces(TrimSpaces(ALastPlay));
  int32_t day = -1;
  if (pieces.size() < 3 || !TryStrToInt32(pieces[2], day)) return -1;
  return day;
}

int32_t TodayDayOfYear() {
  return DecodeDateTime(Now()).DayOfYear;
}

int32_t DaysInactive(int32_t ALastDay, int32_t AToday) {
  if (ALastDay <= AToday) return AToday - ALastDay;
  // Example: last day 360, today 5: 5 + (365 - 360) = 10 days.
  return AToday + (kCycleDays - ALastDay);
}
