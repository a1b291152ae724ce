// One caller's visit as every feature receives it: the terminal, the
// configuration, the game's directories, the record store and chance. The
// game builds it once a call and hands it down; no feature reaches for the
// session or the door kit's state instead.
#pragma once
#include <set>
#include <string>

#include "doorkit/caller_terminal.h"
#include "platform/random.h"
#include "rules/config.h"
#include "rules/names.h"
#include "rules/record_store.h"
#include "rules/session.h"

struct TCall {
  TTerminal& Term;
  const TVarkandConfig& Config;
  TGameDirs Dirs;
  TScreenDirs Screens;
  TRecordStore Records;
  TDraw Draw;
  // The caller's name as the drop file (or the local login) gives it.
  std::string CallerName;
  // The screens found missing in this call: the sysop hears of each once.
  std::set<std::string> MissingScreensReported;

  TCall(TTerminal& ATerm, const TVarkandConfig& AConfig, TGameDirs ADirs, TScreenDirs AScreens,
        TDraw ADraw)
      : Term(ATerm),
        Config(AConfig),
        Dirs(std::move(ADirs)),
        Screens(std::move(AScreens)),
        Records(Dirs.Players),
        Draw(std::move(ADraw)) {}

  // A file of the data directory (the logs, the Wall, the boards).
  std::string DataPath(const std::string& AName) const { return JoinPath(Dirs.Data, AName); }
  // A screen file (see TScreenDirs::Path).
  std::string ScreenPath(const std::string& AName) const { return Screens.Path(AName); }
};
