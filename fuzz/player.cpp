// A player file and its stats line. Whatever a file holds, the record read
// from it, saved and read again is the same record, and a stats line built
// from counters reads back as those counters.
#include "rules/player.h"

#include <string>

#include "fuzz_support.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/record_store.h"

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

  TPlayerRecord loaded;
  const TRecordStore store(dir);
  const TRecordResult read = store.Load(name, loaded);
  FUZZ_CHECK(read.Ok() || read.Status == TRecordStatus::Unreadable);
  if (!read.Ok()) return 0;
  SavePlayer(dir, loaded.P);
  TPlayerRecord again;
  FUZZ_CHECK(store.Load(name, again).Ok());
  FUZZ_CHECK(SameRecord(loaded.P, again.P));

  // The stats line alone: built from counters, it reads back as them.
  const std::string line = BuildStatsLine(loaded.P.Stats);
  TVarkandPlayer parsed;
  FUZZ_CHECK(ParsePlayerFile("\n\n\n" + line + "\n", parsed));
  FUZZ_CHECK(BuildStatsLine(parsed.Stats) == line);
  for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
    FUZZ_CHECK(GetStatByIndex(parsed.Stats, i) == GetStatByIndex(loaded.P.Stats, i));
  }
  return 0;
}
