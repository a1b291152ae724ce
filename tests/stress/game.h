// The whole-game stress run: many callers on one game over real sockets,
// with maintenance and the utility running beside them.
#pragma once
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "stress/report.h"

struct TGameOptions {
  int Processes = 16;
  int Years = 5;
  std::string Binary = VARKAND_BINARY;
  bool Keep = false;
  // Each caller's think time before an answer, in milliseconds (0 and 0:
  // answer at once, as fast as the machine allows).
  int ThinkMinMs = 0;
  int ThinkMaxMs = 0;
};

// The plan every process shares: who plays which name, where the game is.
struct TGamePlan {
  TGameOptions Options;
  std::string GameDir;  // players/, data/, messages/, mail/, screens/, sync/, reports/
  int Guards = 2;       // callers 0 .. Guards-1 are the guards

  std::string Path(const std::string& ARelative) const { return GameDir + "/" + ARelative; }
  std::string NameOf(int ACaller) const;
  bool IsGuard(int ACaller) const { return ACaller < Guards; }
  int Players() const { return Options.Processes - Guards; }
  // The configuration lines every process of the run uses.
  std::string ConfigLines() const;
};

// Rulers inactive for months when the run starts: maintenance weeds them.
constexpr int kSleepers = 3;
inline std::string SleeperName(int AIndex) {
  return "Sleeper " + std::to_string(AIndex);
}

// Status figures the guards' balance compares, as the status screen labels them.
const std::vector<std::string>& StatusFields();

// Sync files between the processes of a run (in sync/).
bool SyncExists(const TGamePlan& APlan, const std::string& AName);
void SyncCreate(const TGamePlan& APlan, const std::string& AName);

// One caller's process: plays its visits and writes its report.
void RunGameCaller(const TGamePlan& APlan, int ACaller);

// Reads every report and checks the game's files against them; prints what
// it finds and returns true when everything adds up.
bool CheckGame(const TGamePlan& APlan, double ASeconds, const std::vector<int>& AToolExits);

// The full run; true when it passed.
bool RunGameStress(const TGameOptions& AOptions);
