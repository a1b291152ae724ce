// One caller's process of the whole-game run. A player plays two visits of
// years, attacking, raiding, jousting, spying and cursing the other rulers,
// and between them posts on the Wall, sends mail and gambles. A guard stays
// online at the main menu while the players attack it, reading its status
// before and after, then gambles. Everything the screens report goes into
// the caller's report for the checker.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <regex>
#include <thread>

#include "platform/files.h"
#include "stress/caller.h"
#include "stress/formats.h"
#include "stress/game.h"

namespace {

// Every Step ends when this prompt shows, so each menu command is expected to return to it.
const std::string kMenuPrompt = "Your command (? for menu): ";
const std::string kNewYear = "It is a NEW Year!";
const std::string kGone = "Your varkand is no more";
const std::string kPickPrompt = "Enter number of Player to attack";
// Bounds each step and the guard's wait for the utility; multiplied by 1000 it is the wait in ms
// for a door to exit.
constexpr int kStepSeconds = 180;  // one step on a machine crowded with doors

// Records what the year's questions set off. Only Attack lets a waiting guard be picked as the
// target.
enum class TPending { None, Attack, Curse };

// The end of what a step showed, for a report of what went wrong.
std::string Tail(const std::string& AShown) {
  std::string tail = AShown.substr(AShown.size() > 300 ? AShown.size() - 300 : 0);
  for (char& c : tail) {
    if (c == '\r' || c == '\n') c = '~';
  }
  return ": ..." + tail;
}

// A plural suffix, so rebuilt sentences match the game's wording: 1 gives "soldier", while 0 and 2
// give "soldiers".
std::string Pl(int64_t ACount) {
  return ACount == 1 ? "" : "s";
}

int64_t ToInt(const std::string& AText) {
  return std::stoll(AText);
}

// Plays one caller and collects its report. The Record methods read each year's screen from the
// attacker's side and turn it into FEED lines the target's feed should show and DELTA changes to
// the target's status figures, both keyed by FTarget. PlayYears resets the per-year fields, and
// the YearQuestions handlers fill them while the year plays.
class TGameCaller {
 public:
  TGameCaller(const TGamePlan& APlan, int ACaller)
      : FPlan(APlan), FIndex(ACaller), FName(APlan.NameOf(ACaller)), FRandom(ACaller * 7919 + 17) {}

  void Run();

 private:
  bool Visit(bool AFirst);
  bool Login(TDoorHarness& ADoor, TScriptedCaller& ACaller);
  bool PlayYears(TScriptedCaller& ACaller, int AYears, bool ACurse);
  bool Step(TScriptedCaller& ACaller, const std::string& AKeys, std::string& AShown,
            const std::vector<TQuestion>& AExtra = {});
  std::vector<TQuestion> YearQuestions();
  bool PostOnWall(TScriptedCaller& ACaller);
  bool SendMail(TScriptedCaller& ACaller);
  bool Gamble(TScriptedCaller& ACaller, int ABets);
  bool ReadStatus(TScriptedCaller& ACaller, const std::string& AMoment);
  bool Quit(TScriptedCaller& ACaller);
  void GuardVisit();
  void PaceLikeAPerson(TScriptedCaller& ACaller) const;

  // What a year's screen says happened in combat.
  void RecordYear(const std::string& AYear);
  void RecordBattle(const std::vector<std::string>& ALines);
  void RecordRaid(const std::vector<std::string>& ALines);
  void RecordJoustOrSpy(const std::vector<std::string>& ALines);
  void Feed(const std::string& ALine) { FReport.Add({"FEED", FTarget, ALine}); }
  void Delta(const std::string& AField, int64_t AAmount) {
    if (AAmount != 0) FReport.Add({"DELTA", FTarget, AField, std::to_string(AAmount)});
  }
  // Only the first problem is kept, so the report names what went wrong first.
  void Problem(const std::string& AText) {
    if (FProblem.empty()) FProblem = AText;
  }

  // Returns 0 to AN-1 and needs AN to be positive; Roll(20) gives 0 to 19.
  int Roll(int AN) { return static_cast<int>(FRandom() % static_cast<unsigned>(AN)); }
  std::string ChooseTarget(const std::string& AShown);
  // A typed mail line names its mail (node and number) and its sender.
  std::string MailLine(int AMail, int ALine) const {
    return "mail " + std::to_string(AMail * 100 + FIndex) + " from " + FName + " line " +
           std::to_string(ALine);
  }
  std::string ChooseAction();

