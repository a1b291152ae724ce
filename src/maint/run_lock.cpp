#include "maint/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "rules/names.h"

const char* const MAINT_LOCK_FILE = ".vrk-maint.lock";

namespace {

// Opens the lock file for reading, creating it when missing. A new one is
// made readable by everyone whatever the umask: it stays empty, and a run by
// another user must be able to open it to lock it.
TFd OpenLockFile(const std::string& APath) {
  TFd created(::open(APath.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444));
  if (created.Valid()) {
    ::fchmod(created.Get(), 0444);
    return created;
  }
  if (errno != EEXIST) return TFd();
  return TFd(::open(APath.c_str(), O_RDONLY | O_CLOEXEC));
}

}  // namespace

TMaintRunLock::TMaintRunLock(const std::string& ADataDir) {
  try {
    EnsureDirectory(ADataDir);
  } catch (const EFileError& e) {
    FWhy = e.Reason();
    return;
  }
  const std::string path = JoinPath(ADataDir, MAINT_LOCK_FILE);
  FFd = OpenLockFile(path);
  if (!FFd.Valid()) {
    FWhy = path + ": " + SystemErrorText(errno);
    return;
  }
  int rc;
  while ((rc = ::flock(FFd.Get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc == 0) {
    FState = Held;
    return;
  }
  const int err = errno;
  FState = err == EWOULDBLOCK ? Busy : Unavailable;
  FWhy = path + ": " + SystemErrorText(err);
  FFd.Reset();
}
