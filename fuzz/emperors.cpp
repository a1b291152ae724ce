// "Vrk.Emperors", the hall of fame: one more crowning of a ruler raises that
// ruler's first entry by one, or adds the ruler at the end with one, and
// leaves every other entry as it was.
#include <climits>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "maint/hall_of_fame.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"

namespace {

bool SameEntry(const THallEntry& a, const THallEntry& b) {
  return a.Name == b.Name && a.Count == b.Count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const std::string name = TrimSpaces(in.Bytes(40));
  const std::string content = in.Rest();
  const std::vector<THallEntry> before = ParseHallOfFame(SplitLines(content), true);
  ParseHallOfFame(SplitLines(content), false);
  if (!IsUsablePlayerName(name)) return 0;  // crowned rulers have names a caller may play under

  const std::vector<THallEntry> after =
      ParseHallOfFame(SplitLines(HallWithCrowning(content, name)), true);
  size_t match = before.size();
  for (size_t i = 0; i < before.size() && match == before.size(); ++i) {
    if (UpperCase(before[i].Name) == UpperCase(name)) match = i;
  }
  FUZZ_CHECK(after.size() == before.size() + (match == before.size() ? 1 : 0));
  for (size_t i = 0; i < before.size(); ++i) {
    if (i != match) FUZZ_CHECK(SameEntry(after[i], before[i]));
  }
  if (match == before.size()) {
    FUZZ_CHECK(SameEntry(after.back(), THallEntry{name, 1}));
  } else {
    FUZZ_CHECK(after[match].Name == before[match].Name);
    const int32_t count = before[match].Count;
    FUZZ_CHECK(after[match].Count == (count == INT32_MAX ? count : count + 1));
  }
  return 0;
}
