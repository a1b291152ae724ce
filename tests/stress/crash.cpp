// The crash table: the door, maintenance and the round reset are killed
// with SIGKILL at random moments while they write. After every kill each
// file the process was writing holds its old or its new content, whole;
// afterwards, with the leftovers backdated past an hour, one maintenance
// run clears every temporary file a killed process left.
//
// Kinds of run, in turn:
//   tax     a caller's save (the tax rate, saved at once)
//   year    a year (saved at its start and its end)
//   wall    a Wall post (the Wall rewritten whole)
//   mail    a mail (appended to the mailbox and the mail log)
//   maint   the nightly run (weeding, trims, leaderboards)
//   reset   the nightly run resetting a won round
// and beside each of those, in turn, a deed that changes two records at once:
//   battle     an army battle the defender survives: the attacker's and the
//              defender's files are both old, or both new with the acres
//              one gained the other lost
//   execution  an army battle that executes the defender: the attacker's
//              file, the defender's and the roster are all old, or the
//              defender's file is gone, its name off the roster and its acres
//              in the attacker's file
// Anything else is a torn pair. A run of N kills N of the first kinds and N of
// these. Before a pair is judged, the next process to take the players' lock
// (this one, loading both records) has had its turn to finish or undo what
// the killed door left. Then both deeds' commits are killed deterministically
// (battle@fs, exec@fs): at each of their file-system changes in turn, through
// the file-system seam (tests/support/commit_kills.h).
#include "stress/crash.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "e2e/harness.h"
#include "maint/leftovers.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"
#include "stress/caller.h"
#include "stress/formats.h"
#include "stress/hangup.h"
#include "support/commit_kills.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;
using TFiles = std::map<std::string, std::string>;  // relative path -> content

const std::string kMenuPrompt = "Your command (? for menu): ";
const std::string kCaller = "Crasher";
const std::string kTarget = "Target";  // the defender of the battle and execution runs
const char* const kGameDirs[] = {"players", "data", "messages", "mail"};

// Every file of the game's four directories, leftovers and lock files apart.
TFiles Snapshot(const std::string& AGame) {
  TFiles files;
  for (const char* dir : kGameDirs) {
    const std::string path = AGame + "/" + dir;
    if (!fs::is_directory(path)) continue;
    for (const auto& e : fs::directory_iterator(path)) {
      const std::string name = e.path().filename();
      if (IsLeftoverTempName(name) || name[0] == '.') continue;
      files[std::string(dir) + "/" + name] = ReadFileBytes(e.path());
    }
  }
  return files;
}

// The files with every time of day in them masked: the reference run and the
// killed one stamp their lines a moment apart, and may fall in different
// minutes.
TFiles WithoutTimes(TFiles AFiles) {
  static const std::regex time(R"(\d{1,2}:\d\d ?[AP]M)");
  for (auto& [path, content] : AFiles) content = std::regex_replace(content, time, "hh:mm");
  return AFiles;
}

// Both have no such file, or the same content in it.
bool SameFile(const TFiles& A, const TFiles& B, const std::string& APath) {
  const auto a = A.find(APath), b = B.find(APath);
  if (a == A.end() || b == B.end()) return (a == A.end()) == (b == B.end());
  return a->second == b->second;
}

