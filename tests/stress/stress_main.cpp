// Many callers at once on one game: each runs the built door over a real
// socket, logs in, plays years and quits; several share a name, as one
// caller on two nodes would. Afterwards the files must add up:
//
//   - every player file parses;
//   - every name that logged in is on the roster exactly once;
//   - each name's YearsPlayed equals the years its callers played;
//   - no temporary file is left behind.
//
// Usage: varkand_stress [processes [years-each]] [--binary PATH] [--keep]
// Prints what it found and exits with 0 when everything adds up.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

const std::string kMenuPrompt = "Your command (? for menu): ";
const std::string kNewYear = "It is a NEW Year!";
constexpr int kStepSeconds = 120;  // one year on a machine crowded with doors

struct TOptions {
  int Processes = 16;
  int Years = 5;
  std::string Binary = VARKAND_BINARY;
  bool Keep = false;
};

struct TCallerResult {
  int Index = 0;
  int Years = 0;  // years the caller saw played
  int Exit = -1;  // the door's exit code
  std::string Problem;
};

const std::vector<TPromptAnswer>& Answers() {
  static const std::vector<TPromptAnswer> answers = [] {
    std::vector<TPromptAnswer> all = YearAnswers();
    all.push_back({"Really quit Varkand?", "y"});
    return all;
  }();
  return answers;
}

// Sends AKeys, then answers every question until AUntil is shown. Returns
// the plain text shown, or an empty text when AUntil never came.
std::string PlayUntil(TDoorHarness& ADoor, const std::string& AKeys, const std::string& AUntil) {
  const TAnswered answered = AnswerUntil(ADoor, AKeys, AUntil, Answers(), kStepSeconds);
  return answered.Found ? answered.Shown : std::string();
}

std::string NameOf(int ACaller, const TOptions& AOptions) {
  // A quarter of the callers play a name another caller plays too; one
  // name looks like a lock file.
  const int names = std::max(1, AOptions.Processes - AOptions.Processes / 4);
  const int n = ACaller % names;
  return n == 0 ? std::string("Bob.lock") : "Ruler " + std::to_string(n);
}

std::string DropFile(int ASocket, const std::string& AName, int ANode) {
  return "2\r\n" + std::to_string(ASocket) + "\r\n38400\r\nStress BBS\r\n1\r\nSome Caller\r\n" +
         AName + "\r\n10\r\n60\r\n1\r\n" + std::to_string(ANode) + "\r\n";
}

// One caller's visit, from the door's start to its end.
TCallerResult RunCaller(int AIndex, const TOptions& AOptions, const TDoorHarness& AGame) {
  TCallerResult result;
  result.Index = AIndex;
  TDoorHarness door(AOptions.Binary);
  door.WriteConfig("PATH.1=" + AGame.Path("players/") + "\nPATH.2=" + AGame.Path("data/") +
                   "\nPATH.3=" + AGame.Path("messages/") + "\nPATH.5=" + AGame.Path("mail/") +
                   "\nPATH.6=" + AGame.Path("screens/") + "\n");
  const int socket = door.ConnectCaller();
  const std::string drop = DropFile(socket, NameOf(AIndex, AOptions), AIndex + 1);
  door.Start({"-D" + door.WriteFile("node/door32.sys", drop)});
  if (PlayUntil(door, "", kMenuPrompt).empty()) {
    result.Problem = "no main menu after login";
  }
  for (int year = 0; result.Problem.empty() && year < AOptions.Years; ++year) {
    const std::string shown = PlayUntil(door, "C", kMenuPrompt);
    if (shown.empty()) {
      result.Problem = "a year did not come back to the menu";
    } else if (shown.find(kNewYear) == std::string::npos) {
      break;  // refused: a turn limit, or the round is over
    } else {
      ++result.Years;
    }
  }
  if (result.Problem.empty() && PlayUntil(door, "Q", "Farewell").empty()) {
    result.Problem = "no farewell";
  }
  result.Exit = door.WaitExit(kStepSeconds * 1000);
  return result;
}

// Runs every caller in a process of its own, all at once.
std::vector<TCallerResult> RunCallers(const TOptions& AOptions, const TDoorHarness& AGame) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  std::vector<pid_t> pids;
  for (int i = 0; i < AOptions.Processes; ++i) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      ::close(pipeFds[0]);
      TCallerResult r;
      try {
        r = RunCaller(i, AOptions, AGame);
      } catch (const std::exception& e) {
        r.Index = i;
        r.Problem = e.what();
      }
      const std::string line = std::to_string(r.Index) + " " + std::to_string(r.Years) + " " +
                               std::to_string(r.Exit) + " " + r.Problem + "\n";
      const bool sent =
          ::write(pipeFds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
      ::_exit(sent ? 0 : 1);
    }
    pids.push_back(pid);
  }
  ::close(pipeFds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  ::close(pipeFds[0]);
  for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);

  std::vector<TCallerResult> results(AOptions.Processes);
  for (int i = 0; i < AOptions.Processes; ++i) {
    results[i].Index = i;
    results[i].Problem = "no report from the caller's process";
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    TCallerResult r;
    in >> r.Index >> r.Years >> r.Exit;
    std::getline(in >> std::ws, r.Problem);
    if (r.Index >= 0 && r.Index < AOptions.Processes) results[r.Index] = r;
  }
  return results;
}

bool IsTemporaryName(const std::string& AName) {
  static const std::regex pattern(R"(.*\.tmp[A-Za-z0-9]{6}$)");
  return std::regex_match(AName, pattern);
}