  const TGamePlan& FPlan;
  const int FIndex;
  const std::string FName;
  std::mt19937 FRandom;
  TReport FReport;
  std::string FProblem;
  int FExit = 0;
  int FYears = 0;
  bool FGone = false;  // the realm was executed under this visit

  // The combat of the year being played.
  TPending FPending = TPending::None;
  std::string FTarget;
  bool FCurseNow = false;
  int FInvestments = 0;
  // The first key goes to the battle command and the second to the raid or spy command, so "R3"
  // sends R and then 3.
  std::string FAction;    // "A", "R1".."R5", "J", "S0".."S9"
  int64_t FActionAt = 0;  // when it was chosen (epoch ms)
  int FMailCount = 0;
  int FWallCount = 0;
};

// Builds a door32.sys drop file for the connected socket, with AName as the caller's name and
// ANode as the node.
std::string DropFile(int ASocket, const std::string& AName, int ANode) {
  return "2\r\n" + std::to_string(ASocket) + "\r\n38400\r\nStress BBS\r\n1\r\nSome Caller\r\n" +
         AName + "\r\n10\r\n60\r\n1\r\n" + std::to_string(ANode) + "\r\n";
}

// The numbered rulers of the last list shown: "  3. Name   Rank: ...".
std::vector<std::pair<int, std::string>> ListedRulers(const std::string& AShown) {
  static const std::regex entry(R"(^\s*(\d+)\. (.*?)\s*(?:Rank:.*|\(record missing\))?$)");
  std::vector<std::pair<int, std::string>> rulers;
  for (const std::string& line : PlainLines(AShown)) {
    std::smatch m;
    if (!std::regex_match(line, m, entry)) continue;
    const int number = std::stoi(m[1]);
    if (number == 1) rulers.clear();  // a new list
    rulers.emplace_back(number, m[2]);
  }
  return rulers;
}

}  // namespace

// Returns the keys for the pick prompt, or a bare return when nobody fits. When not attacking,
// guards join the others, so a curse may hit one at any time. When attacking, a guard is a
// candidate only while its ready file exists and all-done does not. With both kinds present, a
// guard is picked half the time; with only guards, always.
std::string TGameCaller::ChooseTarget(const std::string& AShown) {
  const auto rulers = ListedRulers(AShown);
  if (rulers.empty()) return "\r";
  // A guard may be attacked only while it waits for it, and then is half of
  // the time.
  std::vector<std::pair<int, std::string>> guards, others;
  for (const auto& r : rulers) {
    int guard = -1;
    for (int g = 0; g < FPlan.Guards; ++g) {
      if (r.second == FPlan.NameOf(g)) guard = g;
    }
    if (guard < 0 || FPending != TPending::Attack) {
      others.push_back(r);
    } else if (SyncExists(FPlan, "ready." + std::to_string(guard)) &&
               !SyncExists(FPlan, "all-done")) {
      guards.push_back(r);
    }
  }
  if (others.empty() && guards.empty()) return "\r";
  const bool toGuard = !guards.empty() && (others.empty() || Roll(2) == 0);
  const auto& pick = toGuard ? guards[Roll(static_cast<int>(guards.size()))]
                             : others[Roll(static_cast<int>(others.size()))];
  FTarget = pick.second;
  return std::to_string(pick.first) + "\r";
}

// Roll(20) splits the actions 8:7:3:2. Rolls 0 to 7 attack, 8 to 14 raid with kind 1 to 5, 15 to
// 17 joust, and 18 to 19 spy with mission 0 to 9.
std::string TGameCaller::ChooseAction() {
  const int roll = Roll(20);
  if (roll < 8) return "A";
  if (roll < 15) return "R" + std::to_string(1 + Roll(5));
  if (roll < 18) return "J";
  return "S" + std::to_string(Roll(10));
}

