// Proof under load, crashes and hang-ups, against the built door.
//
//   varkand_stress [processes [years-each]]   the whole game on one data tree
//   varkand_stress --crash RUNS                kill -9 at random moments
//   varkand_stress --hangup [--full]           a caller gone at every prompt
//   --pace MIN-MAX: each caller of the whole-game run thinks MIN to MAX
//   milliseconds before an answer (default: answers at once)
//   common: [--binary PATH] [--keep]
//
// Each mode prints what it found and exits with 0 when everything holds.
#include <cstdio>
#include <string>
#include <vector>

#include "stress/crash.h"
#include "stress/game.h"
#include "stress/hangup.h"

namespace {

enum class TMode { Game, Crash, Hangup };

struct TArgs {
  TMode Mode = TMode::Game;
  TGameOptions Game;
  int CrashRuns = 200;
  bool Full = false;
};

bool IsNumber(const std::string& AArg) {
  return !AArg.empty() && AArg.size() < 6 &&
         AArg.find_first_not_of("0123456789") == std::string::npos;
}

// "MIN-MAX" in milliseconds.
bool ParsePace(const std::string& AText, TGameOptions& AGame) {
  const size_t dash = AText.find('-');
  if (dash == std::string::npos) return false;
  const std::string low = AText.substr(0, dash), high = AText.substr(dash + 1);
  if (!IsNumber(low) || !IsNumber(high)) return false;
  AGame.ThinkMinMs = std::stoi(low);
  AGame.ThinkMaxMs = std::stoi(high);
  return AGame.ThinkMinMs <= AGame.ThinkMaxMs;
}

bool ParseArgs(int argc, char** argv, TArgs& AArgs) {
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keep") {
      AArgs.Game.Keep = true;
    } else if (arg == "--binary" && i + 1 < argc) {
      AArgs.Game.Binary = argv[++i];
    } else if (arg == "--pace" && i + 1 < argc) {
      if (!ParsePace(argv[++i], AArgs.Game)) return false;
    } else if (arg == "--crash") {
      AArgs.Mode = TMode::Crash;
    } else if (arg == "--hangup") {
      AArgs.Mode = TMode::Hangup;
    } else if (arg == "--full") {
      AArgs.Full = true;
    } else if (IsNumber(arg)) {
      numbers.push_back(std::stoi(arg));
    } else {
      return false;
    }
  }
  if (AArgs.Mode == TMode::Crash) {
    if (numbers.size() > 1) return false;
    if (!numbers.empty()) AArgs.CrashRuns = numbers[0];
    return AArgs.CrashRuns > 0;
  }
  if (AArgs.Mode == TMode::Hangup) return numbers.empty();
  if (numbers.size() > 2) return false;
  if (numbers.size() > 0) AArgs.Game.Processes = numbers[0];
  if (numbers.size() > 1) AArgs.Game.Years = numbers[1];
  return AArgs.Game.Processes >= 4 && AArgs.Game.Years > 0;
}

}  // namespace

int main(int argc, char** argv) {
  TArgs args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: %s [processes (4 or more) [years-each]] | --crash RUNS | --hangup "
                 "[--full]  [--pace MIN-MAX] [--binary PATH] [--keep]\n",
                 argv[0]);
    return 2;
  }
  try {
    bool ok = false;
    switch (args.Mode) {
      case TMode::Game:
        ok = RunGameStress(args.Game);
        break;
      case TMode::Crash:
        ok = RunCrashTable(args.Game.Binary, args.CrashRuns, args.Game.Keep);
        break;
      case TMode::Hangup:
        ok = RunHangupTable(args.Game.Binary, args.Full);
        break;
    }
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varkand_stress: %s\n", e.what());
    return 2;
  }
}
