/*
 * Opens or creates a lock file and takes an exclusive flock on it, recording Held, Busy or
 * Unavailable together with the errno.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/fs.h"

namespace {

constexpr mode_t kReadableByAll = 0444;

TFd OpenLockFile(const std::string& APath) {
  // O_EXCL shows whether this call made the file. Only then is the mode set again, since the mode
  // given to Open is cut by the umask.
  TFd created(FileSystem().Open(APath, O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, kReadableByAll));
  if (created.Valid()) {
    FileSystem().Chmod(created.Get(), kReadableByAll, APath);
    return created;
  }
  if (errno != EEXIST) return TFd();
  return TFd(FileSystem().Open(APath, O_RDONLY | O_CLOEXEC, 0));
}

}  // namespace

TFileLock::TFileLock(const std::string& APath, TWaiting AWaiting) : FFd(OpenLockFile(APath)) {
  if (!FFd.Valid()) {
    FError = errno;
    return;
  }
  const int operation = AWaiting == Wait ? LOCK_EX : LOCK_EX | LOCK_NB;
  int rc;
  while ((rc = FileSystem().Lock(FFd.Get(), operation, APath)) != 0 && errno == EINTR) {
  }
  if (rc == 0) {
    FState = Held;
    return;
  }
  FError = errno;
  FState = FError == EWOULDBLOCK ? Busy : Unavailable;
  FFd.Reset();
}
