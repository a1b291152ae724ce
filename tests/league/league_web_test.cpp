// The league's web page, written by the league run of a board whose sysop
// publishes pages: the standing by board, the league's largest realms and
// its news, every board's and ruler's name shown as typed.
#include <gtest/gtest.h>

#include "league/league_paths.h"
#include "league_boards_fixture.h"
#include "support/text_search.h"

class LeagueWebTest : public LeagueBoardsTest {};

TEST_F(LeagueWebTest, TheLeagueRunWritesTheStandingByBoard) {
  SetUpBoards({{1, "Hub Keep"}, {2, "Ice & <Castle>"}, {3, "Dark Tower"}});
  Board(3).WebDir = Path("web3/");
  AddRealm(1, "Hal", 400, 40);
  AddRealm(2, "<i>Bob</i>", 900, 90);
  AddRealm(2, "Cy", 100, 10);
  Settle();
  const std::string page = ReadBoardFile(3, "../web3/league.html");
  ASSERT_FALSE(page.empty());
  EXPECT_TRUE(Contains(page, "<td class=\"name\">Ice &amp; &lt;Castle&gt;</td>")) << page;
  EXPECT_TRUE(Contains(page, "<td class=\"name\">&lt;i&gt;Bob&lt;/i&gt;</td>")) << page;
  EXPECT_FALSE(Contains(page, "<i>"));
  // Ice & <Castle>: two realms, 1,000 acres, 100 soldiers, first of the boards.
  EXPECT_TRUE(Contains(page, "<td>1</td><td class=\"name\">Ice &amp; &lt;Castle&gt;</td><td class=\"num\">2</td>"
                             "<td class=\"num\">1,000</td><td class=\"num\">100</td>"))
      << page;
  EXPECT_TRUE(Contains(page, "Hub Keep"));
  // The league's news as the board showed it.
  EXPECT_TRUE(Contains(page, "joined the league")) << page;
}
