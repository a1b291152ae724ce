// The roster "VRK.PLAYERS": read, saved and read again it is the same list;
// a name put on it is there exactly once, and a name taken off is gone.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "rules/player.h"

namespace {

size_t Entries(const std::vector<std::string>& roster, const std::string& name) {
  const std::string wanted = NormalizePlayerName(name);
  return static_cast<size_t>(std::count_if(roster.begin(), roster.end(), [&](const auto& e) {
    return NormalizePlayerName(e) == wanted;
  }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const std::string name = in.Bytes(40);
  const std::string dir = FuzzDir();
  WriteFileAtomic(RosterFileName(dir), in.Rest());

  const std::vector<std::string> roster = LoadRoster(dir);
  SaveRoster(dir, roster);
  FUZZ_CHECK(LoadRoster(dir) == roster);

  // Only names a caller may play under reach the roster.
  if (!IsUsablePlayerName(name)) return 0;
  AddNameToRoster(dir, name);
  std::vector<std::string> added = LoadRoster(dir);
  FUZZ_CHECK(Entries(added, name) == std::max<size_t>(1, Entries(roster, name)));
  FUZZ_CHECK(added.size() == roster.size() + (Entries(roster, name) == 0 ? 1 : 0));
  RemoveNameFromRoster(dir, name);
  std::vector<std::string> removed = LoadRoster(dir);
  FUZZ_CHECK(Entries(removed, name) == 0);
  FUZZ_CHECK(removed.size() + Entries(added, name) == added.size());
  return 0;
}
