/*
 * Tests the history of daily points. RecordHistoryDay rewrites the file under its own lock, with
 * the day's points after the lines it keeps, and returns the points a query asks for. ReadHistory
 * gives such points from the file, and ClearHistory empties it for a new round. Each line holds
 * date, acres, soldiers, serfs, gold, rank and name, separated by tabs; damaged lines are skipped
 * and told to a log callback by line number. A fault-injecting file system checks that a failed
 * rewrite leaves the file as it was.
 */
#include "web/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/fs_faults.h"
#include "support/file_text.h"
#include "support/temp_fixture.h"

// Points shown as the file would hold them when a comparison fails.
void PrintTo(const THistoryPoint& APoint, std::ostream* AOut) {
  *AOut << HistoryDateText(APoint.Day) << " " << APoint.Acres << " " << APoint.Soldiers << " "
        << APoint.Serfs << " " << APoint.Gold << " " << APoint.Rank << " " << APoint.Name;
}

namespace {

// A point as the tests write them: soldiers, serfs and gold fixed.
THistoryPoint Point(const std::string& AName, int64_t AAcres, int64_t ARank, int64_t ADay = 0) {
  // Day 0 is enough for points handed to RecordHistoryDay, which takes the day as its own
  // argument. Points expected back carry their real day.
  THistoryPoint point;
  point.Day = ADay;
  point.Acres = AAcres;
  point.Soldiers = 10;
  point.Serfs = 20;
  point.Gold = 30;
  point.Rank = ARank;
  point.Name = AName;
  return point;
}

// The file's line of such a point.
std::string Line(const std::string& ADate, int64_t AAcres, int64_t ARank,
                 const std::string& AName) {
  // Soldiers, serfs and gold are the fixed 10, 20 and 30 that Point uses, so Line and Point
  // describe the same record.
  return ADate + "\t" + std::to_string(AAcres) + "\t10\t20\t30\t" + std::to_string(ARank) + "\t" +
         AName + "\n";
}

int64_t Day(const std::string& ADate) {
  // The day stays -1 when parsing fails, and the failed expectation names the date.
  int64_t day = -1;
  EXPECT_TRUE(ParseHistoryDate(ADate, day)) << ADate;
  return day;
}

class HistoryTest : public TempDirTest {
 protected:
  std::vector<std::string> Logged;
  // Collects each damaged-line message in Logged, in the order it is told.
  THistoryLog Log() {
    return [this](const std::string& ALine) { Logged.push_back(ALine); };
  }
};

// Each row: the file before, a round reset or not, the day 2026-03-14
// recorded with its points, the file after and the damaged lines told.
TEST_F(HistoryTest, RecordsADayOverTheHistoryKept) {
  const std::string kept =
      Line("2026-03-13", 100, 1, "Aldric") + Line("2026-03-13", 90, 2, "Brenna");
  const struct {
    const char* What;
    // The file's text before the day, or empty when no file is written at all.
    std::string Before;
    bool Reset;
    // In the fitting row, tab and LF in a name become spaces and negative acres become 0. A point
    // with an empty name is left out, and a second point for the same name is dropped.
    std::vector<THistoryPoint> Today;
    std::string After;
    std::vector<std::string> Log;
  } rows[] = {
      {"a day added to the days before",
       kept,
       false,
       {Point("Aldric", 110, 1), Point("Brenna", 95, 2)},
       kept + Line("2026-03-14", 110, 1, "Aldric") + Line("2026-03-14", 95, 2, "Brenna"),
       {}},
      {"the first day, no file yet",
       "",
       false,
       {Point("Aldric", 110, 1)},
       Line("2026-03-14", 110, 1, "Aldric"),
       {}},
      {"the same day recorded twice: the later run replaces the earlier",
       kept + Line("2026-03-14", 105, 2, "Aldric") + Line("2026-03-14", 99, 1, "Brenna"),
       false,
       {Point("Aldric", 110, 1), Point("Brenna", 95, 2)},
       kept + Line("2026-03-14", 110, 1, "Aldric") + Line("2026-03-14", 95, 2, "Brenna"),
       {}},
      {"a ruler weeded loses their points",
       kept,
       false,
       {Point("Aldric", 110, 1)},
       Line("2026-03-13", 100, 1, "Aldric") + Line("2026-03-14", 110, 1, "Aldric"),
       {}},
      {"a name matched exactly, letter case and all",
       kept,
       false,
       {Point("aldric", 110, 1), Point("Brenna", 95, 2)},
       Line("2026-03-13", 90, 2, "Brenna") + Line("2026-03-14", 110, 1, "aldric") +
           Line("2026-03-14", 95, 2, "Brenna"),
       {}},
      {"a round reset: the next day starts a new history",
       kept,
       true,
       {Point("Aldric", 5, 1)},
       Line("2026-03-14", 5, 1, "Aldric"),
       {}},
      {"kept for 365 days",
       Line("2025-03-13", 1, 1, "Aldric") + Line("2025-03-14", 2, 1, "Aldric") +
           Line("2025-03-15", 3, 1, "Aldric"),
       false,
       {Point("Aldric", 110, 1)},
       Line("2025-03-15", 3, 1, "Aldric") + Line("2026-03-14", 110, 1, "Aldric"),
       {}},
      {"damaged lines skipped, told and not written back",
       "2026-03-13\t100\t10\t20\t30\t1\tAldric\r\n"  // kept as it stands
       "2026-03-13\t100\t10\t20\t30\tAldric\n"
       "2026-03-13\t100\t10\t20\t30\t1\tAl\tdric\n"
       "\n"
       "2026-02-29\t100\t10\t20\t30\t1\tAldric\n"
       "2026-3-13\t100\t10\t20\t30\t1\tAldric\n"
       "2026-03-13\t1x0\t10\t20\t30\t1\tAldric\n"
       "2026-03-13\t100\t10\t20\t-30\t1\tAldric\n"
       "2026-03-13\t100\t10\t\t30\t1\tAldric\n"
       "2026-03-13\t100\t10\t20\t30\t99999999999999999999\tAldric\n"
       "2026-03-13\t100\t10\t20\t30\t1\t\n"
       "2026-03-13\t90\t10\t20\t30\t2\tBrenna",  // the last line, without its end
       false,
       {Point("Aldric", 110, 1), Point("Brenna", 95, 2)},
       "2026-03-13\t100\t10\t20\t30\t1\tAldric\r\n" + Line("2026-03-13", 90, 2, "Brenna") +
           Line("2026-03-14", 110, 1, "Aldric") + Line("2026-03-14", 95, 2, "Brenna"),
       {"line 2: wrong number of fields", "line 3: wrong number of fields",
        "line 4: wrong number of fields", "line 5: bad date", "line 6: bad date",
        "line 7: bad acres", "line 8: bad gold", "line 9: bad serfs", "line 10: bad rank",
        "line 11: empty name"}},
      {"points the file cannot hold as given are made to fit or left out",
       "",
       false,
       {Point("Al\tdric\n", -5, 1), Point("", 7, 2), Point("Brenna", 95, 3),
        Point("Brenna", 96, 4)},
       Line("2026-03-14", 0, 1, "Al dric ") + Line("2026-03-14", 95, 3, "Brenna"),
       {}},
      {"a later day's points (a clock set back) stay after the day",
       kept + Line("2026-03-20", 300, 1, "Aldric"),
       false,
       {Point("Aldric", 110, 1)},
       Line("2026-03-13", 100, 1, "Aldric") + Line("2026-03-14", 110, 1, "Aldric") +
           Line("2026-03-20", 300, 1, "Aldric"),
       {}},
  };
  int index = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.What);
    // Each row gets its own directory, so one row's lock file and history cannot affect the next.
    const std::string path = Path("case" + std::to_string(++index) + "/Vrk.History");
    if (!row.Before.empty()) WriteFile("case" + std::to_string(index) + "/Vrk.History", row.Before);
    if (row.Reset) {
      // Whether the file is emptied or removed, ReadAll sees no text.
      ClearHistory(path);
      EXPECT_EQ("", ReadAll(path));
    }
    Logged.clear();
    // The returned points are ignored here; only the file text and the log are checked.
    RecordHistoryDay(path, Day("2026-03-14"), row.Today, {}, Log());
    EXPECT_EQ(row.After, ReadAll(path));
    EXPECT_EQ(row.Log, Logged);
    EXPECT_TRUE(FileExists(Path("case" + std::to_string(index) + "/.vrk-history.lock")));
  }
}

