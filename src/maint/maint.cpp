// The nightly maintenance run: resets a won round, or else weeds inactive
// rulers, trims the shared logs and rewrites the leaderboards.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "drivers.h"
#include "league/league_round.h"
#include "league/league_settings.h"
#include "maint/hall_of_fame.h"
#include "maint/leaderboards.h"
#include "maint/leftovers.h"
#include "maint/maint_dates.h"
#include "maint/maint_log.h"
#include "rules/roster_records.h"
#include "maint/round_reset.h"
#include "maint/run_lock.h"
#include "maint/shared_logs.h"
#include "maint/weeding.h"
#include "maint/web_publish.h"
#include "league/league_paths.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/text.h"
#include "rules/commit_journal.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/session.h"

namespace {

// The inactivity threshold of the weeding. The configuration's NukeDays key
// is shown by the configuration viewer only: the run never reads it.
constexpr int32_t kNukeDays = 60;
constexpr int32_t kBoardLimit = 10;
const std::string kRule(51, '=');

void LogHeader() {
  MaintLogEmpty();
  MaintLog("|0B" + kRule + "|07");
  MaintLog("|0B  Varkand Auto-Maintenance |07-- |0F" + NowDateTimeText() + "|07");
  MaintLog("|0B" + kRule + "|07");
  MaintLogEmpty();
}

void LogSetting(const std::string& ALabel, const std::string& AValue) {
  MaintLog("|07- |06" + ALabel + ": |0F" + AValue + "|07");
}

// The configuration file and the directories this run works on.
void LogSettings(const std::string& AConfigPath, const TGameDirs& ADirs) {
  LogSetting("Configuration", AConfigPath);
  LogSetting("Players", ADirs.Players);
  LogSetting("Data", ADirs.Data);
  LogSetting("Feeds", ADirs.Messages);
  LogSetting("Mail", ADirs.Mail);
}

// The closing block: ADone followed by AClean when the run met no error, else
// by the number of errors. True when there was none.
bool LogClosing(const std::string& ADone, const std::string& AClean) {
  const int32_t errors = MaintErrorCount();
  const std::string colour = errors == 0 ? "|0A" : "|0C";
  const std::string outcome =
      errors == 0 ? AClean : " with " + std::to_string(errors) + " error" + Plurals(errors);
  MaintLog(colour + kRule + "|07");
  MaintLog(colour + "  " + ADone + outcome + "|07");
  MaintLog(colour + kRule + "|07");
  MaintLogEmpty();
  return errors == 0;
}

// True when a ruler on the roster owns a feed or mailbox of this file name.
bool IsRulersFile(const std::vector<std::string>& ARoster, const std::string& AFileName) {
  for (const std::string& name : ARoster) {
    if (SafeFileName(TrimSpaces(name)) == AFileName || SafeFileName(name) == AFileName) return true;
  }
  return false;
}

// The staged files of a commit a killed door left stay: the run's first
// taking of the players' lock (reading the records) finishes that commit.
void RemoveLeftovers(const TGameDirs& ADirs) {
  const int64_t now = EpochSeconds();
  const std::vector<std::string> committing = FilesOfLeftCommit(ADirs.Players);
  RemoveLeftoverTempFiles(ADirs.Players, now, [&committing](const std::string& AName) {
    return std::find(committing.begin(), committing.end(), AName) != committing.end();
  });
  RemoveLeftoverTempFiles(ADirs.Data, now);
  const std::vector<std::string> roster = LoadRoster(ADirs.Data);
  const auto rulers = [&roster](const std::string& AName) { return IsRulersFile(roster, AName); };
  RemoveLeftoverTempFiles(ADirs.Messages, now, rulers);
  RemoveLeftoverTempFiles(ADirs.Mail, now, rulers);
}

void TrimSharedLogs(const std::string& ADataDir) {
  MaintLog("|0A- |06Trimming log files|07");
  for (const TTrimmedLog& log : kTrimmedLogs) TrimFile(JoinPath(ADataDir, log.Name), log.Keep);
  const std::string leagueNews = TLeagueDirs(ADataDir).News();
  if (FileExists(leagueNews)) TrimFile(leagueNews, kLeagueNewsKept);
}

bool RunDay(const TVarkandConfig& AConfig, const TGameDirs& ADirs, const TWebRun& AWeb) {
  std::vector<std::string> roster = LoadRoster(ADirs.Data);
  MaintLog("|07- |06Loaded roster: |0F" + std::to_string(roster.size()) + "|06 players|07");
  TRosterRecords records(ADirs.Players, AConfig);
  WeedInactivePlayers(ADirs.Players, ADirs.Data, ADirs.Messages, roster, kNukeDays, records);
  TrimSharedLogs(ADirs.Data);
  GenerateTopTen(ADirs.Players, ADirs.Data, roster, records);
  GenerateLastEmperors(ADirs.Data, kBoardLimit);
  GenerateHallOfFame(ADirs.Data, kBoardLimit);
  PublishNightly(AWeb, roster, records);
  MaintLogEmpty();
  return LogClosing("Maintenance completed", " successfully");
}

void LogLockUnavailable(const TRunLock& ALock, const std::string& AWhich) {
  MaintLogError("|08  [" + AWhich + " unavailable (" + ALock.Why() + "); going on without it]|07");
}

// In a league, the reset waits for a league run at work (a short one) and
// keeps the next from applying packets to the realms it removes; it waits
// for the league's decision of the round, and the board's league
// bookkeeping then goes on to the next round.
bool ResetWonRound(const TGameDirs& ADirs, bool AInLeague) {
  if (!AInLeague) return RoundReset(ADirs.Players, ADirs.Data, ADirs.Messages, ADirs.Mail);
  TRunLock leagueLock(ADirs.Data, LEAGUE_LOCK_FILE, TFileLock::Wait);
  if (leagueLock.State() != TRunLock::Held) LogLockUnavailable(leagueLock, "league run lock");
  const TLeagueDirs league(ADirs.Data);
  if (!LeagueRoundDecided(league)) {
    if (FileExists(JoinPath(ADirs.Data, kRoundOverFile))) {
      MaintLog("|0E  The league is deciding who won the round; the reset waits for it.|07");
    }
    return false;
  }
  if (!RoundReset(ADirs.Players, ADirs.Data, ADirs.Messages, ADirs.Mail)) return false;
  try {
    StartNextLeagueRound(league, ADirs.Data);
    MaintLog("|0A  - The league's next round begins on this board.|07");
  } catch (const EFileError& e) {
    MaintLogError(e.what());
  }
  return true;
}

}  // namespace

bool RunMaintenance(const TRunSetup& ASetup) {
  const TGameDirs& dirs = ASetup.Dirs;
  const TWebRun web = WebRunOf(ASetup);
  const bool inLeague = web.League.has_value();
  TRunLock runLock(dirs.Data, MAINT_LOCK_FILE);
  if (runLock.State() == TRunLock::Busy) {
    MaintLog("Another maintenance run is still working; this run leaves everything to it.");
    return true;
  }
  ResetMaintErrors();
  LogHeader();
  LogSettings(ASetup.ConfigPath, dirs);
  if (runLock.State() == TRunLock::Unavailable) LogLockUnavailable(runLock, "run lock");
  RemoveLeftovers(dirs);
  if (ResetWonRound(dirs, inLeague)) {
    PublishAfterReset(web);
    return LogClosing("Round reset complete", "");
  }
  return RunDay(ASetup.Config, dirs, web);
}
