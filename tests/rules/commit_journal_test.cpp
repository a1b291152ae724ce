#include "rules/commit_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs_faults.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"
#include "support/commit_kills.h"

namespace {

namespace fs = std::filesystem;

class CommitJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("varkand_commit_" + std::to_string(::getpid()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  std::string Players() const { return FDir + "/players/"; }
  std::string Data() const { return FDir + "/data/"; }

  // Ann with 100 acres and Bob, both on the roster.
  void TwoRealms() {
    for (const char* name : {"Ann", "Bob"}) {
      TVarkandPlayer p;
      InitNewPlayer(p);
      p.Name = name;
      p.Stats.Acres = 100;
      SavePlayer(Players(), p);
    }
    SaveRoster(Data(), {"Ann", "Bob"});
  }

  int64_t AcresOf(const std::string& AName) const {
    TPlayerRecord record;
    return TRecordStore(Players()).Load(AName, record).Ok() ? record.P.Stats.Acres : -1;
  }

  std::string FDir;
};

TEST_F(CommitJournalTest, AKilledBattleOrExecutionLeavesBothRecordsOldOrBothNew) {
  for (TCommitKind kind : {TCommitKind::Battle, TCommitKind::Execution}) {
    const TCommitKills kills = KillCommitAtEveryStep(kind, FDir + "/game");
    EXPECT_GT(kills.Old, 0);
    EXPECT_GT(kills.New, 1);  // killed after the journal stood, finished by the next taker
    EXPECT_TRUE(kills.Torn.empty()) << kills.Torn.front();
  }
}

// What the next taker of the lock does with a journal it finds: every step
// may be done again, and a journal that is not whole is thrown away.
TEST_F(CommitJournalTest, ALeftJournalIsFinishedOnlyAsFarAsItIsStillTrue) {
  struct {
    const char* what;
    std::string steps;  // between the heading and "end"
    bool whole;
    bool bobStays, bobOnRoster;
  } cases[] = {
      {"a removal of a realm founded anew since", "remove\tBob\t1\t1\n", true, true, true},
      {"a name whose realm is back stays on the roster", "unroster\t" + Data() + "\tBob\n", true,
       true, true},
      {"a staged file put in place already", "put\tBob\t.BOB.tmp1-1\n", true, true, true},
      {"a journal cut short", "unroster\t" + Data() + "\tBob\n", false, true, true},
      {"a staged name outside the directory", "put\tBob\t../data/VRK.PLAYERS\n", true, true, true},
  };
  for (const auto& c : cases) {
    fs::remove_all(FDir);
    TwoRealms();
    const std::string journal = Players() + kCommitJournalFile;
    WriteFileAtomic(journal, "Varkand commit journal\n" + c.steps + (c.whole ? "end\n" : ""));
    { TPlayersLock lock(Players()); }
    EXPECT_FALSE(FileExists(journal)) << c.what;
    EXPECT_EQ(c.bobStays, AcresOf("Bob") == 100) << c.what;
    EXPECT_EQ(c.bobOnRoster, LoadRoster(Data()).size() == 2) << c.what;
  }
}

// A disk too full for the journal: the battle does not stand, and nothing of
// it is left behind.
TEST_F(CommitJournalTest, AJournalThatCannotBeWrittenLeavesBothRecordsAsTheyWere) {
  TwoRealms();
  const TRecordStore store(Players());
  TPlayerRecord ann, bob;
  ASSERT_TRUE(store.Load("Ann", ann).Ok() && store.Load("Bob", bob).Ok());
  ann.P.Stats.Acres += 50;
  bob.P.Stats.Acres -= 50;
  TFaultyFileSystem full;
  full.FillDiskAt(kCommitJournalFile);
  {
    TScopedFileSystem scoped(full);
    EXPECT_FALSE(store.SavePair(ann, bob).Ok());
  }
  EXPECT_EQ(100, AcresOf("Ann"));
  EXPECT_EQ(100, AcresOf("Bob"));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(Players())) left.push_back(e.path().filename());
  EXPECT_EQ(2u, left.size());
}

// A commit that also replaces, makes and removes files outside the players
// directory (the league's bookkeeping) does all of it, or, when its last
// rename fails, none: the new file goes, the removed one and the record are
// back.
TEST_F(CommitJournalTest, FilesBesideThePlayersDirectoryCommitWithTheRecords) {
  const std::string changed = Data() + "league/state", made = Data() + "league/sent/p1",
                    removed = Data() + "league/outbox/m1";
  for (bool fails : {false, true}) {
    fs::remove_all(FDir);
    TwoRealms();
    WriteFileAtomic(changed, "old");
    WriteFileAtomic(removed, "queued");
    TPlayerRecord ann;
    ASSERT_TRUE(TRecordStore(Players()).Load("Ann", ann).Ok());
    ann.P.Stats.Acres = 150;
    TFaultyFileSystem faulty;
    if (fails) faulty.Add({.Op = TFsOp::Rename, .PathPart = "league/state", .Err = EIO});
    {
      TScopedFileSystem scoped(faulty);
      TPlayersLock lock(Players());
      TStagedReplacement record(PlayerFileName(Players(), "Ann"), PlayerFileText(ann.P));
      TStagedReplacement state(changed, "new"), sent(made, "packet");
      TCommit commit(Players());
      commit.PutFile(made, sent);
      commit.Put("Ann", record);
      commit.RemoveFile(removed);
      commit.PutFile(changed, state);
      if (fails) {
        EXPECT_THROW(commit.Apply(), EFileError);
      } else {
        commit.Apply();
      }
    }
    EXPECT_EQ(fails ? 100 : 150, AcresOf("Ann")) << fails;
    EXPECT_EQ(fails ? "old" : "new", ReadFileBytes(changed)) << fails;
    EXPECT_EQ(!fails, FileExists(made)) << fails;
    EXPECT_EQ(fails, FileExists(removed)) << fails;
    EXPECT_FALSE(FileExists(Players() + kCommitJournalFile));
  }
}

}  // namespace
