/*
 * Gathers and writes the board's web pages. WebRunOf turns the configuration into a TWebRun.
 * PublishNightly builds a TBoardSite in BoardSiteOf from the roster records, the round-over,
 * crowning, hall-of-fame, news, deaths and wall files and today's history points. It then renders
 * the pages, adding the league page when the run has a league. PublishAfterReset empties both
 * histories first, so the new round's charts start from nothing. Read and write failures go to
 * MaintLogError, and the pages are built from whatever could be gathered.
 */
#include "maint/web_publish.h"

#include <algorithm>

#include "league/league_paths.h"
#include "maint/hall_of_fame.h"
#include "maint/league_site.h"
#include "maint/leaderboards.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "rules/names.h"
#include "rules/session.h"
#include "web/board_pages.h"
#include "web/history_charts.h"
#include "web/web_files.h"
#include "web/web_settings.h"

namespace {

// Row cap for each of the two top tables (largest realms, largest armies).
constexpr size_t kTopRealms = 10;
// Row cap for the last emperors and the hall of fame.
constexpr size_t kHonourRows = 10;

// AEntries is taken by value, so each call sorts its own copy and the same entries feed both
// tables. The conditional is used only to pick which sort runs.
std::vector<TRealmRow> TopRows(TPlayerSortArray AEntries, bool AAcres) {
  AAcres ? SortByAcres(AEntries) : SortByArmy(AEntries);
  std::vector<TRealmRow> rows;
  for (size_t i = 0; i < AEntries.size() && i < kTopRealms; ++i) {
    const TPlayerSortEntry& entry = AEntries[i];
    // The shown value is acres or soldiers, matching the sort key.
    rows.push_back({entry.Title, entry.Name, AAcres ? entry.Acres : entry.Army});
  }
  return rows;
}

std::vector<std::string> NamesOf(const std::vector<TRealmRow>& ARows) {
  std::vector<std::string> names;
  for (const TRealmRow& row : ARows) names.push_back(row.Name);
  return names;
}

// One point per realm, all stamped with the same day; realm.Player is dereferenced, so it must not
// be null.
std::vector<THistoryPoint> TodaysPoints(const std::vector<TRosterRealm>& ARealms, int64_t AToday) {
  std::vector<THistoryPoint> points;
  points.reserve(ARealms.size());
  for (const TRosterRealm& realm : ARealms) {
    const TVarkandStats& s = realm.Player->Stats;
    points.push_back({AToday, s.Acres, s.Soldiers, s.Serfs, s.Money, s.Rank, realm.Name});
  }
  return points;
}

// The round's state as the front page tells it.
std::string RoundState(const std::string& ADataDir, size_t ARealms) {
  // Any line in the round-over file means the round ended; only the first line is parsed for the
  // winner and date.
  const std::vector<std::string> over = WebDataLines(JoinPath(ADataDir, kRoundOverFile));
  if (!over.empty()) {
    const TCrowning winner = SplitCrowningLine(TrimSpaces(over.front()));
    return "The round is over: " + winner.Name + " was crowned on " + winner.Date +
           ". A new round begins with the next maintenance.";
  }
  // The verb follows ARealms == 1: one realm "is", any other count "are".
  return "The round goes on; " + std::to_string(ARealms) + " realm" + Plurals(static_cast<int64_t>(ARealms)) +
         (ARealms == 1 ? " is" : " are") + " in it.";
}

std::vector<TCrowningRow> LastEmperors(const std::string& ADataDir) {
  const std::vector<std::string> lines = WebDataLines(JoinPath(ADataDir, kCrowningsFile));
  std::vector<TCrowningRow> rows;
  // Walks from the last line back, so the newest crowning comes first. The i-- > 0 test stops
  // after index 0 without wrapping. Lines whose name parses empty are skipped and do not count
  // toward the cap.
  for (size_t i = lines.size(); i-- > 0 && rows.size() < kHonourRows;) {
    const TCrowning crowning = SplitCrowningLine(TrimSpaces(lines[i]));
    if (!crowning.Name.empty()) rows.push_back({crowning.Name, crowning.Date});
  }
  return rows;
}

std::vector<THallRow> HallOfFameRows(const std::string& ADataDir) {
  std::vector<THallEntry> entries =
      ParseHallOfFame(WebDataLines(HallOfFamePath(ADataDir)), false);
  // stable_sort keeps file order among equal counts, so ties stay as the hall-of-fame file lists
  // them.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const THallEntry& a, const THallEntry& b) { return a.Count > b.Count; });
  std::vector<THallRow> rows;
  for (size_t i = 0; i < entries.size() && i < kHonourRows; ++i) {
    rows.push_back({entries[i].Name, entries[i].Count});
  }
  return rows;
}

TWallSlots WallOf(const std::string& ADataDir) {
  const std::string path = JoinPath(ADataDir, kWallFile);
  // A missing wall file gives DefaultWall, but an unreadable one gives an empty TWallSlots after
  // logging.
  if (!SomethingAt(path)) return DefaultWall();
  try {
    return ParseWall(ReadFileBytes(path));
  } catch (const EFileError& e) {
    MaintLogError(std::string("|0C") + e.what() + "|07");
    return TWallSlots();
  }
}

// The realms' history recorded for the day; the points the charts need.
std::vector<THistoryPoint> RecordRealmHistory(const TWebRun& ARun, const std::vector<TRosterRealm>& ARealms,
                                              const std::vector<std::string>& AChartNames) {
  const int64_t today = TodaysHistoryDay();
  // Asks only for days from FirstChartDay(today) on, and only for the names the two charts plot.
  THistoryQuery query{FirstChartDay(today), {AChartNames.begin(), AChartNames.end()}};
  try {
    // Records today's points in the history file and returns the points the query selects; damaged
    // lines are logged through HistoryLog and skipped. On a file error no points come back and
    // both charts are drawn empty.
    return RecordHistoryDay(JoinPath(ARun.Dirs.Data, kHistoryFile), today, TodaysPoints(ARealms, today),
                            query, HistoryLog(kHistoryFile));
  } catch (const EFileError& e) {
    MaintLogError(std::string("|0C") + e.what() + "|07");
    return {};
  }
}

TBoardSite BoardSiteOf(const TWebRun& ARun, const std::vector<std::string>& ARoster,
                       TRosterRecords& ARecords) {
  const std::vector<TRosterRealm> realms = LoadableRealms(ARoster, ARecords);
  const TPlayerSortArray entries = RosterSortEntries(ARoster, ARecords);
  TBoardSite site;
  site.Frame = WebFrameOf(ARun);
  site.RoundState = RoundState(ARun.Dirs.Data, realms.size());
  site.LargestRealms = TopRows(entries, true);
  site.LargestArmies = TopRows(entries, false);
  // The names of both tables are joined (a realm leading both appears twice), so one history query
  // serves both charts.
  std::vector<std::string> chartNames = NamesOf(site.LargestRealms);
  const std::vector<std::string> armyNames = NamesOf(site.LargestArmies);
  chartNames.insert(chartNames.end(), armyNames.begin(), armyNames.end());
  const std::vector<THistoryPoint> points = RecordRealmHistory(ARun, realms, chartNames);
  const int64_t today = TodaysHistoryDay();
  site.AcresChart = HistoryChart("Acres of the largest realms, last 90 days",
                                 NamesOf(site.LargestRealms), points, today, &THistoryPoint::Acres);
  site.ArmiesChart = HistoryChart("Soldiers of the largest armies, last 90 days", armyNames, points,
                                  today, &THistoryPoint::Soldiers);
  site.LastEmperors = LastEmperors(ARun.Dirs.Data);
  site.HallOfFame = HallOfFameRows(ARun.Dirs.Data);
  site.News = WebDataLines(JoinPath(ARun.Dirs.Data, kNewsFile));
  site.Deaths = WebDataLines(JoinPath(ARun.Dirs.Data, kDeathsFile));
  site.Wall = WallOf(ARun.Dirs.Data);
  return site;
}

void ClearHistoryOrLog(const std::string& APath) {
  try {
    ClearHistory(APath);
  } catch (const EFileError& e) {
    MaintLogError(std::string("|0C") + e.what() + "|07");
  }
}

}  // namespace

