#include "ui/screen_files.h"

#include <set>
#include <vector>

#include "doorkit/crt.h"
#include "doorkit/door.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/session.h"
#include "ui/pager.h"

namespace {

std::string FindScreenFile(const std::string& AName) {
  std::string candidate = Session.ResourcePath(AName + ".ans");
  if (!FileExists(candidate)) candidate = Session.ResourcePath(AName);
  return candidate;
}

// The screens found missing in this call; the sysop hears of each once.
std::set<std::string>& ReportedMissing() {
  static std::set<std::string> names;
  return names;
}

// Where the screen was looked for, for the sysop (the caller sees only the
// screen's name).
std::string MissingScreenDetail(const std::string& AName, const std::string& ACandidate) {
  const std::string dir = DirectoryOf(ACandidate);
  std::string text = "screen " + AName + " not found in " +
                     (dir.empty() ? "the current directory" : dir) + " (nor " + AName + ".ans)";
  if (!dir.empty() && !DirectoryExists(dir)) text += "; that directory does not exist";
  return text;
}

// The local console is the caller's own screen in console mode; there the
// error log alone gets the detail.
void TellSysopOfMissing(const std::string& AName, const std::string& ACandidate) {
  if (!ReportedMissing().insert(AName).second) return;
  const std::string detail = MissingScreenDetail(AName, ACandidate);
  const std::string node = "node " + std::to_string(DoorDropInfo.Node);
  if (!StdIO) LocalWrite("  " + node + ": " + detail + "\r\n");
  LogFault(node + " error: " + detail);
}

void ReportMissing(const std::string& AName, const std::string& ACandidate) {
  DoorWriteLn("|0C[missing file: " + AName + "]|07");
  TellSysopOfMissing(AName, ACandidate);
}

}  // namespace

bool DisplayVrkFile(const std::string& AName, bool APause) {
  const std::string candidate = FindScreenFile(AName);
  const bool found = FileExists(candidate);
  if (found) {
    DoorDisplayFile(candidate);
  } else {
    ReportMissing(AName, candidate);
  }
  if (APause) PressAnyKey();
  return found;
}

void DisplayVrkFilePaged(const std::string& AName, int32_t APageSize) {
  std::string candidate = FindScreenFile(AName);
  if (!FileExists(candidate)) {
    ReportMissing(AName, candidate);
    return;
  }
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(candidate));
  } catch (const EFileError& e) {
    DoorWriteLn("|0C[read error: " + e.Reason() + "]|07");
    return;
  }
  TPager pager(APageSize);
  for (const std::string& line : lines) {
    if (!pager.WriteLn(line)) return;
  }
}

void PressAnyKey() {
  DoorWrite("|0E(|0FPress any key|0E)|07 ");
  DoorReadKey();
  DoorWriteLn("");
}

void ForgetMissingScreenReports() {
  ReportedMissing().clear();
}