std::vector<TQuestion> TGameCaller::YearQuestions() {
  std::vector<TQuestion> q = {
      Fixed("Are you sure?", "y"),       Fixed("Do you want to ", "\r"),
      Fixed("Give them how much", "\r"), Fixed("Press any key", "\r"),
      Fixed("-- More --", " "),          Fixed(" correct? ", "y"),
      Fixed("Cast anonymously?", "n"),
  };
  // Soldiers first, so the army stays big enough to fight; then the curse
  // in the year it is due.
  q.push_back({"Which investment", [this](const std::string&) {
                 // Traced by count: prompt 0 gets "1". In the curse year, prompt 1 gets "0" and
                 // marks the curse pending. In other years prompt 1 breaks out, and it and any
                 // later prompt get a bare return.
                 switch (FInvestments++) {
                   case 0:
                     return std::string("1");
                   case 1:
                     if (!FCurseNow) break;
                     FPending = TPending::Curse;
                     return std::string("0");
                 }
                 return std::string("\r");
               }});
  q.push_back(Fixed("dollars per soldier?", "15\r"));
  // Declines on 7, 8 or 9 of Roll(10), so 7 years in 10 attack.
  q.push_back({"Do you wish to attack another varkand?", [this](const std::string&) {
                 if (Roll(10) >= 7) return std::string("\r");
                 FPending = TPending::Attack;
                 return std::string("y");
               }});
  q.push_back({kPickPrompt, [this](const std::string& AShown) { return ChooseTarget(AShown); }});
  // The action and its time are fixed here, when the fight starts. Only the first key is sent now;
  // the raid and spy prompts send the second.
  q.push_back({"Battle command", [this](const std::string&) {
                 FAction = ChooseAction();
                 FActionAt = EpochMs();
                 return FAction.substr(0, 1);
               }});
  q.push_back({"Raid command", [this](const std::string&) { return FAction.substr(1, 1); }});
  q.push_back({"Spy command", [this](const std::string&) { return FAction.substr(1, 1); }});
  q.push_back(
      {"Curse Command", [this](const std::string&) { return std::to_string(1 + Roll(3)); }});
  return q;
}

// Each step carries the year questions as well as AExtra, so a year prompt met during another
// command is still answered. FGone is set only here and is cleared only by Visit.
bool TGameCaller::Step(TScriptedCaller& ACaller, const std::string& AKeys, std::string& AShown,
                       const std::vector<TQuestion>& AExtra) {
  std::vector<TQuestion> q = YearQuestions();
  q.insert(q.end(), AExtra.begin(), AExtra.end());
  const bool found = ACaller.Step(AKeys, kMenuPrompt, q, AShown, kStepSeconds);
  if (AShown.find(kGone) != std::string::npos) FGone = true;
  return found;
}

// The socket is connected first because its number goes into the drop file. The LOGIN entry spans
// connect to menu, and each feed and mail line the login screen showed is recorded as SEEN or
// MAILSEEN.
bool TGameCaller::Login(TDoorHarness& ADoor, TScriptedCaller& ACaller) {
  const int64_t started = EpochMs();
  const int socket = ADoor.ConnectCaller();
  const std::string drop = DropFile(socket, FName, FIndex + 1);
  ADoor.Start({"-D" + ADoor.WriteFile("node/door32.sys", drop)});
  std::string shown;
  if (!Step(ACaller, "", shown)) {
    Problem("no main menu after login");
    return false;
  }
  FReport.Add({"LOGIN", FName, std::to_string(started), std::to_string(EpochMs())});
  for (const auto& [kind, line] : PendingLinesShown(shown)) {
    FReport.Add({kind == TPendingKind::Feed ? "SEEN" : "MAILSEEN", FName, line});
  }
  return true;
}

// Only years that showed the NEW Year banner are counted. The loop stops when the realm is gone,
// when the menu does not return, or when no new year began; each year's combat is recorded before
// stopping. The curse is due only in year index 1. The result is false after any earlier problem,
// not only one from this call.
bool TGameCaller::PlayYears(TScriptedCaller& ACaller, int AYears, bool ACurse) {
  int played = 0;
  for (int year = 0; year < AYears; ++year) {
    FPending = TPending::None;
    FTarget.clear();
    FAction.clear();
    FCurseNow = ACurse && year == 1;
    FInvestments = 0;
    std::string shown;
    const bool back = Step(ACaller, "C", shown);
    if (shown.find(kNewYear) != std::string::npos) ++played;
    RecordYear(shown);
    if (FGone) break;
    if (!back) {
      Problem("a year did not come back to the menu" + Tail(shown));
      break;
    }
    if (shown.find(kNewYear) == std::string::npos) break;  // a turn limit
  }
  FYears += played;
  FReport.Add({"YEARS", FName, std::to_string(played)});
  return FProblem.empty() && !FGone;
}

