// What keeps runs apart and cleans up after killed processes: the run lock
// and the removal of leftover temporary files.
#include <sys/time.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "drivers.h"
#include "maint/leftovers.h"
#include "maint/maint_fixture.h"
#include "maint/run_lock.h"
#include "rules/record_store.h"

namespace {

// Ages are by the clock the run reads (the fixture's test clock).
void SetAge(const std::string& APath, int64_t ASeconds) {
  const struct timeval when[2] = {{EpochSeconds() - ASeconds, 0}, {EpochSeconds() - ASeconds, 0}};
  ::utimes(APath.c_str(), when);
}

}  // namespace

TEST_F(MaintTest, OnlyOneRunHoldsTheRunLock) {
  {
    TRunLock first(Data, MAINT_LOCK_FILE);
    EXPECT_EQ(TRunLock::Held, first.State());
    TRunLock second(Data, MAINT_LOCK_FILE);
    EXPECT_EQ(TRunLock::Busy, second.State());
  }
  TRunLock again(Data, MAINT_LOCK_FILE);
  EXPECT_EQ(TRunLock::Held, again.State());
}

TEST_F(MaintTest, EachKindOfRunHasItsOwnLockAndAWaitingRunGetsItWhenFreed) {
  std::optional<TRunLock> leagueRun(std::in_place, Data, LEAGUE_LOCK_FILE);
  ASSERT_EQ(TRunLock::Held, leagueRun->State());
  TRunLock maint(Data, MAINT_LOCK_FILE);
  EXPECT_EQ(TRunLock::Held, maint.State());
  EXPECT_EQ(TRunLock::Busy, TRunLock(Data, LEAGUE_LOCK_FILE).State());

  std::atomic<bool> taken = false;
  std::thread waiter([&] {
    TRunLock waiting(Data, LEAGUE_LOCK_FILE, TFileLock::Wait);
    taken = waiting.State() == TRunLock::Held;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(taken);
  leagueRun.reset();
  waiter.join();
  EXPECT_TRUE(taken);
}

// In a league, the round reset waits for a league run at work; outside one
// the league's lock means nothing to it.
TEST_F(MaintTest, InALeagueTheRoundResetWaitsForALeagueRun) {
  for (const bool inLeague : {false, true}) {
    if (inLeague) {
      for (const char* key : {"LEAGUE=North", "LEAGUEBOARD=2", "LEAGUEHUB=1",
                              "LEAGUEOUTBOUND=out", "LEAGUEINBOUND=in"}) {
        Session.Config().LoadFromStrings({key});
      }
    }
    PutPlayer("Ann", 134);
    PutRoster({"Ann"});
    Put(Data + "Vrk.Over", "Ann on May 14 2025 21:05\r\n");
    std::optional<TRunLock> leagueRun(std::in_place, Data, LEAGUE_LOCK_FILE);
    std::atomic<bool> done = false;
    const std::string log = Logged([&] {
      std::thread maint([&] {
        EXPECT_TRUE(RunMaintenance(RunSetupOf(Session)));
        done = true;
      });
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(
                                                                   inLeague ? 300 : 10000);
      while (!done && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_EQ(!inLeague, done.load()) << inLeague;
      EXPECT_EQ(inLeague, Exists(Data + "Vrk.Over")) << inLeague;
      leagueRun.reset();
      maint.join();
    });
    EXPECT_FALSE(Exists(Data + "Vrk.Over")) << log;
    EXPECT_TRUE(LogHas(log, "Round reset complete")) << log;
  }
}

TEST_F(MaintTest, ARunOfAnotherUserCanTakeTheRunLock) {
  const mode_t saved = ::umask(077);
  { TRunLock first(Data, MAINT_LOCK_FILE); }
  ::umask(saved);
  EXPECT_EQ(0, AsUnprivileged([&] {
              TRunLock other(Data, MAINT_LOCK_FILE);
              return other.State() == TRunLock::Held ? 0 : 1;
            }));
}

TEST_F(MaintTest, OnlyOldTemporaryFilesAreRemoved) {
  const std::vector<std::string> old = {Players + ".ANN.tmp4711-0", Data + ".VRK.PLAYERS.tmp12-3",
                                        Data + "Vrk.Over.new99-1"};
  const std::vector<std::string> kept = {Players + ".BOB.tmp4711-1",  // written a minute ago
                                         Players + "ANN.NEW1-2", Players + ".X.TMP1-2",
                                         Data + ".vrk-maint.lock", Data + "VRK.NEWS"};
  for (const auto& path : old) Put(path, "x");
  for (const auto& path : kept) Put(path, "x");
  for (const auto& path : old) SetAge(path, 7200);
  for (const auto& path : kept) SetAge(path, 7200);
  SetAge(Players + ".BOB.tmp4711-1", 60);
  std::filesystem::create_symlink(Data + "VRK.NEWS", Data + ".LINK.tmp1-1");
  const std::string log = Logged([&] {
    RemoveLeftoverTempFiles(Players, EpochSeconds());
    RemoveLeftoverTempFiles(Data, EpochSeconds());
  });
  for (const auto& path : old) {
    EXPECT_FALSE(Exists(path)) << path;
    EXPECT_TRUE(LogHas(log, "  - removed leftover temporary file " + path + "\n")) << log;
  }
  for (const auto& path : kept) EXPECT_TRUE(Exists(path)) << path;
  EXPECT_TRUE(std::filesystem::is_symlink(Data + ".LINK.tmp1-1"));
}

// A leftover is an hour old before it goes: a second short of that it stays.
TEST_F(MaintTest, ALeftoverGoesOnceItIsOverAnHourOld) {
  const int64_t now = EpochSeconds();
  const std::string younger = Players + ".ANN.tmp1-1", older = Players + ".BOB.tmp1-2";
  for (const auto& [path, age] : {std::pair{younger, 3599}, std::pair{older, 3601}}) {
    Put(path, "x");
    const struct timeval when[2] = {{now - age, 0}, {now - age, 0}};
    ::utimes(path.c_str(), when);
  }
  Logged([&] { RemoveLeftoverTempFiles(Players, now); });
  EXPECT_TRUE(Exists(younger));
  EXPECT_FALSE(Exists(older));
}

// A login that rewrites a feed or a mailbox leaves its hidden temporary file
// there when it is killed; a ruler's own file of such a name stays.
TEST_F(MaintTest, TheRunClearsFeedAndMailLeftoversButNoRulersFile) {
  SaveRoster(Data, {"Ann", ".Eve.tmp1-2"});
  const std::vector<std::string> old = {Messages + ".Ann.tmp4711-0", Mail + ".Ann.tmp4711-1"};
  const std::vector<std::string> kept = {Messages + ".Eve.tmp1-2", Mail + ".Eve.tmp1-2",
                                         Messages + "Ann", Mail + ".Ann.tmp4711-2"};
  for (const auto& path : old) Put(path, "x");
  for (const auto& path : kept) Put(path, "x");
  for (const auto& path : old) SetAge(path, 7200);
  for (const auto& path : kept) SetAge(path, 7200);
  SetAge(Mail + ".Ann.tmp4711-2", 60);  // young by the run's clock
  const std::string log = Logged([] { RunMaintenance(RunSetupOf(Session)); });
  for (const auto& path : old) EXPECT_FALSE(Exists(path)) << path << "\n" << log;
  for (const auto& path : kept) EXPECT_TRUE(Exists(path)) << path;
}

// A door killed in the middle of a battle's commit leaves its journal and a
// staged file hours old: the run puts the file in place, never sweeps it.
TEST_F(MaintTest, TheRunFinishesACommitAKilledDoorLeft) {
  PutPlayer("Ann", 134);
  PutRoster({"Ann"});
  TVarkandPlayer after;
  ASSERT_TRUE(ParsePlayerFile(ReadFileBytes(Players + "ANN"), after));
  after.Stats.Acres = 4242;
  const std::string staged = Players + ".ANN.tmp77-1";
  Put(staged, PlayerFileText(after));
  Put(Players + kCommitJournalFile, "Varkand commit journal\nput\tAnn\t.ANN.tmp77-1\nend\n");
  SetAge(staged, 7200);
  Logged([] { RunMaintenance(RunSetupOf(Session)); });
  EXPECT_FALSE(Exists(staged));
  EXPECT_FALSE(Exists(Players + kCommitJournalFile));
  TVarkandPlayer now;
  ASSERT_TRUE(ParsePlayerFile(ReadFileBytes(Players + "ANN"), now));
  EXPECT_EQ(4242, now.Stats.Acres);
}
