#include "ui/screen_files.h"

#include <vector>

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

void ReportMissing(const std::string& AName) {
  DoorWriteLn("|0C[missing file: " + AName + "]|07");
}

}  // namespace

void DisplayVrkFile(const std::string& AName, bool APause) {
  std::string candidate = FindScreenFile(AName);
  if (FileExists(candidate)) {
    DoorDisplayFile(candidate);
  } else {
    ReportMissing(AName);
  }
  if (APause) PressAnyKey();
}

void DisplayVrkFilePaged(const std::string& AName, int32_t APageSize) {
  std::string candidate = FindScreenFile(AName);
  if (!FileExists(candidate)) {
    ReportMissing(AName);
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
