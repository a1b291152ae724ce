// The small rules the maintenance steps share: pipe codes in the log, the
// day of the year in a last-play text, fixed-width board fields, crowning
// lines and the names of leftover temporary files.
#include <gtest/gtest.h>

#include "maint/hall_of_fame.h"
#include "maint/leaderboards.h"
#include "maint/leftovers.h"
#include "maint/maint_dates.h"
#include "platform/clock.h"
#include "platform/text.h"

// Only a pipe followed by two hex digits, in either case, is dropped. In "||0Fx" the first pipe
// stays because a pipe is not a hex digit, and then "|0F" goes, leaving "|x". "|0G" and a code cut
// short at the end of the text stay as they are.
TEST(StripPipeCodes, RemovesOnlyCompleteHexCodes) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"|0AGreen|07", "Green"},
      {"|0agreen", "green"},
      {"|0Gnot a code", "|0Gnot a code"},
      {"ends in |0", "ends in |0"},
      {"ends in |", "ends in |"},
      {"||0Fx", "|x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, StripPipeCodes(c.in)) << c.in;
}

// Runs of spaces split the pieces, and leading or trailing spaces are ignored. The result is -1
// when there is no third piece, when that piece has a non-digit, or when it does not fit an int32
// (99999999999).
TEST(DaysOrdinal, TakesTheThirdPieceBetweenSpaces) {
  struct {
    const char* lastPlay;
    int32_t day;
  } cases[] = {
      {"Jan 05 5", 5}, {"Jan   05    5", 5}, {"  Apr 27 117  ", 117},    {"Jan 05", -1},
      {"", -1},        {"Jan 05 5x", -1},    {"Jan 05 99999999999", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.day, DaysOrdinal(c.lastPlay)) << c.lastPlay;
}

// When the last day is later than today, the count wraps over the year's end: 365 - 300 + 20 = 85.
// Otherwise it is the plain difference, 100 - 41 = 59.
TEST(DaysInactive, CountsWithinA365DayCycle) {
  EXPECT_EQ(85, DaysInactive(300, 20));  // last year
  EXPECT_EQ(0, DaysInactive(20, 20));
  EXPECT_EQ(59, DaysInactive(41, 100));
  EXPECT_EQ(60, DaysInactive(40, 100));
}

// The last second of leap year 2024 gives 366. The fixed clock is cleared before the test ends.
TEST(TodayDayOfYear, CountsFromTheFirstOfJanuary) {
  SetTestClock(EncodeDateTime(2024, 12, 31, 23, 59, 59));
  EXPECT_EQ(366, TodayDayOfYear());
  SetTestClock(EncodeDateTime(2025, 1, 1));
  EXPECT_EQ(1, TodayDayOfYear());
  ClearTestClock();
}

// Hour 0 shows as 12 AM and hour 13 as 1 PM. The hour is not zero-padded, and two spaces follow
// the day.
TEST(EventTimestamp, UsesTheTwelveHourClock) {
  SetTestClock(EncodeDateTime(2025, 1, 5, 0, 7));
  EXPECT_EQ("Jan 05  12:07 AM", Timestamp());
  SetTestClock(EncodeDateTime(2025, 3, 21, 13, 30));
  EXPECT_EQ("Mar 21  1:30 PM", Timestamp());
  ClearTestClock();
}

// When cutting, both fits keep the leading characters: width 8 on "123456789" drops the final "9".
// Width 0 yields "".
TEST(PadFields, FillOrCutToTheWidth) {
  EXPECT_EQ("Ann  ", FitLeft("Ann", 5));
  EXPECT_EQ("  Ann", FitRight("Ann", 5));
  EXPECT_EQ("Abcde", FitLeft("Abcdefgh", 5));
  EXPECT_EQ("12345678", FitRight("123456789", 8));
  EXPECT_EQ("12345678", FitRight("12345678", 8));
  EXPECT_EQ("        ", FitLeft("", 8));
  EXPECT_EQ("", FitRight("x", 0));
}

// The split is at the last " on ", so a name holding " on " stays whole. With no " on ", the whole
// line is the name and the date is empty.
TEST(SplitCrowningLine, TheNameEndsAtTheLastOn) {
  struct {
    const char* line;
    const char* name;
    const char* date;
  } cases[] = {
      {"Alric on Mar 05", "Alric", "Mar 05"},
      {"Lord on High on Mar 05 2025 14:03", "Lord on High", "Mar 05 2025 14:03"},
      {"Nameless", "Nameless", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const TCrowning crowning = SplitCrowningLine(c.line);
    EXPECT_EQ(c.name, crowning.Name) << c.line;
    EXPECT_EQ(c.date, crowning.Date) << c.line;
  }
}

// A leftover is hidden ".NAME.tmp" or "NAME.new", each followed by a non-empty run of digits, '-',
// and another non-empty run of digits. The suffix must be lowercase, so ".ANN.TMP4711-0" is a
// possible player file.
TEST(IsLeftoverTempName, KnowsTheTwoTemporaryForms) {
  struct {
    const char* name;
    bool leftover;
  } cases[] = {
      {".ANN LEE.tmp4711-0", true}, {".VRK.PLAYERS.tmp12-345", true},
      {"Vrk.Over.new99-1", true},   {"ANN LEE", false},
      {".ANN.TMP4711-0", false},  // a player named ".Ann.tmp4711-0"
      {"ANN.NEW1-2", false},        {".tmp1-2", false},
      {".vrk-maint.lock", false},   {".vrk-round-counted", false},
      {".X.tmp-1", false},          {".X.tmp12-", false},
      {".X.tmp1x-2", false},        {"VRK.PLAYERS.lock", false},
      {"commit.journal", false},  // a commit a killed door left
  };
  for (const auto& c : cases) EXPECT_EQ(c.leftover, IsLeftoverTempName(c.name)) << c.name;
}
