// "Vrk.Over", the round-end flag, read by the round reset with whatever
// roster the round left: the winner is counted in the hall of fame once, the
// flag is gone afterwards, a second run finds no round to end, and no name
// on the roster reaches a file outside the realms' own.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "maint/hall_of_fame.h"
#include "maint/round_reset.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

int64_t Crownings(const std::string& dir, const std::string& name) {
  std::string content;
  FUZZ_CHECK(ReadHallOfFame(dir, content));
  for (const THallEntry& e : ParseHallOfFame(SplitLines(content), true)) {
    if (UpperCase(e.Name) == UpperCase(name)) return e.Count;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;  // the run's log
  (void)quiet;
  TFuzzInput in(data, size);
  const std::string flag = in.Bytes(120);
  const std::string roster = in.Rest();
  const std::string root = FuzzDir();
  const std::string logs = root + "data/";
  std::error_code ec;
  std::filesystem::remove_all(root + "data", ec);
  for (const char* sub : {"players/", "data/", "messages/", "mail/"}) EnsureDirectory(root + sub);
  const std::string hall = HallOfFamePath(logs);
  WriteFileAtomic(hall, "Old Emperor\n2\n");
  WriteFileAtomic(logs + "Vrk.Over", flag);
  WriteFileAtomic(logs + "VRK.PLAYERS", roster);
  WriteFileAtomic(root + "KEEP", "");
  WriteFileAtomic(logs + "KEEP", "");

  const std::string winner = ReadOverWinner(logs);
  FUZZ_CHECK(winner.find('\n') == std::string::npos && winner.find('\r') == std::string::npos);
  // A winner the hall of fame can hold: named, and not the other entry.
  const bool countable = !TrimSpaces(winner).empty() && winner == TrimSpaces(winner) &&
                         UpperCase(winner) != "OLD EMPEROR" && winner != "(unknown)";
  const int64_t before = countable ? Crownings(logs, winner) : 0;

  FUZZ_CHECK(RoundReset(root + "players/", logs, root + "messages/", root + "mail/"));
  FUZZ_CHECK(!FileExists(logs + "Vrk.Over") && !FileExists(logs + "VRK.PLAYERS"));
  FUZZ_CHECK(FileExists(root + "KEEP") && FileExists(logs + "KEEP"));
  if (countable) FUZZ_CHECK(Crownings(logs, winner) == before + 1);
  FUZZ_CHECK(Crownings(logs, "Old Emperor") == (UpperCase(winner) == "OLD EMPEROR" ? 3 : 2));

  const std::string after = ReadFileBytes(hall);
  FUZZ_CHECK(!RoundReset(root + "players/", logs, root + "messages/", root + "mail/"));
  FUZZ_CHECK(ReadFileBytes(hall) == after);
  return 0;
}
