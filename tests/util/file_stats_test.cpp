// File counts and sizes shown by the utility's server statistics.
#include "util/file_stats.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/fs.h"
#include "platform/fs_faults.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own mkdtemp directory, which is removed afterwards with errors ignored.
class FileStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/varkand-util-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(tmpl));
    Dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  // Creates any missing parent directories and returns the file's full path.
  std::string Write(const std::string& ARelative, const std::string& AContent) {
    const std::string path = Dir + "/" + ARelative;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << AContent;
    return path;
  }
  std::string Dir;
};

// What AWork returns when run by a user without any rights to the test's
// files (root reads everything, so root runs it as nobody).
std::string AsUnprivileged(const std::function<std::string()>& AWork) {
  // A user other than root is already bound by the permissions, so the work runs in this process.
  if (::geteuid() != 0) return AWork();
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  // The child drops its group and user ids, runs the work and sends its string back through the
  // pipe. The parent reads until the child's end closes, then reaps it.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // The group must be set before the user: once the user id is dropped, the process can no
    // longer change its group.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    const std::string result = AWork();
    if (::write(fds[1], result.data(), result.size()) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, n);
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return result;
}

TEST_F(FileStatsTest, CountsVisibleFilesOnly) {
  Write("ANN LEE", "x");
  Write("BOB", "");
  Write(".hidden", "x");
  Write(".BOB.tmp123", "x");  // a replacement being written
  Write("sub/INNER", "x");    // not entered
  fs::create_directory(Dir + "/empty");
  fs::create_symlink(Dir + "/BOB", Dir + "/LINK");
  fs::create_directory_symlink(Dir + "/sub", Dir + "/DIRLINK");
  // Only ANN LEE, BOB and LINK, which points to BOB, count. Dot files, both directories and the
  // link to a directory are left out.
  EXPECT_EQ(3, CountFilesInDir(Dir));
  EXPECT_EQ(3, CountFilesInDir(Dir + "/"));
  EXPECT_EQ(0, CountFilesInDir(Dir + "/missing/"));
  EXPECT_EQ(0, CountFilesInDir(Write("plain", "x")));  // not a directory
}

TEST_F(FileStatsTest, SizeAbsentOrUnreadable) {
  EXPECT_EQ("0 bytes", FileSizeOrDash(Write("empty", "")));
  EXPECT_EQ("12 bytes", FileSizeOrDash(Write("news", "line one\r\n!!")));
  EXPECT_EQ("(absent)", FileSizeOrDash(Dir + "/missing"));
  EXPECT_EQ("(absent)", FileSizeOrDash(Dir));  // a directory is no file
  ASSERT_EQ(0, ::mkfifo((Dir + "/fifo").c_str(), 0600));
  EXPECT_EQ("(absent)", FileSizeOrDash(Dir + "/fifo"));  // and does not hang

  const std::string secret = Write("secret", "hidden");
  // The directory is searchable by others but the file is writable by its owner only, so the
  // unprivileged reader finds the file and cannot open it.
  ASSERT_EQ(0, ::chmod(Dir.c_str(), 0755));
  ASSERT_EQ(0, ::chmod(secret.c_str(), 0200));
  EXPECT_EQ("(unreadable)", AsUnprivileged([&] { return FileSizeOrDash(secret); }));
}

TEST_F(FileStatsTest, AFileOrDirectoryTheSystemRefusesIsReported) {
  const std::string news = Write("news", "x");
  const TFsFault faults[] = {
      {TFsOp::Open, "news", EACCES, 1, true, false},
      {TFsOp::Fstat, "news", EIO, 1, true, false},
      {TFsOp::List, Dir, EACCES, 1, true, false},
  };
  for (const TFsFault& fault : faults) {
    TFaultyFileSystem faulty;
    faulty.Add(fault);
    TScopedFileSystem seam(faulty);
    const bool listing = fault.Op == TFsOp::List;
    // A failed listing affects only the count, so the size is still read. An open or fstat failure
    // makes the size unreadable while the count still finds the one file.
    EXPECT_EQ(listing ? "1 bytes" : "(unreadable)", FileSizeOrDash(news)) << FsOpName(fault.Op);
    EXPECT_EQ(listing ? 0 : 1, CountFilesInDir(Dir)) << FsOpName(fault.Op);
  }
}

}  // namespace
