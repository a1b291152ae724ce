#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/fd.h"
#include "platform/fs.h"

std::string SystemErrorText(int err) {
  return std::strerror(err);
}

EFileError::EFileError(const std::string& AAction, const std::string& APath, int AErr)
    : EFileError(AAction, APath, SystemErrorText(AErr)) {}

EFileError::EFileError(const std::string& AAction, const std::string& APath,
                       const std::string& AReason)
    : std::runtime_error("Error " + AAction + " " + APath + ": " + AReason),
      FPath(APath),
      FReason(AReason) {}

const char* const kNotRegularText = "not a regular file";

namespace {

// A system call's failure inside this module. Each public function turns it
// into an EFileError naming the path it was given, so a failure deep inside
// (a directory on the way, a temporary file) is reported against the file the
// caller asked about.
struct TSysFailure {
  int Err;
};

// Something other than a regular file where the game keeps one of its files.
struct TNotRegular {};

[[noreturn]] void ThrowErrno() {
  throw TSysFailure{errno};
}

template <class TBody>
auto OnPath(const char* AAction, const std::string& APath, TBody ABody) -> decltype(ABody()) {
  try {
    return ABody();
  } catch (const TSysFailure& failure) {
    throw EFileError(AAction, APath, failure.Err);
  } catch (const TNotRegular&) {
    throw EFileError(AAction, APath, kNotRegularText);
  }
}

// Writes every byte, or throws; a write that makes no progress is a full disk.
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = FileSystem().Write(fd, bytes.data() + done, bytes.size() - done, path);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno();
    }
    if (n == 0) throw TSysFailure{ENOSPC};
    done += static_cast<size_t>(n);
  }
}

// Throws unless fd is open on a regular file.
// Gives the file's size.
off_t RequireRegular(int fd, const std::string& path) {
  struct stat st {};
  if (FileSystem().Fstat(fd, st, path) != 0) ThrowErrno();
  if (!S_ISREG(st.st_mode)) throw TNotRegular{};
  return st.st_size;
}

// Something that is not a regular file at path (symbolic links followed):
// a directory, a FIFO, a device. A missing file is not one.
bool NonRegularAt(const std::string& path) {
  struct stat st {};
  return FileSystem().Stat(path, st) == 0 && !S_ISREG(st.st_mode);
}