// Curses are recorded whatever the action. "You put the Plague Spell on Ruler 2." gives Ruler 2
// the feed line "Ruler 1 put the Plague Spell on you!" when FName is Ruler 1.
void TGameCaller::RecordYear(const std::string& AYear) {
  const std::vector<std::string> lines = PlainLines(AYear);
  static const std::regex cursed(R"(^You put the (.+) on (.+)\.$)");
  for (const std::string& line : lines) {
    std::smatch m;
    if (std::regex_match(line, m, cursed)) {
      FReport.Add({"FEED", m[2], FName + " put the " + m[1].str() + " on you!"});
    }
  }
  if (FAction.empty() || FTarget.empty()) return;
  // The attacker's own realm may be gone by the time the action is saved.
  if (AYear.find("Nothing of this action stands.") != std::string::npos) return;
  if (FAction == "A") RecordBattle(lines);
  if (FAction[0] == 'R') RecordRaid(lines);
  if (FAction == "J" || FAction[0] == 'S') RecordJoustOrSpy(lines);
}

// W means the attacker took acres, L means it lost acres, and X means it executed the target; if
// several outcome lines match, the last one wins. The loss counts start at -1, so a missing line
// is told apart from zero. The target's loss pattern quotes its name, so the name matches
// literally.
void TGameCaller::RecordBattle(const std::vector<std::string>& ALines) {
  static const std::regex executed(R"(^You Won!  Your armies have executed (.+)!$)");
  static const std::regex took(R"(^You took (\d+) acres from (.+)\.$)");
  static const std::regex failed(
      R"(^Your attack is a failure!  (\d+) acres? (?:was|were) taken!$)");
  static const std::regex ourReparation(
      R"(^Your Diplomats? negotiates \$(\d+) for war reparation\.$)");
  static const std::regex theirReparation(
      R"(^.+'s diplomats? negotiates \$(\d+) for war reparation\.$)");
  static const std::regex ourLoss(R"(^You lost (\d+) soldiers?(?: and (\d+) nobles?)?\.$)");
  const std::regex theirLoss("^" + RegexQuote(FTarget) +
                             R"( lost (\d+) soldiers?(?: and (\d+) nobles?)?\.$)");
  char outcome = 0;
  int64_t acres = 0, reparation = 0, yDied = -1, hDied = -1, hNob = 0;
  for (const std::string& line : ALines) {
    std::smatch m;
    if (std::regex_match(line, m, executed)) {
      outcome = 'X';
    } else if (std::regex_match(line, m, took)) {
      outcome = 'W';
      acres = ToInt(m[1]);
    } else if (std::regex_match(line, m, failed)) {
      outcome = 'L';
      acres = ToInt(m[1]);
    } else if (std::regex_match(line, m, ourReparation) ||
               std::regex_match(line, m, theirReparation)) {
      reparation = ToInt(m[1]);
    } else if (std::regex_match(line, m, ourLoss)) {
      yDied = ToInt(m[1]);
    } else if (std::regex_match(line, m, theirLoss)) {
      hDied = ToInt(m[1]);
      hNob = m[2].matched ? ToInt(m[2]) : 0;
    }
  }
  if (outcome == 0) return;  // no soldiers to attack with
  if (outcome == 'X') {
    // An execution records only the time window from the choice to the screen, with no feed lines
    // or deltas.
    FReport.Add({"EXEC", FTarget, std::to_string(FActionAt), std::to_string(EpochMs())});
    return;
  }
  if (yDied < 0 || hDied < 0) {
    Problem("a battle against " + FTarget + " showed no losses");
    return;
  }
  FReport.Add({"FIGHT", FName, FTarget, std::string(1, outcome)});
  // After a win that killed 1 soldier, this gives "Ruler 1 attacked you, killing 1 soldier and
  // defeating you!".
  const std::string who =
      FName + " attacked you, killing " + std::to_string(hDied) + " soldier" + Pl(hDied);
  if (outcome == 'W') {
    Feed(who + " and defeating you!");
  } else {
    Feed(who + ", but you defeated him killing " + std::to_string(yDied) + " soldier" + Pl(yDied) +
         "!");
  }
  if (hNob > 0) Feed("You lost " + std::to_string(hNob) + " noble" + Pl(hNob) + " in the battle.");
  if (outcome == 'W' && reparation > 0) {
    Feed("You are forced to pay " + std::to_string(reparation) + " dollars for war reparation.");
  }
  if (outcome == 'W' && acres > 0) Feed(std::to_string(acres) + " acres of land were lost.");
  if (outcome == 'L' && acres > 0) {
    Feed("You seized " + std::to_string(acres) + " acre" + Pl(acres) + " of land!");
  }
  // Seen from the target: when the attacker won, the target loses the acres and the reparation and
  // counts a lost fight. When the attacker lost, the target gains both and counts a won fight.
  const int64_t sign = outcome == 'W' ? -1 : 1;
  Delta("Soldiers", -hDied);
  Delta("Nobles", -hNob);
  Delta("Acres", sign * acres);
  Delta("Money", sign * reparation);
  Delta(outcome == 'W' ? "FightsLost" : "FightsWon", 1);
}

