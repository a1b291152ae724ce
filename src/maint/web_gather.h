// What the runs' web pages share: the run's settings for them, and the
// reading, logging and writing every page's gathering needs.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "league/league_settings.h"
#include "rules/config.h"
#include "rules/session.h"
#include "web/history.h"
#include "web/page_frame.h"

struct TWebRun {
  std::string WebDir;  // "" when no pages are written
  const TVarkandConfig& Config;
  TGameDirs Dirs;
  std::optional<TLeagueSettings> League;  // the board's league, when in one
};

// The frame of the run's pages.
TSiteFrame WebFrameOf(const TWebRun& ARun);

// The lines of a file the pages show: none when it is missing; a file that
// cannot be read is logged and counted, and shows none.
std::vector<std::string> WebDataLines(const std::string& APath);

// Logs each damaged line of the history AName as the run skips it.
THistoryLog HistoryLog(const std::string& AName);

// Writes APages into the run's web directory; a failure is logged and
// counted.
void WriteWebPagesOrLog(const TWebRun& ARun, const std::vector<TWebPage>& APages);
