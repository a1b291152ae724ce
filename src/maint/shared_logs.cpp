/*
 * Keeps shared logs short. TrimFile reads a whole log under its directory's lock, keeps only its
 * last lines and writes them back with WriteFileAtomic. It then logs the trim, or logs the read or
 * write failure and leaves the file as it was.
 */
#include "maint/shared_logs.h"

#include <vector>

#include "maint/maint_log.h"
#include "platform/dir_lock.h"
#include "platform/files.h"
#include "rules/names.h"

const TTrimmedLog kTrimmedLogs[7] = {
    {kErrorLogFile, 15},  {kDeathsFile, 15},  {kNewsFile, 20},       {kGambleLogFile, 20},
    {kCallLogFile, 20},   {kMailLogFile, 20}, {kCrowningsFile, 10},
};

namespace {

std::string BaseName(const std::string& APath) {
  // Drops the first DirectoryOf(APath).size() characters, leaving the part after the directory for
  // the log messages.
  return APath.substr(DirectoryOf(APath).size());
}

std::string LastLines(const std::vector<std::string>& ALines, size_t AKeep) {
  std::string kept;
  // Requires AKeep below ALines.size(), which TrimFile ensures. E.g. 25 lines with AKeep 20 copy
  // indices 5..24, each ending in LF.
  for (size_t i = ALines.size() - AKeep; i < ALines.size(); ++i) kept += ALines[i] + "\n";
  return kept;
}

}  // namespace

void TrimFile(const std::string& APath, int32_t AKeep) {
  if (AKeep <= 0 || !FileExists(APath)) return;
  const std::string name = BaseName(APath);
  TDirLock lock(DirectoryOf(APath));
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(APath));
  } catch (const EFileError& e) {
    MaintLogError("|08  [trim: failed to read " + name + ": " + e.Reason() + "]|07");
    return;
  }
  const size_t keep = static_cast<size_t>(AKeep);
  // A log already within the limit is neither rewritten nor logged.
  if (lines.size() <= keep) return;
  try {
    WriteFileAtomic(APath, LastLines(lines, keep));
  } catch (const EFileError& e) {
    MaintLogError("|08  [trim: failed to write " + name + ": " + e.Reason() + "]|07");
    return;
  }
  MaintLog("|07  - trimmed " + name + " to last |0F" + std::to_string(AKeep) + "|07 lines");
}
