// Whole-file replacement and the advisory locks shared files are guarded by.
#include "platform/files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/dir_lock.h"

namespace fs = std::filesystem;

namespace {

const uid_t kOtherUser = 65534;
const gid_t kOtherGroup = 65534;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/varkand-files-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(tmpl));
    Dir = tmpl;
  }
  void TearDown() override {
    SetErrorLogPath("");
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }

  std::string Path(const std::string& relative) const { return Dir + "/" + relative; }

  // Every name in a directory, hidden ones included.
  std::vector<std::string> Listing(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path(relative))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Dir;
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
  return st.st_mode & 07777;
}

class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : FOld(::umask(mask)) {}
  ~UmaskScope() { ::umask(FOld); }

 private:
  mode_t FOld;
};

}  // namespace

TEST_F(FilesTest, NewFilesFollowTheUmaskAndLeaveNoTemporaryFile) {
  struct TCase {
    mode_t Umask;
    mode_t Expected;
  };
  for (TCase c : {TCase{022, 0644}, TCase{002, 0664}, TCase{027, 0640}, TCase{077, 0600}}) {
    SCOPED_TRACE(c.Umask);
    fs::remove_all(Path("data"));
    {
      UmaskScope mask(c.Umask);
      WriteFileAtomic(Path("data/VRK.PLAYERS"), "Ann\n");
    }
    EXPECT_EQ(c.Expected, ModeOf(Path("data/VRK.PLAYERS")));
    EXPECT_EQ(std::vector<std::string>{"VRK.PLAYERS"}, Listing("data"));
  }
}

// The sysop's choices on an existing file (a link to a file kept elsewhere,
// its mode, its owner) survive a rewrite, whatever the umask.
TEST_F(FilesTest, ReplacingKeepsLinkModeAndOwner) {
  struct TCase {
    std::string Link;  // what data/VRK.PLAYERS links to, "" for a plain file
    std::string Target;
    bool TargetExists;
  };
  const bool root = ::geteuid() == 0;
  for (const TCase& c :
       {TCase{"", "data/VRK.PLAYERS", true}, TCase{"../shared/roster", "shared/roster", true},
        TCase{Path("shared/roster").c_str(), "shared/roster", true},
        TCase{"../shared/later", "shared/later", false}}) {
    SCOPED_TRACE(c.Link);
    fs::remove_all(Path("data"));
    fs::remove_all(Path("shared"));
    fs::create_directories(Path("data"));
    fs::create_directories(Path("shared"));
    const std::string target = Path(c.Target);
    if (!c.Link.empty()) fs::create_symlink(c.Link, Path("data/VRK.PLAYERS"));
    if (c.TargetExists) {
      WriteFileAtomic(target, "Ann\n");
      ASSERT_EQ(0, ::chmod(target.c_str(), 0640));
      if (root) {
        ASSERT_EQ(0, ::chown(target.c_str(), kOtherUser, kOtherGroup));
      }
    }

    {
      UmaskScope mask(0);
      WriteFileAtomic(Path("data/VRK.PLAYERS"), "Ann\nBob\n");
    }

    EXPECT_EQ("Ann\nBob\n", ReadFileBytes(target));
    EXPECT_EQ(!c.Link.empty(), fs::is_symlink(Path("data/VRK.PLAYERS")));
    if (!c.Link.empty()) {
      EXPECT_EQ(c.Link, fs::read_symlink(Path("data/VRK.PLAYERS")).string());
    }
    EXPECT_EQ(c.TargetExists ? 0640 : 0666, ModeOf(target));
    if (root && c.TargetExists) {
      struct stat st {};
      ASSERT_EQ(0, ::stat(target.c_str(), &st));
      EXPECT_EQ(kOtherUser, st.st_uid);
      EXPECT_EQ(kOtherGroup, st.st_gid);
    }
    std::vector<std::string> expected{fs::path(c.Target).filename().string()};
    EXPECT_EQ(expected, Listing(fs::path(c.Target).parent_path().string()));
  }
}

// Lines longer and shorter than a chunk, cut anywhere by a chunk's end, come
// out whole and as the file has them.
TEST_F(FilesTest, AFileReadInChunksGivesItsLinesWhole) {
  const std::vector<std::string> lines = {"a\n", "\n", "a line longer than a chunk\r\n", "\n",
                                          "bc\n", "no end"};
  std::string content;
  for (const std::string& line : lines) content += line;
  WriteFileAtomic(Path("LINES"), content);
  WriteFileAtomic(Path("EMPTY"), "");
  for (size_t chunk : {1, 2, 3, 5, 7, 64}) {
    SCOPED_TRACE(chunk);
    TLineReader reader(Path("LINES"), chunk);
    std::vector<std::string> read;
    for (std::string_view line; reader.Next(line);) read.emplace_back(line);
    EXPECT_EQ(lines, read);
    std::string_view none;
    EXPECT_FALSE(TLineReader(Path("EMPTY"), chunk).Next(none));
  }
  EXPECT_THROW(TLineReader reader(Path("NONE")), EFileError);
}