TEST_F(HistoryTest, GivesThePointsAskedForInOrderOfDate) {
  const std::string path =
      WriteFile("Vrk.History",
                Line("2026-03-11", 80, 1, "Aldric") + Line("2026-03-12", 90, 1, "Aldric") +
                    Line("2026-03-12", 50, 2, "Brenna") + Line("2026-03-13", 100, 1, "Aldric") +
                    Line("2026-03-13", 55, 3, "Cedric") + "damaged\n");
  // Only days from FirstDay on and only the listed names come back, ordered by date, so Brenna and
  // the earliest day are left out.
  THistoryQuery query;
  query.FirstDay = Day("2026-03-12");
  query.Names = {"Aldric", "Cedric"};
  const std::vector<THistoryPoint> before = {Point("Aldric", 90, 1, Day("2026-03-12")),
                                             Point("Aldric", 100, 1, Day("2026-03-13")),
                                             Point("Cedric", 55, 3, Day("2026-03-13"))};
  EXPECT_EQ(before, ReadHistory(path, query, Log()));
  EXPECT_EQ(std::vector<std::string>{"line 6: wrong number of fields"}, Logged);

  query.Names = {"Aldric"};
  const std::vector<THistoryPoint> recorded = {Point("Aldric", 90, 1, Day("2026-03-12")),
                                               Point("Aldric", 100, 1, Day("2026-03-13")),
                                               Point("Aldric", 110, 1, Day("2026-03-14"))};
  // The result is read after the rewrite, so it includes the new day, and Cedric, who was not
  // asked for, is left out.
  EXPECT_EQ(recorded,
            RecordHistoryDay(path, Day("2026-03-14"),
                             {Point("Aldric", 110, 1), Point("Cedric", 60, 2)}, query, Log()));
  // Brenna, absent from the day's points, and the damaged line are gone, which leaves Aldric's
  // four lines and Cedric's two.
  EXPECT_EQ(6u, ReadHistory(path, {}, Log()).size()) << "every name when none is asked for";
  EXPECT_TRUE(ReadHistory(Path("none/Vrk.History"), {}, Log()).empty());
}

