/*
 * Tests the three-way merge of player records, the parsing of player files, the record store that
 * loads, refreshes, saves, creates, updates and deletes records in a players directory, and the
 * directory lock those saves take. MergeRecords gets the record as loaded (base), as on disk now
 * (file) and as changed in memory (mine). The fixture writes files with SavePlayer "behind the
 * store's back" to act as another program. The store's results are then checked on disk and in the
 * caller's TPlayerRecord, whose P and Base must agree with the file after a save. Forked processes
 * and pipes set up real contention for the lock and for concurrent saves.
 */
#include "rules/record_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/dir_lock.h"
#include "platform/files.h"
#include "rules/names.h"

namespace {

namespace fs = std::filesystem;

// Default ruler for the fixture and helpers; its file shows up in the directory as "ANN LEE".
const std::string kName = "Ann Lee";

// Fixed date and time texts make Describe comparisons repeatable. The tests rely on
// InitNewPlayer's values, such as 5000 gold and 5000 acres.
TVarkandPlayer NewRealm(const std::string& AName = kName) {
  TVarkandPlayer p;
  InitNewPlayer(p);
  p.Name = AName;
  p.FirstPlay = "Mar 01";
  p.LastPlay = "Mar 14 73";
  p.LastTime = " 3:09PM";
  return p;
}

// Takes the player by value, so each call gives a changed copy and the shared realm stays as it
// was.
TVarkandPlayer With(TVarkandPlayer APlayer, int32_t AIndex, int64_t AValue) {
  SetStatByIndex(APlayer.Stats, AIndex, AValue);
  return APlayer;
}

// Joins every text and the whole stats line, so one EXPECT_EQ compares all fields and prints a
// readable difference when they disagree.
std::string Describe(const TVarkandPlayer& APlayer) {
  return APlayer.Name + "|" + APlayer.FirstPlay + "|" + APlayer.LastPlay + "|" + APlayer.LastTime +
         "|" + BuildStatsLine(APlayer.Stats);
}

// Stat indices in SetStatByIndex's numbering; they must match it, or the table below sets the
// wrong counters.
constexpr int32_t RANK = 4, ACRES = 5, MONEY = 8, SOLDIERS = 9, TAX_RATE = 18, YEARS_PLAYED = 21,
                  TURNS_TODAY = 27, CURSES = 31;

TEST(MergeRecords, EachCounterMovesOrSetsAsTheGameChangedIt) {
  struct {
    const char* what;
    int32_t index;
    // base is the value when loaded, file is the value on disk now, mine is the value in memory,
    // and merged is what MergeRecords must give.
    int64_t base, file, mine, merged;
  } cases[] = {
      {"both add gold", MONEY, 100, 150, 80, 130},
      {"money may end in debt", MONEY, 100, 20, 0, -80},
      {"gold stops at the top", MONEY, 0, INT64_MAX, 1, INT64_MAX},
      {"debt stops at the bottom", MONEY, 0, INT64_MIN + 5, -10, INT64_MIN},
      {"land won on a realm edited to the top", ACRES, 5000, INT64_MAX - 5, 5200, INT64_MAX},
      {"my year on a count edited to the top", YEARS_PLAYED, 3, INT64_MAX, 4, INT64_MAX},
      {"my change wider than the range", MONEY, -10, -10, INT64_MAX, INT64_MAX},
      {"my loss wider than the range", MONEY, 10, 10, INT64_MIN, INT64_MIN},
      {"years of two nodes add up", YEARS_PLAYED, 3, 5, 4, 6},
      {"a new-day reset elsewhere keeps my year", TURNS_TODAY, 7, 0, 8, 1},
      {"land lost twice stops at 0", ACRES, 1000, 300, 500, 0},
      {"soldiers lost twice stop at 0", SOLDIERS, 100, 20, 50, 0},
      {"my own raid may leave -1", SOLDIERS, 0, 0, -1, -1},
      {"a sysop's negative edit stays", SOLDIERS, 10, -5, 10, -5},
      {"my losses never push below the sysop's edit", SOLDIERS, 10, -5, 4, -5},
      {"tax rate I set wins", TAX_RATE, 15, 20, 30, 30},
      {"tax rate I kept takes the file's", TAX_RATE, 15, 20, 15, 20},
      {"a rank I set back wins", RANK, 2, 3, 1, 1},
      {"a curse cast on me arrives", CURSES, 0, 23, 0, 23},
      {"my curse countdown wins", CURSES, 23, 25, 22, 22},
  };
  const TVarkandPlayer realm = NewRealm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The argument order is base, file, mine; swapping file and mine would turn the tax rate and
    // rank cases around.
    const TVarkandPlayer merged = MergeRecords(
        With(realm, c.index, c.base), With(realm, c.index, c.file), With(realm, c.index, c.mine));
    // The whole record is compared, so a merge that touched any other stat would fail too.
    EXPECT_EQ(Describe(With(realm, c.index, c.merged)), Describe(merged));
  }
}