// Opens a file the game reads or writes; O_NONBLOCK keeps a FIFO in its
// place from stopping the process, and what is not a regular file is refused.
// ASize, when given, gets the file's size as it was opened.
TFd OpenRegular(const std::string& path, int flags, mode_t mode = 0, off_t* ASize = nullptr) {
  TFd fd(FileSystem().Open(path, flags | O_NONBLOCK | O_CLOEXEC, mode));
  if (!fd.Valid()) {
    if (errno == ENXIO || errno == EISDIR) throw TNotRegular{};
    ThrowErrno();
  }
  const off_t size = RequireRegular(fd.Get(), path);
  if (ASize != nullptr) *ASize = size;
  return fd;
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
    if (FileSystem().Lstat(current, st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char link[PATH_MAX];
    ssize_t n = FileSystem().ReadLink(current, link, sizeof link);
    if (n < 0) ThrowErrno();
    if (static_cast<size_t>(n) == sizeof link) throw TSysFailure{ENAMETOOLONG};
    std::string next(link, static_cast<size_t>(n));
    current = next.front() == '/' ? next : DirectoryOf(current) + next;
  }
  throw TSysFailure{ELOOP};
}

// A new file of mode 0666 less the umask, made only when the name is free.
TFd OpenNew(const std::string& path) {
  return TFd(FileSystem().Open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

// Creates a new, hidden file beside target for its replacement and returns
// its descriptor (none, with errno set, on failure). The name starts with "." and
// holds lower-case letters, so it is never a player file or any other file
// the game names; the process id and a counter keep it unique. The system
// applies the umask to the mode.
std::string ReplacementStem(const std::string& target) {
  return "." + BaseNameOf(target).substr(0, 200) + ".tmp";
}

// Makes a new hidden name beside target with AMake (which fails with EEXIST
// when the name is taken): the stem, the process id and a counter. False,
// with errno set, when none could be made.
bool MakeHiddenName(const std::string& target, std::string& tmpPath,
                    const std::function<bool(const std::string&)>& AMake) {
  static unsigned counter = 0;
  const std::string stem =
      DirectoryOf(target) + ReplacementStem(target) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmpPath = stem + std::to_string(counter++);
    if (AMake(tmpPath)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

TFd CreateReplacementFile(const std::string& target, std::string& tmpPath) {
  TFd fd;
  MakeHiddenName(target, tmpPath, [&fd](const std::string& APath) {
    fd = OpenNew(APath);
    return fd.Valid();
  });
  return fd;
}

// True when AName is one of the hidden files CreateReplacementFile makes
// for target: its stem, then digits, "-" and digits.
bool IsStagedNameOf(const std::string& target, const std::string& AName) {
  const std::string stem = ReplacementStem(target);
  if (AName.compare(0, stem.size(), stem) != 0) return false;
  const std::string rest = AName.substr(stem.size());
  const size_t dash = rest.find('-');
  const auto digits = [](const std::string& AText) {
    return !AText.empty() && AText.find_first_not_of("0123456789") == std::string::npos;
  };
  return dash != std::string::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

// Gives the replacement the owner, group and permission bits of the file it
// replaces, as far as the process may; where it may not (another user's file,
// a group it is not in, a file system without modes) the replacement keeps
// what it was created with. Ownership goes first: a change of owner clears
// the set-id bits.
void KeepOwnerAndMode(int fd, const std::string& path, const struct stat& old) {
  if (FileSystem().Chown(fd, old.st_uid, old.st_gid, path) != 0) {
    FileSystem().Chown(fd, static_cast<uid_t>(-1), old.st_gid, path);
  }
  FileSystem().Chmod(fd, old.st_mode & 07777, path);
}

bool NoHardLinks(int err) {
  return err == EPERM || err == EOPNOTSUPP || err == ENOSYS;
}

// Gives a file just written at path the owner and mode of the file it
// replaces, when there is one, and makes sure it reached the disk.
void SealNew(int fd, const std::string& path, const struct stat* replaced) {
  if (replaced) KeepOwnerAndMode(fd, path, *replaced);
  if (FileSystem().Flush(fd, path) != 0 && errno != EINVAL) ThrowErrno();
}

// Writes the content into a file just created at path and makes sure it
// reached the disk; the file is closed, and removed on a failure.
void FillNew(TFd fd, const std::string& path, const std::string& content) {
  try {
    WriteAll(fd.Get(), content, path);
    SealNew(fd.Get(), path, nullptr);
  } catch (...) {
    fd.Reset();
    FileSystem().Unlink(path);
    throw;
  }
}

// Puts the hidden file tmpPath in target's place with one rename, unless
// something that is not a regular file stands there.
void PutInPlace(const std::string& tmpPath, const std::string& target) {
  if (NonRegularAt(target)) throw TNotRegular{};
  if (FileSystem().Rename(tmpPath, target) != 0) ThrowErrno();
}

void MakeDirectories(const std::string& path) {
  if (path.empty() || DirectoryExists(path)) return;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    const std::string partial = path.substr(0, next);
    if (!partial.empty() && !DirectoryExists(partial)) {
      if (FileSystem().MakeDir(partial, 0775) != 0 && errno != EEXIST) ThrowErrno();
    }
    pos = next + 1;
  }
}

std::string ReadAll(const std::string& path) {
  off_t size = 0;
  TFd fd = OpenRegular(path, O_RDONLY, 0, &size);
  std::string out;
  out.reserve(static_cast<size_t>(size));  // one buffer for a large file, not a copy a doubling
  char buf[65536];
  for (;;) {
    ssize_t n = FileSystem().Read(fd.Get(), buf, sizeof buf, path);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno();
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

bool CreateNew(const std::string& path, const std::string& content) {
  MakeDirectories(DirectoryOf(path));
  std::string tmpPath;
  TFd fd = CreateReplacementFile(path, tmpPath);
  if (!fd.Valid()) ThrowErrno();
  FillNew(std::move(fd), tmpPath, content);
  const int err = FileSystem().Link(tmpPath, path) == 0 ? 0 : errno;
  FileSystem().Unlink(tmpPath);
  if (err == EEXIST) return false;
  if (err == 0) return true;
  if (!NoHardLinks(err)) throw TSysFailure{err};

  TFd direct = OpenNew(path);
  if (!direct.Valid()) {
    if (errno == EEXIST) return false;
    ThrowErrno();
  }
  FillNew(std::move(direct), path, content);
  return true;
}

// Appends the bytes whole or not at all: what a failed write left of them is
// cut off again, so the file ends as it was. Appenders hold the directory's
// lock, so nothing else lands in the file meanwhile.
void AppendWhole(const std::string& path, const std::string& bytes) {
  MakeDirectories(DirectoryOf(path));
  TFd fd = OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND, 0664);
  struct stat before {};
  if (FileSystem().Fstat(fd.Get(), before, path) != 0) ThrowErrno();
  try {
    WriteAll(fd.Get(), bytes, path);
  } catch (const TSysFailure&) {
    FileSystem().Truncate(fd.Get(), before.st_size, path);
    throw;
  }
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && FileSystem().Stat(path, st) == 0 && S_ISREG(st.st_mode);
}

bool SomethingAt(const std::string& path) {
  struct stat st {};
  return !path.empty() && FileSystem().Stat(path, st) == 0;
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && FileSystem().Stat(path, st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSize(const std::string& path) {
  struct stat st {};
  if (path.empty() || FileSystem().Stat(path, st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::string ReadFileBytes(const std::string& path) {
  return OnPath("reading", path, [&] { return ReadAll(path); });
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
  OnPath("creating", path, [&] { MakeDirectories(path); });
}

TLineReader::TLineReader(const std::string& path, size_t AChunkBytes)
    : FPath(path), FSize(AChunkBytes == 0 ? 1 : AChunkBytes) {
  FFd = OnPath("reading", path, [&] { return OpenRegular(path, O_RDONLY); });
  FBuffer.reset(new char[FSize]);
}

bool TLineReader::Next(std::string_view& ALine) {
  for (;;) {
    const char* from = FBuffer.get() + FStart;
    const size_t left = FEnd - FStart;
    if (const void* end = std::memchr(from, '\n', left)) {
      ALine = std::string_view(from, static_cast<size_t>(static_cast<const char*>(end) - from) + 1);
      FStart += ALine.size();
      return true;
    }
    if (FAtEnd) {
      if (left == 0) return false;
      ALine = std::string_view(from, left);
      FStart = FEnd;
      return true;
    }
    ReadMore();
  }
}

// Moves the part of a line not yet given to the buffer's start (a buffer
// twice as large when it fills the buffer) and reads on after it.
void TLineReader::ReadMore() {
  const size_t carried = FEnd - FStart;
  if (carried == FSize) {
    std::unique_ptr<char[]> larger(new char[2 * FSize]);
    std::memcpy(larger.get(), FBuffer.get() + FStart, carried);
    FBuffer = std::move(larger);
    FSize *= 2;
  } else if (carried != 0) {
    std::memmove(FBuffer.get(), FBuffer.get() + FStart, carried);
  }
  FStart = 0;
  FEnd = carried;
  OnPath("reading", FPath, [&] {
    ssize_t n;
    do {
      n = FileSystem().Read(FFd.Get(), FBuffer.get() + FEnd, FSize - FEnd, FPath);
    } while (n < 0 && errno == EINTR);
    if (n < 0) ThrowErrno();
    if (n == 0) FAtEnd = true;
    FEnd += static_cast<size_t>(n);
  });
}

TStagedWriter::TStagedWriter(const std::string& path, size_t ABufferBytes)
    : FPath(path), FBufferBytes(ABufferBytes) {
  OnPath("writing", path, [&] {
    FTarget = FollowLinks(path);
    MakeDirectories(DirectoryOf(FTarget));
    FReplacing = FileSystem().Stat(FTarget, FReplaced) == 0;
    if (FReplacing && !S_ISREG(FReplaced.st_mode)) throw TNotRegular{};
    std::string tmpPath;
    TFd fd = CreateReplacementFile(FTarget, tmpPath);
    if (!fd.Valid()) ThrowErrno();
    FFd = std::move(fd);
    FTmpPath = tmpPath;
  });
}

TStagedWriter::~TStagedWriter() {
  Discard();
}

void TStagedWriter::Append(std::string_view ABytes) {
  if (FFd.Valid() && FBuffer.size() + ABytes.size() < FBufferBytes) {
    if (FBuffer.capacity() < FBufferBytes) FBuffer.reserve(FBufferBytes);
    FBuffer.append(ABytes);
    return;
  }
  try {
    OnPath("writing", FPath, [&] {
      WriteBuffered();
      if (ABytes.size() < FBufferBytes) {
        FBuffer.append(ABytes);
      } else {
        WriteAll(FFd.Get(), ABytes, FTmpPath);
      }
    });
  } catch (...) {
    Discard();
    throw;
  }
}

void TStagedWriter::Finish() {
  if (!FFd.Valid() && !FTmpPath.empty()) return;  // finished already
  try {
    OnPath("writing", FPath, [&] {
      WriteBuffered();
      SealNew(FFd.Get(), FTmpPath, FReplacing ? &FReplaced : nullptr);
    });
  } catch (...) {
    Discard();
    throw;
  }
  FFd.Reset();
  FBuffer = std::string();
}

void TStagedWriter::Commit() {
  Finish();
  OnPath("writing", FPath, [&] {
    PutInPlace(FTmpPath, FTarget);
    FTmpPath.clear();
  });
}

std::string TStagedWriter::TempName() const {
  return BaseNameOf(FTmpPath);
}

// Writes what is buffered; nothing can be written once the file is finished,
// committed or removed.
void TStagedWriter::WriteBuffered() {
  if (!FFd.Valid()) throw TSysFailure{EINVAL};
  WriteAll(FFd.Get(), FBuffer, FTmpPath);
  FBuffer.clear();
}

void TStagedWriter::Discard() {
  FFd.Reset();
  if (!FTmpPath.empty()) FileSystem().Unlink(FTmpPath);
  FTmpPath.clear();
  FBuffer = std::string();
}

TStagedReplacement::TStagedReplacement(const std::string& path, const std::string& content)
    : FWriter(path, 0) {
  FWriter.Append(content);
  FWriter.Finish();
}

bool PutStagedFile(const std::string& path, const std::string& ATempName) {
  return OnPath("writing", path, [&] {
    const std::string target = FollowLinks(path);
    if (!IsStagedNameOf(target, ATempName)) throw TSysFailure{EINVAL};
    const std::string tmpPath = DirectoryOf(target) + ATempName;
    struct stat st {};
    if (FileSystem().Stat(tmpPath, st) != 0) return false;
    PutInPlace(tmpPath, target);
    return true;
  });
}

std::string LinkBeside(const std::string& path) {
  return OnPath("writing", path, [&] {
    const std::string target = FollowLinks(path);
    std::string linkPath;
    const bool made = MakeHiddenName(target, linkPath, [&target](const std::string& AName) {
      return FileSystem().Link(target, AName) == 0;
    });
    if (!made) ThrowErrno();
    return linkPath;
  });
}

void PutBack(const std::string& ALinkPath, const std::string& path) {
  OnPath("writing", path, [&] {
    if (FileSystem().Rename(ALinkPath, FollowLinks(path)) != 0) ThrowErrno();
  });
}

void WriteFileAtomic(const std::string& path, const std::string& content) {
  TStagedReplacement(path, content).Commit();
}

bool CreateFileExclusive(const std::string& path, const std::string& content) {
  return OnPath("creating", path, [&] { return CreateNew(path, content); });
}

void AppendToFile(const std::string& path, const std::string& bytes) {
  OnPath("writing", path, [&] { AppendWhole(path, bytes); });
}

void DeleteFile(const std::string& path) {
  if (FileSystem().Unlink(path) != 0 && errno != ENOENT) throw EFileError("deleting", path, errno);
}

void MoveFile(const std::string& AFrom, const std::string& ATo) {
  EnsureDirectory(DirectoryOf(ATo));
  if (FileSystem().Rename(AFrom, ATo) == 0) return;
  if (errno != EXDEV) throw EFileError("moving", AFrom, errno);
  WriteFileAtomic(ATo, ReadFileBytes(AFrom));
  DeleteFile(AFrom);
}