// A log the run appends to before it trims it: the old content followed by
// whole lines of the new.
bool AppendedFrom(const TFiles& AOld, const TFiles& ANew, const TFiles& ANow,
                  const std::string& APath) {
  const auto o = AOld.find(APath), n = ANew.find(APath), c = ANow.find(APath);
  if (c == ANow.end() || n == ANew.end()) return false;
  const std::string old = o == AOld.end() ? "" : o->second;
  if (c->second.size() <= old.size() || c->second.compare(0, old.size(), old) != 0) return false;
  const std::string added = c->second.substr(old.size());
  if (!EndsWithWholeLine(added)) return false;
  for (const std::string& line : SplitLines(added)) {
    if (n->second.find(line + "\r\n") == std::string::npos &&
        n->second.find(line + "\n") == std::string::npos) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> Leftovers(const std::string& AGame) {
  std::vector<std::string> found;
  for (const char* dir : kGameDirs) {
    const std::string path = AGame + "/" + dir;
    if (!fs::is_directory(path)) continue;
    for (const auto& e : fs::directory_iterator(path)) {
      if (IsLeftoverTempName(e.path().filename())) found.push_back(e.path());
    }
  }
  return found;
}

// A realm with some of everything, so maintenance has work in every step.
TVarkandPlayer Realm(const std::string& AName, int64_t AAcres, const std::string& ALastPlay) {
  TVarkandPlayer p;
  InitNewPlayer(p);
  p.Name = AName;
  p.FirstPlay = "Jan 02";
  p.LastPlay = ALastPlay;
  p.LastTime = " 3:09PM";
  p.Stats.Acres = AAcres;
  return p;
}

std::string Lines(const std::string& AFormat, int ACount) {
  std::string text;
  for (int i = 1; i <= ACount; ++i) {
    char line[256];
    std::snprintf(line, sizeof line, AFormat.c_str(), i);
    text += line;
    text += "\r\n";
  }
  return text;
}

// The shared files of a game in full swing, every log longer than its trim.
void WriteFixture(TDoorHarness& AGame, bool AWon) {
  std::vector<std::string> roster;
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "Ruler " + std::to_string(i);
    // Rulers 11 and 12 last played long ago: weeded.
    SavePlayer(AGame.Path("players/"), Realm(name, 1000 * i, i > 10 ? "Jan 02 2" : "Dec 14 348"));
    roster.push_back(name);
    AGame.WriteFile("messages/" + name,
                    Lines("|02Dec 14  3:05 PM |03You killed a spy sent by Spy %d.", 3));
    AGame.WriteFile("mail/" + name, Lines("|07- |06Message From |0ELord Ruler %d|06 to |0E" + name +
                                              "|07 -|02\r\nhello\r\n|07",
                                          1));
  }
  SaveRoster(AGame.Path("data/"), roster);
  AGame.WriteFile("data/VRK.NEWS", Lines("|02Dec 14  3:05 PM |06Ruler %d jousted Ruler 1.", 45));
  AGame.WriteFile("data/VRK.DEATHS",
                  Lines("|0CDec 14  3:05 PM |03Ruler %d was executed by Ruler 1.", 35));
  AGame.WriteFile("data/Vrk.Gamble",
                  Lines("Dec 14  3:05 PM  Ruler %d lost 10 dollars (Odds 2:1 Num=1)", 45));
  AGame.WriteFile(
      "data/Vrk.Mail",
      Lines("|07- |06Message From |0ELord Ruler %d|06 to |0ERuler 1|07 -|02\r\nhi\r\n|07", 15));
  AGame.WriteFile("data/Vrk.Emperor", Lines("Ruler %d on Dec 14", 14));
  AGame.WriteFile("data/Vrk.Log", Lines("call %d", 30));
  std::string wall;
  for (int i = 1; i <= 10; ++i) wall += "Old message number " + std::to_string(i) + "\nRuler 1\n";
  AGame.WriteFile("data/Vrk.Wall", wall);
  if (AWon) AGame.WriteFile("data/Vrk.Over", "Ruler 3 on Dec 14 2026 10:00\r\n");
}

// The names in a directory, whatever they are.
std::set<std::string> NamesIn(const std::string& ADir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(ADir)) names.insert(e.path().filename());
  return names;
}

// Waits until the names in ADir have stayed the same for AStill.
void WaitUntilStill(const std::string& ADir, std::chrono::milliseconds AStill) {
  const auto deadline = TClock::now() + std::chrono::seconds(5);
  auto names = NamesIn(ADir);
  auto since = TClock::now();
  while (TClock::now() - since < AStill && TClock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto now = NamesIn(ADir);
    if (now != names) since = TClock::now();
    names = std::move(now);
  }
}