// FirstPlay changed only in the file and keeps the file's text. LastPlay and LastTime changed on
// both sides and take mine. The name changed nowhere.
TEST(MergeRecords, TextsTakeMineWhenIChangedThem) {
  TVarkandPlayer base = NewRealm(), file = base, mine = base;
  file.FirstPlay = "Feb 02";  // a sysop's edit
  file.LastPlay = "Mar 14 73 other";
  file.LastTime = " 4:00PM";
  mine.LastPlay = "Mar 15 74";
  mine.LastTime = " 9:01AM";
  const TVarkandPlayer merged = MergeRecords(base, file, mine);
  EXPECT_EQ("Feb 02", merged.FirstPlay);
  EXPECT_EQ("Mar 15 74", merged.LastPlay);
  EXPECT_EQ(" 9:01AM", merged.LastTime);
  EXPECT_EQ(kName, merged.Name);
}

// A file is three text lines and then a stats line. Extra lines, extra numbers and CR LF endings
// are accepted, but a missing number, a non-number or a value that overflows 64 bits makes the
// parse fail.
TEST(ParsePlayerFile, AcceptsOnlyFourLinesAndThirtySevenNumbers) {
  // Built from a real record, so the line has exactly the count of numbers the parser needs.
  const std::string stats = BuildStatsLine(NewRealm().Stats);
  struct {
    const char* what;
    std::string content;
    bool ok;
  } cases[] = {
      {"a saved record", "Mar 01\nMar 14 73\n 3:09PM\n" + stats + "\n", true},
      {"CR LF, extra line and numbers", "a\r\nb\r\nc\r\n" + stats + " 9\r\nmore\r\n", true},
      {"empty dates", "\n\n\n" + stats, true},
      {"empty", "", false},
      {"three lines", "a\nb\nc\n", false},
      {"36 numbers", "a\nb\nc\n" + stats.substr(0, stats.rfind(' ')) + "\n", false},
      {"a word among them", "a\nb\nc\nx" + stats.substr(1) + "\n", false},
      {"a number beyond 64 bits", "a\nb\nc\n99999999999999999999" + stats.substr(1) + "\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TVarkandPlayer p;
    EXPECT_EQ(c.ok, ParsePlayerFile(c.content, p));
  }
  TVarkandPlayer p;
  // The stats line's first character becomes "-5". The test expects that value in Stats.Rank, so a
  // leading minus parses and the three lines fill FirstPlay, LastPlay and LastTime in order.
  ASSERT_TRUE(ParsePlayerFile("x\ny\nz\n-5" + stats.substr(1), p));
  EXPECT_EQ("x|y|z", p.FirstPlay + "|" + p.LastPlay + "|" + p.LastTime);
  EXPECT_EQ(-5, p.Stats.Rank);
}

// mkdtemp creates the directory and overwrites the XXXXXX in the buffer. The path is copied into
// the returned string before the buffer goes out of scope.
std::string MakeTempDir() {
  char tmpl[] = "/tmp/varkand-records-XXXXXX";
  if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

// A fresh directory; the store's players directory in it holds Ann Lee's new realm.
class RecordStore : public ::testing::Test {
 protected:
  // Member initialisers have already run, so Root and Dir exist as strings and Store is bound to
  // Dir before the first file is written.
  void SetUp() override { WriteBehind(NewRealm()); }
  // The error_code overload reports a failed removal there instead of throwing from TearDown.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }

  // Names that differ in case, trailing blanks or "_" against "/" map to the same file, as the
  // pair test below shows.
  std::string FileOf(const std::string& AName = kName) { return PlayerFileName(Dir, AName); }
  // Writes a player file behind the store's back, as another program would.
  void WriteBehind(const TVarkandPlayer& APlayer) { SavePlayer(Dir, APlayer); }
  // Reads the file without the store. The name is filled in from the argument because the file's
  // four lines hold no name.
  TVarkandPlayer OnDisk(const std::string& AName = kName) {
    TVarkandPlayer p;
    EXPECT_TRUE(ParsePlayerFile(ReadFileBytes(FileOf(AName)), p));
    p.Name = AName;
    return p;
  }
  // EXPECT rather than ASSERT, so a failed load still returns a record and the test goes on to
  // report what follows.
  TPlayerRecord Loaded(const std::string& AName = kName) {
    TPlayerRecord r;
    EXPECT_TRUE(Store.Load(AName, r).Ok());
    return r;
  }
  // Lists hidden entries too, so a staged file left beside the record would show up here.
  std::vector<std::string> FilesInDir() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename());
    return names;
  }

  // Declaration order is initialisation order: Root must come before Dir, and Dir before Store.
  const std::string Root = MakeTempDir();
  const std::string Dir = Root + "/players/";
  TRecordStore Store{Dir};
};

