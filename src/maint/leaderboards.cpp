/*
 * Builds the roster boards and the crowning board. RosterSortEntries turns the loadable realms of
 * the roster into entries holding name, rank title, acres and army. GenerateTopTen copies those
 * entries twice, sorts one copy by acres and the other by army, and writes boards 1 and 2.
 * GenerateLastEmperors reads the crowning log, whose newest line is last, and writes board 3
 * newest first.
 */
#include "maint/leaderboards.h"

#include <algorithm>

#include "maint/boards.h"
#include "maint/hall_of_fame.h"
#include "maint/maint_log.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/board_text.h"
#include "rules/config.h"
#include "rules/names.h"

namespace {

constexpr int32_t kTopCount = 10;

}  // namespace

TPlayerSortArray RosterSortEntries(const std::vector<std::string>& ARoster, TRosterRecords& ARecords) {
  TPlayerSortArray entries;
  for (const TRosterRealm& realm : LoadableRealms(ARoster, ARecords)) {
    const TVarkandStats& s = realm.Player->Stats;
    // Only ranks 0 to 15 have a title; any other shows none.
    const int32_t rank = s.Rank >= 0 && s.Rank < kRankCount ? static_cast<int32_t>(s.Rank) : -1;
    entries.push_back({realm.Name, rank, ARecords.RankName(rank), s.Acres, s.Soldiers});
  }
  return entries;
}

namespace {

std::string TopLine(int32_t AIndex, const TPlayerSortEntry& AEntry, bool AAcres) {
  // AIndex counts from 0, while the place shown counts from 1.
  return TopBoardLine(AIndex + 1, AEntry.Title, AEntry.Name, AAcres ? AEntry.Acres : AEntry.Army);
}

}  // namespace

void SortByAcres(TPlayerSortArray& AArr) {
  // stable_sort keeps realms with equal acres (equal army in SortByArmy) in roster order.
  std::stable_sort(
      AArr.begin(), AArr.end(),
      [](const TPlayerSortEntry& a, const TPlayerSortEntry& b) { return a.Acres > b.Acres; });
}

void SortByArmy(TPlayerSortArray& AArr) {
  std::stable_sort(
      AArr.begin(), AArr.end(),
      [](const TPlayerSortEntry& a, const TPlayerSortEntry& b) { return a.Army > b.Army; });
}

bool WriteTopFile(const std::string& APath, const std::string& ATitle, const TPlayerSortArray& AArr,
                  int32_t ACount, const std::string& AField) {
  std::vector<std::string> lines = BoardHeading(ATitle);
  // The count is the smaller of ACount and the number of entries; a negative ACount writes only
  // the heading.
  const int32_t count = std::min<int64_t>(ACount, static_cast<int64_t>(AArr.size()));
  // AField picks the column: only "acres" shows acres, and any other text shows army.
  for (int32_t i = 0; i < count; ++i) lines.push_back(TopLine(i, AArr[i], AField == "acres"));
  return WriteBoard(APath, lines);
}

void GenerateTopTen(const std::string& /*APlayersDir*/, const std::string& ALogsDir,
                    const std::vector<std::string>& ARoster, TRosterRecords& ARecords) {
  MaintLog("|0A- |06Generating Top-10 leaderboards|07");
  const TPlayerSortArray entries = RosterSortEntries(ARoster, ARecords);
  // With zero or one loadable realm no board is written, and boards from earlier runs stay as they
  // were.
  if (entries.size() < 2) {
    MaintLog("|08  (fewer than 2 playable players -- skipping leaderboards)|07");
    return;
  }
  // topN is at most 10, so seven realms give "Varkand Top 7".
  const int32_t topN = static_cast<int32_t>(std::min<size_t>(entries.size(), kTopCount));
  TPlayerSortArray byAcres = entries;
  TPlayerSortArray byArmy = entries;
  SortByAcres(byAcres);
  SortByArmy(byArmy);
  const std::string n = std::to_string(topN);
  if (WriteTopFile(BoardPath(ALogsDir, 1), "Varkand Top " + n + " -- Largest Varkands", byAcres,
                   topN, "acres")) {
    MaintLog("|07  - " + BoardName(1) + " written (Largest Varkands)");
  }
  if (WriteTopFile(BoardPath(ALogsDir, 2), "Varkand Top " + n + " -- Largest Armies", byArmy, topN,
                   "army")) {
    MaintLog("|07  - " + BoardName(2) + " written (Largest Armies)");
  }
}

void GenerateLastEmperors(const std::string& ALogsDir, int32_t ALimit) {
  const std::string logPath = JoinPath(ALogsDir, kCrowningsFile);
  if (!FileExists(logPath)) return;
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(logPath));
  } catch (const EFileError& e) {
    MaintLogError("|0C" + std::string(e.what()) + "|07");
    return;
  }
  if (lines.empty()) return;
  const size_t limit = static_cast<size_t>(std::max(ALimit, 0));
  const size_t start = lines.size() > limit ? lines.size() - limit : 0;
  std::vector<std::string> board{"  |06Last " + std::to_string(lines.size() - start) + " Emperors",
                                 " "};
  int64_t place = 1;
  // Testing i-- > start stops at start without taking the unsigned index below zero when start is
  // 0.
  for (size_t i = lines.size(); i-- > start;) {
    // Each line is trimmed and then split at its last " on " into a name and a date.
    const TCrowning crowning = SplitCrowningLine(TrimSpaces(lines[i]));
    board.push_back("|07" + Place(place++) + "|05. |02" + FitLeft(crowning.Name, 22) + " |03" +
                    crowning.Date);
  }
  if (WriteBoard(BoardPath(ALogsDir, 3), board)) {
    MaintLog("|07  - " + BoardName(3) + " written (Last Emperors)");
  }
}
