// The configuration file as text. Loading the same file again over what it
// set changes nothing, and the settings the game does not know are kept one
// per key.
#include "rules/config.h"

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"

namespace {

// Every setting a caller of the configuration can see, as one text.
std::string Describe(const TVarkandConfig& c, const std::vector<std::string>& lines) {
  std::string d = c.Ver + '\n' + c.Death + '\n' + c.CurCost + '\n' + c.CursSev + '\n' + c.UnCurOpt +
                  '\n' + c.Harv + '\n' + c.Closed + '\n';
  for (int i = 0; i < kPathCount; ++i) d += c.Path[i] + '\n' + c.Rank[i] + '\n' + c.Curse[i] + '\n';
  for (int32_t n : {c.RAM,
                    c.ActiveArmy,
                    c.ActiveYears,
                    c.Kill1,
                    c.Kill2,
                    c.Kill3,
                    c.Events,
                    c.Reset_,
                    c.Memory,
                    c.SFeed,
                    c.AFeed,
                    c.HarvPerAcre,
                    c.HarvMaxMills,
                    c.HarvMaxAcresForMill,
                    c.HarvMillFactor,
                    c.HarvMaxSerfs,
                    c.MaxBPriceL,
                    c.MinBPriceL,
                    c.MaxSPriceL,
                    c.MinSPriceL,
                    c.MaxBPriceG,
                    c.MinBPriceG,
                    c.MaxSPriceG,
                    c.MinSPriceG,
                    c.Boom,
                    c.NukeDays,
                    c.S1,
                    c.S2,
                    c.S3,
                    c.S4,
                    c.S5,
                    c.S6,
                    c.S7,
                    c.UAccess,
                    c.MinPlayers,
                    c.ExtraCount()}) {
    d += std::to_string(n) + '\n';
  }
  // The extra settings under every key the file names.
  for (const auto& line : lines) {
    auto eq = line.find('=');
    if (eq != std::string::npos) d += c.GetExtra(line.substr(0, eq)) + '\n';
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = SplitLines(AsText(data, size));
  TVarkandConfig once;
  once.LoadFromStrings(lines);
  FUZZ_CHECK(once.ExtraCount() <= static_cast<int32_t>(lines.size()));
  const std::string first = Describe(once, lines);

  TVarkandConfig twice = once;
  twice.LoadFromStrings(lines);
  FUZZ_CHECK(Describe(twice, lines) == first);

  // A key no file names is new: it joins the extras and reads back.
  twice.AssignKey(" Fuzz.Extra.Key ", "'value'");
  FUZZ_CHECK(twice.GetExtra("FUZZ.EXTRA.KEY") == "value");
  FUZZ_CHECK(twice.ExtraCount() == once.ExtraCount() + 1 || once.GetExtra("FUZZ.EXTRA.KEY") != "");
  return 0;
}
