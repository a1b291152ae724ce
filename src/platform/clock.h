// The one clock. Local wall-clock time, with a test clock that tests can set.
#pragma once
#include <cstdint>
#include <string>

// Local wall-clock time as milliseconds since 1970-01-01 00:00 of the local
// calendar (the local fields encoded as if they were UTC).
struct TDateTime {
  int64_t Millis = 0;
  friend bool operator==(TDateTime, TDateTime) = default;
};

struct TDateParts {
  int Year = 1970, Month = 1, Day = 1;  // Month 1..12
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  int DayOfYear = 1;  // 1..366
  int DayOfWeek = 4;  // 0 = Sunday
};

TDateTime Now();
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0);
TDateParts DecodeDateTime(TDateTime t);

// The time now as seconds since the epoch, as the file system stamps files:
// the test clock's local time when it is set.
int64_t EpochSeconds();

// Whole seconds from a to b, truncated toward zero.
int64_t SecondsBetween(TDateTime a, TDateTime b);

// Waits; under the test clock the clock moves on instead.
void SleepMs(int64_t ms);

// Test clock: once set, Now() returns it and SleepMs advances it.
void SetTestClock(TDateTime t);
void AdvanceTestClock(int64_t ms);
void ClearTestClock();
bool TestClockActive();

// "Jan" .. "Dec" for month 1..12.
const char* MonthAbbrev(int month);

// Today's local date as the number yyyymmdd (20261215).
int64_t LocalDayNumber();

// The local time now as "yyyy-mm-dd hh:nn:ss".
std::string NowDateTimeText();
// Now as "mmm dd  h:nn AM/PM", the stamp that begins a logged event's line.
std::string Timestamp();
