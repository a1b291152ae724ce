// Faults injected through the file-system seam: the save paths leave the old
// file whole and nothing behind, a staged file reaches the disk before it
// takes the old one's place, and an append lands whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dir_lock.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/fs.h"
#include "platform/fs_faults.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh directory under /tmp and a TFaultyFileSystem that a test installs with
// TScopedFileSystem. Faulty.Calls records every call made through the seam as text that starts
// with the operation's name.
class FsSeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/varkand-seam-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(tmpl));
    Dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload of remove_all keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(Dir, ec);
  }
  std::string Path(const std::string& AName) const { return Dir + "/" + AName; }
  size_t EntriesInDir() const {
    // directory_iterator skips only . and .., so a leftover hidden staged file such as .JOE.tmp is
    // counted. The save tests expect exactly 1, the target itself.
    return static_cast<size_t>(std::distance(fs::directory_iterator(Dir), {}));
  }

  std::string Dir;
  TFaultyFileSystem Faulty;
};

// The position of the first call that starts with AOp and whose path
// contains APart; the number of calls when there is none.
size_t CallAt(const std::vector<std::string>& ACalls, const std::string& AOp,
              const std::string& APart) {
  for (size_t i = 0; i < ACalls.size(); ++i) {
    // rfind(x, 0) == 0 is a starts-with test, and the space after AOp keeps one operation name
    // from matching a longer one. For example, "rename <Dir>/JOE" matches AOp "rename" with APart
    // "/JOE".
    if (ACalls[i].rfind(AOp + " ", 0) == 0 && ACalls[i].find(APart) != std::string::npos) return i;
  }
  return ACalls.size();
}

TEST_F(FsSeamTest, AStagedFileIsFlushedBeforeItIsRenamedIntoPlace) {
  TScopedFileSystem seam(Faulty);
  WriteFileAtomic(Path("JOE"), "new\n");
  // The staged file sits beside the target with a leading dot and a .tmp suffix. The rename search
  // part "/JOE" cannot match "/.JOE.tmp", because there the slash is followed by a dot.
  const size_t flush = CallAt(Faulty.Calls, "flush", "/.JOE.tmp");
  const size_t rename = CallAt(Faulty.Calls, "rename", "/JOE");
  // A miss returns Calls.size(), so these asserts keep the order check below from passing or
  // failing on calls that were never made.
  ASSERT_LT(flush, Faulty.Calls.size());
  ASSERT_LT(rename, Faulty.Calls.size());
  EXPECT_LT(flush, rename);
  EXPECT_EQ("new\n", ReadAll(Path("JOE")));
}

