// A player file and its stats line. Whatever a file holds, the record read
// from it, saved and read again is the same record, and a stats line built
// from counters reads back as those counters.
#include "rules/player.h"

#include <string>

#include "fuzz_support.h"
#include "platform/files.h"
#include "rules/names.h"

namespace {

bool SameRecord(const TVarkandPlayer& a, const TVarkandPlayer& b) {
  if (a.Name != b.Name || a.FirstPlay != b.FirstPlay || a.LastPlay != b.LastPlay ||
      a.LastTime != b.LastTime) {
    return false;
  }
  return BuildStatsLine(a.Stats) == BuildStatsLine(b.Stats);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = FuzzDir();
  const std::string name = "Fuzz Ruler";
  WriteFileAtomic(PlayerFileName(dir, name), AsText(data, size));

  TVarkandPlayer loaded;
  FUZZ_CHECK(LoadPlayer(dir, name, loaded));
  SavePlayer(dir, loaded);
  TVarkandPlayer again;
  FUZZ_CHECK(LoadPlayer(dir, name, again));
  FUZZ_CHECK(SameRecord(loaded, again));

  // The stats line alone: built from counters, it reads back as them.
  const std::string line = BuildStatsLine(loaded.Stats);
  TVarkandStats parsed;
  ParseStatsLine(line, parsed);
  FUZZ_CHECK(BuildStatsLine(parsed) == line);
  for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
    FUZZ_CHECK(GetStatByIndex(parsed, i) == GetStatByIndex(loaded.Stats, i));
  }
  return 0;
}