// kAssets names the status field hit by raid digits 2 to 4. Raid 5 gives the same feed line
// whether it worked or failed, and no delta. Taking over 3 mills under raid 2 gives "...took over
// 3 mills!" and Mills -3 for the target.
void TGameCaller::RecordRaid(const std::vector<std::string>& ALines) {
  static const std::regex palace(R"(^You raid .+'s palace for (\d+) dollars\.$)");
  static const std::regex takeOver(
      R"(^Your raid is successful! You take over (\d+) (mill|market|shipyard)s?\.$)");
  static const std::regex fails(R"(^Your raid fails with the death of (\d+) soldiers?\.$)");
  static const char* const kAssets[] = {"", "Palace", "Mills", "Markets", "Shipyards"};
  const int raid = FAction[1] - '0';
  for (const std::string& line : ALines) {
    std::smatch m;
    if (raid == 5 && line == "You destroy 10% of their palace!") {
      Feed(FName + " raided your Palace!");
    } else if (raid == 5 && line == "Your attempt failed!") {
      Feed(FName + " raided your Palace!");
    } else if (std::regex_match(line, m, palace)) {
      Feed(FName + " raided your Palace for $" + m[1].str() + " dollars!");
      Delta("Money", -ToInt(m[1]));
    } else if (std::regex_match(line, m, takeOver)) {
      const int64_t n = ToInt(m[1]);
      Feed(FName + " raided your Varkand and took over " + m[1].str() + " " + m[2].str() + Pl(n) +
           "!");
      Delta(kAssets[raid], -n);
    } else if (std::regex_match(line, m, fails)) {
      // A failed raid 1 uses the money wording with "of their soldiers"; the other raids use the
      // shorter wording.
      Feed(FName + " attempted a raid of your " + kAssets[raid] +
           (raid == 1
                ? " for money! You overcame this raid killing " + m[1].str() + " of their soldiers."
                : "! You overcame this raid killing " + m[1].str() + " soldiers."));
    }
  }
}

// The attacker's lance winning costs the target a noble, and the opponent's lance winning gives it
// one. A caught spy appears in the target's feed, while a spy that gets through records nothing.
void TGameCaller::RecordJoustOrSpy(const std::vector<std::string>& ALines) {
  for (const std::string& line : ALines) {
    if (line == "Your Nobles lance knocks the opponent to the ground.") {
      Feed("Your Noble Lost, he swears loyalty to " + FName + "!");
      Delta("Nobles", -1);
    } else if (line == "Your opponents lance pierces armor.") {
      Feed("Your Noble Won, the opponents noble swears loyalty to you!");
      Delta("Nobles", 1);
    } else if (line == "You were caught.  Your spy was executed!") {
      Feed("You killed a spy sent by " + FName + ".");
    }
  }
}

// One post in three is anonymous. The body is typed in the same answer as the anonymity choice,
// and it names the caller, the count and the node, so each post differs. A WALL entry, with "*"
// before the name when anonymous, is written only when the post is confirmed.
bool TGameCaller::PostOnWall(TScriptedCaller& ACaller) {
  const bool anonymous = Roll(3) == 0;
  const std::string body = "Wall post " + std::to_string(++FWallCount) + " by " + FName +
                           " on node " + std::to_string(FIndex + 1);
  std::string shown;
  const bool back =
      Step(ACaller, "E", shown,
           {Fixed("-- More --", " "), Fixed("Write on The Varkand Wall?", "y"),
            Fixed("Write Anonymously?", std::string(anonymous ? "y" : "n") + body + "\r\r"),
            Fixed("Does this look OK?", "y")});
  if (back && shown.find("Your message has been posted") != std::string::npos) {
    FReport.Add({"WALL", anonymous ? "*" + FName : FName, body});
  } else if (back) {
    Problem("a Wall post was not confirmed");
  }
  return back;
}

