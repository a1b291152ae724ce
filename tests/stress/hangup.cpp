// The hang-up table: a caller reaches a kind of prompt and goes away: the
// socket closes, standard input closes (a door on pipes or on a terminal),
// or the door gets SIGHUP. Every row must see the door gone within 1.5 s
// with exit code 0, and the caller's saved record intact.
#include "stress/hangup.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "e2e/harness.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"
#include "stress/caller.h"

namespace {

using TClock = std::chrono::steady_clock;

// The alias written into the drop file, and the name of the player file whose record RunCell
// checks before and after the hang-up.
const std::string kCaller = "Hanger";
const std::string kMenuPrompt = "Your command (? for menu): ";
// Counted from the close or signal to WaitExit's return; a cell over it fails even with exit code
// 0 and no fault.
constexpr double kLimitMs = 1500;

enum class TLine { Socket, Pipes, Terminal };
enum class THangup { Close, Sighup };

struct TColumn {
  std::string Name;
  TLine Line;
  THangup How;
};

// Each line crossed with each way of hanging up, six in all; without --full, RunHangupTable drops
// the two terminal columns and keeps four.
const std::vector<TColumn>& Columns() {
  static const std::vector<TColumn> columns = {
      {"sock-close", TLine::Socket, THangup::Close},
      {"sock-HUP", TLine::Socket, THangup::Sighup},
      {"pipe-close", TLine::Pipes, THangup::Close},
      {"pipe-HUP", TLine::Pipes, THangup::Sighup},
      {"pty-close", TLine::Terminal, THangup::Close},
      {"pty-HUP", TLine::Terminal, THangup::Sighup},
  };
  return columns;
}

// A walk from the door's start to one kind of prompt; false when the prompt
// never came.
using TWalk = std::function<bool(TScriptedCaller&)>;

// PlaysYear loosens RunCell's check on the caller: the caller's figures may differ afterwards, but
// years played may not go down.
struct TRow {
  std::string Name;
  TWalk Walk;
  bool PlaysYear = false;  // a year's figures may be saved at the hang-up
};

// The answers of a year from YearAnswers, with AInvestKeys given at the investment prompt and the
// attack question left out so each walk answers it itself. For example, YearQuestions("\r")
// presses Enter at "Which investment".
std::vector<TQuestion> YearQuestions(const std::string& AInvestKeys) {
  std::vector<TQuestion> q;
  for (const TPromptAnswer& a : YearAnswers()) {
    if (a.Prompt == "Which investment") {
      q.push_back(Fixed(a.Prompt, AInvestKeys));
    } else if (a.Prompt != "Do you wish to attack another varkand?") {
      q.push_back(Fixed(a.Prompt, a.Keys));
    }
  }
  return q;
}

// Walks: keys, then answers, until the prompt is shown.
TWalk To(const std::string& AKeys, const std::string& APrompt,
         const std::vector<TQuestion>& AQuestions = {}, const std::string& ATyped = "") {
  // The answer to the walk's own target prompt is dropped, so Step stops there rather than
  // answering it; "target pick" keeps ToAttack's other answers but loses its "Enter number of
  // Player to attack" one.
  std::vector<TQuestion> questions;
  for (const TQuestion& q : AQuestions) {
    if (q.Prompt != APrompt) questions.push_back(q);
  }
  return [=](TScriptedCaller& ACaller) {
    std::string shown;
    // Step sends AKeys, answers each question it meets and waits for APrompt; false here means the
    // row fails as "prompt not reached".
    if (!ACaller.Step(AKeys, APrompt, questions, shown, 20)) return false;
    // The typed text is waited for as its own echo, so the hang-up comes with the prompt half
    // filled; this step's result is not checked.
    if (!ATyped.empty()) ACaller.Step(ATyped, ATyped, {}, shown, 5);  // echoed: mid-line
    return true;
  };
}

// The menu first, then AThen.
TWalk FromMenu(TWalk AThen) {
  // The door's first screen waits at "Press any key"; Enter there leads to the main menu prompt
  // before AThen starts.
  return [=](TScriptedCaller& ACaller) {
    std::string shown;
    return ACaller.Step("", kMenuPrompt, {Fixed("Press any key", "\r")}, shown, 20) &&
           AThen(ACaller);
  };
}

// Into the battle menu, with AKey given there unless empty.
TWalk ToAttack(const std::string& AKey, const std::string& APrompt) {
  // The year is played with Enter at the investment prompt, then yes to attacking, player 1 as
  // target, yes to confirm, and AKey at the battle command. For example, "raid menu" gives R there
  // and stops at "Raid command".
  std::vector<TQuestion> q = YearQuestions("\r");
  q.push_back(Fixed("Do you wish to attack another varkand?", "y"));
  q.push_back(Fixed("Enter number of Player to attack", "1\r"));
  q.push_back(Fixed(" correct? ", "y"));
  if (!AKey.empty()) q.push_back(Fixed("Battle command", AKey));
  return FromMenu(To("C", APrompt, q));
}

// Built once on first use; the curse walk plays the year with "0" at the investment prompt and
// picks player 1, confirming with y.
const std::vector<TRow>& Rows() {
  static const std::vector<TRow> rows = [] {
    const std::vector<TQuestion> curse = [] {
      std::vector<TQuestion> q = YearQuestions("0");
      q.push_back(Fixed("Enter number of Player to attack", "1\r"));
      q.push_back(Fixed(" correct? ", "y"));
      return q;
    }();
    return std::vector<TRow>{
        {"intro key", To("", "Press any key")},
        {"main menu", FromMenu([](TScriptedCaller&) { return true; })},
        {"amount (tax rate)", FromMenu(To("T", "New tax rate", {}, "4"))},
        {"yes/no (quit?)", FromMenu(To("Q", "Really quit Varkand?"))},
        {"line editor (mail to)", FromMenu(To("!", "Send mail to", {}, "1"))},
        {"More (help page)", FromMenu(To("I", "-- More --", {Fixed("Help (", "1")}))},
        {"year: feeding amount", FromMenu(To("C", "Give them how much", YearQuestions("\r"))),
         true},
        {"year: investment menu", FromMenu(To("C", "Which investment", YearQuestions(""))), true},
        {"year: attack yes/no",
         FromMenu(To("C", "Do you wish to attack another varkand?", YearQuestions("\r"))), true},
        {"target pick", ToAttack("", "Enter number of Player to attack"), true},
        {"battle menu", ToAttack("", "Battle command"), true},
        {"raid menu", ToAttack("R", "Raid command"), true},
        {"spy menu", ToAttack("S", "Spy command"), true},
        {"curse menu", FromMenu(To("C", "Curse Command", curse)), true},
        {"Wall editor",
         FromMenu(To("E", "Enter a message for the Varkand Wall",
                     {Fixed("-- More --", " "), Fixed("Write on The Varkand Wall?", "y"),
                      Fixed("Write Anonymously?", "n")},
                     "half a line"))},
        {"mail lines",
         FromMenu(To("!", "on an empty line ends.",
                     {Fixed("Send mail to", "1\r"), Fixed(" correct? ", "y")}, "half a line"))},
        {"gambling: bet", FromMenu(To("G", "Bet how much", {}, "12"))},
        {"gambling: guess",
         FromMenu(To("G", "Pick a number between", {Fixed("Bet how much", "10\r")}))},
    };
  }();
  return rows;
}


// A game in which the caller can reach every prompt of the table.
void WriteGame(TDoorHarness& ADoor) {
  // Written before the door starts, so the first screen of each cell already sees this
  // configuration, with one curse for the curse menu to offer.
  ADoor.WriteConfig("CURCOST=100\nRESET=0\nEVENTS=0\nCURSE.1=Harvest Hex\n");
  // Both rulers are armed and on the roster, so the attack and curse rows have someone to pick.
  SavePlayer(ADoor.Path("players/"), ArmedRealm(kCaller));
  SavePlayer(ADoor.Path("players/"), ArmedRealm("Target"));
  SaveRoster(ADoor.Path("data/"), {kCaller, "Target"});
  std::string help;
  // Sixty lines make the help page long enough to stop at "-- More --" for the help row.
  for (int i = 1; i <= 60; ++i) help += "Help line " + std::to_string(i) + "\r\n";
  ADoor.WriteFile("screens/Vrk.Help.1", help);
}

void StartDoor(TDoorHarness& ADoor, TLine ALine) {
  // Only the socket line connects a caller and passes its handle in the drop file; pipes and
  // terminal write -1 and leave the door to standard input.
  const int handle = ALine == TLine::Socket ? ADoor.ConnectCaller() : -1;
  const std::string drop = "2\r\n" + std::to_string(handle) +
                           "\r\n38400\r\nHangup BBS\r\n1\r\nSome Caller\r\n" + kCaller +
                           "\r\n10\r\n60\r\n1\r\n1\r\n";
  const std::string path = ADoor.WriteFile("node/door32.sys", drop);
  ADoor.Start({"-D" + path}, ALine == TLine::Socket  ? TDoorStdio::Null
                             : ALine == TLine::Pipes ? TDoorStdio::Pipes
                                                     : TDoorStdio::Terminal);
  // Keys typed before the door has put its terminal in raw mode would wait
  // for a line end in the terminal's line editing.
  if (ALine == TLine::Terminal) std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// Exit stays -1 and Ms 0 when the prompt was never reached; an empty Fault means every record
// check held.
struct TOutcome {
  bool Reached = false;
  int Exit = -1;
  double Ms = 0;
  std::string Fault;
};

// The figures a hang-up may never take back.
bool SameRealm(const TVarkandPlayer& A, const TVarkandPlayer& B) {
  // Nine figures are compared; names, play dates and fight counts are not.
  const TVarkandStats &a = A.Stats, &b = B.Stats;
  return a.Acres == b.Acres && a.Money == b.Money && a.Soldiers == b.Soldiers &&
         a.Nobles == b.Nobles && a.Serfs == b.Serfs && a.Bushels == b.Bushels &&
         a.TaxRate == b.TaxRate && a.YearsPlayed == b.YearsPlayed && a.Curses == b.Curses;
}

// Each cell builds its own door and game files, so no cell can see what another left behind.
TOutcome RunCell(const std::string& ABinary, const TRow& ARow, const TColumn& AColumn) {
  TOutcome out;
  TDoorHarness door(ABinary);
  WriteGame(door);
  StartDoor(door, AColumn.Line);
  TScriptedCaller caller(door);
  out.Reached = ARow.Walk(caller);
  if (!out.Reached) {
    out.Fault = "prompt not reached";
    return out;
  }
  // The records are read after the prompt is reached and before the hang-up, so what the walk
  // itself saved counts as the starting point.
  const std::string file = PlayerFileName(door.Path("players/"), kCaller);
  const std::string target = PlayerFileName(door.Path("players/"), "Target");
  TVarkandPlayer saved, savedTarget;
  ParsePlayerFile(ReadFileBytes(file), saved);
  ParsePlayerFile(ReadFileBytes(target), savedTarget);
  const bool hadWall = FileExists(door.Path("data/Vrk.Wall"));
  // A missing Wall is taken as empty text.
  const std::string wall = hadWall ? ReadFileBytes(door.Path("data/Vrk.Wall")) : "";

  // The clock starts just before the hang-up, so the walk's time is never counted.
  const auto start = TClock::now();
  if (AColumn.How == THangup::Close) {
    door.Close();
  } else {
    door.Signal(SIGHUP);
  }
  // The wait runs well past kLimitMs, so a slow exit is still measured and reported rather than
  // cut off.
  out.Exit = door.WaitExit(10000);
  out.Ms = std::chrono::duration<double, std::milli>(TClock::now() - start).count();

  TVarkandPlayer now, nowTarget;
  // The checks run in order, and only the first that fails is named in Fault.
  if (!ParsePlayerFile(ReadFileBytes(file), now) ||
      !ParsePlayerFile(ReadFileBytes(target), nowTarget)) {
    out.Fault = "a player file does not parse";
  } else if (now.Stats.YearsPlayed < saved.Stats.YearsPlayed ||
             (!ARow.PlaysYear && !SameRealm(now, saved))) {
    out.Fault = "the caller's saved record changed";
  } else if (!SameRealm(nowTarget, savedTarget)) {
    out.Fault = "the other ruler's record changed";
  } else if (FileExists(door.Path("data/Vrk.Wall")) &&
             ReadFileBytes(door.Path("data/Vrk.Wall")) != wall) {
    out.Fault = "the Wall changed";
  } else if (FileExists(MailboxFileName(door.Path("mail/"), "Target"))) {
    out.Fault = "half a mail was delivered";
  }
  return out;
}

}  // namespace

// Prints the grid as it runs, a row per prompt and a column per way of hanging up, then each
// failure, and returns true only when no cell failed.
bool RunHangupTable(const std::string& ABinary, bool AFull) {
  const auto start = TClock::now();
  std::printf("%-24s", "prompt \\ hang-up");
  // The short table tries each prompt with one way of hanging up, in turn,
  // and leaves the terminal to the full one.
  std::vector<TColumn> columns;
  for (const TColumn& c : Columns()) {
    if (!AFull && c.Line == TLine::Terminal) continue;
    columns.push_back(c);
    std::printf(" %11s", c.Name.c_str());
  }
  std::printf("\n");
  size_t rowIndex = 0;
  int cells = 0, failed = 0;
  std::vector<std::string> faults;
  for (const TRow& row : Rows()) {
    std::printf("%-24s", row.Name.c_str());
    for (size_t col = 0; col < columns.size(); ++col) {
      const TColumn& column = columns[col];
      // Without --full, row n runs only in column n % 4: row 0 sock-close, row 5 sock-HUP, row 7
      // pipe-HUP, so eighteen rows give eighteen cells instead of 108.
      if (!AFull && col != rowIndex % columns.size()) {
        std::printf(" %11s", "-");
        continue;
      }
      const TOutcome o = RunCell(ABinary, row, column);
      // A clean exit that comes too late still fails the cell.
      const bool ok = o.Fault.empty() && o.Exit == 0 && o.Ms <= kLimitMs;
      ++cells;
      if (!ok) {
        ++failed;
        // With no Fault the text names the exit code, so a cell that was only slow reads "exit 0
        // after 1700 ms".
        faults.push_back(row.Name + " / " + column.Name + ": " +
                         (o.Fault.empty() ? "exit " + std::to_string(o.Exit) : o.Fault) +
                         " after " + std::to_string(static_cast<int>(o.Ms)) + " ms");
      }
      char cell[32];
      std::snprintf(cell, sizeof cell, "%s%.0f ms", ok ? "" : "FAIL ", o.Ms);
      std::printf(" %11s", o.Reached ? cell : "FAIL reach");
      // Flushed after each cell, so a slow cell does not hide the ones already done.
      std::fflush(stdout);
    }
    std::printf("\n");
    ++rowIndex;
  }
  for (const std::string& f : faults) std::printf("  %s\n", f.c_str());
  std::printf("%d cells, %d failed, in %.1f s\n%s\n", cells, failed,
              std::chrono::duration<double>(TClock::now() - start).count(),
              failed == 0 ? "HANGUP TABLE PASSED" : "HANGUP TABLE FAILED");
  return failed == 0;
}

// Starts from InitNewPlayer's realm, sets fixed play dates and raises money, army, people and
// grain; acres and the other figures stay as InitNewPlayer set them.
TVarkandPlayer ArmedRealm(const std::string& AName) {
  TVarkandPlayer p;
  InitNewPlayer(p);
  p.Name = AName;
  p.FirstPlay = "Dec 01";
  p.LastPlay = "Dec 14 348";
  p.LastTime = " 3:09PM";
  TVarkandStats& s = p.Stats;
  s.Money = 50000;
  s.Soldiers = 300;
  s.Nobles = 20;
  s.Serfs = 3000;
  s.Bushels = 2000000;
  return p;
}
