// A FIFO or a directory where the game keeps one of its files: every read,
// write and append of it is an error at once, never a wait, and the thing in
// its place is left as it is; a player file that is not a file is never
// taken for a missing one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"
#include "support/rules_fixture.h"

namespace {

// The two kinds of non-regular object planted where a game file should be.
enum class TKind { Fifo, Directory };

// Runs ABody in a child process: true when it ended within two seconds with
// exit code 0 (ABody returned true).
bool EndsAtOnceWith(const std::function<bool()>& ABody) {
  // The body runs in a forked child, so an open that would block on a FIFO hangs only the child.
  // The parent polls 200 times 10 ms, two seconds in all, then kills and reaps it.
  const pid_t child = ::fork();
  // _exit leaves the child without running atexit handlers or flushing the parent's copied stdio
  // buffers.
  if (child == 0) ::_exit(ABody() ? 0 : 1);
  for (int waited = 0; waited < 200; ++waited) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      // Only a normal exit with code 0 counts. A crash or a signal from an unexpected exception
      // means false.
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return false;
}

// An EFileError counts only when its text says "not a regular file", while any EVrkPlayerError
// counts. Returning normally gives false, and other exceptions pass on and end the child
// abnormally.
bool Throws(const std::function<void()>& AOperation) {
  try {
    AOperation();
  } catch (const EFileError& e) {
    return std::string(e.what()).find("not a regular file") != std::string::npos;
  } catch (const EVrkPlayerError&) {
    return true;
  }
  return false;
}

class NotRegularTest : public RulesTest {
 protected:
  // The directory gets a file "inside", so StillThere can tell it was neither emptied nor replaced
  // by a file.
  void Plant(const std::string& APath, TKind AKind) {
    EnsureDirectory(DirectoryOf(APath));
    if (AKind == TKind::Fifo) {
      ASSERT_EQ(0, ::mkfifo(APath.c_str(), 0660)) << APath;
    } else {
      EnsureDirectory(APath);
      WriteFileAtomic(APath + "/inside", "kept");
    }
  }
  bool StillThere(const std::string& APath, TKind AKind) {
    struct stat st {};
    // lstat looks at the entry itself, so a symlink left in its place would not pass as the
    // original.
    if (::lstat(APath.c_str(), &st) != 0) return false;
    if (AKind == TKind::Fifo) return S_ISFIFO(st.st_mode);
    return S_ISDIR(st.st_mode) && FileExists(APath + "/inside");
  }
};

TEST_F(NotRegularTest, EveryFileTheGameKeepsIsRefusedAtOnceAndLeftAlone) {
  std::vector<std::string> files = {"data/" + std::string(kRosterFile),
                                    "data/" + std::string(kCrowningsFile),
                                    "data/" + std::string(kEmperorsFile),
                                    "data/" + std::string(kNewsFile),
                                    "data/" + std::string(kDeathsFile),
                                    "data/" + std::string(kErrorLogFile),
                                    "data/" + std::string(kWallFile),
                                    "data/" + std::string(kMailLogFile),
                                    "data/" + std::string(kGambleLogFile),
                                    "data/" + std::string(kCallLogFile),
                                    "data/" + std::string(kTopTenFilePrefix) + "1",
                                    "players/ANN LEE",
                                    "messages/Ann Lee",
                                    "mail/Ann Lee"};
  for (TKind kind : {TKind::Fifo, TKind::Directory}) {
    for (const std::string& file : files) {
      SCOPED_TRACE(file + (kind == TKind::Fifo ? " as a FIFO" : " as a directory"));
      const std::string path = Path(file);
      Plant(path, kind);
      // The five operations must all refuse, including CreateFileExclusive, which reports by
      // returning false rather than throwing.
      EXPECT_TRUE(EndsAtOnceWith([&] {
        return Throws([&] { ReadFileBytes(path); }) &&
               Throws([&] { AppendLocked(path, "a line\r\n"); }) &&
               Throws([&] { WriteFileAtomic(path, "new\n"); }) &&
               Throws([&] { ChangeFile(path, [](const TFileContent&) { return "new\n"; }); }) &&
               !CreateFileExclusive(path, "new\n");
      }));
      EXPECT_TRUE(StillThere(path, kind));
      // Clearing the path lets the next kind plant afresh at the same name.
      std::filesystem::remove_all(path);
    }
  }
}

TEST_F(NotRegularTest, APlayerFileThatIsNoFileIsNeitherFoundedAnewNorReplaced) {
  for (TKind kind : {TKind::Fifo, TKind::Directory}) {
    SCOPED_TRACE(kind == TKind::Fifo ? "FIFO" : "directory");
    const std::string path = Path("players/ANN LEE");
    Plant(path, kind);
    EXPECT_TRUE(EndsAtOnceWith([&] {
      const TRecordStore store(Path("players/"));
      TPlayerRecord record;
      InitNewPlayer(record.P);
      record.P.Name = "Ann Lee";
      bool created = true;
      // created starts true, so the check !created shows that Create cleared it itself.
      const TRecordResult made = store.Create(record, created);
      const TRecordResult loaded = store.Load("Ann Lee", record);
      const TRecordResult saved = store.Save(record);
      // Every store call must fail outright. A Load that said not found, or a Create or Save that
      // wrote over the object, would fail the test.
      return made.Status == TRecordStatus::Failed && !created &&
             loaded.Status == TRecordStatus::Failed && saved.Status == TRecordStatus::Failed &&
             store.Delete("Ann Lee").Status == TRecordStatus::Failed;
    }));
    EXPECT_TRUE(StillThere(path, kind));
    std::filesystem::remove_all(path);
  }
}

TEST_F(NotRegularTest, ARosterThatIsNoFileIsAnErrorNotAnEmptyRoster) {
  Plant(Path("data/VRK.PLAYERS"), TKind::Fifo);
  // A FIFO roster must throw instead of being read as an empty roster.
  EXPECT_TRUE(EndsAtOnceWith([&] { return Throws([&] { LoadRoster(Path("data/")); }); }));
}

}  // namespace
