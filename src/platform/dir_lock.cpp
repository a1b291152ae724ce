#include "platform/dir_lock.h"

#include "platform/error_log.h"

// A lock that fails once fails on every save of the visit: only the first
// failure is written down (LogLockFailure).
TDirLock::TDirLock(const std::string& ADirectory) : FLock(ADirectory) {
  if (FLock.Failed()) LogLockFailure(ADirectory, FLock.Failure());
}
