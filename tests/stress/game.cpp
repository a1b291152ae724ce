// The whole-game run: forks the callers, runs maintenance now and then and
// the utility once while they play, then hands over to the checker.
#include "stress/game.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "rules/player.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr int kMaintEverySeconds = 2;

// Runs the built program with the run's configuration and standard input
// AInput; returns its exit code.
int RunTool(const TGamePlan& APlan, const std::vector<std::string>& AArgs,
            const std::string& AInput, std::string* AShown = nullptr) {
  TDoorHarness tool(APlan.Options.Binary);
  tool.WriteConfig(APlan.ConfigLines());
  tool.Start(AArgs, TDoorStdio::Pipes);
  tool.Send(AInput);
  tool.Close();
  tool.ReadFor(60000);
  if (AShown) *AShown = tool.Seen();
  return tool.WaitExit(60000);
}

// The utility's script: for each guard, the fields that make it a realm the
// players can attack all run long without ruining it, and one setting the
// game never changes itself (checked at the end).
std::string GuardEditScript(const TGamePlan& APlan) {
  static const std::vector<std::pair<int, int64_t>> fields = {
      {5, 20000},  // Acres
      {8, 60000},  // Money: gambling stays open below 100000
      {9, 3000},   // Soldiers
      {10, 400},   // Markets
      {11, 400},   // Mills
      {14, 400},   // Shipyards
      {15, 500},   // Nobles
      {16, 0},     // Diplomats: no reparations flow in
      {34, 77},    // GambleLimit
  };
  std::string script;
  for (int g = 0; g < APlan.Guards; ++g) {
    script += "P\n" + APlan.NameOf(g) + "\n";
    for (const auto& [index, value] : fields) {
      script += "N\n" + std::to_string(index) + "\n" + std::to_string(value) + "\n";
    }
    script += "S\n";
  }
  return script + "Q\n";
}

// Rulers who last played months ago, for the maintenance runs to weed while
// the others play (and attack them).
void WriteSleepers(const TGamePlan& APlan) {
  std::vector<std::string> roster;
  for (int i = 1; i <= kSleepers; ++i) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.Name = SleeperName(i);
    p.FirstPlay = "Jan 02";
    p.LastPlay = "Jan 05 5";
    p.LastTime = " 3:09PM";
    SavePlayer(APlan.Path("players/"), p);
    roster.push_back(p.Name);
  }
  SaveRoster(APlan.Path("data/"), roster);
}

bool AllExist(const TGamePlan& APlan, const std::string& APrefix, int AFrom, int ATo) {
  for (int i = AFrom; i < ATo; ++i) {
    if (!SyncExists(APlan, APrefix + std::to_string(i))) return false;
  }
  return true;
}

}  // namespace

std::string TGamePlan::NameOf(int ACaller) const {
  if (IsGuard(ACaller)) return "Guard " + std::to_string(ACaller + 1);
  // A quarter of the players play a name another player plays too; one name
  // looks like a lock file.
  const int player = ACaller - Guards;
  const int names = std::max(1, Players() - Players() / 4);
  const int n = player % names;
  return n == 0 ? std::string("Bob.lock") : "Ruler " + std::to_string(n);
}

std::string TGamePlan::ConfigLines() const {
  return "PATH.1=" + Path("players/") + "\nPATH.2=" + Path("data/") +
         "\nPATH.3=" + Path("messages/") + "\nPATH.5=" + Path("mail/") +
         "\nPATH.6=" + Path("screens/") +
         "\nCURCOST=100\nRESET=0\nCURSE.1=Harvest Hex\nCURSE.2=Plague Spell\n"
         "CURSE.3=Coward's Curse\n";
}

const std::vector<std::string>& StatusFields() {
  static const std::vector<std::string> fields = {"Acres",     "Money",     "Soldiers",
                                                  "Nobles",    "Markets",   "Mills",
                                                  "Shipyards", "FightsWon", "FightsLost"};
  return fields;
}

bool SyncExists(const TGamePlan& APlan, const std::string& AName) {
  return FileExists(APlan.Path("sync/" + AName));
}

void SyncCreate(const TGamePlan& APlan, const std::string& AName) {
  WriteFileAtomic(APlan.Path("sync/" + AName), "");
}

bool RunGameStress(const TGameOptions& AOptions) {
  TDoorHarness game(AOptions.Binary);  // owns the game's directories
  TGamePlan plan;
  plan.Options = AOptions;
  plan.GameDir = game.Dir();
  plan.Guards = std::max(2, AOptions.Processes / 8);
  if (plan.Players() < 2) throw std::runtime_error("too few callers for the guards");
  WriteSleepers(plan);
  EnsureDirectory(plan.Path("sync"));
  EnsureDirectory(plan.Path("reports"));
  std::printf("%d callers (%d guards online), %d years each, on %s\n", AOptions.Processes,
              plan.Guards, AOptions.Years, plan.GameDir.c_str());
  if (AOptions.ThinkMaxMs > 0) {
    std::printf("each caller thinks %d to %d ms before an answer\n", AOptions.ThinkMinMs,
                AOptions.ThinkMaxMs);
  }
  std::fflush(stdout);

  const auto start = TClock::now();
  std::vector<pid_t> pids;
  for (int i = 0; i < AOptions.Processes; ++i) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      RunGameCaller(plan, i);
      ::_exit(0);
    }
    pids.push_back(pid);
  }

  // Maintenance every few seconds and the utility once, while they play.
  std::vector<int> toolExits;
  auto nextMaint = TClock::now() + std::chrono::milliseconds(300);
  bool edited = false, allDone = false;
  size_t running = pids.size();
  while (running > 0) {
    for (pid_t& pid : pids) {
      if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        --running;
      }
    }
    if (!edited && AllExist(plan, "in.", 0, plan.Guards)) {
      std::string shown;
      const int code = RunTool(plan, {"-util"}, GuardEditScript(plan), &shown);
      toolExits.push_back(code);
      if (code != 0) std::printf("  the utility ended with %d:\n%s\n", code, shown.c_str());
      SyncCreate(plan, "edited");
      edited = true;
    }
    // The players are done when each said so or its process has gone.
    const bool playersGone =
        std::all_of(pids.begin() + plan.Guards, pids.end(), [](pid_t APid) { return APid < 0; });
    if (!allDone && (playersGone || AllExist(plan, "done.", plan.Guards, AOptions.Processes))) {
      SyncCreate(plan, "all-done");
      allDone = true;
    }
    if (TClock::now() >= nextMaint && running > 0) {
      toolExits.push_back(RunTool(plan, {"-maint"}, ""));
      nextMaint = TClock::now() + std::chrono::seconds(kMaintEverySeconds);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
  std::printf("all callers done in %.1f s; %zu maintenance and utility runs beside them\n", seconds,
              toolExits.size());
  // One more run once every caller has gone: the sleepers' weeding is checked
  // after a run that began after the last write to their files, however few
  // runs fitted in while the callers played.
  toolExits.push_back(RunTool(plan, {"-maint"}, ""));
  const bool ok = CheckGame(plan, seconds, toolExits);
  std::printf("%s\n", ok ? "STRESS PASSED" : "STRESS FAILED");
  std::fflush(stdout);
  if (AOptions.Keep) {
    std::printf("kept %s\n", plan.GameDir.c_str());
    std::fflush(stdout);
    ::_exit(ok ? 0 : 1);  // skip the harness's clean-up
  }
  return ok;
}
