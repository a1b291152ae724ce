#include "entry/run_modes.h"

#include <unistd.h>

#include <exception>
#include <optional>

#include "doorkit/command_line.h"
#include "doorkit/hooks.h"
#include "doorkit/keyboard.h"
#include "doorkit/output.h"
#include "drivers.h"
#include "game/call_log.h"
#include "game/game_door.h"
#include "platform/files.h"
#include "platform/plain_output.h"
#include "platform/program_end.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/session.h"
#include "ui/screen_files.h"

namespace {

bool HasCaller() {
  return Session.RunMode() == rmGame;
}

// The runs without a caller write plain text when their standard output
// is not a terminal (a scheduler's mail, a log file, a pipe): colour codes
// are dropped instead of becoming escape sequences.
bool PlainConsole(TDoor& door) {
  const TVrkRunMode mode = Session.RunMode();
  return (mode == rmMaint || mode == rmUtil || mode == rmLeague) &&
         &door.Transport() == &door.Console &&
         ::isatty(STDOUT_FILENO) != 1;
}

// A line with pipe colour codes on the console of a run without a caller.
void SayLine(TDoor& door, const std::string& AText) {
  if (PlainConsole(door)) {
    PlainWriteLn(AText);
  } else {
    DoorWriteLn(door, AText);
  }
}

// The door's handlers while a run without a caller reports a fatal error:
// standard input at its end (under a scheduler) ends the run with the
// error's exit code. The door's own handlers are back afterwards.
class TKeyboardGoneHandlers final : public TDoorHandlers {
 public:
  TKeyboardGoneHandlers(TDoor& ADoor, int AExitCode)
      : FDoor(ADoor), FSaved(ADoor.Handlers), FExitCode(AExitCode) {
    ADoor.Handlers = this;
  }
  ~TKeyboardGoneHandlers() override { FDoor.Handlers = FSaved; }
  TKeyboardGoneHandlers(const TKeyboardGoneHandlers&) = delete;
  TKeyboardGoneHandlers& operator=(const TKeyboardGoneHandlers&) = delete;

  void OnHangup(TDoor& ADoor) override {
    if (PlainConsole(ADoor)) PlainWriteLn();
    EndProgram(FExitCode);
  }

 private:
  TDoor& FDoor;
  TDoorHandlers* FSaved;
  int FExitCode;
};

std::string WhoFailed(const TDoor& door) {
  switch (Session.RunMode()) {
    case rmGame:
      return "node " + std::to_string(door.DoorDropInfo.Node);
    case rmMaint:
      return "maintenance";
    case rmUtil:
      return "utility";
    case rmLeague:
      return "league run";
    default:
      return "varkand";
  }
}

const std::vector<std::string> kRunModeUsage = {
    " Runs without a caller (they read the configuration file)",
    "  -MAINT     NIGHTLY MAINTENANCE (FOR THE SCHEDULER)",
    "  -LEAGUE    LEAGUE RUN: PACKETS IN AND OUT (FOR THE SCHEDULER)",
    "  -UTIL      SYSOP UTILITY",
    "  -CHECK     CHECK THE SET-UP AS THE DOORS' USER",
    "",
};

}  // namespace

int DispatchRunMode(TDoor& ADoor) {
  switch (Session.RunMode()) {
    case rmGame:
      PlayGame(ADoor);
      break;
    case rmMaint: {
      // In a league the nightly run also does the league's daily work.
      const bool maintained = RunMaintenance(RunSetupOf(Session));
      if (RunLeagueWhenInOne(RunSetupOf(Session)) && maintained) break;
      SayLine(ADoor, "|0CMaintenance reported errors -- check output above.|07");
      return kExitFailed;
    }
    case rmUtil:
      if (RunUtility(RunSetupOf(Session))) break;
      SayLine(ADoor, "|0CUtility reported errors.|07");
      return kExitFailed;
    case rmInfo:
      SayLine(ADoor, "|0E[INFO mode not yet implemented]|07");
      break;
    case rmUpVrk:
      SayLine(ADoor, "|0E[UPVRK mode not yet implemented]|07");
      break;
    case rmCheck:
      return RunCheck();
    case rmLeague:
      return RunLeague(RunSetupOf(Session)) ? kExitOk : kExitFailed;
  }
  return kExitOk;
}

