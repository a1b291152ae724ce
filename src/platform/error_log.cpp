#include "platform/error_log.h"

#include <set>
#include <utility>

#include "platform/clock.h"
#include "platform/dir_flock.h"
#include "platform/file_ops.h"

namespace {

std::string& ErrorLogPath() {
  static std::string path;
  return path;
}

bool& FaultOnceLogged() {
  static bool logged = false;
  return logged;
}

std::set<std::string>& FilesWithFaults() {
  static std::set<std::string> files;
  return files;
}

std::function<void(const std::string&)>& FaultFallback() {
  static std::function<void(const std::string&)> fallback;
  return fallback;
}

}  // namespace

void SetErrorLogPath(const std::string& path) {
  ErrorLogPath() = path;
  FaultOnceLogged() = false;
  FilesWithFaults().clear();
}

// The log is trimmed by the nightly run, so it is appended to under the lock
// of its directory (AppendLocked).
bool LogFault(const std::string& text) {
  if (ErrorLogPath().empty()) return false;
  try {
    AppendLocked(ErrorLogPath(), NowDateTimeText() + " " + text + "\r\n");
    return true;
  } catch (const EFileError&) {
    return false;
  }
}

void LogFaultOnce(const std::string& text) {
  if (FaultOnceLogged() || ErrorLogPath().empty()) return;
  FaultOnceLogged() = true;
  LogFault(text);
}

void SetFaultFallback(std::function<void(const std::string&)> fallback) {
  FaultFallback() = std::move(fallback);
}

void ReportFault(const std::string& text) {
  if (LogFault(text)) return;
  if (FaultFallback()) FaultFallback()(text);
}

void LogFaultOncePerFile(const std::string& path, const std::string& text) {
  if (!FilesWithFaults().insert(path).second) return;
  ReportFault(text);
}

void LogLockFailure(const std::string& ADirectory, const std::string& AWhy) {
  LogFaultOnce("Could not lock " + ADirectory + ": " + AWhy + "; went on without the lock.");
}

// When the lock fails while the error log itself is appended to, the lock's
// report comes back here through LogFaultOnce, which is marked used before it
// writes and so ends there: the report lands first, then the line.
void AppendLocked(const std::string& path, const std::string& bytes) {
  const std::string dir = DirectoryOf(path);
  TDirFlock lock(dir);
  if (lock.Failed()) LogLockFailure(dir, lock.Failure());
  AppendToFile(path, bytes);
}