// Sends one to five MailLine lines to a ruler picked from the shown list. MAILSENT entries take
// the name from "Mail sent to X." and add one entry per typed line; none are written if that line
// does not appear.
bool TGameCaller::SendMail(TScriptedCaller& ACaller) {
  const int number = ++FMailCount;
  std::string recipient;
  const int lineCount = 1 + Roll(5);
  std::string lines;
  for (int i = 1; i <= lineCount; ++i) {
    lines += MailLine(number, i) + "\r";
  }
  std::string shown;
  const bool back =
      Step(ACaller, "!", shown,
           {{"Send mail to",
             [&](const std::string& AShown) {
               const auto rulers = ListedRulers(AShown);
               if (rulers.empty()) return std::string("\r");
               const auto& pick = rulers[Roll(static_cast<int>(rulers.size()))];
               recipient = pick.second;
               return std::to_string(pick.first) + "\r";
             }},
            // The fifth line ends the input by itself; below five, an empty line does.
            Fixed("on an empty line ends.", lines + (lineCount < 5 ? "\r" : ""))});
  static const std::regex sent(R"(^Mail sent to (.+)\.$)");
  for (const std::string& line : PlainLines(shown)) {
    std::smatch m;
    if (!std::regex_match(line, m, sent)) continue;
    for (int i = 1; i <= lineCount; ++i) {
      FReport.Add({"MAILSENT", m[1], MailLine(number, i)});
    }
  }
  return back;
}

// The first ABets bet prompts get 50 to 249 and the next gets a bare return; each pick is 1 or 2.
// The results must add up to the summary: winning 100 and losing 60 makes 40, so the summary must
// read "40 more". With no summary line, the sum is compared with 0.
bool TGameCaller::Gamble(TScriptedCaller& ACaller, int ABets) {
  int bets = 0;
  std::string shown;
  const bool back =
      Step(ACaller, "G", shown,
           {{"Bet how much",
             [&](const std::string&) {
               return bets++ < ABets ? std::to_string(50 + Roll(200)) + "\r" : std::string("\r");
             }},
            {"Pick a number between",
             [&](const std::string&) { return std::to_string(1 + Roll(2)) + "\r"; }}});
  static const std::regex result(R"(^You (won|lost) (\d+) dollars!$)");
  static const std::regex walk(
      R"(^You walk away with (\d+) (more|less) dollars than you had before Gambling!$)");
  int64_t total = 0, summary = 0;
  for (const std::string& line : PlainLines(shown)) {
    std::smatch m;
    if (std::regex_match(line, m, result)) {
      const int64_t amount = m[1] == "won" ? ToInt(m[2]) : -ToInt(m[2]);
      total += amount;
      FReport.Add({"GAMBLE", FName, std::to_string(amount)});
    } else if (std::regex_match(line, m, walk)) {
      summary = m[2] == "more" ? ToInt(m[1]) : -ToInt(m[1]);
    }
  }
  if (back && total != summary) {
    Problem("the bets add up to " + std::to_string(total) + ", the summary says " +
            std::to_string(summary));
  }
  return back;
}

// Tagging the figures with AMoment (before, after or final) keeps a guard's readings apart.
bool TGameCaller::ReadStatus(TScriptedCaller& ACaller, const std::string& AMoment) {
  std::string shown;
  if (!Step(ACaller, "Y", shown)) return false;
  for (const auto& [field, value] : StatusFigures(shown)) {
    FReport.Add({"STATUS", FName, AMoment, field, std::to_string(value)});
  }
  return true;
}

// Waits for "Farewell" instead of the menu. A missing farewell is a problem unless the screen
// showed the realm gone.
bool TGameCaller::Quit(TScriptedCaller& ACaller) {
  std::string shown;
  const bool farewell =
      ACaller.Step("Q", "Farewell", {Fixed("Really quit Varkand?", "y")}, shown, kStepSeconds);
  if (!farewell && shown.find(kGone) == std::string::npos) Problem("no farewell" + Tail(shown));
  return farewell;
}

