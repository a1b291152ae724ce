// `varkand -league`: the league run's driver. Reads the league's settings,
// takes the league's run lock and hands the work to RunLeagueWork, between a
// line that opens the run and one that closes it.
#include "drivers.h"
#include "league/league_settings.h"
#include "leaguerun/league_run.h"
#include "maint/maint_log.h"
#include "maint/run_lock.h"
#include "maint/web_publish.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "rules/config.h"

namespace {

TLeagueSettings ConfiguredLeague(const TRunSetup& ASetup) {
  TLeagueSettings settings = LeagueSettingsOf(ASetup.Config, DirectoryOf(ASetup.ConfigPath));
  if (settings.Enabled) return settings;
  throw EVrkConfigError(
      "no league is configured (set " + LeagueKeyList() + " in " + ASetup.ConfigPath + ")",
      "no league is configured");
}

std::string BoardText(const TLeagueSettings& ASettings) {
  const std::string board = "board " + std::to_string(ASettings.Board);
  if (ASettings.IsHub()) return board + " (the hub)";
  return board + " (hub: board " + std::to_string(ASettings.Hub) + ")";
}

void LogStart(const TLeagueSettings& ASettings) {
  MaintLog("League run of " + ASettings.Name + ", " + BoardText(ASettings) + " -- " +
           NowDateTimeText());
}

bool LogEnd(bool AWorked) {
  const int32_t errors = MaintErrorCount();
  const bool clean = AWorked && errors == 0;
  if (clean) {
    MaintLog("League run completed");
  } else {
    MaintLog("League run completed with errors" +
             (errors > 0 ? " (" + std::to_string(errors) + ")" : std::string()) +
             " -- see the lines above");
  }
  return clean;
}

}  // namespace

bool RunLeagueWhenInOne(const TRunSetup& ASetup) {
  if (!LeagueSettingsOf(ASetup.Config, DirectoryOf(ASetup.ConfigPath)).Enabled) return true;
  return RunLeague(ASetup);
}

bool RunLeague(const TRunSetup& ASetup) {
  const TLeagueSettings settings = ConfiguredLeague(ASetup);
  const TWebRun web = WebRunOf(ASetup);
  TRunLock runLock(ASetup.Dirs.Data, LEAGUE_LOCK_FILE);
  if (runLock.State() == TRunLock::Busy) {
    MaintLog("Another league run is still working; this run leaves everything to it.");
    return true;
  }
  ResetMaintErrors();
  LogStart(settings);
  if (runLock.State() == TRunLock::Unavailable) {
    // Two runs at once could apply one packet twice: nothing is done, and
    // what arrived waits for the next run.
    MaintLogError("  league run lock unavailable (" + runLock.Why() + "); nothing done");
    return LogEnd(false);
  }
  return LogEnd(RunLeagueWork({ASetup.Config, ASetup.Dirs, settings, web.WebDir}));
}
