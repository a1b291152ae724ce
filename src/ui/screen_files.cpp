#include "ui/screen_files.h"

#include <vector>

#include "doorkit/door.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/session.h"
#include "ui/dialog.h"

namespace {

const char* const kMorePrompt =
    "|0E-- More -- |07(|0EQ|07=|0Equit|07, any other key=continue|07)|0E: ";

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
  if (APageSize < 4) APageSize = 4;
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(candidate));
  } catch (const EFileError& e) {
    DoorWriteLn("|0C[read error: " + e.Reason() + "]|07");
    return;
  }
  int32_t lineCount = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    DoorWriteLn(lines[i]);
    ++lineCount;
    if (lineCount >= APageSize && i + 1 < lines.size()) {
      DoorWrite(kMorePrompt);
      const char key = UpperCaseChar(ReadPlainKey());
      DoorWrite("\r" + std::string(60, ' ') + "\r");
      if (key == 'Q') return;
      lineCount = 0;
    }
  }
}

void PressAnyKey() {
  DoorWrite("|0E(|0FPress any key|0E)|07 ");
  DoorReadKey();
  DoorWriteLn("");
}
