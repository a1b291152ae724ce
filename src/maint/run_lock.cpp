#include "maint/run_lock.h"

#include "platform/files.h"
#include "rules/names.h"

const char* const MAINT_LOCK_FILE = ".vrk-maint.lock";

TMaintRunLock::TMaintRunLock(const std::string& ADataDir) {
  try {
    EnsureDirectory(ADataDir);
  } catch (const EFileError& e) {
    FWhy = e.Reason();
    return;
  }
  const std::string path = JoinPath(ADataDir, MAINT_LOCK_FILE);
  FLock.emplace(path);
  switch (FLock->State()) {
    case TFileLock::Held: FState = Held; return;
    case TFileLock::Busy: FState = Busy; break;
    case TFileLock::Unavailable: FState = Unavailable; break;
  }
  FWhy = path + ": " + SystemErrorText(FLock->Error());
}