// The checks; each prints what it found and returns false on a fault.
class TChecker {
 public:
  TChecker(const TOptions& AOptions, const TDoorHarness& AGame,
           const std::vector<TCallerResult>& AResults)
      : FOptions(AOptions), FGame(AGame), FResults(AResults) {}

  bool All() {
    bool ok = CallersEnded();
    ok &= NoTemporaryFiles();
    ok &= PlayerFilesParse();
    ok &= RosterHoldsEachNameOnce();
    ok &= YearsAddUp();
    return ok;
  }

 private:
  bool CallersEnded() {
    int bad = 0;
    for (const TCallerResult& r : FResults) {
      if (r.Problem.empty() && r.Exit == 0) continue;
      ++bad;
      std::printf("  caller %d (%s): exit %d %s\n", r.Index, NameOf(r.Index, FOptions).c_str(),
                  r.Exit, r.Problem.c_str());
    }
    std::printf("callers that ended cleanly: %d of %zu\n", static_cast<int>(FResults.size()) - bad,
                FResults.size());
    return bad == 0;
  }

  bool NoTemporaryFiles() {
    int found = 0;
    for (const char* dir : {"players", "data", "messages", "mail"}) {
      for (const auto& e : fs::directory_iterator(FGame.Path(dir))) {
        if (!IsTemporaryName(e.path().filename())) continue;
        ++found;
        std::printf("  temporary file left: %s\n", e.path().c_str());
      }
    }
    std::printf("temporary files left: %d\n", found);
    return found == 0;
  }

  bool PlayerFilesParse() {
    int files = 0, bad = 0;
    for (const auto& e : fs::directory_iterator(FGame.Path("players"))) {
      if (IsTemporaryName(e.path().filename())) continue;
      ++files;
      TVarkandPlayer p;
      if (e.is_regular_file() && ParsePlayerFile(ReadFileBytes(e.path()), p)) continue;
      ++bad;
      std::printf("  player file does not parse: %s\n", e.path().c_str());
    }
    std::printf("player files: %d, not parsing: %d\n", files, bad);
    return bad == 0;
  }

  std::map<std::string, int> YearsPerName() const {
    std::map<std::string, int> years;
    for (const TCallerResult& r : FResults) years[NameOf(r.Index, FOptions)] += r.Years;
    return years;
  }

  bool RosterHoldsEachNameOnce() {
    std::map<std::string, int> count;
    for (const std::string& entry : LoadRoster(FGame.Path("data/"))) {
      ++count[NormalizePlayerName(entry)];
    }
    int bad = 0;
    for (const auto& [name, years] : YearsPerName()) {
      const int n = count[NormalizePlayerName(name)];
      if (n == 1) continue;
      ++bad;
      std::printf("  %s is on the roster %d times\n", name.c_str(), n);
    }
    std::printf("names not on the roster exactly once: %d\n", bad);
    return bad == 0;
  }

  bool YearsAddUp() {
    int64_t played = 0, recorded = 0;
    int bad = 0;
    for (const auto& [name, years] : YearsPerName()) {
      played += years;
      TVarkandPlayer p;
      const std::string path = PlayerFileName(FGame.Path("players/"), name);
      if (!FileExists(path) || !ParsePlayerFile(ReadFileBytes(path), p)) {
        ++bad;
        std::printf("  %s: no readable player file\n", name.c_str());
        continue;
      }
      recorded += p.Stats.YearsPlayed;
      if (p.Stats.YearsPlayed == years) continue;
      ++bad;
      std::printf("  %s: played %d years, YearsPlayed %lld, TurnsToday %lld\n", name.c_str(), years,
                  static_cast<long long>(p.Stats.YearsPlayed),
                  static_cast<long long>(p.Stats.TurnsToday));
    }
    std::printf("years played: %lld, recorded: %lld, lost: %lld; names that do not add up: %d\n",
                static_cast<long long>(played), static_cast<long long>(recorded),
                static_cast<long long>(played - recorded), bad);
    return bad == 0;
  }

  const TOptions& FOptions;
  const TDoorHarness& FGame;
  const std::vector<TCallerResult>& FResults;
};

bool ParseArgs(int argc, char** argv, TOptions& AOptions) {
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keep") {
      AOptions.Keep = true;
    } else if (arg == "--binary" && i + 1 < argc) {
      AOptions.Binary = argv[++i];
    } else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos &&
               arg.size() < 6) {
      numbers.push_back(std::stoi(arg));
    } else {
      return false;
    }
  }
  if (numbers.size() > 2) return false;
  if (numbers.size() > 0) AOptions.Processes = numbers[0];
  if (numbers.size() > 1) AOptions.Years = numbers[1];
  return AOptions.Processes > 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseArgs(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [processes [years-each]] [--binary PATH] [--keep]\n", argv[0]);
    return 2;
  }
  try {
    TDoorHarness game(options.Binary);  // owns the game's directories
    std::printf("%d callers, %d years each, on %s\n", options.Processes, options.Years,
                game.Dir().c_str());
    std::fflush(stdout);
    const auto start = TClock::now();
    const std::vector<TCallerResult> results = RunCallers(options, game);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count() /
        1000.0;
    std::printf("all callers done in %.1f s\n", seconds);
    const bool ok = TChecker(options, game, results).All();
    std::printf("%s\n", ok ? "STRESS PASSED" : "STRESS FAILED");
    if (options.Keep) {
      std::printf("kept %s\n", game.Dir().c_str());
      std::fflush(stdout);
      ::_exit(ok ? 0 : 1);  // skip the harness's clean-up
    }
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varkand_stress: %s\n", e.what());
    return 2;
  }
}
