#include "check/league_check.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "check/setup_check.h"
#include "league/board_list.h"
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

// The boards this board links with: the hub, for a member; on the hub the
// boards of its list (none when the list cannot be read: reported apart).
std::vector<int32_t> Links(const TLeagueSettings& ASettings, const std::optional<TBoardList>& AList) {
  if (!ASettings.IsHub()) return {ASettings.Hub};
  std::vector<int32_t> links;
  if (!AList) return links;
  for (const TLeagueBoard& board : AList->Boards) {
    if (board.Number != ASettings.Board) links.push_back(board.Number);
  }
  return links;
}

void CheckBoxes(TCheckReport& AReport, const std::string& AKey, const std::string& AWhat,
                const std::string& ADir, const std::vector<int32_t>& ALinks,
                const TLeagueSettings& ASettings) {
  const std::string dir = AbsolutePath(ADir);
  if (!CheckLeagueDirectory(AReport, AKey + " " + AWhat + " directory", dir)) return;
  for (int32_t board : ALinks) {
    const std::string box = JoinPath(dir, LinkBoxName(board)) + "/";
    const std::string label = board == ASettings.Hub ? "box of the hub"
                                                     : "box of board " + std::to_string(board);
    CheckLeagueDirectory(AReport, AKey + " " + label, box);
  }
}

// The hub's list of boards: there and readable, the hub in it.
std::optional<TBoardList> CheckBoardList(TCheckReport& AReport, const TLeagueSettings& ASettings) {
  const std::string path = JoinPath(Session.GameDirs().Data, kBoardListFile);
  if (!FileExists(path)) {
    AReport.Warn(std::string(kBoardListFile) + " " + path +
                 ": missing; the hub lists the league's boards there (number, member or "
                 "suspended, name)");
    return std::nullopt;
  }
  try {
    TBoardListRead read = ParseBoardListFile(ReadFileBytes(path), ASettings.Hub);
    if (!read.List) {
      AReport.Warn(std::string(kBoardListFile) + " " + path + ": " + read.Error);
      return std::nullopt;
    }
    AReport.Ok(std::string(kBoardListFile) + ": " + std::to_string(read.List->Boards.size()) +
               " boards");
    return read.List;
  } catch (const EFileError& e) {
    AReport.Warn(e.what());
    return std::nullopt;
  }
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
  std::optional<TBoardList> list;
  if (settings.IsHub()) list = CheckBoardList(AReport, settings);
  const std::vector<int32_t> links = Links(settings, list);
  CheckBoxes(AReport, "LEAGUEOUTBOUND", "outbound", settings.OutboundDir, links, settings);
  CheckBoxes(AReport, "LEAGUEINBOUND", "inbound", settings.InboundDir, links, settings);
}
