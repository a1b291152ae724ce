/*
 * Checks the news helpers: the timestamp format on the test clock, the plural and was/were words,
 * and CRLF lines appended to the news file and to per-player feeds. A failed append is dropped
 * quietly by AppendTextToFile but raised by AppendLocked.
 */
#include "rules/news.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/rules_fixture.h"

using NewsTest = RulesTest;

TEST_F(NewsTest, TimestampShape) {
  // The day is zero-padded and the hour is not. Two spaces follow the date, and midnight and noon
  // both read as 12.
  SetTestClock(EncodeDateTime(2026, 1, 5, 0, 7, 0));
  EXPECT_EQ("Jan 05  12:07 AM", Timestamp());
  SetTestClock(EncodeDateTime(2026, 3, 21, 13, 30, 0));
  EXPECT_EQ("Mar 21  1:30 PM", Timestamp());
  SetTestClock(EncodeDateTime(2026, 12, 1, 12, 0, 0));
  EXPECT_EQ("Dec 01  12:00 PM", Timestamp());
}

TEST_F(NewsTest, PluralsAndWasWere) {
  EXPECT_EQ("", Plurals(1));
  for (int64_t n : {0, 2, -1}) EXPECT_EQ("s", Plurals(n)) << n;
  EXPECT_EQ("was", WasWere(1));
  EXPECT_EQ("were", WasWere(0));
}

TEST_F(NewsTest, AppendsOneLineAfterWhateverIsThere) {
  struct {
    const char* before;  // nullptr: no file
    std::string after;
  } cases[] = {
      {nullptr, "line\r\n"},
      {"", "line\r\n"},
      {"old\n", "old\nline\r\n"},  // trimmed by the nightly run
      {"old\r\n", "old\r\nline\r\n"},
  };
  for (const auto& c : cases) {
    const std::string path = Path("data/VRK.NEWS");
    DeleteFile(path);
    if (c.before) WriteFile("data/VRK.NEWS", c.before);
    // The appended line always ends in CRLF, whatever line end the file already uses, and a
    // missing file is created.
    AppendToNews(Path("data/"), "line");
    EXPECT_EQ(c.after, ReadFileBytes(path));
  }
}

TEST_F(NewsTest, FeedNamesStayInsideTheMessagesDirectory) {
  const std::string dir = Path("messages/");
  // Slashes and backslashes in the name become underscores, so the feed stays one file in the
  // directory.
  AppendToPlayerFeed(dir, "A/B\\C", "x");
  EXPECT_EQ("x\r\n", ReadFileBytes(dir + "A_B_C"));
  // The names "..", "." and "" must not create a file in place of the parent directory.
  for (const char* name : {"..", ".", ""}) AppendToPlayerFeed(dir, name, "x");
  EXPECT_FALSE(FileExists(Path("..")) && !DirectoryExists(Path("..")));
}

TEST_F(NewsTest, AFailedAppendIsSwallowedButReportedToWhoNeedsIt) {
  WriteFile("blocker", "a file, not a directory");
  AppendTextToFile(Path("blocker/VRK.NEWS"), "lost");  // no throw
  EXPECT_THROW(AppendLocked(Path("blocker/VRK.DEATHS"), "lost\r\n"), EFileError);
}
