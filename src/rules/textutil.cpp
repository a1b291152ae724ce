/*
 * Picks singular or plural words by a count and formats the current time as the stamp a log line
 * starts with.
 */
#include "rules/textutil.h"

#include <cstdio>

#include "platform/clock.h"

std::string Plurals(int64_t ACount) {
  return ACount == 1 ? "" : "s";
}

std::string WasWere(int64_t ACount) {
  return ACount == 1 ? "was" : "were";
}

std::string Timestamp() {
  TDateParts d = DecodeDateTime(Now());
  // Maps the 24-hour clock to 12-hour: hour 0 shows as 12, 13 as 1, and 12 stays 12 with PM.
  int hour = d.Hour % 12 == 0 ? 12 : d.Hour % 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %02d  %d:%02d %s", MonthAbbrev(d.Month), d.Day, hour, d.Minute,
                d.Hour < 12 ? "AM" : "PM");
  return buf;
}