// A directory's lock (the game's lock on a directory is flock on the
// directory itself), held only when no process held it at construction.
class TLockIfFree {
 public:
  explicit TLockIfFree(const std::string& ADir)
      : FFd(::open(ADir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    FHeld = FFd >= 0 && ::flock(FFd, LOCK_EX | LOCK_NB) == 0;
  }
  ~TLockIfFree() {
    if (FFd >= 0) ::close(FFd);
  }
  TLockIfFree(const TLockIfFree&) = delete;
  TLockIfFree& operator=(const TLockIfFree&) = delete;
  bool Held() const { return FHeld; }

 private:
  int FFd;
  bool FHeld = false;
};

std::optional<std::string> BytesIfAny(const std::string& APath) {
  if (!FileExists(APath)) return std::nullopt;
  return ReadFileBytes(APath);
}

// A player file's figures; none when there is no file or it does not parse.
std::optional<TVarkandStats> StatsOf(const std::optional<std::string>& AContent) {
  TVarkandPlayer p;
  if (!AContent || !ParsePlayerFile(*AContent, p)) return std::nullopt;
  return p.Stats;
}

int64_t AcresOf(const std::optional<TVarkandStats>& AStats) {
  return AStats ? AStats->Acres : -1;
}

// The caller's acres on the last full status the investments showed; -1
// when none was shown.
int64_t AcresShown(const std::string& AShown) {
  static const std::regex acres(R"(Acres: (\d+)  Serfs: )");
  int64_t found = -1;
  for (auto it = std::sregex_iterator(AShown.begin(), AShown.end(), acres);
       it != std::sregex_iterator(); ++it) {
    found = std::stoll((*it)[1]);
  }
  return found;
}

// The two rulers' files and the roster around one battle.
struct TPairFiles {
  std::optional<std::string> Attacker, Defender;  // none: no such file
  std::string Roster;
};

// Where one file of the pair stands against its content before the deed.
std::string Standing(const std::optional<std::string>& ABefore,
                     const std::optional<std::string>& ANow) {
  if (!ANow) return "gone";
  return ANow == ABefore ? "old" : "changed";
}

// What one run saw, counted over the table.
// The rows of commits killed through the file-system seam.
const char* const kSeamKinds[] = {"battle@fs", "exec@fs"};

struct TTally {
  // Files (or whole trees for maintenance) found old, new, or partly old and
  // partly new file by file.
  int Runs = 0, Old = 0, New = 0, Mixed = 0, Faults = 0, LeftoversSeen = 0;
  int Torn = 0;  // pairs of records found one old and one new
};

class TCrashTable {
 public:
  TCrashTable(const std::string& ABinary) : FBinary(ABinary), FDoorGame(ABinary) {
    FDoorGame.WriteConfig("RESET=0\n");
    SavePlayer(FDoorGame.Path("players/"), Realm(kCaller, 5000, "Dec 14 348"));
    SavePlayer(FDoorGame.Path("players/"), Realm("Reader", 5000, "Dec 14 348"));
    SaveRoster(FDoorGame.Path("data/"), {kCaller, "Reader"});
  }

  bool Run(int ARuns);
  void KillCommitsThroughTheSeam();

 private:
  // A caller's door at the main menu.
  std::unique_ptr<TDoorHarness> StartCaller();
  bool Step(TDoorHarness& ADoor, const std::string& AKeys, const std::string& AUntil,
            const std::vector<TQuestion>& AQuestions = {});
  void KillAfter(TDoorHarness& ADoor, int AMaxMicroseconds);
  void Judge(const std::string& AKind, const std::string& AWhat, bool AOld, bool ANew);

  void TaxRun(int ARun);
  void YearRun();
  void WallRun(int ARun);
  void MailRun(int ARun);
  void MaintRun(bool AWon);
  bool CleanUp(const std::string& AGameDir, const std::string& AConfig);

  void PairRun(bool AExecution);
  void SetUpPair(bool AExecution);
  int64_t ToBattleMenu(TDoorHarness& ADoor);
  TPairFiles ReadPair() const;
  bool KillWhileSaving(TDoorHarness& ADoor, const std::string& AKind);
  bool JudgePair(const std::string& AKind, const TPairFiles& ABefore, const TPairFiles& ANow,
                 int64_t AAcres);
  void CountDoorLeftovers(const std::string& AKind);