TEST_F(RecordStore, SaveMergesWhatOthersWroteMeanwhile) {
  TPlayerRecord mine = Loaded();
  TVarkandPlayer sysop = OnDisk();
  sysop.Stats.Money += 500;
  sysop.Stats.Soldiers = 70;
  sysop.Stats.TaxRate = 30;
  WriteBehind(sysop);

  mine.P.Stats.Money -= 100;
  mine.P.Stats.YearsPlayed += 1;
  mine.P.LastPlay = "Mar 15 74";
  ASSERT_TRUE(Store.Save(mine).Ok());

  const TVarkandPlayer saved = OnDisk();
  EXPECT_EQ(5400, saved.Stats.Money);
  EXPECT_EQ(70, saved.Stats.Soldiers);
  EXPECT_EQ(30, saved.Stats.TaxRate);
  EXPECT_EQ(1, saved.Stats.YearsPlayed);
  EXPECT_EQ("Mar 15 74", saved.LastPlay);
  EXPECT_EQ(Describe(saved), Describe(mine.P));
  EXPECT_EQ(Describe(saved), Describe(mine.Base));
  EXPECT_EQ(std::vector<std::string>{"ANN LEE"}, FilesInDir());
}

// Refresh reads the file, lays my unsaved changes on it and makes the file's record the new Base.
// Without that, the later save would add the 250 bushels a second time.
TEST_F(RecordStore, RefreshShowsOthersChangesAndKeepsMine) {
  TPlayerRecord mine = Loaded();
  mine.P.Stats.Bushels += 250;  // not saved yet
  TVarkandPlayer sysop = OnDisk();
  sysop.Stats.Money = 99;
  WriteBehind(sysop);

  ASSERT_TRUE(Store.Refresh(mine).Ok());
  EXPECT_EQ(99, mine.P.Stats.Money);
  EXPECT_EQ(10250, mine.P.Stats.Bushels);
  EXPECT_EQ(Describe(sysop), Describe(mine.Base));
  ASSERT_TRUE(Store.Save(mine).Ok());
  EXPECT_EQ(10250, OnDisk().Stats.Bushels);  // counted once, not twice
  EXPECT_EQ(99, OnDisk().Stats.Money);
}

