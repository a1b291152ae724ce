/*
 * Keeps the hall-of-fame file and renders its board. ParseHallOfFame reads the file into
 * name-and-count pairs, HallWithCrowning adds one crowning, and the result is written back whole.
 * AppendToHallOfFame does that read and write under the data directory's lock. GenerateHallOfFame
 * reads the same file, sorts it by count and writes board 4.
 */
#include "maint/hall_of_fame.h"

#include <algorithm>
#include <climits>

#include "maint/boards.h"
#include "maint/maint_log.h"
#include "platform/dir_lock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"

namespace {

const char* const kCrowningSeparator = " on ";

int32_t CountOf(const std::vector<std::string>& ALines, size_t AIndex) {
  // A count line that is missing or not a number counts as 1.
  int32_t count = 1;
  if (AIndex >= ALines.size() || !TryStrToInt32(TrimSpaces(ALines[AIndex]), count)) return 1;
  return count;
}

std::string HallContent(const std::vector<THallEntry>& AEntries) {
  std::string content;
  for (const THallEntry& e : AEntries) content += e.Name + "\n" + std::to_string(e.Count) + "\n";
  return content;
}

std::string HallLine(int64_t APlace, const THallEntry& AEntry) {
  // Names are fitted to 22 columns, and the count gets its plural ending from Plurals.
  return "|07" + Place(APlace) + "|05. |02" + FitLeft(AEntry.Name, 22) + " |03crowned " +
         std::to_string(AEntry.Count) + " time" + Plurals(AEntry.Count);
}

}  // namespace

void LogHallFailure(const std::string& AMessage) {
  MaintLogError("|0CFailed to update Hall of Fame: " + AMessage + "|07");
}

TCrowning SplitCrowningLine(const std::string& ALine) {
  // rfind takes the last " on ", so "Lord on High on Monday" splits into "Lord on High" and
  // "Monday". The 4 skipped is the separator's length.
  const size_t at = ALine.rfind(kCrowningSeparator);
  if (at == std::string::npos) return {ALine, std::string()};
  return {ALine.substr(0, at), ALine.substr(at + 4)};
}

std::vector<THallEntry> ParseHallOfFame(const std::vector<std::string>& ALines,
                                        bool AWithTrailing) {
  std::vector<THallEntry> entries;
  // Lines go in pairs. With five lines and AWithTrailing, the last name counts once; without it,
  // that name is dropped.
  for (size_t i = 0; i < ALines.size(); i += 2) {
    if (i + 1 >= ALines.size() && !AWithTrailing) break;
    entries.push_back({TrimSpaces(ALines[i]), CountOf(ALines, i + 1)});
  }
  return entries;
}

std::string HallWithCrowning(const std::string& AContent, const std::string& AName) {
  std::vector<THallEntry> entries = ParseHallOfFame(SplitLines(AContent), true);
  const std::string wanted = UpperCase(AName);
  auto match = std::find_if(entries.begin(), entries.end(),
                            [&](const THallEntry& e) { return UpperCase(e.Name) == wanted; });
  if (match == entries.end()) {
    entries.push_back({AName, 1});
  } else if (match->Count < INT32_MAX) {
    ++match->Count;
  }
  return HallContent(entries);
}

std::string HallOfFamePath(const std::string& ALogsDir) {
  return JoinPath(ALogsDir, kEmperorsFile);
}

bool ReadHallOfFame(const std::string& ALogsDir, std::string& AContent) {
  AContent.clear();
  const std::string path = HallOfFamePath(ALogsDir);
  // A missing file is not a failure: the content stays empty, and the first crowning starts the
  // file.
  if (!FileExists(path)) return true;
  try {
    AContent = ReadFileBytes(path);
  } catch (const EFileError& e) {
    LogHallFailure(e.what());
    return false;
  }
  return true;
}

bool WriteHallOfFame(const std::string& ALogsDir, const std::string& AContent) {
  try {
    WriteFileAtomic(HallOfFamePath(ALogsDir), AContent);
  } catch (const EFileError& e) {
    LogHallFailure(e.Reason());
    return false;
  }
  return true;
}

bool AppendToHallOfFame(const std::string& ALogsDir, const std::string& AName) {
  // The lock is held across the read and the write, so another holder of the lock cannot change
  // the file between them.
  TDirLock lock(ALogsDir);
  std::string content;
  if (!ReadHallOfFame(ALogsDir, content)) return false;
  return WriteHallOfFame(ALogsDir, HallWithCrowning(content, AName));
}

void GenerateHallOfFame(const std::string& ALogsDir, int32_t ALimit) {
  const std::string path = HallOfFamePath(ALogsDir);
  if (!FileExists(path)) return;
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(path));
  } catch (const EFileError& e) {
    MaintLogError("|0C" + std::string(e.what()) + "|07");
    return;
  }
  // Fewer than two lines, meaning at most one name without its count, make no board.
  if (lines.size() < 2) return;
  std::vector<THallEntry> entries = ParseHallOfFame(lines, false);
  // stable_sort keeps equal counts in file order, which is the order of first crowning.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const THallEntry& a, const THallEntry& b) { return a.Count > b.Count; });
  // A negative limit shows no lines: -3 becomes 0.
  const size_t n = std::min(entries.size(), static_cast<size_t>(std::max(ALimit, 0)));
  std::vector<std::string> board{"  |06Varkand Hall of Fame -- Top " + std::to_string(n), " "};
  for (size_t i = 0; i < n; ++i) board.push_back(HallLine(static_cast<int64_t>(i + 1), entries[i]));
  if (WriteBoard(BoardPath(ALogsDir, 4), board)) {
    MaintLog("|07  - " + BoardName(4) + " written (Hall of Fame)");
  }
}
