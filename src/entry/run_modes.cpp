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
      DisplayVrkFile(kIntroScreen, true);
      DoorWriteLn();
      PlayGame();
      break;
    case rmMaint:
      if (RunMaintenance()) break;
      SayLine("|0CMaintenance reported errors -- check output above.|07");
      return kExitFailed;
    case rmUtil:
      if (RunUtility()) break;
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

// A door on a socket: its standard error is no caller's screen but whatever
// started it (tcpserver, inetd, systemd, a BBS) keeps it.
bool CallerOnSocket() {
  if (Session.RunMode() != rmGame) return false;
  const TDoorSwitches switches = ParseSwitches(Session.CommandLine());
  return !StdIO || (switches.Socket >= 0 && !switches.ForceStdIO);
}

// Where a fault the error log could not take goes: a socket door's standard
// error (a door on standard I/O has only the caller's screen there).
void RecordFaultOnSocket(const std::string& AText) {
  if (CallerOnSocket()) PlainErrorLn("varkand: " + AText);
}

// Writes the fault down where a sysop will find it: the error log, or, when
// that cannot be written, a socket door's standard error.
void RecordFatalError(const std::string& AMessage, int AExitCode) {
  const std::string line = WhoFailed() + " error: " + AMessage;
  // A configuration error may name directories that coincide or lead
  // elsewhere; nothing is written into them.
  if (AExitCode != kExitConfigError && LogFault(line)) return;
  RecordFaultOnSocket(line);
}

void ReportFatalError(const std::string& AMessage, int AExitCode) {
  RecordFatalError(AMessage, AExitCode);
  if (HasCaller()) {
    LogCallEnd(kCallEndError);
  } else {
    gKeyboardGoneCode = AExitCode;
    DoorOnHangup = KeyboardGone;
  }
  if (PlainConsole()) {
    PlainWriteLn();
    PlainWriteLn("** ERROR: " + AMessage + " **");
    PlainWrite("Hit a key to quit ");
  } else {
    DoorSession.GravWrite = true;
    DoorWriteLn();
    DoorWriteLn("`4`b** ERROR: `2" + AMessage + " `4`b**`2");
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
    } catch (const EVrkConfigError& e) {
      code = kExitConfigError;
      ReportFatalError(e.what(), code);
    } catch (const std::exception& e) {
      code = kExitFailed;
      ReportFatalError(e.what(), code);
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
