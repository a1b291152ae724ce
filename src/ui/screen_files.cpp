/*
 * Finds and shows screen files for a call. FindScreenFile prefers the ".ans" name and falls back
 * to the bare name, and both display functions go through it. When neither file exists,
 * ReportMissing prints a short line for the caller and passes the searched path to
 * TellSysopOfMissing. That function uses the call's MissingScreensReported set, so the sysop hears
 * of each screen name once per call. DisplayVrkFilePaged splits the whole file into lines and
 * feeds them to a TPager, which can stop early.
 */
#include "ui/screen_files.h"

#include <set>
#include <vector>

#include "platform/error_log.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/pager.h"

namespace {

std::string FindScreenFile(const TCall& ACall, const std::string& AName) {
  std::string candidate = ACall.ScreenPath(AName + ".ans");
  // When neither file exists, the bare-name path is the one returned, so the report names that
  // path's directory.
  if (!FileExists(candidate)) candidate = ACall.ScreenPath(AName);
  return candidate;
}

// Where the screen was looked for, for the sysop (the caller sees only the
// screen's name).
std::string MissingScreenDetail(const std::string& AName, const std::string& ACandidate) {
  const std::string dir = DirectoryOf(ACandidate);
  std::string text = "screen " + AName + " not found in " +
                     (dir.empty() ? "the current directory" : dir) + " (nor " + AName + ".ans)";
  // Tells a missing directory apart from a missing file. This is only checked when a directory was
  // named.
  if (!dir.empty() && !DirectoryExists(dir)) text += "; that directory does not exist";
  return text;
}

// The local console is the caller's own screen in console mode; there the
// error log alone gets the detail.
void TellSysopOfMissing(TCall& ACall, const std::string& AName, const std::string& ACandidate) {
  // The set's insert reports false for a name it already holds, so the sysop is told once; the
  // caller still sees the line on every miss.
  if (!ACall.MissingScreensReported.insert(AName).second) return;
  const std::string detail = MissingScreenDetail(AName, ACandidate);
  const std::string node = "node " + std::to_string(ACall.Term.Node());
  ACall.Term.SysopNotice("  " + node + ": " + detail);
  LogFault(node + " error: " + detail);
}

void ReportMissing(TCall& ACall, const std::string& AName, const std::string& ACandidate) {
  ACall.Term.WriteLn("|0C[missing file: " + AName + "]|07");
  TellSysopOfMissing(ACall, AName, ACandidate);
}

}  // namespace

bool DisplayVrkFile(TCall& ACall, const std::string& AName, bool APause) {
  const std::string candidate = FindScreenFile(ACall, AName);
  const bool found = FileExists(candidate);
  if (found) {
    ACall.Term.DisplayFile(candidate);
  } else {
    ReportMissing(ACall, AName, candidate);
  }
  // The pause also follows a missing file, which leaves the caller time to read the report.
  if (APause) PressAnyKey(ACall.Term);
  return found;
}

void DisplayVrkFilePaged(TCall& ACall, const std::string& AName, int32_t APageSize) {
  std::string candidate = FindScreenFile(ACall, AName);
  if (!FileExists(candidate)) {
    ReportMissing(ACall, AName, candidate);
    return;
  }
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(candidate));
  } catch (const EFileError& e) {
    ACall.Term.WriteLn("|0C[read error: " + e.Reason() + "]|07");
    return;
  }
  TPager pager(ACall.Term, APageSize);
  for (const std::string& line : lines) {
    // False from the pager means the caller stopped, and the remaining lines are not shown.
    if (!pager.WriteLn(line)) return;
  }
}

void PressAnyKey(TTerminal& ATerm) {
  ATerm.Write("|0E(|0FPress any key|0E)|07 ");
  ATerm.ReadKey();
  ATerm.WriteLn("");
}
