/*
 * Makes the league's two top-ten boards from a standing and writes them to the data directory.
 * LeagueBoardLines sorts two copies of the realms, one by acres and one by soldiers. BoardLines
 * then turns the first ten of each into a heading and numbered lines. WriteLeagueBoards writes the
 * realms board as file 1 and the armies board as file 2.
 */
#include "league/standing_boards.h"

#include <algorithm>

#include "platform/files.h"
#include "rules/board_text.h"
#include "rules/names.h"
#include "rules/realm.h"

namespace {

constexpr size_t kBoardPlaces = 10;
constexpr const char* kNoRealmsLine = "|07(no realms in the league yet)|07";

std::string BoardNameOf(const std::map<int32_t, std::string>& ANames, int32_t ABoard) {
  const auto found = ANames.find(ABoard);
  // A board missing from ANames still gets a label: board 7 shows as "Board 7".
  return found != ANames.end() ? found->second : "Board " + std::to_string(ABoard);
}

// A board's lines: its heading ("<league> Top <n> -- <what>"), then the first
// ten of ARealms as sorted, each with the figure AFigure gives.
template <typename TFigure>
std::vector<std::string> BoardLines(const std::string& ALeagueName, const std::string& AWhat,
                                    const std::vector<TStandingEntry>& ARealms,
                                    const std::map<int32_t, std::string>& ANames,
                                    const TVarkandConfig& AConfig, TFigure AFigure) {
  // The heading counts the places shown, so 4 realms read "Top 4", and none reads "Top 0" followed
  // by the no-realms line.
  const size_t count = std::min(ARealms.size(), kBoardPlaces);
  std::vector<std::string> lines =
      BoardHeading(ALeagueName + " Top " + std::to_string(count) + " -- " + AWhat);
  if (count == 0) lines.push_back(kNoRealmsLine);
  for (size_t i = 0; i < count; ++i) {
    const TStandingEntry& realm = ARealms[i];
    // Places number from 1 in the order ARealms was sorted.
    lines.push_back(TopBoardLine(static_cast<int64_t>(i) + 1, RankTitleOr(AConfig, realm.Rank, ""),
                                 realm.Name, AFigure(realm), BoardNameOf(ANames, realm.Board)));
  }
  return lines;
}

}  // namespace

std::string LeagueBoardPath(const std::string& ADataDir, int AWhich) {
  return JoinPath(ADataDir, kLeagueBoardFilePrefix + std::to_string(AWhich));
}

TLeagueBoards LeagueBoardLines(const TStanding& AStanding, const std::string& ALeagueName,
                               const std::map<int32_t, std::string>& ABoardNames,
                               const TVarkandConfig& AConfig) {
  std::vector<TStandingEntry> byAcres = AStanding.Realms;
  std::vector<TStandingEntry> byArmy = AStanding.Realms;
  // Both sorts are stable, so realms with equal acres or soldiers keep their order from the
  // standing.
  std::stable_sort(byAcres.begin(), byAcres.end(),
                   [](const auto& a, const auto& b) { return a.Acres > b.Acres; });
  std::stable_sort(byArmy.begin(), byArmy.end(),
                   [](const auto& a, const auto& b) { return a.Soldiers > b.Soldiers; });
  TLeagueBoards boards;
  boards.Realms = BoardLines(ALeagueName, "Largest Varkands", byAcres, ABoardNames, AConfig,
                             [](const TStandingEntry& e) { return e.Acres; });
  boards.Armies = BoardLines(ALeagueName, "Largest Armies", byArmy, ABoardNames, AConfig,
                             [](const TStandingEntry& e) { return e.Soldiers; });
  return boards;
}

void WriteLeagueBoards(const std::string& ADataDir, const TLeagueBoards& ABoards) {
  // The realms board is written first, so if the armies write throws, file 1 has already been
  // replaced.
  WriteFileAtomic(LeagueBoardPath(ADataDir, 1), BoardFileText(ABoards.Realms));
  WriteFileAtomic(LeagueBoardPath(ADataDir, 2), BoardFileText(ABoards.Armies));
}