  std::string FBinary;
  TDoorHarness FDoorGame;  // the game the door kinds play, kept from run to run
  std::mt19937 FRandom{20261214};
  std::map<std::string, TTally> FTally;
  std::map<bool, std::pair<TFiles, double>> FMaintReference;  // won -> files after, seconds
  size_t FDoorLeftovers = 0;
  // Half the span, in microseconds, over which a pair run's kill falls: it
  // shrinks after a run found new and grows after one that was not, so the
  // kills gather around the moment the pair is put in place.
  std::map<std::string, double> FKillWindowUs = {{"battle", 2000}, {"execution", 4000}};
};

std::unique_ptr<TDoorHarness> TCrashTable::StartCaller() {
  auto door = std::make_unique<TDoorHarness>(FBinary);
  door->WriteConfig("PATH.1=" + FDoorGame.Path("players/") + "\nPATH.2=" + FDoorGame.Path("data/") +
                    "\nPATH.3=" + FDoorGame.Path("messages/") +
                    "\nPATH.5=" + FDoorGame.Path("mail/") + "\nRESET=0\n");
  const int socket = door->ConnectCaller();
  const std::string drop = "2\r\n" + std::to_string(socket) +
                           "\r\n38400\r\nCrash BBS\r\n1\r\nSome Caller\r\n" + kCaller +
                           "\r\n10\r\n60\r\n1\r\n1\r\n";
  door->Start({"-D" + door->WriteFile("node/door32.sys", drop)});
  if (!Step(*door, "", kMenuPrompt)) return nullptr;
  return door;
}

bool TCrashTable::Step(TDoorHarness& ADoor, const std::string& AKeys, const std::string& AUntil,
                       const std::vector<TQuestion>& AQuestions) {
  std::vector<TQuestion> q = AQuestions;
  q.push_back(Fixed("Press any key", "\r"));
  TScriptedCaller caller(ADoor);
  std::string shown;
  return caller.Step(AKeys, AUntil, q, shown, 30);
}

void TCrashTable::KillAfter(TDoorHarness& ADoor, int AMaxMicroseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(FRandom() % (AMaxMicroseconds + 1)));
  ADoor.Signal(SIGKILL);
  ADoor.WaitExit(10000);
}

void TCrashTable::Judge(const std::string& AKind, const std::string& AWhat, bool AOld, bool ANew) {
  TTally& t = FTally[AKind];
  if (AOld) ++t.Old;
  if (ANew && !AOld) ++t.New;
  if (AOld || ANew) return;
  ++t.Faults;
  std::printf("  %s run %d: %s is neither the old nor the new content\n", AKind.c_str(), t.Runs,
              AWhat.c_str());
}

void TCrashTable::TaxRun(int ARun) {
  auto door = StartCaller();
  if (!door || !Step(*door, "T", "New tax rate")) {
    Judge("tax", "no tax prompt", false, false);
    return;
  }
  const std::string path = PlayerFileName(FDoorGame.Path("players/"), kCaller);
  const std::string old = ReadFileBytes(path);
  TVarkandPlayer before, after;
  ParsePlayerFile(old, before);
  int rate = 10 + ARun % 50;
  if (rate == before.Stats.TaxRate) rate = 9;  // the new content must differ
  door->Send(std::to_string(rate) + "\r");
  KillAfter(*door, 4000);
  const std::string now = ReadFileBytes(path);
  const bool parses = ParsePlayerFile(now, after);
  TVarkandPlayer expected = before;
  expected.Stats.TaxRate = rate;
  Judge("tax", "the player file", now == old,
        parses && BuildStatsLine(after.Stats) == BuildStatsLine(expected.Stats) &&
            after.LastPlay == before.LastPlay);
}

void TCrashTable::YearRun() {
  auto door = StartCaller();
  if (!door) {
    Judge("year", "no main menu", false, false);
    return;
  }
  const std::string path = PlayerFileName(FDoorGame.Path("players/"), kCaller);
  const std::string old = ReadFileBytes(path);
  TVarkandPlayer before, after;
  ParsePlayerFile(old, before);
  TScriptedCaller caller(*door);
  std::string shown;
  std::vector<TQuestion> answers;
  for (const TPromptAnswer& a : YearAnswers()) answers.push_back(Fixed(a.Prompt, a.Keys));
  caller.StepWithin("C", kMenuPrompt, answers, shown, static_cast<int>(FRandom() % 120));
  door->Signal(SIGKILL);
  door->WaitExit(10000);
  const bool parses = ParsePlayerFile(ReadFileBytes(path), after);
  // Any whole record will do: the year's own figures are its to choose.
  const bool counted = after.Stats.YearsPlayed == before.Stats.YearsPlayed ||
                       after.Stats.YearsPlayed == before.Stats.YearsPlayed + 1;
  Judge("year", "the player file", ReadFileBytes(path) == old, parses && counted);
}