// Each visit runs its own door process. The first visit plays half the years rounded up, with the
// curse due, and the second plays the rest, so 5 years split 3 then 2. The Wall post, mail and
// gambling follow only a first visit without problems, and each is skipped once the realm is gone.
bool TGameCaller::Visit(bool AFirst) {
  TDoorHarness door(FPlan.Options.Binary);
  door.WriteConfig(FPlan.ConfigLines());
  TScriptedCaller caller(door);
  PaceLikeAPerson(caller);
  FGone = false;
  if (Login(door, caller)) {
    const int years = AFirst ? (FPlan.Options.Years + 1) / 2 : FPlan.Options.Years / 2;
    if (PlayYears(caller, years, AFirst) && AFirst) {
      if (PostOnWall(caller) && !FGone) SendMail(caller);
      if (!FGone) Gamble(caller, 3);
    }
    if (!FGone) Quit(caller);
  }
  // The door's exit is awaited and its latencies kept even when login failed.
  const int exitCode = door.WaitExit(kStepSeconds * 1000);
  if (exitCode != 0) FExit = exitCode;
  for (const TLatency& l : caller.Latencies()) FReport.AddLatency(l.Ms, l.Prompt);
  return FProblem.empty();
}

void TGameCaller::PaceLikeAPerson(TScriptedCaller& ACaller) const {
  ACaller.Pace(FPlan.Options.ThinkMinMs, FPlan.Options.ThinkMaxMs,
               static_cast<unsigned>(FIndex) + 1);
}

// The guard follows the sync files. Once every guard's in file exists, the run starts the utility,
// which writes edited when done. The guard then reads the "before" status, and only after that
// does ready.N let players pick it, so no attack lands before that reading. It reads "after" once
// all-done appears, then gambles and reads "final", which keeps the bets out of the attack window.
void TGameCaller::GuardVisit() {
  const std::string me = std::to_string(FIndex);
  TDoorHarness door(FPlan.Options.Binary);
  door.WriteConfig(FPlan.ConfigLines());
  TScriptedCaller caller(door);
  PaceLikeAPerson(caller);
  if (Login(door, caller)) {
    SyncCreate(FPlan, "in." + me);
    // The sysop's utility edits the realm while the guard is online.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kStepSeconds);
    while (!SyncExists(FPlan, "edited") && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!SyncExists(FPlan, "edited")) Problem("the utility never ran");
    if (FProblem.empty() && ReadStatus(caller, "before")) SyncCreate(FPlan, "ready." + me);
    // Online while the players attack; a menu key now and then keeps the
    // door from timing the caller out.
    auto lastKey = std::chrono::steady_clock::now();
    while (FProblem.empty() && !SyncExists(FPlan, "all-done")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // After 20 seconds without a key, a ? is sent and the menu awaited.
      if (std::chrono::steady_clock::now() - lastKey > std::chrono::seconds(20)) {
        std::string shown;
        if (!Step(caller, "?", shown)) Problem("no menu while waiting");
        lastKey = std::chrono::steady_clock::now();
      }
    }
    if (FProblem.empty() && ReadStatus(caller, "after") && Gamble(caller, 3)) {
      ReadStatus(caller, "final");
    }
    Quit(caller);
  }
  const int exitCode = door.WaitExit(kStepSeconds * 1000);
  if (exitCode != 0) FExit = exitCode;
  for (const TLatency& l : caller.Latencies()) FReport.AddLatency(l.Ms, l.Prompt);
}

// A player's second visit runs only after a first visit without problems. Its done file is written
// either way, so all-done can be raised. An exception becomes the problem, and the report still
// ends with END, the exit code, the years and the problem.
void TGameCaller::Run() {
  try {
    if (FPlan.IsGuard(FIndex)) {
      GuardVisit();
    } else {
      if (Visit(true)) Visit(false);
      SyncCreate(FPlan, "done." + std::to_string(FIndex));
    }
  } catch (const std::exception& e) {
    Problem(e.what());
  }
  FReport.Add({"END", std::to_string(FExit), std::to_string(FYears), FProblem});
  WriteFileAtomic(FPlan.Path("reports/" + std::to_string(FIndex)), FReport.Text());
}

void RunGameCaller(const TGamePlan& APlan, int ACaller) {
  // The temporary lives until Run returns, as its FPlan reference requires.
  TGameCaller(APlan, ACaller).Run();
}
