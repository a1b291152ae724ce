/*
 * Supplies the process's time. Now encodes local wall-clock time as if it were UTC, and
 * DecodeDateTime reads it back with gmtime_r, so the local fields come out unchanged. A
 * process-wide test clock (gTestClock, gTestNow) replaces the real clock in Now, EpochSeconds and
 * SleepMs once SetTestClock is called. SleepMs then advances it instead of waiting.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>
#include <cstdio>

namespace {

bool gTestClock = false;
TDateTime gTestNow;

}  // namespace

TDateTime Now() {
  if (gTestClock) return gTestNow;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  // timegm of the local fields folds the zone and DST offset in: 14:30 local in any zone encodes
  // as 14:30 of that date on the epoch scale.
  int64_t asUtc = static_cast<int64_t>(timegm(&local));
  return TDateTime{asUtc * 1000 + ts.tv_nsec / 1000000};
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  return TDateTime{static_cast<int64_t>(timegm(&parts)) * 1000};
}

TDateParts DecodeDateTime(TDateTime t) {
  int64_t secs = t.Millis / 1000;
  int64_t ms = t.Millis % 1000;
  // Division truncates toward zero, so -1500 ms first gives secs -1 and ms -500. This adjustment
  // makes it secs -2 and ms 500, so gmtime_r gets the floored second.
  if (ms < 0) {
    ms += 1000;
    secs -= 1;
  }
  time_t raw = static_cast<time_t>(secs);
  tm parts{};
  gmtime_r(&raw, &parts);
  TDateParts out;
  out.Year = parts.tm_year + 1900;
  out.Month = parts.tm_mon + 1;
  out.Day = parts.tm_mday;
  out.Hour = parts.tm_hour;
  out.Minute = parts.tm_min;
  out.Second = parts.tm_sec;
  out.Millisecond = static_cast<int>(ms);
  out.DayOfYear = parts.tm_yday + 1;
  out.DayOfWeek = parts.tm_wday;
  return out;
}

int64_t EpochSeconds() {
  if (!gTestClock) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec);
  }
  time_t secs = static_cast<time_t>(gTestNow.Millis / 1000);
  tm local{};
  gmtime_r(&secs, &local);  // the local fields, encoded as if they were UTC
  // tm_isdst -1 lets mktime decide DST while turning the local fields back into true epoch
  // seconds.
  local.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&local));
}

int64_t SecondsBetween(TDateTime a, TDateTime b) {
  return (b.Millis - a.Millis) / 1000;
}

void SleepMs(int64_t ms) {
  if (ms <= 0) return;
  if (gTestClock) {
    gTestNow.Millis += ms;
    return;
  }
  timespec req{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
  // nanosleep stores the remaining time in req, so a sleep interrupted by a signal resumes for
  // only what is left.
  while (nanosleep(&req, &req) == -1 && errno == EINTR) {
  }
}

void SetTestClock(TDateTime t) {
  gTestClock = true;
  gTestNow = t;
}

void AdvanceTestClock(int64_t ms) {
  gTestNow.Millis += ms;
}

void ClearTestClock() {
  gTestClock = false;
}

bool TestClockActive() {
  return gTestClock;
}

const char* MonthAbbrev(int month) {
  static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12) return "???";
  return kNames[month - 1];
}

std::string NowDateTimeText() {
  const TDateParts t = DecodeDateTime(Now());
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute, t.Second);
  return buf;
}

std::string Timestamp() {
  TDateParts d = DecodeDateTime(Now());
  // Maps hours 0 and 12 to 12: 0:05 shows 12:05 AM, 12:05 shows 12:05 PM and 13:05 shows 1:05 PM.
  int hour = d.Hour % 12 == 0 ? 12 : d.Hour % 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %02d  %d:%02d %s", MonthAbbrev(d.Month), d.Day, hour, d.Minute,
                d.Hour < 12 ? "AM" : "PM");
  return buf;
}

int64_t LocalDayNumber() {
  const TDateParts d = DecodeDateTime(Now());
  return static_cast<int64_t>(d.Year) * 10000 + d.Month * 100 + d.Day;
}