// With Rebuilt set, Save writes P whole and drops the other writer's 77777 gold and tax rate 50.
// It then clears the flag, so the next save merges again: 5000 + 1 = 5001.
TEST_F(RecordStore, RebuiltRealmReplacesTheRecordWhole) {
  TPlayerRecord mine = Loaded();
  mine.P.Stats.YearsPlayed = 230;
  ASSERT_TRUE(Store.Save(mine).Ok());
  TVarkandPlayer other = OnDisk();
  other.Stats.Money = 77777;
  other.Stats.TaxRate = 50;
  WriteBehind(other);

  mine.P = NewRealm();
  mine.P.FirstPlay = "Mar 15";
  mine.Rebuilt = true;
  ASSERT_TRUE(Store.Save(mine).Ok());
  EXPECT_EQ(Describe(mine.P), Describe(OnDisk()));
  EXPECT_EQ(5000, OnDisk().Stats.Money);
  EXPECT_FALSE(mine.Rebuilt);

  mine.P.Stats.Money += 1;  // later saves merge again
  ASSERT_TRUE(Store.Save(mine).Ok());
  EXPECT_EQ(5001, OnDisk().Stats.Money);
}

// Once the file is deleted, every write path reports Missing instead of founding a file, even with
// Rebuilt set. The caller's record is left unchanged.
TEST_F(RecordStore, VanishedRecordIsNeverRecreated) {
  TPlayerRecord mine = Loaded();
  mine.P.Stats.Money += 10;
  const TPlayerRecord before = mine;
  ASSERT_TRUE(Store.Delete(kName).Ok());
  EXPECT_EQ(TRecordStatus::Missing, Store.Delete(kName).Status);

  EXPECT_EQ(TRecordStatus::Missing, Store.Refresh(mine).Status);
  EXPECT_EQ(TRecordStatus::Missing, Store.Save(mine).Status);
  mine.Rebuilt = true;
  EXPECT_EQ(TRecordStatus::Missing, Store.Save(mine).Status);
  EXPECT_EQ(TRecordStatus::Missing, Store.Update(mine, [](TVarkandPlayer&) {}).Status);
  EXPECT_EQ(Describe(before.P), Describe(mine.P));
  EXPECT_TRUE(FilesInDir().empty());
}

// A directory in place of the file is not "no file": nothing is founded or
// written there, and the failure names the ruler.
TEST_F(RecordStore, ADirectoryInPlaceOfTheFileIsAFailure) {
  TPlayerRecord mine = Loaded();
  ASSERT_TRUE(Store.Delete(kName).Ok());
  EnsureDirectory(FileOf());
  TPlayerRecord fresh;
  const TRecordResult loaded = Store.Load(kName, fresh);
  EXPECT_EQ(TRecordStatus::Failed, loaded.Status);
  EXPECT_EQ(FileOf() + ": not a regular file", loaded.Message);
  // Concerns matches a ruler's name in another case and with a leading blank, and does not match a
  // different ruler.
  EXPECT_TRUE(loaded.Concerns(" ann lee"));
  EXPECT_FALSE(loaded.Concerns("Bob Roe"));
  EXPECT_EQ(TRecordStatus::Failed, Store.Save(mine).Status);
  bool created = true;
  // Create fails and leaves created false rather than treating the directory as an existing realm.
  EXPECT_EQ(TRecordStatus::Failed, Store.Create(mine, created).Status);
  EXPECT_FALSE(created);
  EXPECT_TRUE(DirectoryExists(FileOf()));
  // A name that makes no file name of its own has no file, not a directory.
  EXPECT_EQ(TRecordStatus::Missing, Store.Load("..", fresh).Status);
  EXPECT_EQ(TRecordStatus::Missing, Store.Load(" ", fresh).Status);
}