// A file written in parts through a small buffer: parts smaller and larger
// than the buffer land in order, the target is untouched until the commit,
// and an uncommitted writer leaves nothing behind.
TEST_F(FilesTest, AFileWrittenInPartsReplacesTheOldOneAtTheCommit) {
  WriteFileAtomic(Path("data/LOG"), "old\n");
  {
    TStagedWriter writer(Path("data/LOG"), 4);
    for (const char* part : {"a", "bc", "a part longer than the buffer", "", "d\n"})
      writer.Append(part);
    EXPECT_EQ("old\n", ReadFileBytes(Path("data/LOG")));
    writer.Commit();
  }
  EXPECT_EQ("abca part longer than the bufferd\n", ReadFileBytes(Path("data/LOG")));
  {
    TStagedWriter writer(Path("data/LOG"), 4);
    writer.Append("never committed");
  }
  EXPECT_EQ("abca part longer than the bufferd\n", ReadFileBytes(Path("data/LOG")));
  EXPECT_EQ(std::vector<std::string>{"LOG"}, Listing("data"));
}

TEST_F(FilesTest, ALinkThatLoopsIsAnErrorAndLeavesNothingBehind) {
  fs::create_symlink("b", Path("a"));
  fs::create_symlink("a", Path("b"));
  EXPECT_THROW(WriteFileAtomic(Path("a"), "x"), EFileError);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Listing(""));
}

// The nightly run trims a log under its directory's lock; an append from
// another process waits for it instead of writing into the file being replaced.
// A change reads, writes and flushes outside the lock; when another writer got
// in between (here the change itself writes behind its own back the first
// time), it runs again on what the file holds then, so nothing is lost.
TEST_F(FilesTest, AChangeRunsAgainWhenTheFileChangedMeanwhile) {
  const std::string path = Path("d/shared");
  std::vector<TFileContent> given;
  const auto append = [&](const std::string& AText) {
    return [&, AText](const TFileContent& AOld) -> TFileContent {
      given.push_back(AOld);
      if (AText == "skip") return std::nullopt;
      if (given.size() == 2 && AText == "raced") WriteFileAtomic(path, "other;");
      return AOld.value_or("") + AText;
    };
  };
  ChangeFile(path, append("new;"));  // no file yet
  EXPECT_EQ("new;", ReadFileBytes(path));
  ChangeFile(path, append("raced"));
  EXPECT_EQ("other;raced", ReadFileBytes(path));
  ChangeFile(path, append("skip"));
  EXPECT_EQ("other;raced", ReadFileBytes(path));
  const std::vector<TFileContent> expected = {std::nullopt, "new;", "other;", "other;raced"};
  EXPECT_EQ(expected, given);
  EXPECT_EQ(std::vector<std::string>{"shared"}, Listing("d"));
}

TEST_F(FilesTest, ALockedAppendWaitsForTheDirectorysLock) {
  const std::string log = Path("data/VRK.NEWS");
  int go[2];
  ASSERT_EQ(0, ::pipe(go));
  // Forked before we lock: the child's lock is an open of its own, in a
  // process that holds nothing yet.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);  // never outlives a failed test
    char c;
    if (::read(go[0], &c, 1) != 1) ::_exit(1);
    AppendLocked(log, "line\r\n");
    ::_exit(0);
  }
  auto trim = std::make_unique<TDirLock>(Path("data"));
  ASSERT_TRUE(trim->Held());
  ASSERT_EQ(1, ::write(go[1], "g", 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(log)) << "the append did not wait";
  trim.reset();
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ("line\r\n", ReadFileBytes(log));
  ::close(go[0]);
  ::close(go[1]);
}

// Root's maintenance run made the data directory (0755) and, in older
// versions, left a lock file of mode 0644 in it. A node running as another
// user still locks the directory, and the old file plays no part.
TEST_F(FilesTest, AnotherUsersDirectoryCanStillBeLocked) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  ASSERT_EQ(0, ::chmod(Dir.c_str(), 0755));
  const std::string staleLockFile = Path("VRK.PLAYERS.lock");
  WriteFileAtomic(staleLockFile, "");
  ASSERT_EQ(0, ::chmod(staleLockFile.c_str(), 0644));
  SetErrorLogPath(Path("VRK.ERROR"));

  int held[2], release[2];
  ASSERT_EQ(0, ::pipe(held));
  ASSERT_EQ(0, ::pipe(release));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);  // never outlives a failed test
    ::close(held[0]);
    ::close(release[1]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) {
      ::_exit(2);
    }
    TDirLock lock(Dir);
    if (!lock.Held()) ::_exit(4);
    char c = 'x';
    if (::write(held[1], &c, 1) != 1 || ::read(release[0], &c, 1) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(held[1]);
  ::close(release[0]);
  pollfd p{held[0], POLLIN, 0};
  ASSERT_EQ(1, ::poll(&p, 1, 5000));

  int fd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  EXPECT_NE(0, ::flock(fd, LOCK_EX | LOCK_NB)) << "the other user holds no lock";
  EXPECT_EQ(EWOULDBLOCK, errno);
  ::close(fd);

  ::close(release[1]);
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::close(held[0]);
  EXPECT_FALSE(fs::exists(Path("VRK.ERROR")));
}

TEST_F(FilesTest, ALockThatCannotBeTakenIsLoggedOnceAndTheWorkGoesOn) {
  WriteFileAtomic(Path("plain"), "not a directory");
  SetErrorLogPath(Path("data/VRK.ERROR"));
  const std::string guarded = Path("plain/data/");
  for (int i = 0; i < 2; ++i) {
    EXPECT_NO_THROW({
      TDirLock lock(guarded);
      EXPECT_FALSE(lock.Held());
    });
  }

  std::vector<std::string> lines = SplitLines(ReadFileBytes(Path("data/VRK.ERROR")));
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find(" Could not lock " + guarded +
                                             ": Not a directory; went on without the lock."))
      << lines[0];
  EXPECT_EQ(19u, lines[0].find(" Could not lock")) << "a date and time first: " << lines[0];
}