TWebRun WebRunOf(const TRunSetup& ASetup) {
  const std::string configDir = DirectoryOf(ASetup.ConfigPath);
  // League starts empty; it is set below only when the league is enabled. Both the web directory
  // and the league settings are resolved with the config file's directory.
  TWebRun run{WebDirectoryOf(ASetup.Config, configDir), ASetup.Config, ASetup.Dirs, std::nullopt};
  // The web directory is prepared only when pages are to be written.
  if (!run.WebDir.empty()) PrepareWebDirectory(run.WebDir);
  const TLeagueSettings league = LeagueSettingsOf(ASetup.Config, configDir);
  if (league.Enabled) run.League = league;
  return run;
}

void PublishNightly(const TWebRun& ARun, const std::vector<std::string>& ARoster,
                    TRosterRecords& ARecords) {
  // With no web directory nothing happens: no history is recorded either.
  if (ARun.WebDir.empty()) return;
  MaintLog("|0A- |06Writing the web pages|07");
  std::vector<TWebPage> pages = BoardPages(BoardSiteOf(ARun, ARoster, ARecords));
  if (ARun.League) {
    // League history is recorded before the league page is gathered, in the same order as the
    // board's history and charts.
    RecordLeagueHistory(ARun);
    pages.push_back(LeaguePage(LeagueSiteOf(ARun)));
  }
  WriteWebPagesOrLog(ARun, pages);
}

void PublishAfterReset(const TWebRun& ARun) {
  // The histories go with the round even when no pages are written now.
  for (const std::string& history : {JoinPath(ARun.Dirs.Data, kHistoryFile),
                                     TLeagueDirs(ARun.Dirs.Data).History()}) {
    // Only existing histories are cleared; a failure is logged and the loop goes on to the next
    // one.
    if (SomethingAt(history)) ClearHistoryOrLog(history);
  }
  if (ARun.WebDir.empty()) return;
  // Records and roster are loaded afresh from the directories, as this entry point gets no
  // caller's copies.
  TRosterRecords records(ARun.Dirs.Players, ARun.Config);
  PublishNightly(ARun, LoadRoster(ARun.Dirs.Data), records);
}

void PublishLeaguePage(const TWebRun& ARun) {
  if (ARun.WebDir.empty() || !ARun.League) return;
  WriteWebPagesOrLog(ARun, {LeaguePage(LeagueSiteOf(ARun))});
}
