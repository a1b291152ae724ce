/*
 * Takes an exclusive flock on a directory and records each directory it holds in a per-process
 * list keyed by device and inode. A second TDirFlock on a held directory then returns at once
 * without locking. Failures are stored as text rather than thrown.
 */
#include "platform/dir_flock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/fs.h"

namespace {

// The directories this process holds locked, by device and inode.
using TDirId = std::pair<dev_t, ino_t>;
std::vector<TDirId>& HeldByUs() {
  static std::vector<TDirId> held;
  return held;
}

TDirId IdOf(const struct stat& AStat) {
  return {AStat.st_dev, AStat.st_ino};
}

bool LockExclusive(int AFd, const std::string& ADirectory) {
  int rc;
  do {
    rc = FileSystem().Lock(AFd, LOCK_EX, ADirectory);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

}  // namespace

TDirFlock::TDirFlock(const std::string& ADirectory) {
  try {
    EnsureDirectory(ADirectory);
  } catch (const EFileError& e) {
    FFailure = e.Reason();
    return;
  }
  TFd fd(FileSystem().Open(ADirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  struct stat st {};
  if (!fd.Valid() || FileSystem().Fstat(fd.Get(), st, ADirectory) != 0) {
    FFailure = SystemErrorText(errno);
    return;
  }
  std::vector<TDirId>& held = HeldByUs();
  // Matching device and inode, not the path, finds the same directory however its path is spelled.
  if (std::find(held.begin(), held.end(), IdOf(st)) != held.end()) {
    return;  // already ours: an outer lock protects this work
  }
  if (!LockExclusive(fd.Get(), ADirectory)) {
    FFailure = SystemErrorText(errno);
    return;
  }
  held.push_back(IdOf(st));
  // The object now owns the descriptor that carries the flock. Nested and failed objects leave FFd
  // invalid, so Held is false and the destructor leaves the list alone.
  FFd = std::move(fd);
  FDev = st.st_dev;
  FIno = st.st_ino;
}

TDirFlock::~TDirFlock() {
  if (!FFd.Valid()) return;
  std::vector<TDirId>& held = HeldByUs();
  auto at = std::find(held.begin(), held.end(), TDirId{FDev, FIno});
  if (at != held.end()) held.erase(at);
}
