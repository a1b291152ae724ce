// The sysop's console utility: player editor, roster and configuration
// viewers, and file statistics, on standard input and output.
#include <string>
#include <vector>

#include "drivers.h"
#include "platform/text.h"
#include "rules/config.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/session.h"
#include "util/console.h"
#include "util/editor.h"
#include "util/file_stats.h"

namespace {

// The roster entry the sysop means by AAnswer: a number from 1 to the
// roster's size, else a name in any case. Empty when there is none.
const std::string* FindInRoster(const std::vector<std::string>& ARoster,
                                const std::string& AAnswer) {
  // A number from 1 to the roster's size picks by position: with five entries, "3" returns index
  // 2. "0" or "9" fall through to the name search.
  int64_t number = 0;
  if (TryStrToInt64(AAnswer, number) && number >= 1 &&
      number <= static_cast<int64_t>(ARoster.size())) {
    return &ARoster[static_cast<size_t>(number - 1)];
  }
  // The answer, already trimmed by Prompt, is compared upper-cased with each trimmed, upper-cased
  // entry, and the first match wins. A name of in-range digits is taken as a number first.
  const std::string wanted = UpperCase(AAnswer);
  for (const std::string& entry : ARoster) {
    if (UpperCase(TrimSpaces(entry)) == wanted) return &entry;
  }
  return nullptr;
}

void ShowMainMenu() {
  Blank();
  SayLn("=== Varkand Sysop Utility ===");
  SayLn("  P. Player editor");
  SayLn("  R. Roster viewer");
  SayLn("  C. Config viewer");
  SayLn("  S. Server stats (file sizes, counts)");
  SayLn("  ?. Show this menu");
  SayLn("  Q. Quit");
  Blank();
}

void ShowRoster(const std::string& ADataDir) {
  ShowHeader("Player Roster");
  // The roster is read afresh each time it is shown, so it reflects the file as it stands now.
  const std::vector<std::string> roster = LoadRoster(ADataDir);
  if (roster.empty()) {
    SayLn("(empty)");
  } else {
    for (size_t i = 0; i < roster.size(); ++i) {
      WriteLine("  " + RightJust(static_cast<int64_t>(i + 1), 3) + ". " + roster[i]);
    }
    Blank();
    WriteLine(std::to_string(roster.size()) + " player(s) total");
  }
  PressEnter();
}

bool PickPlayerFromRoster(const std::string& ADataDir, std::string& AName) {
  // Cleared first, so AName is empty whenever this returns false.
  AName.clear();
  const std::vector<std::string> roster = LoadRoster(ADataDir);
  if (roster.empty()) {
    SayLn("No players in the roster.");
    return false;
  }
  Blank();
  SayLn("--- Roster ---");
  for (size_t i = 0; i < roster.size(); ++i) {
    WriteLine("  " + RightJust(static_cast<int64_t>(i + 1), 2) + ". " + roster[i]);
  }
  Blank();
  const std::string answer = Prompt("Pick a number (1-" + std::to_string(roster.size()) +
                                    "), or type a name (Enter to cancel): ");
  // Enter cancels silently, back to the main menu.
  if (answer.empty()) return false;
  const std::string* entry = FindInRoster(roster, answer);
  if (entry == nullptr) {
    SayLn("Not found in roster.");
    return false;
  }
  // The entry is returned as the roster holds it, spaces included, and EditPlayer loads that name.
  AName = *entry;
  return true;
}

void ShowConfig(const TRunSetup& ASetup) {
  const TVarkandConfig& c = ASetup.Config;
  // Turns the config's whole-number settings into text for the lines below.
  const auto number = [](int32_t AValue) { return std::to_string(AValue); };
  ShowHeader("Varkand Configuration");
  WriteLine("  Config path     : " + ASetup.ConfigPath);
  WriteLine("  Game version    : " + c.Ver);
  WriteLine("  Reset on Emperor: " + number(c.Reset_) + "  (0=No, 1=Yes)");
  WriteLine("  Active army     : " + number(c.ActiveArmy));
  WriteLine("  Events enabled  : " + number(c.Events));
  WriteLine("  NukeDays        : " + number(c.NukeDays));
  WriteLine("  SFeed (serf)    : " + number(c.SFeed) + "  (bushels/serf to feed)");
  WriteLine("  AFeed (army)    : " + number(c.AFeed) + "  (bushels/soldier to feed)");
  WriteLine("  Kill1/2/3       : " + number(c.Kill1) + " / " + number(c.Kill2) + " / " +
            number(c.Kill3));
  WriteLine("  HarvPerAcre     : " + number(c.HarvPerAcre));
  WriteLine("  Death threshold : " + c.Death);
  Blank();
  SayLn("Paths:");
  WriteLine("  Path[1] (players) : " + c.Path[1]);
  WriteLine("  Path[2] (data)    : " + c.Path[2]);
  WriteLine("  Path[3] (mes)     : " + c.Path[3]);
  WriteLine("  Path[5] (mail)    : " + c.Path[5]);
  WriteLine("  Path[6] (scripts) : " + c.Path[6]);
  PressEnter();
}

// The shared files of the data directory, with a note on what some are.
struct TDataFile {
  const char* Name;
  const char* Note;
};

const TDataFile kDataFiles[] = {
    {kRosterFile, ""},
    {kNewsFile, ""},
    {kDeathsFile, ""},
    {kWallFile, ""},
    {kMailLogFile, ""},
    {kCrowningsFile, "  (chronological log)"},
    {kEmperorsFile, "  (Hall of Fame)"},
    {kRoundOverFile, "  (round-end flag)"},
};

void ShowServerStats(const TGameDirs& ADirs) {
  ShowHeader("Server Stats");
  // This counts roster entries, which can differ from the count of player files on the next line.
  WriteLine("  Roster size       : " + std::to_string(LoadRoster(ADirs.Data).size()) + " players");
  // Hidden entries and subdirectories are not counted; a missing directory shows 0.
  WriteLine("  Player files      : " + std::to_string(CountFilesInDir(ADirs.Players)) + " files");
  WriteLine("  Combat feeds (mes): " + std::to_string(CountFilesInDir(ADirs.Messages)) + " files");
  WriteLine("  Mailboxes (mail)  : " + std::to_string(CountFilesInDir(ADirs.Mail)) + " files");
  Blank();
  SayLn("Data directory files:");
  for (const TDataFile& f : kDataFiles) {
    // Each name is joined to ADirs.Data by plain concatenation. FileSizeOrDash distinguishes a
    // missing file from an unreadable one.
    WriteLine("  " + LeftJust(f.Name, 13) + ": " + FileSizeOrDash(ADirs.Data + f.Name) + f.Note);
  }
  PressEnter();
}

}  // namespace

bool RunUtility(const TRunSetup& ASetup) {
  const TGameDirs& dirs = ASetup.Dirs;
  Blank();
  SayLn("Varkand Sysop Utility");
  WriteLine("Config: " + ASetup.ConfigPath);
  WriteLine("Players dir: " + dirs.Players);
  ShowMainMenu();
  for (;;) {
    const std::string choice = PromptChoice("Util (?=menu): ");
    // A bare Enter prompts again without the menu.
    if (choice.empty()) continue;
    switch (choice[0]) {
      case 'P': {
        std::string name;
        // The picker reads the roster in the data directory, and the editor opens the file in the
        // players directory.
        if (PickPlayerFromRoster(dirs.Data, name)) EditPlayer(dirs.Players, name);
        break;
      }
      case 'R':
        ShowRoster(dirs.Data);
        break;
      case 'C':
        ShowConfig(ASetup);
        break;
      case 'S':
        ShowServerStats(dirs);
        break;
      case '?':
        ShowMainMenu();
        break;
      case 'Q':
        SayLn("Goodbye.");
        // Q is the only return, always true; end of input ends the program inside Prompt instead.
        return true;
      default:
        SayLn("(unknown -- ? for menu)");
    }
  }
}