namespace {

// A door on a socket: its standard error is no caller's screen but whatever
// started it (tcpserver, inetd, systemd, a BBS) keeps it.
bool CallerOnSocket(const TDoor& door) {
  if (Session.RunMode() != rmGame) return false;
  const TDoorSwitches switches = ParseSwitches(Session.CommandLine());
  return !door.StdIO || (switches.Socket >= 0 && !switches.ForceStdIO);
}

// A caller who is not the sysop at the console: told what went wrong in
// words, never the server's paths.
bool RemoteCaller() {
  return Session.RunMode() == rmGame && !ParseSwitches(Session.CommandLine()).Local;
}

// Where a fault the error log could not take goes: a socket door's standard
// error (a door on standard I/O has only the caller's screen there). False
// when it could go nowhere.
bool RecordFaultOnSocket(const TDoor& door, const std::string& AText) {
  if (!CallerOnSocket(door)) return false;
  PlainErrorLn("varkand: " + AText);
  return true;
}

// Writes the fault down where a sysop will find it: the error log, or, when
// that cannot be written, a socket door's standard error. False when it could
// be put nowhere.
bool RecordFatalError(const TDoor& door, const std::string& AMessage, int AExitCode) {
  const std::string line = WhoFailed(door) + " error: " + AMessage;
  // A configuration error may name directories that coincide or lead
  // elsewhere; nothing is written into them.
  if (AExitCode != kExitConfigError && LogFault(line)) return true;
  return RecordFaultOnSocket(door, line);
}

std::string CallerReport(const TFatalError& AError, bool ARecorded) {
  return "Varkand " + AError.CallerWhat + ". " +
         (ARecorded ? "The sysop has been told." : "Please tell the sysop.");
}

}  // namespace

TFatalError FatalErrorOf(const std::exception& AError) {
  if (const auto* config = dynamic_cast<const EVrkConfigError*>(&AError)) {
    return {config->what(), kExitConfigError, "is not set up correctly: " + config->CallerText()};
  }
  std::string what = "met an error it cannot go on from";
  // A file that failed, or a realm that could not be loaded or saved.
  if (dynamic_cast<const EFileError*>(&AError) || dynamic_cast<const EVrkPlayerError*>(&AError)) {
    const std::string text = AError.what();
    what =
        text.starts_with("Error reading") ? "could not read its files" : "could not save its files";
  }
  return {AError.what(), kExitFailed, what};
}

void ReportFatalError(TDoor& ADoor, const TFatalError& AError) {
  const bool recorded = RecordFatalError(ADoor, AError.Message, AError.ExitCode);
  const std::string shown = RemoteCaller() ? CallerReport(AError, recorded) : AError.Message;
  if (HasCaller()) LogCallEnd(ADoor, kCallEndError);
  std::optional<TKeyboardGoneHandlers> keyboardGone;
  if (!HasCaller()) keyboardGone.emplace(ADoor, AError.ExitCode);
  if (PlainConsole(ADoor)) {
    PlainWriteLn();
    PlainWriteLn("** ERROR: " + shown + " **");
    PlainWrite("Hit a key to quit ");
  } else {
    ADoor.DoorSession.GravWrite = true;
    DoorWriteLn(ADoor);
    DoorWriteLn(ADoor, "`4`b** ERROR: `2" + shown + " `4`b**`2");
    DoorWrite(ADoor, "Hit a key to quit ");
  }
  DoorReadKey(ADoor);
}

bool UsageAsked(const std::vector<std::string>& AArgs) {
  const TDoorSwitches switches = ParseSwitches(AArgs);
  if (switches.Help) return true;
  return RunModeOf(AArgs) == rmGame && SwitchesGiveUsage(switches);
}

void ShowUsage(TDoor& ADoor) {
  ADoor.Local.ClrScr();
  std::vector<std::string> lines = DoorUsageLines(Session.CommandLine());
  lines.insert(lines.end(), kRunModeUsage.begin(), kRunModeUsage.end());
  for (const std::string& line : lines) ADoor.Local.Write(line + "\r\n");
}

int RunProgram(TDoor& ADoor) {
  const std::vector<std::string>& args = Session.CommandLine();
  ADoor.CommandLine = args;
  if (UsageAsked(args)) {
    ShowUsage(ADoor);
    return kExitOk;
  }
  if (RunModeOf(args) == rmCheck) return RunCheck();
  // The fallback reads the door, so it goes with the run.
  SetFaultFallback([&ADoor](const std::string& AText) { RecordFaultOnSocket(ADoor, AText); });
  struct TFallbackEnd {
    ~TFallbackEnd() { SetFaultFallback(nullptr); }
  } fallbackEnd;
  int code = kExitOk;
  try {
    try {
      Session.Startup([&ADoor] { StartGameDoor(ADoor, Session.CommandLine()); });
      if (HasCaller()) LogCallStart(ADoor);
      code = DispatchRunMode(ADoor);
    } catch (const std::exception& e) {
      const TFatalError fatal = FatalErrorOf(e);
      code = fatal.ExitCode;
      ReportFatalError(ADoor, fatal);
    }
  } catch (...) {
    // The report itself failed (the caller is gone); shut down regardless.
    if (code == kExitOk) code = kExitFailed;
  }
  if (!HasCaller()) return code;
  try {
    LogCallEnd(ADoor, DoorCarrier(ADoor) ? kCallEndQuit : kCallEndHangup);
    EndGameDoor(ADoor);
  } catch (...) {
  }
  return kExitOk;
}
