// "Vrk.Emperor", the crowning log: each line splits into a name and a date
// that give the line back, and the board of the last emperors lists at most
// as many as asked for, each on a whole line.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "maint/hall_of_fame.h"
#include "maint/leaderboards.h"
#include "platform/files.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;  // the run's log
  (void)quiet;
  TFuzzInput in(data, size);
  const int32_t limit = in.Byte() % 16;
  const std::string log = in.Rest();
  const std::vector<std::string> lines = SplitLines(log);
  for (const std::string& line : lines) {
    const TCrowning c = SplitCrowningLine(line);
    if (c.Date.empty() && line.find(" on ") == std::string::npos) {
      FUZZ_CHECK(c.Name == line);
    } else {
      FUZZ_CHECK(c.Name + " on " + c.Date == line);
      FUZZ_CHECK(c.Date.find(" on ") == std::string::npos);
    }
  }

  const std::string dir = FuzzDir();
  const std::string board = dir + "VRK.TOP10.3";
  if (FileExists(board)) DeleteFile(board);
  WriteFileAtomic(dir + "Vrk.Emperor", log);
  GenerateLastEmperors(dir, limit);
  if (lines.empty()) {
    FUZZ_CHECK(!FileExists(board));
    return 0;
  }
  const std::string text = ReadFileBytes(board);
  FUZZ_CHECK(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
  const size_t boardLines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  FUZZ_CHECK(boardLines == 2 + std::min(lines.size(), static_cast<size_t>(limit)));
  return 0;
}
