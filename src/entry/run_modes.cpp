#include "entry/run_modes.h"

#include <unistd.h>

#include <exception>

#include "doorkit/crt.h"
#include "doorkit/door.h"
#include "doorkit/transport.h"
#include "drivers.h"
#include "game/call_log.h"
#include "game/login.h"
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

// Maintenance and the utility write plain text when their standard output
// is not a terminal (a scheduler's mail, a log file, a pipe): colour codes
// are dropped instead of becoming escape sequences.
bool PlainConsole() {
  const TVrkRunMode mode = Session.RunMode();
  return (mode == rmMaint || mode == rmUtil) && &DoorTransport() == &ConsoleTransport() &&
         ::isatty(STDOUT_FILENO) != 1;
}

// A line with pipe colour codes on the console of a run without a caller.
void SayLine(const std::string& AText) {
  if (PlainConsole()) {
    PlainWriteLn(AText);
  } else {
    DoorWriteLn(AText);
  }
}

int gKeyboardGoneCode = kExitFailed;

// Standard input ended while a run without a caller waited for a key.
void KeyboardGone() {
  if (PlainConsole()) PlainWriteLn();
  EndProgram(gKeyboardGoneCode);
}

std::string WhoFailed() {
  switch (Session.RunMode()) {
    case rmGame:
      return "node " + std::to_string(DoorDropInfo.Node);
    case rmMaint:
      return "maintenance";
    case rmUtil:
      return "utility";
    default:
      return "varkand";
  }
}

const std::vector<std::string> kRunModeUsage = {
    " Runs without a caller (they read the configuration file)",
    "  -MAINT     NIGHTLY MAINTENANCE (FOR THE SCHEDULER)",
    "  -UTIL      SYSOP UTILITY",
    "  -CHECK     CHECK THE SET-UP AS THE DOORS' USER",
    "",
};

}  // namespace

int DispatchRunMode() {
  switch (Session.RunMode()) {
    case rmGame:
      PlayGame();
      break;
    case rmMaint:
      if (RunMaintenance(RunSetupOf(Session))) break;
      SayLine("|0CMaintenance reported errors -- check output above.|07");
      return kExitFailed;
    case rmUtil:
      if (RunUtility(RunSetupOf(Session))) break;
      SayLine("|0CUtility reported errors.|07");
      return kExitFailed;
    case rmInfo:
      SayLine("|0E[INFO mode not yet implemented]|07");
      break;
    case rmUpVrk:
      SayLine("|0E[UPVRK mode not yet implemented]|07");
      break;
    case rmCheck:
      return RunCheck();
  }
  return kExitOk;
}

namespace {

// A door on a socket: its standard error is no caller's screen but whatever
// started it (tcpserver, inetd, systemd, a BBS) keeps it.
bool CallerOnSocket() {
  if (Session.RunMode() != rmGame) return false;
  const TDoorSwitches switches = ParseSwitches(Session.CommandLine());
  return !StdIO || (switches.Socket >= 0 && !switches.ForceStdIO);
}

// A caller who is not the sysop at the console: told what went wrong in
// words, never the server's paths.
bool RemoteCaller() {
  return Session.RunMode() == rmGame && !ParseSwitches(Session.CommandLine()).Local;
}

// Where a fault the error log could not take goes: a socket door's standard
// error (a door on standard I/O has only the caller's screen there). False
// when it could go nowhere.
bool RecordFaultOnSocket(const std::string& AText) {
  if (!CallerOnSocket()) return false;
  PlainErrorLn("varkand: " + AText);
  return true;
}

// Writes the fault down where a sysop will find it: the error log, or, when
// that cannot be written, a socket door's standard error. False when it could
// be put nowhere.
bool RecordFatalError(const std::string& AMessage, int AExitCode) {
  const std::string line = WhoFailed() + " error: " + AMessage;
  // A configuration error may name directories that coincide or lead
  // elsewhere; nothing is written into them.
  if (AExitCode != kExitConfigError && LogFault(line)) return true;
  return RecordFaultOnSocket(line);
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

void ReportFatalError(const TFatalError& AError) {
  const bool recorded = RecordFatalError(AError.Message, AError.ExitCode);
  const std::string shown = RemoteCaller() ? CallerReport(AError, recorded) : AError.Message;
  if (HasCaller()) {
    LogCallEnd(kCallEndError);
  } else {
    gKeyboardGoneCode = AError.ExitCode;
    DoorOnHangup = KeyboardGone;
  }
  if (PlainConsole()) {
    PlainWriteLn();
    PlainWriteLn("** ERROR: " + shown + " **");
    PlainWrite("Hit a key to quit ");
  } else {
    DoorSession.GravWrite = true;
    DoorWriteLn();
    DoorWriteLn("`4`b** ERROR: `2" + shown + " `4`b**`2");
    DoorWrite("Hit a key to quit ");
  }
  DoorReadKey();
}

bool UsageAsked(const std::vector<std::string>& AArgs) {
  const TDoorSwitches switches = ParseSwitches(AArgs);
  if (switches.Help) return true;
  return RunModeOf(AArgs) == rmGame && SwitchesGiveUsage(switches);
}

void ShowUsage() {
  LocalClrScr();
  std::vector<std::string> lines = DoorUsageLines();
  lines.insert(lines.end(), kRunModeUsage.begin(), kRunModeUsage.end());
  for (const std::string& line : lines) LocalWrite(line + "\r\n");
}

int RunProgram() {
  const std::vector<std::string>& args = Session.CommandLine();
  DoorSetCommandLine(args);
  if (UsageAsked(args)) {
    ShowUsage();
    return kExitOk;
  }
  if (RunModeOf(args) == rmCheck) return RunCheck();
  SetFaultFallback(RecordFaultOnSocket);
  int code = kExitOk;
  try {
    try {
      Session.Startup([] { StartGameDoor(Session.CommandLine()); });
      if (HasCaller()) LogCallStart();
      code = DispatchRunMode();
    } catch (const std::exception& e) {
      const TFatalError fatal = FatalErrorOf(e);
      code = fatal.ExitCode;
      ReportFatalError(fatal);
    }
  } catch (...) {
    // The report itself failed (the caller is gone); shut down regardless.
    if (code == kExitOk) code = kExitFailed;
  }
  if (!HasCaller()) return code;
  try {
    LogCallEnd(DoorCarrier() ? kCallEndQuit : kCallEndHangup);
    EndGameDoor();
  } catch (...) {
  }
  return kExitOk;
}
