// Every way a file is saved whole, against a disk that fails it: full, an
// input/output error, a short write, a rename that fails. Each save reports
// the failure, leaves the old file whole and leaves no hidden file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "maint/boards.h"
#include "maint/hall_of_fame.h"
#include "maint/maint_log.h"
#include "maint/shared_logs.h"
#include "platform/files.h"
#include "platform/fs_faults.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"

namespace {

namespace fs = std::filesystem;

class SaveFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FRoot = fs::temp_directory_path() / ("varkand_save_faults_" + std::to_string(::getpid()));
    Fresh();
  }
  void TearDown() override { fs::remove_all(FRoot); }

  void Fresh() {
    fs::remove_all(FRoot);
    for (const char* name : {"Ann", "Bob"}) {
      TVarkandPlayer p;
      InitNewPlayer(p);
      p.Name = name;
      SavePlayer(Players(), p);
    }
    SaveRoster(Data(), {"Ann", "Bob"});
    std::string news;
    for (int i = 1; i <= 30; ++i) news += "news line " + std::to_string(i) + "\r\n";
    WriteFileAtomic(JoinPath(Data(), kNewsFile), news);
    WriteFileAtomic(JoinPath(Data(), kEmperorsFile), "Ann 2\r\n");
    WriteFileAtomic(JoinPath(Data(), kTopTenFilePrefix + std::string("3")), "old board\r\n");
  }

  std::string Players() const { return FRoot + "/players/"; }
  std::string Data() const { return FRoot + "/data/"; }

  // Every file of the game with its bytes; hidden files too.
  std::vector<std::pair<std::string, std::string>> Files() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(FRoot)) {
      if (e.is_regular_file()) files.emplace_back(e.path(), ReadFileBytes(e.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  std::string FRoot;
};

// The faults, each aimed at the file a save writes and lasting: a full disk
// stays full, so a save that tries again fails again.
std::vector<TFsFault> FaultsAt(const std::string& AFile) {
  std::vector<TFsFault> faults;
  for (TFsFault fault : {TFsFault{TFsOp::Write, AFile, ENOSPC}, TFsFault{TFsOp::Write, AFile, EIO},
                         TFsFault{TFsOp::Flush, AFile, EIO}, TFsFault{TFsOp::Rename, AFile, EIO}}) {
    fault.Always = true;
    faults.push_back(fault);
  }
  return faults;
}

TEST_F(SaveFaultsTest, EverySaveReportsAFailingDiskAndKeepsTheOldFileWhole) {
  const TRecordStore store(Players());
  const auto record = [&] {
    TPlayerRecord ann;
    if (!store.Load("Ann", ann).Ok()) return false;
    ann.P.Stats.TaxRate = 42;
    return !store.Save(ann).Ok();
  };
  const auto pair = [&] {
    TPlayerRecord ann, bob;
    if (!store.Load("Ann", ann).Ok() || !store.Load("Bob", bob).Ok()) return false;
    ann.P.Stats.Acres += 10;
    bob.P.Stats.Acres -= 10;
    return !store.SavePair(ann, bob).Ok();
  };
  const auto roster = [&] {
    try {
      AddNameToRoster(Data(), "Cid");
    } catch (const EVrkPlayerError&) {
      return true;
    }
    return false;
  };
  const auto counted = [](const std::function<void()>& ASave) {
    ResetMaintErrors();
    ASave();
    return MaintErrorCount() > 0;
  };
  const struct {
    const char* what;
    std::string file;
    std::function<bool()> save;  // true when the failure was reported
  } saves[] = {
      {"a ruler's record", "ANN", record},
      {"a battle's two records", "BOB", pair},
      {"the roster", kRosterFile, roster},
      {"the hall of fame", kEmperorsFile, [&] { return !AppendToHallOfFame(Data(), "Bob"); }},
      {"a board", "VRK.TOP10.3",
       [&] { return !WriteBoard(JoinPath(Data(), "VRK.TOP10.3"), {"new board"}); }},
      {"a trimmed log", kNewsFile,
       [&] { return counted([&] { TrimFile(JoinPath(Data(), kNewsFile), 20); }); }},
  };
  for (const auto& save : saves) {
    std::vector<TFsFault> faults = FaultsAt(save.file);
    faults.push_back({});  // a short write on a disk that is then full
    for (const TFsFault& fault : faults) {
      Fresh();
      const auto before = Files();
      TFaultyFileSystem disk;
      const bool fills = fault.PathPart.empty();
      if (fills) disk.FillDiskAt(save.file);
      if (!fills) disk.Add(fault);
      bool reported = false;
      {
        TScopedFileSystem scoped(disk);
        reported = save.save();
      }
      const std::string row = std::string(save.what) + ", " +
                              (fills ? std::string("a short write")
                                     : FsOpName(fault.Op) + std::string(" ") +
                                           SystemErrorText(fault.Err));
      EXPECT_TRUE(reported) << row;
      EXPECT_EQ(before, Files()) << row;
    }
  }
}

}  // namespace
