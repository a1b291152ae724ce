// The drivers of the run modes.
#pragma once
#include <string>

#include "rules/session.h"

// What the entry point hands a run without a caller: the configuration file
// it read, the configuration, and the game's directories (their one source).
struct TRunSetup {
  std::string ConfigPath;
  const TVarkandConfig& Config;
  TGameDirs Dirs;
};

// The setup the session has loaded.
inline TRunSetup RunSetupOf(const TVarkandSession& ASession) {
  return {ASession.ConfigPath(), ASession.Config(), ASession.GameDirs()};
}

class TDoor;

// A caller's visit, from login to quit, over the door the entry point
// started.
void PlayGame(TDoor& ADoor);
// The nightly maintenance run; false when it reported errors.
bool RunMaintenance(const TRunSetup& ASetup);
// The league run (the league's settings from the configuration); false when
// it reported errors. Throws EVrkConfigError when the board is in no league
// or its league settings cannot be used.
bool RunLeague(const TRunSetup& ASetup);
// The league run after the nightly maintenance, when the board is in a
// league; true when it is not or the run went well.
bool RunLeagueWhenInOne(const TRunSetup& ASetup);
// The sysop's console utility; false when it reported errors.
bool RunUtility(const TRunSetup& ASetup);
// The set-up check: one line a finding on standard output; returns the exit
// code (0 a call would work, 1 something would stop a call, 2 no usable
// configuration).
int RunCheck();