// Empty, cut-short and short-of-numbers files are all Unreadable to every operation. None of them
// rewrites the file, so its bytes stay exactly as they were.
TEST_F(RecordStore, UnreadableFileIsLeftByteForByte) {
  const std::string stats = BuildStatsLine(NewRealm().Stats);
  const std::string contents[] = {"", "Mar 01\nMar 14 73\n", "a\nb\nc\n1 2 3\n"};
  TPlayerRecord mine = Loaded();
  mine.P.Stats.Money += 10;
  const TPlayerRecord before = mine;
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    WriteFileAtomic(FileOf(), content);
    TPlayerRecord fresh;
    EXPECT_EQ(TRecordStatus::Unreadable, Store.Load(kName, fresh).Status);
    EXPECT_EQ(TRecordStatus::Unreadable, Store.Refresh(mine).Status);
    EXPECT_EQ(TRecordStatus::Unreadable, Store.Save(mine).Status);
    EXPECT_EQ(TRecordStatus::Unreadable, Store.Update(mine, [](TVarkandPlayer&) {}).Status);
    bool created = true;
    // A complete record to found: Create must still refuse, because a file, though unreadable, is
    // already there.
    TPlayerRecord founded{NewRealm(), NewRealm()};
    EXPECT_EQ(TRecordStatus::Unreadable, Store.Create(founded, created).Status);
    EXPECT_FALSE(created);
    EXPECT_EQ(content, ReadFileBytes(FileOf()));
    EXPECT_EQ(Describe(before.P), Describe(mine.P));
  }
}

// Update applies the change to the file's current record and makes that the caller's Base, so the
// reset is a value set and not a merge of 7 down to 0.
TEST_F(RecordStore, NewDayResetByUpdateIsNotMergedAsASubtraction) {
  TPlayerRecord nodeA = Loaded();
  nodeA.P.Stats.TurnsToday = 7;
  ASSERT_TRUE(Store.Save(nodeA).Ok());

  // Node B logs in the next day and resets the day's counters in the file.
  TPlayerRecord nodeB = Loaded();
  ASSERT_TRUE(Store.Update(nodeB, [](TVarkandPlayer& p) { p.Stats.TurnsToday = 0; }).Ok());
  EXPECT_EQ(0, nodeB.P.Stats.TurnsToday);

  nodeA.P.Stats.TurnsToday += 1;
  // The file holds 0 and nodeA's base was 7 and mine is 8, giving 0 + 1 = 1. nodeB then has base
  // 0, mine 1 and file 1, giving 2.
  ASSERT_TRUE(Store.Save(nodeA).Ok());
  nodeB.P.Stats.TurnsToday += 1;
  ASSERT_TRUE(Store.Save(nodeB).Ok());
  EXPECT_EQ(2, OnDisk().Stats.TurnsToday);
}

// The first Create writes the file and sets created.
TEST_F(RecordStore, CreateFoundsARealmOnlyWhereNoneIs) {
  TPlayerRecord bob{NewRealm("Bob.lock"), {}};
  bool created = false;
  ASSERT_TRUE(Store.Create(bob, created).Ok());
  EXPECT_TRUE(created);
  EXPECT_EQ(Describe(bob.P), Describe(OnDisk("Bob.lock")));

  // A second node founding the same name a moment later gets the first realm.
  TPlayerRecord late{With(NewRealm("bob.lock"), MONEY, 1), {}};
  // "bob.lock" names the same file in another case. Create finds it, reports created false and
  // replaces late.P with the stored realm, so the 1 gold is gone.
  ASSERT_TRUE(Store.Create(late, created).Ok());
  EXPECT_FALSE(created);
  EXPECT_EQ(5000, late.P.Stats.Money);
  EXPECT_EQ(5000, OnDisk("Bob.lock").Stats.Money);
}

