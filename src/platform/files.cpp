#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"

std::string SystemErrorText(int err) {
  return std::strerror(err);
}

namespace {

[[noreturn]] void ThrowErrno() {
  throw EFileError(SystemErrorText(errno));
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno();
    }
    done += static_cast<size_t>(n);
  }
}

std::string& ErrorLogPath() {
  static std::string path;
  return path;
}

bool& UnlockedReported() {
  static bool reported = false;
  return reported;
}

std::string LogTimestamp() {
  TDateParts t = DecodeDateTime(Now());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute, t.Second);
  return buf;
}

// Only the first lock a process goes without is written down; a lock that
// fails once fails on every save of the visit.
void ReportUnlocked(const std::string& lockPath, const std::string& reason) {
  if (UnlockedReported() || ErrorLogPath().empty()) return;
  UnlockedReported() = true;
  LogFault("Could not lock " + lockPath + ": " + reason + "; went on without the lock.");
}

std::string BaseNameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names once the symbolic links leading to it are followed;
// the last link may lead to a file that does not exist yet.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char link[PATH_MAX];
    ssize_t n = ::readlink(current.c_str(), link, sizeof link);
    if (n < 0) ThrowErrno();
    if (static_cast<size_t>(n) == sizeof link) throw EFileError(SystemErrorText(ENAMETOOLONG));
    std::string next(link, static_cast<size_t>(n));
    current = next.front() == '/' ? next : DirectoryOf(current) + next;
  }
  throw EFileError(SystemErrorText(ELOOP));
}

// A new file of mode 0666 less the umask, made only when the name is free.
int OpenNew(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// Creates a new, hidden file beside target for its replacement and returns
// its descriptor (-1 with errno set on failure). The name starts with "." and
// holds lower-case letters, so it is never a player file or any other file
// the game names; the process id and a counter keep it unique. The system
// applies the umask to the mode.
int CreateReplacementFile(const std::string& target, std::string& tmpPath) {
  static unsigned counter = 0;
  const std::string stem = DirectoryOf(target) + "." + BaseNameOf(target).substr(0, 200) + ".tmp" +
                           std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmpPath = stem + std::to_string(counter++);
    int fd = OpenNew(tmpPath);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the replacement the owner, group and permission bits of the file it
// replaces, as far as the process may; where it may not (another user's file,
// a group it is not in, a file system without modes) the replacement keeps
// what it was created with. Ownership goes first: a change of owner clears
// the set-id bits.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  ::fchmod(fd, old.st_mode & 07777);
}

bool NoHardLinks(int err) {
  return err == EPERM || err == EOPNOTSUPP || err == ENOSYS;
}

// Writes the content into a file just created at path and makes sure it
// reached the disk; on a failure the file is closed and removed.
void FillNew(int fd, const std::string& path, const std::string& content) {
  try {
    WriteAll(fd, content);
    if (::fsync(fd) != 0 && errno != EINVAL) ThrowErrno();
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  ::close(fd);
}

}  // namespace

void SetErrorLogPath(const std::string& path) {
  ErrorLogPath() = path;
  UnlockedReported() = false;
}

// A log that cannot be written is left alone: there is nowhere else to put
// the fault.
void LogFault(const std::string& text) {
  if (ErrorLogPath().empty()) return;
  try {
    AppendToFile(ErrorLogPath(), LogTimestamp() + " " + text + "\r\n");
  } catch (const EFileError&) {
  }
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSize(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::string ReadFileBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EFileError(SystemErrorText(EISDIR));
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      throw EFileError(SystemErrorText(err));
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  bool pending = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      pending = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current.push_back(c);
      pending = true;
    }
  }
  if (pending) lines.push_back(std::move(current));
  return lines;
}

std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void EnsureDirectory(const std::string& path) {
  if (path.empty() || DirectoryExists(path)) return;
  std::string partial;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    if (!partial.empty() && !DirectoryExists(partial)) {
      if (::mkdir(partial.c_str(), 0775) != 0 && errno != EEXIST) ThrowErrno();
    }
    pos = next + 1;
  }
}

void WriteFileAtomic(const std::string& path, const std::string& content) {
  const std::string target = FollowLinks(path);
  EnsureDirectory(DirectoryOf(target));
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  std::string tmpPath;
  int fd = CreateReplacementFile(target, tmpPath);
  if (fd < 0) ThrowErrno();
  try {
    WriteAll(fd, content);
    if (replacing) KeepOwnerAndMode(fd, old);
    if (::fsync(fd) != 0 && errno != EINVAL) ThrowErrno();
  } catch (...) {
    ::close(fd);
    ::unlink(tmpPath.c_str());
    throw;
  }
  ::close(fd);
  if (::rename(tmpPath.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpPath.c_str());
    throw EFileError(SystemErrorText(err));
  }
}

bool CreateFileExclusive(const std::string& path, const std::string& content) {
  EnsureDirectory(DirectoryOf(path));
  std::string tmpPath;
  const int fd = CreateReplacementFile(path, tmpPath);
  if (fd < 0) ThrowErrno();
  FillNew(fd, tmpPath, content);
  const int err = ::link(tmpPath.c_str(), path.c_str()) == 0 ? 0 : errno;
  ::unlink(tmpPath.c_str());
  if (err == EEXIST) return false;
  if (err == 0) return true;
  if (!NoHardLinks(err)) throw EFileError(SystemErrorText(err));

  const int direct = OpenNew(path);
  if (direct < 0) {
    if (errno == EEXIST) return false;
    ThrowErrno();
  }
  FillNew(direct, path, content);
  return true;
}

void AppendToFile(const std::string& path, const std::string& bytes) {
  EnsureDirectory(DirectoryOf(path));
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0664);
  if (fd < 0) ThrowErrno();
  ssize_t n;
  do {
    n = ::write(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  int err = errno;
  ::close(fd);
  if (n < 0) throw EFileError(SystemErrorText(err));
}

void DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno();
}

TFileLock::TFileLock(const std::string& path) {
  const std::string lockPath = path + ".lock";
  try {
    EnsureDirectory(DirectoryOf(path));
  } catch (const EFileError& e) {
    ReportUnlocked(lockPath, e.what());
    return;
  }
  // Reading is all a lock needs, and every node may read a lock file that
  // another user created.
  FFd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (FFd < 0) {
    ReportUnlocked(lockPath, SystemErrorText(errno));
    return;
  }
  int rc;
  while ((rc = ::flock(FFd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    int err = errno;
    ::close(FFd);
    FFd = -1;
    ReportUnlocked(lockPath, SystemErrorText(err));
  }
}

TFileLock::~TFileLock() {
  if (FFd >= 0) ::close(FFd);
}
