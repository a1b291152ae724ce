// The run modes: start the session, dispatch, report a fatal error.
//
// Exit codes. A game always ends with 0, which BBS packages expect of a
// door. The runs without a caller (maintenance, the league run, the utility
// and the reserved modes) tell a scheduler how they went:
//   0  the run completed
//   1  the run failed: an error ended it, or its driver reported errors
//   2  the configuration is missing or unusable (not found, no BOOM marker,
//      directories that coincide, a half-configured league, or no league
//      for a league run)
#pragma once
#include <exception>
#include <string>
#include <vector>

#include "doorkit/door_session.h"

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitConfigError = 2;

// Everything the entry point does between start and end, with the door it
// owns for the run (the caller's connection in a game, the console
// otherwise); returns the exit code. Never throws.
int RunProgram(TDoor& ADoor);

// Runs the driver of the session's run mode; returns the exit code.
int DispatchRunMode(TDoor& ADoor);

// An error that ended the run: the full message (for the sysop: paths and
// the system's words), the exit code it gives, and what a caller is told
// instead ("could not save its files").
struct TFatalError {
  std::string Message;
  int ExitCode = kExitFailed;
  std::string CallerWhat;
};
TFatalError FatalErrorOf(const std::exception& AError);

// Reports an error that ended the run and waits for a key. The full message
// goes to the error log (unless it is a configuration error) or, when that
// cannot take it, to a socket door's standard error; a remote caller reads
// what went wrong in words, the console of a run without one the message.
// Should the keyboard be gone (the end of standard input under a scheduler),
// a run without a caller ends at once with the error's exit code.
void ReportFatalError(TDoor& ADoor, const TFatalError& AError);

// The command line asks for the usage screen: "-?", "/?", "-h" or "--help"
// in any run mode, or a game run with switches that reach no caller.
bool UsageAsked(const std::vector<std::string>& AArgs);
// The usage screen on the local console: the door's switches and the run modes.
void ShowUsage(TDoor& ADoor);