// Both records are merged and written together. The attacker has 5000 + 400; the defender has 5000
// + 50 of Bob's own - 400 = 4650, and that merged value comes back in defender.P.
TEST_F(RecordStore, SavePairWritesBothOrNeither) {
  WriteBehind(NewRealm("Bob"));
  TPlayerRecord attacker = Loaded(), defender = Loaded("Bob");
  attacker.P.Stats.Acres += 400;
  defender.P.Stats.Acres -= 400;
  TVarkandPlayer bobPlays = OnDisk("Bob");
  bobPlays.Stats.Acres += 50;  // Bob's own year, saved meanwhile
  WriteBehind(bobPlays);
  ASSERT_TRUE(Store.SavePair(attacker, defender).Ok());
  EXPECT_EQ(5400, OnDisk().Stats.Acres);
  EXPECT_EQ(4650, OnDisk("Bob").Stats.Acres);
  EXPECT_EQ(4650, defender.P.Stats.Acres);

  struct {
    const char* what;
    std::function<void()> spoil;
    TRecordStatus status;
  } cases[] = {
      {"defender executed", [&] { DeleteFile(FileOf("Bob")); }, TRecordStatus::Missing},
      {"attacker's file torn", [&] { WriteFileAtomic(FileOf(), "Mar 01\n"); },
       TRecordStatus::Unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh changes each round, so any write that did happen would show in the files.
    attacker.P.Stats.Money += 5;
    defender.P.Stats.Money -= 5;
    const std::string attackerFile = ReadFileBytes(FileOf());
    const std::string defenderFile = ReadFileBytes(FileOf("Bob"));
    c.spoil();
    // "" stands for a file that does not exist, here and in the checks after the save.
    const std::string spoiledA = FileExists(FileOf()) ? ReadFileBytes(FileOf()) : "";
    const std::string spoiledD = FileExists(FileOf("Bob")) ? ReadFileBytes(FileOf("Bob")) : "";
    EXPECT_EQ(c.status, Store.SavePair(attacker, defender).Status);
    EXPECT_EQ(spoiledA, FileExists(FileOf()) ? ReadFileBytes(FileOf()) : "");
    EXPECT_EQ(spoiledD, FileExists(FileOf("Bob")) ? ReadFileBytes(FileOf("Bob")) : "");
    // Restores both files for the next case.
    WriteFileAtomic(FileOf(), attackerFile);
    WriteFileAtomic(FileOf("Bob"), defenderFile);
  }
}

// A record saved with whole files beside the players directory: merged as
// any save, the files made from what they hold under the lock, and all of it
// written or, on any failure, none.
TEST_F(RecordStore, SaveWithFilesWritesTheRecordAndTheFilesOrNothing) {
  const std::string count = Root + "/league/count", march = Root + "/league/marches/m1";
  // Runs at save time and reads the count on disk then, so with no count file the first save
  // writes "1".
  const auto files = [&] {
    const int64_t n = SomethingAt(count) ? std::stoll(ReadFileBytes(count)) : 0;
    return TFileWrites{{march, "march\n"}, {count, std::to_string(n + 1) + "\n"}};
  };
  TPlayerRecord mine = Loaded();
  mine.P.Stats.Soldiers -= 30;
  // Another writer adds 500 gold; the save must merge it with my loss of 30 soldiers.
  WriteBehind(With(OnDisk(), MONEY, OnDisk().Stats.Money + 500));
  ASSERT_TRUE(Store.SaveWithFiles(mine, files).Ok());
  EXPECT_EQ(Describe(mine.P), Describe(OnDisk()));
  EXPECT_EQ(NewRealm().Stats.Money + 500, mine.P.Stats.Money);
  EXPECT_EQ(NewRealm().Stats.Soldiers - 30, mine.P.Stats.Soldiers);
  EXPECT_EQ("march\n", ReadFileBytes(march));
  EXPECT_EQ("1\n", ReadFileBytes(count));

  struct {
    const char* what;
    std::function<void()> spoil;
    TRecordStatus status;
  } cases[] = {
      {"record gone", [&] { DeleteFile(FileOf()); }, TRecordStatus::Missing},
      {"a file that cannot be put", [&] { fs::create_directories(march); }, TRecordStatus::Failed},
      {"a file that cannot be read", [&] { fs::create_directories(count); }, TRecordStatus::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string recordFile = ReadFileBytes(FileOf());
    // Each case starts with no league files, so any file that appears was written by the failing
    // save.
    fs::remove_all(Root + "/league");
    c.spoil();
    const TVarkandPlayer before = mine.P;
    mine.P.Stats.Soldiers -= 5;
    EXPECT_EQ(c.status, Store.SaveWithFiles(mine, files).Status);
    // In the "record gone" case the file is absent, so only a file that still exists is compared.
    if (FileExists(FileOf())) {
      EXPECT_EQ(recordFile, ReadFileBytes(FileOf()));
    }
    EXPECT_FALSE(FileExists(march));
    EXPECT_FALSE(FileExists(count));
    // On failure Base stays at what was last saved; mine.P is put back by hand for the next case.
    EXPECT_EQ(Describe(before), Describe(mine.Base));
    mine.P = before;
    WriteFileAtomic(FileOf(), recordFile);
  }
}

// Two names of one file (letter case and blanks, or "_" for "/"): the pair is
// one record, saved once with both changes.
TEST_F(RecordStore, SavePairOfOneFileKeepsBothChanges) {
  // Each pair of names maps to one file, so both changes land in a single record: 5000 + 3 + 4 =
  // 5007.
  const std::pair<std::string, std::string> names[] = {{kName, "ann lee "},
                                                       {"Joe_Bob", "Joe/Bob"}};
  for (const auto& [first, second] : names) {
    SavePlayer(Dir, NewRealm(first));
    TPlayerRecord nodeA = Loaded(first), nodeB = Loaded(second);
    nodeA.P.Stats.Money += 3;
    nodeB.P.Stats.Money += 4;
    ASSERT_TRUE(Store.SavePair(nodeA, nodeB).Ok()) << second;
    EXPECT_EQ(5007, OnDisk(first).Stats.Money) << second;
    EXPECT_EQ(5007, nodeA.P.Stats.Money) << second;
  }
}

// Runs AWork in AChildren forked processes at once; true when all succeeded.
bool InChildren(int AChildren, const std::function<bool(int)>& AWork) {
  std::vector<pid_t> pids;
  for (int i = 0; i < AChildren; ++i) {
    pid_t pid = ::fork();
    // _exit in the child skips atexit handlers and gtest teardown, so only the parent cleans up.
    if (pid == 0) ::_exit(AWork(i) ? 0 : 1);
    pids.push_back(pid);
  }
  bool ok = true;
  for (pid_t pid : pids) {
    int status = 0;
    // A child counts as done only if it exited normally with status 0; a crash or kill fails the
    // run.
    ok &= ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

// True when AFd becomes readable within AMs.
bool ReadableWithin(int AFd, int AMs) {
  pollfd p{AFd, POLLIN, 0};
  // poll returns 1 when the single descriptor is ready and 0 on timeout.
  return ::poll(&p, 1, AMs) == 1;
}

// A save writes and flushes its new file before it waits for the lock, and
// when the file changed while it waited, it merges again: another process
// holds the lock here, adds gold behind the save's back and lets go.
TEST_F(RecordStore, SaveFlushesBeforeTheLockAndMergesAgainWhenTheFileChanged) {
  TPlayerRecord mine = Loaded();
  mine.P.Stats.Money += 7;
  // held tells the parent the child has the lock; go lets the child go on.
  int held[2], go[2];
  ASSERT_EQ(0, ::pipe(held));
  ASSERT_EQ(0, ::pipe(go));
  const pid_t child = ::fork();
  if (child == 0) {
    TDirLock lock(Dir);
    char c = 'L';
    if (::write(held[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(1);
    TPlayerRecord other;
    // The child saves while it already holds TDirLock; the same process locking again does not
    // wait, as the DirLock test shows.
    TRecordStore store(Dir);
    if (!store.Load(kName, other).Ok()) ::_exit(1);
    other.P.Stats.Money += 100;
    ::_exit(store.Save(other).Ok() ? 0 : 1);
  }
  ASSERT_TRUE(ReadableWithin(held[0], 5000));
  TRecordResult result;
  std::thread saver([&] { result = Store.Save(mine); });
  // A second directory entry while the child holds the lock means the save staged its file before
  // it waited.
  bool staged = false;  // a hidden file beside the player file, flushed
  // Waits up to 500 × 2 ms, about a second, for the staged file to appear.
  for (int i = 0; i < 500 && !staged; ++i) {
    staged = FilesInDir().size() > 1;
    if (!staged) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(1, ::write(go[1], "g", 1));
  saver.join();
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {held[0], held[1], go[0], go[1]}) ::close(fd);
  EXPECT_TRUE(staged) << "the save waited for the lock before it wrote";
  ASSERT_TRUE(result.Ok()) << result.Message;
  // The child loaded 5000 and saved 5100 while the save waited. Merging again on top of that gives
  // 5100 + 7.
  EXPECT_EQ(5107, OnDisk().Stats.Money);
  EXPECT_EQ(5107, mine.P.Stats.Money);
  EXPECT_EQ(std::vector<std::string>{"ANN LEE"}, FilesInDir());
}

// Each of the 4 children saves 60 times with its own record. Nothing is lost only if every save
// merges under the lock: 5000 + 4 × 60 × 7 = 6680 gold and 240 years.
TEST_F(RecordStore, ProcessesSavingAtOnceLoseNothing) {
  constexpr int kChildren = 4, kRounds = 60, kGold = 7;
  ASSERT_TRUE(InChildren(kChildren, [&](int) {
    TRecordStore store(Dir);
    TPlayerRecord r;
    if (!store.Load(kName, r).Ok()) return false;
    for (int i = 0; i < kRounds; ++i) {
      r.P.Stats.Money += kGold;
      r.P.Stats.YearsPlayed += 1;
      if (!store.Save(r).Ok()) return false;
    }
    return true;
  }));
  EXPECT_EQ(5000 + kChildren * kRounds * kGold, OnDisk().Stats.Money);
  EXPECT_EQ(kChildren * kRounds, OnDisk().Stats.YearsPlayed);
  EXPECT_EQ(std::vector<std::string>{"ANN LEE"}, FilesInDir());
}

class DirLock : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
  const std::string Root = MakeTempDir();
};

TEST_F(DirLock, MakesOtherProcessesWaitAndLeavesNoFile) {
  const std::string dir = Root + "/made/on/demand";
  int go[2], got[2];
  ASSERT_EQ(0, ::pipe(go));
  ASSERT_EQ(0, ::pipe(got));
  // The child is forked before we lock, so its lock is an open of its own.
  const pid_t child = ::fork();
  if (child == 0) {
    char c;
    if (::read(go[0], &c, 1) != 1) ::_exit(1);
    TDirLock theirs(dir);
    // 'L' if the child's lock was held, 'F' if it was not.
    const char held = theirs.Held() ? 'L' : 'F';
    ::_exit(::write(got[1], &held, 1) == 1 ? 0 : 1);
  }
  ::close(got[1]);
  {
    TDirLock lock(dir);
    ASSERT_TRUE(lock.Held());
    TDirLock nested(dir);  // the same process again: no wait, no deadlock
    EXPECT_FALSE(nested.Held());
    ASSERT_EQ(1, ::write(go[1], "g", 1));
    // While this process holds the lock, the child must still be blocked, so nothing arrives
    // within 300 ms.
    EXPECT_FALSE(ReadableWithin(got[0], 300)) << "the second lock did not wait";
  }
  // Leaving the scope releases the lock; only then may the child get it.
  ASSERT_TRUE(ReadableWithin(got[0], 5000)) << "the second lock never came";
  char held = 0;
  EXPECT_EQ(1, ::read(got[0], &held, 1));
  EXPECT_EQ('L', held);
  int status = 0;
  EXPECT_EQ(child, ::waitpid(child, &status, 0));
  for (int fd : {go[0], go[1], got[0]}) ::close(fd);
  // The lock made the missing directory but left no file in it.
  EXPECT_TRUE(fs::is_empty(dir));
}

// Whether the lock can be taken is reported through Held; the constructor does not throw. Two
// failed attempts write a single line to the error log, and that line names the directory.
TEST_F(DirLock, ThatCannotBeTakenIsReportedOnceAndWorkGoesOn) {
  const std::string errorLog = Root + "/VRK.ERROR";
  SetErrorLogPath(errorLog);
  WriteFileAtomic(Root + "/plain", "not a directory\n");
  const std::string dir = Root + "/plain/players";  // cannot be made
  for (int i = 0; i < 2; ++i) {
    TDirLock lock(dir);
    EXPECT_FALSE(lock.Held());
  }
  // Clears the log path so later tests do not write into this temporary tree.
  SetErrorLogPath("");
  const std::vector<std::string> reports = SplitLines(ReadFileBytes(errorLog));
  ASSERT_EQ(1u, reports.size());
  EXPECT_NE(std::string::npos, reports[0].find(dir)) << reports[0];
}

}  // namespace
