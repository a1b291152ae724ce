/*
 * Takes a run lock: it makes the data directory, then takes a TFileLock on the named file and
 * copies its state. When the lock is not held, FWhy gets the path and the system error text.
 */
#include "maint/run_lock.h"

#include "platform/files.h"
#include "rules/names.h"

const char* const MAINT_LOCK_FILE = ".vrk-maint.lock";
const char* const LEAGUE_LOCK_FILE = ".vrk-league.lock";

TRunLock::TRunLock(const std::string& ADataDir, const char* AFileName,
                   TFileLock::TWaiting AWaiting) {
  try {
    EnsureDirectory(ADataDir);
  } catch (const EFileError& e) {
    FWhy = e.Reason();
    // FLock stays empty and FState keeps its default, Unavailable.
    return;
  }
  const std::string path = JoinPath(ADataDir, AFileName);
  FLock.emplace(path, AWaiting);
  switch (FLock->State()) {
    case TFileLock::Held:
      FState = Held;
      return;
    case TFileLock::Busy:
      FState = Busy;
      break;
    case TFileLock::Unavailable:
      FState = Unavailable;
      break;
  }
  FWhy = path + ": " + SystemErrorText(FLock->Error());
}