// A history larger than the chunks it is read and written in: lines cut by a
// chunk's end are kept whole, and the day's points come after them.
TEST_F(HistoryTest, AHistoryLargerThanItsChunksIsCopiedWhole) {
  std::string before, after;
  std::vector<THistoryPoint> today, found;
  for (int ruler = 0; ruler < 700; ++ruler) {
    const std::string name = "Ruler " + std::string(static_cast<size_t>(ruler % 37), 'x') +
                             std::to_string(ruler);
    // Every hundredth ruler is left out of the day's points, so that ruler's lines must be dropped
    // from the rewritten file.
    if (ruler % 100 != 0) today.push_back(Point(name, ruler, 1));
  }
  // A year of days before the recorded one, each holding every third ruler. Acres hold the day
  // number and rank the ruler number, so every line is distinct.
  for (int64_t day = Day("2025-03-14"); day < Day("2026-03-14"); ++day) {
    for (int ruler = 0; ruler < 700; ruler += 3) {
      const std::string name = "Ruler " + std::string(static_cast<size_t>(ruler % 37), 'x') +
                               std::to_string(ruler);
      const std::string line = Line(HistoryDateText(day), day, ruler, name);
      before += line;
      // The oldest day lies 365 days back and is dropped, as are the lines of rulers not recorded
      // today.
      if (ruler % 100 != 0 && day > Day("2025-03-14")) after += line;
      if (ruler % 100 != 0 && day == Day("2026-03-13"))
        found.push_back(Point(name, day, ruler, day));
    }
  }
  // Makes sure the history really spans several chunks.
  ASSERT_GT(before.size(), 3 * kLineChunkBytes);
  for (const THistoryPoint& point : today) {
    after += Line("2026-03-14", point.Acres, 1, point.Name);
    found.push_back(point);
    found.back().Day = Day("2026-03-14");
  }
  const std::string path = WriteFile("Vrk.History", before);

  THistoryQuery query;
  // Only the day before and the recorded day are asked for, so found holds those two days' points
  // in file order.
  query.FirstDay = Day("2026-03-13");
  EXPECT_EQ(found, RecordHistoryDay(path, Day("2026-03-14"), today, query, Log()));
  // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing both large texts.
  EXPECT_TRUE(after == ReadAll(path)) << "the history rewritten differs";
  EXPECT_TRUE(Logged.empty());
}