void TCrashTable::WallRun(int ARun) {
  auto door = StartCaller();
  const std::string body = "Crash test message number " + std::to_string(ARun);
  if (!door || !Step(*door, "E", "Does this look OK?",
                     {Fixed("-- More --", " "), Fixed("Write on The Varkand Wall?", "y"),
                      Fixed("Write Anonymously?", "n" + body + "\r\r")})) {
    Judge("wall", "no Wall editor", false, false);
    return;
  }
  const std::string path = FDoorGame.Path("data/Vrk.Wall");
  const std::string old = FileExists(path) ? ReadFileBytes(path) : "";
  door->Send("y");
  KillAfter(*door, 4000);
  const std::string now = FileExists(path) ? ReadFileBytes(path) : "";
  std::vector<std::string> faults;
  const std::vector<TWallSlot> slots = ParseWall(now, faults);
  std::vector<std::string> ignored;
  const std::vector<TWallSlot> oldSlots = ParseWall(old, ignored);
  bool isNew =
      faults.empty() && slots.size() == 10 && slots[0].Body == body && slots[0].Author == kCaller;
  for (size_t i = 1; isNew && i < 10 && i - 1 < oldSlots.size(); ++i) {
    isNew = slots[i].Body == oldSlots[i - 1].Body && slots[i].Author == oldSlots[i - 1].Author;
  }
  Judge("wall", "Vrk.Wall", now == old, isNew);
}

void TCrashTable::MailRun(int ARun) {
  auto door = StartCaller();
  const std::string line = "crash mail " + std::to_string(ARun);
  if (!door || !Step(*door, "!", "on an empty line ends.",
                     {{"Send mail to",
                       [](const std::string& AShown) {
                         return AShown.find("1. Reader") != std::string::npos ? "1\r" : "\r";
                       }},
                      Fixed(" correct? ", "y")})) {
    Judge("mail", "no mail editor", false, false);
    return;
  }
  const std::string box = MailboxFileName(FDoorGame.Path("mail/"), "Reader");
  const std::string log = FDoorGame.Path("data/Vrk.Mail");
  const std::string oldBox = FileExists(box) ? ReadFileBytes(box) : "";
  const std::string oldLog = FileExists(log) ? ReadFileBytes(log) : "";
  door->Send(line + "\r\r");
  KillAfter(*door, 4000);
  // Old, or old followed by exactly the one new entry.
  auto judge = [&](const std::string& APath, const std::string& AOld) {
    const std::string now = FileExists(APath) ? ReadFileBytes(APath) : "";
    bool isNew = false;
    if (now.size() > AOld.size() && now.compare(0, AOld.size(), AOld) == 0) {
      std::vector<std::string> faults;
      const auto entries = ParseMailFile(now.substr(AOld.size()), false, faults);
      isNew = faults.empty() && entries.size() == 1 &&
              entries[0].Lines == std::vector<std::string>{line};
    }
    Judge("mail", APath, now == AOld, isNew);
  };
  judge(box, oldBox);
  judge(log, oldLog);
}

void TCrashTable::MaintRun(bool AWon) {
  const std::string kind = AWon ? "reset" : "maint";
  TDoorHarness game(FBinary);
  game.WriteConfig(AWon ? "" : "RESET=0\n");
  WriteFixture(game, AWon);
  const TFiles old = WithoutTimes(Snapshot(game.Dir()));
  auto& reference = FMaintReference[AWon];
  {
    // The same run, not killed, just before: the new content, with the same
    // dates and times in its lines.
    TDoorHarness whole(FBinary);
    whole.WriteConfig(AWon ? "" : "RESET=0\n");
    WriteFixture(whole, AWon);
    const auto start = TClock::now();
    whole.Start({"-maint"});
    if (whole.WaitExit(30000) != 0) std::printf("  %s: the whole run failed\n", kind.c_str());
    reference = {WithoutTimes(Snapshot(whole.Dir())),
                 std::chrono::duration<double>(TClock::now() - start).count()};
  }
  game.Start({"-maint"});
  KillAfter(game, static_cast<int>(reference.second * 1.2e6));
  const TFiles now = WithoutTimes(Snapshot(game.Dir()));
  const TFiles& after = reference.first;
  std::map<std::string, int> paths;
  for (const TFiles* files : {&old, &after, &now}) {
    for (const auto& [path, content] : *files) ++paths[path];
  }
  bool allOld = true, allNew = true;
  for (const auto& [path, n] : paths) {
    const bool isOld = SameFile(old, now, path), isNew = SameFile(after, now, path);
    allOld &= isOld;
    allNew &= isNew;
    if (!isOld && !isNew && !AppendedFrom(old, after, now, path)) Judge(kind, path, false, false);
  }
  if (allOld || allNew) {
    Judge(kind, "", allOld, allNew);
  } else {
    ++FTally[kind].Mixed;  // killed between two files: each is whole
  }
  FTally[kind].LeftoversSeen += !Leftovers(game.Dir()).empty();
  if (!CleanUp(game.Dir(), game.Path("Vrk.Config"))) ++FTally[kind].Faults;
}

