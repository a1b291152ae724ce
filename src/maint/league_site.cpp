/*
 * Builds the league page's data and the league's daily history from two files the board holds: the
 * list of boards and the standing. HeldBoards and HeldStanding read them and fall back to empty
 * values, and BoardRows merges both into one row of totals per board. RecordLeagueHistory stores
 * today's totals of the boards that have realms. LeagueSiteOf draws the acres and soldiers charts
 * from the history read back from the chart's first day. A file error is logged and counted
 * through MaintLogError, and the page is still built from whatever was read.
 */
#include "maint/league_site.h"

#include <algorithm>
#include <map>

#include "league/board_list.h"
#include "league/league_paths.h"
#include "league/standing_files.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "web/history_charts.h"

namespace {

// At most this many realms are listed; a standing with fewer gives fewer rows.
constexpr size_t kLeagueTopRealms = 10;

// The league's boards as this board holds their list (none before the hub
// sent one).
TBoardList HeldBoards(const TLeagueDirs& ADirs) {
  const std::string path = ADirs.Boards();
  // A missing list file gives an empty list, not an error.
  if (!SomethingAt(path)) return {};
  try {
    const std::optional<TBoardList> list = ParseBoardListText(ReadFileBytes(path));
    // A text that does not parse also gives an empty list, and this is neither logged nor counted.
    return list ? *list : TBoardList{};
  } catch (const EFileError& e) {
    MaintLogError(std::string("|0C") + e.what() + "|07");
    return {};
  }
}

TStandingPart HeldStanding(const TLeagueDirs& ADirs) {
  const TStandingFile file = ReadStandingFile(ADirs.Standing());
  // A problem is logged only when the file exists, and through MaintLog, so it does not add to the
  // error count.
  if (!file.Problem.empty() && file.Present) MaintLog("|0E  " + ADirs.Standing() + ": " + file.Problem + "|07");
  return file.Standing;
}

// Each listed board, and each board with realms in the standing, with its
// totals; largest first.
std::vector<TLeagueBoardRow> BoardRows(const TBoardList& ABoards, const TStandingPart& AStanding) {
  // Keyed by board number, so a board that is both listed and in the standing gets a single row.
  // Rows leave the map in number order, and the stable sort keeps boards of equal acres in that
  // order.
  std::map<int32_t, TLeagueBoardRow> rows;
  for (const TLeagueBoard& board : ABoards.Boards) rows[board.Number] = {board.Number, board.Name};
  for (const TStandingEntry& realm : AStanding.Realms) {
    // This creates a row for a board the standing names but the list lacks. Example: realms of 100
    // and 50 acres on board 3 give board 3's row Realms 2 and Acres 150.
    TLeagueBoardRow& row = rows[realm.Board];
    row.Number = realm.Board;
    row.Name = ABoards.NameOf(realm.Board);
    row.Realms += 1;
    row.Acres += realm.Acres;
    row.Soldiers += realm.Soldiers;
  }
  std::vector<TLeagueBoardRow> sorted;
  for (const auto& [number, row] : rows) sorted.push_back(row);
  std::stable_sort(sorted.begin(), sorted.end(), [](const TLeagueBoardRow& a, const TLeagueBoardRow& b) {
    return a.Acres > b.Acres;
  });
  return sorted;
}

std::vector<TLeagueRealmRow> LargestRealms(const TBoardList& ABoards, const TStandingPart& AStanding) {
  // The realms are sorted as a copy, so the standing itself keeps its order; the stable sort keeps
  // realms of equal acres in standing order.
  std::vector<TStandingEntry> realms = AStanding.Realms;
  std::stable_sort(realms.begin(), realms.end(), [](const TStandingEntry& a, const TStandingEntry& b) {
    return a.Acres > b.Acres;
  });
  std::vector<TLeagueRealmRow> rows;
  for (size_t i = 0; i < realms.size() && i < kLeagueTopRealms; ++i) {
    rows.push_back({realms[i].Name, ABoards.NameOf(realms[i].Board), realms[i].Acres, realms[i].Soldiers});
  }
  return rows;
}

// A standing's stamp (UTC seconds) as the page says it.
std::string StampText(int64_t AStamp) {
  // A stamp of zero or less (no standing) shows as empty text.
  if (AStamp <= 0) return "";
  const TDateParts p = DecodeDateTime(TDateTime{AStamp * 1000});
  char text[40];
  std::snprintf(text, sizeof text, "%s %d %04d %02d:%02d UTC", MonthAbbrev(p.Month), p.Day, p.Year,
                p.Hour, p.Minute);
  return text;
}

std::vector<std::string> BoardNames(const std::vector<TLeagueBoardRow>& ARows) {
  std::vector<std::string> names;
  for (const TLeagueBoardRow& row : ARows) names.push_back(row.Name);
  return names;
}

std::vector<THistoryPoint> TodaysBoardPoints(const std::vector<TLeagueBoardRow>& ARows, int64_t AToday) {
  std::vector<THistoryPoint> points;
  for (const TLeagueBoardRow& row : ARows) {
    // A listed board with no realms is skipped, so the history gets no point for it that day.
    if (row.Realms > 0) points.push_back({AToday, row.Acres, row.Soldiers, 0, 0, row.Number, row.Name});
  }
  return points;
}

}  // namespace

void RecordLeagueHistory(const TWebRun& ARun) {
  const TLeagueDirs dirs(ARun.Dirs.Data);
  // These are the same merged rows the page uses, so the recorded boards match the boards on the
  // page.
  const std::vector<TLeagueBoardRow> rows = BoardRows(HeldBoards(dirs), HeldStanding(dirs));
  const int64_t today = TodaysHistoryDay();
  try {
    RecordHistoryDay(dirs.History(), today, TodaysBoardPoints(rows, today), THistoryQuery{today, {}},
                     HistoryLog("league/history"));
  } catch (const EFileError& e) {
    MaintLogError(std::string("|0C") + e.what() + "|07");
  }
}

TLeagueSite LeagueSiteOf(const TWebRun& ARun) {
  const TLeagueDirs dirs(ARun.Dirs.Data);
  const TBoardList boards = HeldBoards(dirs);
  const TStandingPart standing = HeldStanding(dirs);
  TLeagueSite site;
  site.Frame = WebFrameOf(ARun);
  site.LeagueName = ARun.League ? ARun.League->Name : "";
  site.StandingAt = StampText(standing.Stamp);
  site.Boards = BoardRows(boards, standing);
  site.LargestRealms = LargestRealms(boards, standing);
  const int64_t today = TodaysHistoryDay();
  std::vector<THistoryPoint> points;
  // When the history cannot be read, points stays empty and the charts are drawn without data.
  try {
    points = ReadHistory(dirs.History(), THistoryQuery{FirstChartDay(today), {}}, HistoryLog("league/history"));
  } catch (const EFileError& e) {
    MaintLogError(std::string("|0C") + e.what() + "|07");
  }
  // The chart series follow the page's board order, largest acres first.
  const std::vector<std::string> names = BoardNames(site.Boards);
  site.AcresChart = HistoryChart("Acres of each board, last 90 days", names, points, today, &THistoryPoint::Acres);
  site.SoldiersChart =
      HistoryChart("Soldiers of each board, last 90 days", names, points, today, &THistoryPoint::Soldiers);
  site.News = WebDataLines(dirs.News());
  return site;
}
