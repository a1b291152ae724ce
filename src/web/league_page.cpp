/*
 * Builds league.html from a TLeagueSite, with four sections in this order: the standing note and
 * board table, the largest realms, the two charts, and the league news. All of them go inside the
 * shared frame. Board text goes through HtmlOfText, while figures are grouped with commas.
 */
#include "web/league_page.h"

#include "web/html_text.h"

namespace {

std::string BoardsTable(const std::vector<TLeagueBoardRow>& ABoards) {
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < ABoards.size(); ++i) {
    const TLeagueBoardRow& board = ABoards[i];
    // The rank shown is the row's position plus one, so the order the caller gives the vector is
    // the ranking.
    rows.push_back({std::to_string(i + 1), HtmlOfText(board.Name), GroupedNumber(board.Realms),
                    GroupedNumber(board.Acres), GroupedNumber(board.Soldiers)});
  }
  // The figure columns are right-aligned and the name columns may break anywhere; an empty vector
  // shows the note instead of a table.
  return Table({{"#"}, {"Board", TColumnKind::Names}, {"Realms", TColumnKind::Figures}, {"Acres", TColumnKind::Figures},
               {"Soldiers", TColumnKind::Figures}}, rows,
               "No standing has come from the league yet.");
}

std::string RealmsTable(const std::vector<TLeagueRealmRow>& ARealms) {
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < ARealms.size(); ++i) {
    const TLeagueRealmRow& realm = ARealms[i];
    rows.push_back({std::to_string(i + 1), HtmlOfText(realm.Name), HtmlOfText(realm.Board),
                    GroupedNumber(realm.Acres), GroupedNumber(realm.Soldiers)});
  }
  return Table({{"#"}, {"Ruler", TColumnKind::Names}, {"Board", TColumnKind::Names}, {"Acres", TColumnKind::Figures},
               {"Soldiers", TColumnKind::Figures}}, rows, "No realms yet.");
}

std::string StandingNote(const TLeagueSite& ASite) {
  std::string note = "<p>The league " + HtmlOfText(ASite.LeagueName);
  // StandingAt is escaped only, without the code page conversion, and an empty value leaves out
  // the clause.
  if (!ASite.StandingAt.empty()) note += ", as its standing stood on " + EscapeHtml(ASite.StandingAt);
  return note + ".</p>\n";
}

}  // namespace

TWebPage LeaguePage(const TLeagueSite& ASite) {
  const std::string content =
      Section("boards", "The boards", StandingNote(ASite) + BoardsTable(ASite.Boards)) +
      Section("league-realms", "Largest realms of the league", RealmsTable(ASite.LargestRealms)) +
      Section("league-charts", "The boards over time",
              ChartFigures({&ASite.AcresChart, &ASite.SoldiersChart})) +
      Section("league-news", "League news", ScreenLines(ASite.News, "No league news yet."));
  // The page file name comes from kLeaguePage, so it always matches the navigation link.
  return {kLeaguePage.File, FramedPage(ASite.Frame, kLeaguePage, content)};
}