// Backdates what the killed processes left past the hour the nightly run
// waits, runs it, and checks that nothing is left and every file parses.
bool TCrashTable::CleanUp(const std::string& AGameDir, const std::string& AConfig) {
  const auto hoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const std::string& path : Leftovers(AGameDir)) fs::last_write_time(path, hoursAgo);
  TDoorHarness maint(FBinary);
  maint.WriteFile("Vrk.Config", ReadFileBytes(AConfig));
  maint.Start({"-maint"});
  bool ok = maint.WaitExit(30000) == 0;
  if (!ok) std::printf("  the clean-up run of %s failed\n", AGameDir.c_str());
  for (const std::string& path : Leftovers(AGameDir)) {
    std::printf("  left after the clean-up run: %s\n", path.c_str());
    ok = false;
  }
  for (const auto& [path, content] : Snapshot(AGameDir)) {
    TVarkandPlayer p;
    if (path.rfind("players/", 0) == 0 && !ParsePlayerFile(content, p)) {
      std::printf("  %s does not parse\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

// Both rulers as every pair run starts them, so no daily limit ever stops an
// attack: the defender of a battle is rich and keeps its nobles; the one of
// an execution has neither money nor soldiers, so it loses the first round
// and is executed.
void TCrashTable::SetUpPair(bool AExecution) {
  const std::string players = FDoorGame.Path("players/");
  SavePlayer(players, ArmedRealm(kCaller));
  TVarkandPlayer defender = ArmedRealm(kTarget);
  if (AExecution) {
    defender.Stats.Money = 0;
    defender.Stats.Soldiers = 0;
    defender.Stats.Acres = 3000;
  }
  SavePlayer(players, defender);
  SaveRoster(FDoorGame.Path("data/"), {kCaller, "Reader", kTarget});
}

// Plays a year up to the battle menu against the target, the caller's full
// status shown at the investments; the caller's acres as they stand before
// the battle, or -1 when the menu never came.
int64_t TCrashTable::ToBattleMenu(TDoorHarness& ADoor) {
  std::vector<TQuestion> answers;
  for (const TPromptAnswer& a : YearAnswers()) {
    if (a.Prompt != "Which investment" && a.Prompt != "Do you wish to attack another varkand?") {
      answers.push_back(Fixed(a.Prompt, a.Keys));
    }
  }
  answers.push_back({"Which investment", [](const std::string& AShown) {
                       return AcresShown(AShown) < 0 ? "Y" : "\r";
                     }});
  answers.push_back(Fixed("Do you wish to attack another varkand?", "y"));
  answers.push_back(Fixed("Enter number of Player to attack", "2\r"));  // 1 is Reader
  answers.push_back(Fixed(" correct? ", "y"));
  TScriptedCaller caller(ADoor);
  std::string shown;
  if (!caller.Step("C", "Battle command", answers, shown, 30)) return -1;
  return AcresShown(shown);
}

TPairFiles TCrashTable::ReadPair() const {
  const std::string players = FDoorGame.Path("players/");
  return {BytesIfAny(PlayerFileName(players, kCaller)),
          BytesIfAny(PlayerFileName(players, kTarget)),
          BytesIfAny(RosterFileName(FDoorGame.Path("data/"))).value_or("")};
}

// Waits for the first change in the players directory (the save has begun)
// and kills the door at a random moment after it. When the door writes
// outside the players' lock, the lock is held until the door waits for it, so
// the kill falls in the part the lock guards. False when no save began.
bool TCrashTable::KillWhileSaving(TDoorHarness& ADoor, const std::string& AKind) {
  const std::string players = FDoorGame.Path("players/");
  const auto names = NamesIn(players);
  const auto deadline = TClock::now() + std::chrono::seconds(20);
  bool began = true;
  while (began && NamesIn(players) == names) {
    began = TClock::now() < deadline;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  if (began) {
    TLockIfFree lock(players);
    if (lock.Held()) WaitUntilStill(players, std::chrono::milliseconds(30));
  }
  std::uniform_real_distribution<double> delay(0, 2 * FKillWindowUs[AKind]);
  const auto at = TClock::now() + std::chrono::microseconds(static_cast<int64_t>(delay(FRandom)));
  while (TClock::now() < at) {
    // A sleep this short would overshoot.
  }
  ADoor.Signal(SIGKILL);
  ADoor.WaitExit(10000);
  return began;
}

// True when the pair was found new.
bool TCrashTable::JudgePair(const std::string& AKind, const TPairFiles& ABefore,
                            const TPairFiles& ANow, int64_t AAcres) {
  const auto attacker = StatsOf(ANow.Attacker), defender = StatsOf(ANow.Defender);
  const int64_t defenderBefore = AcresOf(StatsOf(ABefore.Defender));
  const bool isOld = ANow.Attacker == ABefore.Attacker && ANow.Defender == ABefore.Defender &&
                     ANow.Roster == ABefore.Roster;
  const bool attackerNew = ANow.Attacker != ABefore.Attacker && attacker;
  bool isNew = false;
  if (AKind == "execution") {
    isNew = attackerNew && !ANow.Defender &&
            RosterNameOfFile(SplitLines(ANow.Roster), kTarget).empty() &&
            attacker->Acres == AAcres + defenderBefore;
  } else {
    isNew = attackerNew && ANow.Defender != ABefore.Defender && defender &&
            ANow.Roster == ABefore.Roster && attacker->Acres != AAcres &&
            attacker->Acres - AAcres == defenderBefore - defender->Acres;
  }
  if (isOld || isNew) {
    Judge(AKind, "", isOld, isNew);
    return isNew;
  }
  TTally& t = FTally[AKind];
  ++t.Torn;
  ++t.Faults;
  std::printf(
      "  %s run %d: torn pair: the attacker's file %s (%lld acres before the battle, %lld now),"
      " the defender's %s (%lld acres before, %lld now), the roster %s\n",
      AKind.c_str(), t.Runs, Standing(ABefore.Attacker, ANow.Attacker).c_str(),
      static_cast<long long>(AAcres), static_cast<long long>(AcresOf(attacker)),
      Standing(ABefore.Defender, ANow.Defender).c_str(), static_cast<long long>(defenderBefore),
      static_cast<long long>(AcresOf(defender)), Standing(ABefore.Roster, ANow.Roster).c_str());
  return false;
}

void TCrashTable::PairRun(bool AExecution) {
  const std::string kind = AExecution ? "execution" : "battle";
  SetUpPair(AExecution);
  auto door = StartCaller();
  const int64_t acres = door ? ToBattleMenu(*door) : -1;
  if (acres < 0) {
    Judge(kind, "no battle menu (or no status before it)", false, false);
    return;
  }
  const TPairFiles before = ReadPair();
  door->Send("A");
  if (!KillWhileSaving(*door, kind)) {
    Judge(kind, "the battle's outcome (never saved)", false, false);
    return;
  }
  // The next taker of the players' lock.
  const TRecordStore store(FDoorGame.Path("players/"));
  TPlayerRecord ignored;
  store.Load(kCaller, ignored);
  store.Load(kTarget, ignored);
  const bool isNew = JudgePair(kind, before, ReadPair(), acres);
  double& window = FKillWindowUs[kind];
  window = std::clamp(isNew ? window * 0.8 : window / 0.8, 5.0, 500000.0);
}

void TCrashTable::CountDoorLeftovers(const std::string& AKind) {
  const size_t left = Leftovers(FDoorGame.Dir()).size();
  FTally[AKind].LeftoversSeen += static_cast<int>(left - FDoorLeftovers);
  FDoorLeftovers = left;
}

// The same commits killed deterministically: in a child process, through
// the file-system seam, at each of their writes, flushes, renames and
// unlinks in turn (between the two renames among them).
void TCrashTable::KillCommitsThroughTheSeam() {
  const std::pair<const char*, TCommitKind> kinds[] = {{kSeamKinds[0], TCommitKind::Battle},
                                                       {kSeamKinds[1], TCommitKind::Execution}};
  for (const auto& [name, kind] : kinds) {
    const std::string dir = FDoorGame.Path("seam");
    const TCommitKills kills = KillCommitAtEveryStep(kind, dir);
    fs::remove_all(dir);
    TTally& t = FTally[name];
    t.Runs = kills.Runs;
    t.Old = kills.Old;
    t.New = kills.New;
    t.Torn = t.Faults = static_cast<int>(kills.Torn.size());
    for (const std::string& torn : kills.Torn) std::printf("  %s %s\n", name, torn.c_str());
  }
}

bool TCrashTable::Run(int ARuns) {
  static const char* const kKinds[] = {"tax",   "year",  "wall",   "mail",
                                       "maint", "reset", "battle", "execution"};
  const auto start = TClock::now();
  for (int run = 0; run < ARuns; ++run) {
    for (const std::string kind : {kKinds[run % 6], kKinds[6 + run % 2]}) {
      ++FTally[kind].Runs;
      if (kind == "tax") TaxRun(run);
      if (kind == "year") YearRun();
      if (kind == "wall") WallRun(run);
      if (kind == "mail") MailRun(run);
      if (kind == "maint") MaintRun(false);
      if (kind == "reset") MaintRun(true);
      if (kind == "battle") PairRun(false);
      if (kind == "execution") PairRun(true);
      if (kind != "maint" && kind != "reset") CountDoorLeftovers(kind);
    }
  }
  KillCommitsThroughTheSeam();
  int doorLeftovers = static_cast<int>(Leftovers(FDoorGame.Dir()).size());
  const bool cleaned = CleanUp(FDoorGame.Dir(), FDoorGame.Path("Vrk.Config"));
  bool ok = cleaned;
  std::printf("%-9s %5s %5s %5s %5s %9s %7s\n", "kind", "runs", "old", "new", "mixed", "leftovers",
              "faults");
  int torn = 0, pairRuns = 0;
  std::vector<std::string> printed(std::begin(kKinds), std::end(kKinds));
  printed.insert(printed.end(), std::begin(kSeamKinds), std::end(kSeamKinds));
  for (const std::string& kind : printed) {
    const TTally& t = FTally[kind];
    std::printf("%-9s %5d %5d %5d %5d %9d %7d\n", kind.c_str(), t.Runs, t.Old, t.New, t.Mixed,
                t.LeftoversSeen, t.Faults);
    ok &= t.Faults == 0;
    torn += t.Torn;
  }
  for (const char* kind : {"battle", "execution"}) pairRuns += FTally[kind].Runs;
  for (const char* kind : kSeamKinds) pairRuns += FTally[kind].Runs;
  std::printf(
      "torn pairs: %d in %d battle and execution runs (kill windows at the end:"
      " battle 0-%.0f us, execution 0-%.0f us)\n",
      torn, pairRuns, 2 * FKillWindowUs["battle"], 2 * FKillWindowUs["execution"]);
  std::printf("door leftovers before the clean-up run: %d, after: %s\n", doorLeftovers,
              cleaned ? "none" : "SOME");
  std::printf("%d runs and %d pair runs in %.1f s\n", ARuns, pairRuns,
              std::chrono::duration<double>(TClock::now() - start).count());
  return ok;
}

}  // namespace

bool RunCrashTable(const std::string& ABinary, int ARuns, bool AKeep) {
  TCrashTable table(ABinary);
  const bool ok = table.Run(ARuns);
  std::printf("%s\n", ok ? "CRASH TABLE PASSED" : "CRASH TABLE FAILED");
  std::fflush(stdout);
  if (AKeep) ::_exit(ok ? 0 : 1);
  return ok;
}