TEST_F(FsSeamTest, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
  struct TCase {
    const char* What;
    std::vector<TFsFault> Faults;
  };
  const TCase cases[] = {
      {"full disk", {{TFsOp::Write, "JOE", ENOSPC, 1, true, false}}},
      {"input/output error", {{TFsOp::Write, "JOE", EIO, 1, true, false}}},
      {"short write, then a full disk",
       {{TFsOp::Write, "JOE", 0, 1, false, true}, {TFsOp::Write, "JOE", ENOSPC, 2, true, false}}},
      {"flush fails", {{TFsOp::Flush, "JOE", EIO, 1, true, false}}},
      {"rename fails", {{TFsOp::Rename, "JOE", EIO, 1, true, false}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The old content is written before the seam is installed, so this setup write goes through
    // the real file system.
    WriteFileAtomic(Path("JOE"), "old\n");
    TFaultyFileSystem faulty;
    for (const TFsFault& f : c.Faults) faulty.Add(f);
    TScopedFileSystem seam(faulty);
    // The new content is longer than "old\n", so any partial write would show in the read-back.
    EXPECT_THROW(WriteFileAtomic(Path("JOE"), "a much longer new content\n"), EFileError);
    // ChangeFile goes through the same save path and must fail under the same faults. Both calls
    // must leave "old\n" and a single directory entry.
    EXPECT_THROW(ChangeFile(Path("JOE"), [](const TFileContent&) { return TFileContent("x"); }),
                 EFileError);
    EXPECT_EQ("old\n", ReadAll(Path("JOE")));
    EXPECT_EQ(1u, EntriesInDir());
  }
}

TEST_F(FsSeamTest, ANewFileThatCannotBeWrittenIsNotCreated) {
  Faulty.FillDiskAt("ROSTER");
  TScopedFileSystem seam(Faulty);
  // A failed exclusive create must remove what it made, so no empty or partial ROSTER stays and
  // the directory ends with zero entries.
  EXPECT_THROW(CreateFileExclusive(Path("ROSTER"), "a fairly long first content\n"), EFileError);
  EXPECT_EQ(0u, EntriesInDir());
}

TEST_F(FsSeamTest, AnAppendLandsWholeOrLeavesTheFileAsItWas) {
  struct TCase {
    const char* What;
    std::vector<TFsFault> Faults;
  };
  const TCase cases[] = {
      {"full disk midway", {{TFsOp::Write, "LOG", 0, 1, false, true},
                            {TFsOp::Write, "LOG", ENOSPC, 2, true, false}}},
      {"input/output error", {{TFsOp::Write, "LOG", EIO, 1, false, false}}},
      {"refused", {{TFsOp::Open, "LOG", EACCES, 1, false, false}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    WriteFileAtomic(Path("LOG"), "first line\r\n");
    TFaultyFileSystem faulty;
    for (const TFsFault& f : c.Faults) faulty.Add(f);
    {
      TScopedFileSystem seam(faulty);
      EXPECT_THROW(AppendLocked(Path("LOG"), "a second line that is cut short\r\n"),
                   EFileError);
    }
    EXPECT_EQ("first line\r\n", ReadAll(Path("LOG")));
    AppendLocked(Path("LOG"), "third\r\n");  // the next append meets a disk with room
    EXPECT_EQ("first line\r\nthird\r\n", ReadAll(Path("LOG")));
  }
}

TEST_F(FsSeamTest, TheNthCallFailsAlone) {
  // The fault's count is 2, so only the second open of a path containing LOG fails. The first and
  // third appends land, giving "1\n3\n".
  Faulty.Add({TFsOp::Open, "LOG", EIO, 2, false, false});
  TScopedFileSystem seam(Faulty);
  AppendLocked(Path("LOG"), "1\n");
  EXPECT_THROW(AppendLocked(Path("LOG"), "2\n"), EFileError);
  AppendLocked(Path("LOG"), "3\n");
  EXPECT_EQ("1\n3\n", ReadAll(Path("LOG")));
}

TEST_F(FsSeamTest, TheLockGoesThroughTheSeam) {
  // The path part is the directory itself, so the lock call on Dir fails. TDirLock then reports
  // the lock as not held instead of throwing.
  Faulty.Add({TFsOp::Lock, Dir, ENOLCK, 1, false, false});
  TScopedFileSystem seam(Faulty);
  TDirLock lock(Dir);
  EXPECT_FALSE(lock.Held());
}

// The error log is appended to under its directory's lock; when that lock
// fails, its report goes to the log once, ahead of the line that met it.
TEST_F(FsSeamTest, TheErrorLogsOwnLockFailureIsLoggedOnceAndFirst) {
  TFsFault lockFails{TFsOp::Lock, Dir, ENOLCK, 1, true, false};
  Faulty.Add(lockFails);
  TScopedFileSystem seam(Faulty);
  SetErrorLogPath(Path("VRK.ERROR"));
  EXPECT_TRUE(LogFault("first"));
  EXPECT_TRUE(LogFault("second"));
  SetErrorLogPath("");

  const std::vector<std::string> lines = SplitLines(ReadAll(Path("VRK.ERROR")));
  // Three lines are expected: one lock report, then the two faults, although both appends met the
  // failing lock.
  ASSERT_EQ(3u, lines.size()) << ReadAll(Path("VRK.ERROR"));
  // find is used instead of a prefix match because each log line begins with a date and time.
  EXPECT_NE(std::string::npos, lines[0].find(" Could not lock " + Dir + "/: " +
                                             SystemErrorText(ENOLCK) +
                                             "; went on without the lock."))
      << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" first")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(" second")) << lines[2];
}

TEST_F(FsSeamTest, AFileLockThatCannotBeTakenSaysWhy) {
  struct TCase {
    TFsOp Op;
    int Err;
    TFileLock::TState State;
  };
  // EWOULDBLOCK from the lock call maps to Busy. Any other lock error, or a failed open, maps to
  // Unavailable. Error() keeps the errno either way.
  const TCase cases[] = {
      {TFsOp::Lock, EWOULDBLOCK, TFileLock::Busy},
      {TFsOp::Lock, ENOLCK, TFileLock::Unavailable},
      {TFsOp::Open, EACCES, TFileLock::Unavailable},
  };
  for (const TCase& c : cases) {
    TFaultyFileSystem faulty;
    faulty.Add({c.Op, ".lock", c.Err, 1, false, false});
    TScopedFileSystem seam(faulty);
    TFileLock lock(Path(".lock"));
    EXPECT_EQ(c.State, lock.State()) << FsOpName(c.Op) << " " << c.Err;
    EXPECT_EQ(c.Err, lock.Error()) << FsOpName(c.Op);
  }
  // Once the seams are gone, a real lock on the same path is Held. The created lock file must have
  // mode 0444 in its permission bits.
  TFileLock lock(Path(".lock"));  // no failed attempt kept it
  EXPECT_EQ(TFileLock::Held, lock.State());
  struct stat st {};
  ASSERT_EQ(0, ::stat(Path(".lock").c_str(), &st));
  EXPECT_EQ(0444u, st.st_mode & 0777u) << "readable by every user whatever the umask";
}

}  // namespace
