#include "check/league_check.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "check/setup_check.h"
#include "league/league_settings.h"
#include "league/packet_files.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "rules/config.h"
#include "rules/names.h"
#include "rules/session.h"

namespace {

// The league's directories and boxes are shared with the mailer, which runs
// as another user of the group.
const char* const kGroupHelp = "with the group the mailer shares";

std::string MissingHelp(const std::string& APath) {
  return "does not exist; create it " + std::string(kGroupHelp) + " (mkdir -m 2775 " + APath +
         "; chgrp <that group> " + APath + ")";
}

// A directory the league run reads and writes, as the sysop should find it:
// there, usable by this user and writable by the group. False when it is not
// there or not usable (its boxes are not worth checking then).
bool CheckLeagueDirectory(TCheckReport& AReport, const std::string& ALabel,
                          const std::string& APath) {
  const std::string line = ALabel + " " + APath;
  const std::string problem = DirectoryProblem(APath);
  if (problem == "does not exist") {
    AReport.Warn(line + ": " + MissingHelp(APath));
    return false;
  }
  if (!problem.empty()) {
    AReport.Warn(line + ": " + problem);
    return false;
  }
  if (!MayAccess(APath, R_OK | W_OK | X_OK)) {
    AReport.Warn(line + ": this user cannot write it (" + SystemErrorText(errno) + ")");
    return false;
  }
  const std::optional<TFileInfo> info = InfoOf(APath);
  if (info && !GroupCanWrite(*info)) {
    AReport.Warn(line + ": other members of its group cannot write it (the mailer must)");
  } else {
    AReport.Ok(line + ": writable");
  }
  return true;
}

std::string Role(const TLeagueSettings& ASettings) {
  if (ASettings.IsHub()) return "this board is the hub";
  return "this board is a member; hub: board " + std::to_string(ASettings.Hub);
}

// A member links with the hub only: one box for it in each directory.
void CheckHubBox(TCheckReport& AReport, const std::string& AKey, const std::string& ADir,
                 int32_t AHub) {
  const std::string box = JoinPath(ADir, LinkBoxName(AHub)) + "/";
  CheckLeagueDirectory(AReport, AKey + " box of the hub", box);
}

void CheckBoxes(TCheckReport& AReport, const std::string& AKey, const std::string& AWhat,
                const std::string& ADir, const TLeagueSettings& ASettings) {
  const std::string dir = AbsolutePath(ADir);
  if (!CheckLeagueDirectory(AReport, AKey + " " + AWhat + " directory", dir)) return;
  if (!ASettings.IsHub()) CheckHubBox(AReport, AKey, dir, ASettings.Hub);
}

}  // namespace

void CheckLeague(TCheckReport& AReport) {
  TLeagueSettings settings;
  try {
    settings = LeagueSettingsOf(Session.Config(), DirectoryOf(Session.ConfigPath()));
  } catch (const EVrkConfigError& e) {
    return AReport.Fail(std::string("league: ") + e.what());
  }
  if (!settings.Enabled) return AReport.Ok("league: none (no LEAGUE keys set)");
  AReport.Ok("league: " + settings.Name + ", board " + std::to_string(settings.Board) + " (" +
             Role(settings) + ")");
  CheckBoxes(AReport, "LEAGUEOUTBOUND", "outbound", settings.OutboundDir, settings);
  CheckBoxes(AReport, "LEAGUEINBOUND", "inbound", settings.InboundDir, settings);
}