// A failure at any step of the rewrite leaves the history as it was, no
// hidden file beside it, and is thrown to be told.
TEST_F(HistoryTest, AFailedRecordKeepsTheHistoryAndLeavesNoHiddenFile) {
  const std::string before = Line("2026-03-13", 100, 1, "Aldric") +
                             Line("2026-03-13", 90, 2, "Brenna");
  // Each fault fails one step: a read partway through the old file, a short write followed by a
  // full disk, the flush of the temporary file, or the rename over the history.
  const TFsFault faults[] = {
      {TFsOp::Read, "/Vrk.History", EIO, 2, false, false},  // after the first chunk
      {TFsOp::Write, "/.Vrk.History.tmp", 0, 1, false, true},  // half lands, then a full disk
      {TFsOp::Flush, "/.Vrk.History.tmp", EIO, 1, false, false},
      {TFsOp::Rename, "/Vrk.History", EIO, 1, false, false},
  };
  for (const TFsFault& fault : faults) {
    SCOPED_TRACE(FsOpName(fault.Op));
    const std::string path = WriteFile("Vrk.History", before);
    TFaultyFileSystem faulty;
    faulty.Add(fault);
    faulty.Add({TFsOp::Write, "/.Vrk.History.tmp", ENOSPC, 2, true, false});
    {
      // The faulty file system is in use only inside this block, so the checks below read the real
      // file.
      TScopedFileSystem seam(faulty);
      EXPECT_THROW(RecordHistoryDay(path, Day("2026-03-14"),
                                    {Point("Aldric", 110, 1), Point("Brenna", 95, 2)}, {}, Log()),
                   EFileError);
    }
    EXPECT_EQ(before, ReadAll(path));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TempDir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the lock file and the history remain, so no temporary file is left behind.
    EXPECT_EQ((std::vector<std::string>{".vrk-history.lock", "Vrk.History"}), names);
  }
}

TEST_F(HistoryTest, DatesReadAndWrittenAsTheLocalCalendarHasThem) {
  EXPECT_EQ(0, Day("1970-01-01"));
  EXPECT_EQ("2024-02-29", HistoryDateText(Day("2024-02-29")));
  EXPECT_EQ(Day("2026-03-14") - 365, Day("2025-03-14"));
  int64_t day = 0;
  // Rejected: days or months out of range, unpadded fields, a trailing space, another separator, a
  // sign, and empty text.
  for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-3-14",
                          "2026-03-14 ", "2026/03/14", "+026-03-14", ""})
    EXPECT_FALSE(ParseHistoryDate(bad, day)) << bad;
}

TEST_F(HistoryTest, TheLockIsTheHistorysOwnAndWaitedFor) {
  // The lock is a dot file in the history's directory, named from the history's name in lower case
  // with dots turned to dashes.
  EXPECT_EQ(TempDir + "/.vrk-history.lock", HistoryLockPath(TempDir + "/Vrk.History"));
  EXPECT_EQ(".other-hist.lock", HistoryLockPath("Other.Hist"));

  const std::string path = Path("Vrk.History");
  std::future<void> recording;
  {
    TFileLock held(HistoryLockPath(path));
    ASSERT_EQ(TFileLock::Held, held.State());
    // While this lock is held, the recording thread must block: after 200 ms it has not finished
    // and the history does not exist yet.
    recording = std::async(std::launch::async, [&] {
      RecordHistoryDay(path, Day("2026-03-14"), {Point("Aldric", 1, 1)}, {}, Log());
    });
    EXPECT_EQ(std::future_status::timeout, recording.wait_for(std::chrono::milliseconds(200)));
    EXPECT_FALSE(FileExists(path));
  }
  // Leaving the block released the lock, so the recording now completes, and get rethrows anything
  // it threw.
  recording.get();
  EXPECT_EQ(Line("2026-03-14", 1, 1, "Aldric"), ReadAll(path));
}

}  // namespace
